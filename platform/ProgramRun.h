#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <sys/types.h>
#include <utility>

namespace platform {

// A program that could not be started; code is the system's error number (0
// when there was no program to start).
class ProgramStartError : public Error
{
public:
    ProgramStartError(QString message, int code) : Error(std::move(message)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// One run of a program, started without a shell and without waiting for it.
// It tells how the run ended and what the program wrote on its standard
// error (which goes on to this process's standard error too), and the program
// runs on when this object, or the whole process that started it, goes
// first: nothing here ends it.
class ProgramRun : public QObject
{
    Q_OBJECT
public:
    // Variables set for the program on top of this process's environment.
    using Environment = QList<std::pair<QByteArray, QByteArray>>;
    // What is kept of the standard error; the rest still goes on to ours.
    static constexpr qsizetype kErrorOutputBytes = 64 * 1024;

    // Starts the program (resolveProgram()) with a parameter text cut by
    // splitCommandLine(). Throws ProgramStartError saying why when it cannot
    // be started.
    ProgramRun(const QString &program, const QString &parameterText, QObject *parent = nullptr,
               const Environment &environment = {});
    ~ProgramRun() override;

    pid_t pid() const { return m_pid; }
    // What the program has written on its standard error so far.
    const QByteArray &errorOutput() const { return m_errorOutput; }

Q_SIGNALS:
    // The program ended: with its exit status, or, when a signal ended it,
    // crashed and that signal's number. Never sent where the system cannot
    // watch a process's end (Linux before 5.3).
    void finished(int exitStatus, bool crashed);

private:
    void collect();
    void readErrorOutput();
    void closeErrorOutput();

    pid_t m_pid = 0;
    int m_pidFd = -1;
    QSocketNotifier *m_ended = nullptr;
    int m_errorFd = -1;
    QSocketNotifier *m_errorReadable = nullptr;
    QByteArray m_errorOutput;
};

} // namespace platform
