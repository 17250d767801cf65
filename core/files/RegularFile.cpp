#include "core/files/RegularFile.h"

#include "core/files/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// Opens without blocking on a pipe, whose open alone would wait for a writer.
// A missing file is no problem and stays closed.
FileProblem openRegularFile(const std::string &path, std::int64_t maxBytes, FileDescriptor &file)
{
    file.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const int openError = errno;
    if (!file.isOpen())
        return openError == ENOENT || openError == ENOTDIR ? FileProblem::None : FileProblem::Unreadable;
    struct stat info{};
    if (::fstat(file.get(), &info) != 0)
        return FileProblem::Unreadable;
    if (!S_ISREG(info.st_mode))
        return FileProblem::NotRegular;
    return info.st_size > maxBytes ? FileProblem::TooLarge : FileProblem::None;
}

} // namespace

FileProblem regularFileProblem(const std::string &path, std::int64_t maxBytes)
{
    FileDescriptor file;
    return openRegularFile(path, maxBytes, file);
}

std::string readRegularFile(const std::string &path, std::int64_t maxBytes, FileProblem *problem)
{
    FileDescriptor file;
    *problem = openRegularFile(path, maxBytes, file);
    if (*problem != FileProblem::None || !file.isOpen())
        return {};
    std::optional<std::string> bytes = readAtMost(file.get(), std::size_t(maxBytes) + 1);
    // A read that fails gives what a failed read gives: nothing.
    if (!bytes)
        return {};
    if (std::int64_t(bytes->size()) > maxBytes) {
        *problem = FileProblem::TooLarge;
        return {};
    }
    return std::move(*bytes);
}

std::optional<std::string> readAtMost(int fd, std::size_t bytes)
{
    std::string read;
    char buffer[65536];
    while (read.size() < bytes) {
        const ssize_t step = ::read(fd, buffer, std::min(sizeof buffer, bytes - read.size()));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return std::nullopt;
        if (step == 0)
            break;
        read.append(buffer, std::size_t(step));
    }
    return read;
}

} // namespace core
