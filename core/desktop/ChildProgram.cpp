#include "core/desktop/ChildProgram.h"

#include "core/Deadline.h"
#include "core/files/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace core {

namespace {

// Both ends of a pipe, each closed with its owner.
struct Pipe
{
    Pipe()
    {
        int fds[2];
        ok = ::pipe2(fds, O_CLOEXEC) == 0;
        if (ok) {
            reading.reset(fds[0]);
            writing.reset(fds[1]);
        }
    }

    bool ok;
    FileDescriptor reading;
    FileDescriptor writing;
};

void readUntilEnd(int fd, std::string *output, const Deadline &deadline)
{
    char buffer[65536];
    while (!deadline.hasExpired()) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, int(deadline.remainingMs()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        const ssize_t step = ::read(fd, buffer, sizeof buffer);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return;
        output->append(buffer, std::size_t(step));
    }
}

// Waits for the program's end until the deadline; kills it after that.
void waitForEnd(pid_t pid, const Deadline &deadline, ProgramEnd *end)
{
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return;
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    end->finished = true;
    end->crashed = !WIFEXITED(status);
    end->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
}

} // namespace

ProgramEnd runProgram(const std::vector<std::string> &arguments, std::string_view input, bool captureOutput,
                      int errorFd, int timeoutMs)
{
    ProgramEnd end;
    const Deadline deadline(timeoutMs);
    Pipe feed;
    Pipe output;
    if (!feed.ok || (captureOutput && !output.ok)) {
        end.startError = errno;
        return end;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed.reading.get(), STDIN_FILENO);
    if (captureOutput)
        posix_spawn_file_actions_adddup2(&actions, output.writing.get(), STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    end.startError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    feed.reading.reset();
    output.writing.reset();
    if (end.startError != 0)
        return end;

    // A program that ends before it has read everything must not end us; its
    // end tells how it went.
    std::signal(SIGPIPE, SIG_IGN);
    writeAll(feed.writing.get(), input);
    feed.writing.reset();
    if (captureOutput)
        readUntilEnd(output.reading.get(), &end.output, deadline);
    waitForEnd(pid, deadline, &end);
    return end;
}

} // namespace core
