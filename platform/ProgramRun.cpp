#include "platform/ProgramRun.h"

#include "platform/CommandLine.h"
#include "platform/Error.h"
#include "platform/Shell.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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

std::vector<QByteArray> environmentWith(const ProgramRun::Environment &added)
{
    std::vector<QByteArray> result;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        const QByteArray name = text.left(text.indexOf('='));
        const bool replaced =
            std::any_of(added.cbegin(), added.cend(), [&name](const auto &variable) { return variable.first == name; });
        if (!replaced)
            result.push_back(text);
    }
    for (const auto &[name, value] : added)
        result.push_back(name + '=' + value);
    return result;
}

std::vector<char *> pointersTo(std::vector<QByteArray> &texts)
{
    std::vector<char *> pointers;
    for (QByteArray &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A session of its own, as a detached start gives: a Ctrl+C in the terminal
// that started the viewer does not reach the program. Its standard error goes
// to errorWrite.
pid_t spawn(const QString &program, const QStringList &arguments, const ProgramRun::Environment &environment,
            int errorWrite)
{
    const QByteArray file = program.toLocal8Bit();
    std::vector<QByteArray> texts{file};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv = pointersTo(texts);
    std::vector<QByteArray> variables = environmentWith(environment);
    std::vector<char *> envp = pointersTo(variables);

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
    if (errorWrite >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorWrite, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, file.constData(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw ProgramStartError(QStringLiteral("Program \"%1\" cannot be started: %2").arg(program, reason(error)),
                                error);
    return pid;
}

} // namespace

ProgramRun::ProgramRun(const QString &program, const QString &parameterText, QObject *parent,
                       const Environment &environment)
      : QObject(parent)
{
    if (program.isEmpty())
        throw ProgramStartError(QStringLiteral("No program to start"), 0);
    // Without a pipe the program still runs; only its words are not heard.
    int errorEnds[2] = {-1, -1};
    if (::pipe2(errorEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        errorEnds[0] = errorEnds[1] = -1;
    try {
        m_pid = spawn(resolveProgram(program), splitCommandLine(parameterText), environment, errorEnds[1]);
    } catch (...) {
        for (int end : errorEnds)
            if (end >= 0)
                ::close(end);
        throw;
    }
    if (errorEnds[1] >= 0)
        ::close(errorEnds[1]);
    m_errorFd = errorEnds[0];
    if (m_errorFd >= 0) {
        m_errorReadable = new QSocketNotifier(m_errorFd, QSocketNotifier::Read, this);
        connect(m_errorReadable, &QSocketNotifier::activated, this, &ProgramRun::readErrorOutput);
    }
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
// A program that writes on its standard error after that ends as a program
// whose reader has gone does.
ProgramRun::~ProgramRun()
{
    if (m_pidFd >= 0)
        ::close(m_pidFd);
    closeErrorOutput();
}

// Passed on at once, so that the lines come out in the order they were written.
void ProgramRun::readErrorOutput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t step = ::read(m_errorFd, buffer, sizeof buffer);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            // The end, or nothing more for now.
            if (step == 0 || errno != EAGAIN)
                closeErrorOutput();
            return;
        }
        [[maybe_unused]] const ssize_t passedOn = ::write(STDERR_FILENO, buffer, std::size_t(step));
        m_errorOutput.append(buffer, qMin(qsizetype(step), kErrorOutputBytes - m_errorOutput.size()));
    }
}

void ProgramRun::closeErrorOutput()
{
    if (m_errorFd < 0)
        return;
    delete m_errorReadable;
    m_errorReadable = nullptr;
    ::close(m_errorFd);
    m_errorFd = -1;
}

void ProgramRun::collect()
{
    siginfo_t info{};
    if (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG) != 0 || info.si_pid == 0)
        return;
    m_ended->setEnabled(false);
    ::close(m_pidFd);
    m_pidFd = -1;
    // What it wrote before it ended is in the pipe by now. A child it left
    // behind may hold the pipe open: its later words are not waited for.
    if (m_errorFd >= 0) {
        readErrorOutput();
        closeErrorOutput();
    }
    emit finished(info.si_status, info.si_code != CLD_EXITED);
}

} // namespace platform
