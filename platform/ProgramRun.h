#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <sys/types.h>

namespace platform {

// One run of a program, started without a shell and without waiting for it.
// It tells how the run ended, and the program runs on when this object, or the
// whole process that started it, goes first: nothing here ends it.
class ProgramRun : public QObject
{
    Q_OBJECT
public:
    // Starts the program (resolveProgram()) with a parameter text cut by
    // splitCommandLine(). Throws platform::Error saying why when it cannot be
    // started.
    ProgramRun(const QString &program, const QString &parameterText, QObject *parent = nullptr);
    ~ProgramRun() override;

    pid_t pid() const { return m_pid; }

Q_SIGNALS:
    // The program ended: with its exit status, or, when a signal ended it,
    // crashed and that signal's number. Never sent where the system cannot
    // watch a process's end (Linux before 5.3).
    void finished(int exitStatus, bool crashed);

private:
    void collect();

    pid_t m_pid = 0;
    int m_pidFd = -1;
    QSocketNotifier *m_ended = nullptr;
};

} // namespace platform
