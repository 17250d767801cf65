#include "platform/ProgramRun.h"

#include "platform/CommandLine.h"
#include "platform/Error.h"
#include "platform/Shell.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A session of its own, as a detached start gives: a Ctrl+C in the terminal
// that started the viewer does not reach the program.
pid_t spawn(const QString &program, const QStringList &arguments)
{
    const QByteArray file = program.toLocal8Bit();
    std::vector<QByteArray> texts{file};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // It may outlive the viewer: it keeps none of the viewer's descriptors
    // open, only the standard three.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, file.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw Error(QStringLiteral("Program \"%1\" cannot be started: %2").arg(program, reason(error)));
    return pid;
}

} // namespace

ProgramRun::ProgramRun(const QString &program, const QString &parameterText, QObject *parent) : QObject(parent)
{
    if (program.isEmpty())
        throw Error(QStringLiteral("No program to start"));
    m_pid = spawn(resolveProgram(program), splitCommandLine(parameterText));
    // The descriptor turns readable when the program ends; the program stays
    // a zombie until collect() has read its status, so its number is not reused.
    m_pidFd = int(syscall(SYS_pidfd_open, m_pid, 0));
    if (m_pidFd < 0) {
        qWarning("Program \"%s\" runs, but its end cannot be watched: %s", qPrintable(program),
                 qPrintable(reason(errno)));
        return;
    }
    m_ended = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
    connect(m_ended, &QSocketNotifier::activated, this, &ProgramRun::collect);
}

// The program is left running; once this process is gone, init collects it.
ProgramRun::~ProgramRun()
{
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

void ProgramRun::collect()
{
    siginfo_t info{};
    if (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG) != 0 || info.si_pid == 0)
        return;
    m_ended->setEnabled(false);
    ::close(m_pidFd);
    m_pidFd = -1;
    emit finished(info.si_status, info.si_code != CLD_EXITED);
}

} // namespace platform
