#include "core/files/RegularFile.h"

#include "core/files/FileDescriptor.h"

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
    bool tooLarge = false;
    std::optional<std::string> bytes = readToEnd(file.get(), maxBytes, &tooLarge);
    if (tooLarge)
        *problem = FileProblem::TooLarge;
    // A read that fails gives what a failed read gives: nothing.
    return bytes ? std::move(*bytes) : std::string();
}

std::optional<std::string> readToEnd(int fd, std::int64_t maxBytes, bool *tooLarge)
{
    *tooLarge = false;
    std::string bytes;
    char buffer[65536];
    while (std::int64_t(bytes.size()) <= maxBytes) {
        const ssize_t step = ::read(fd, buffer, sizeof buffer);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return std::nullopt;
        if (step == 0)
            break;
        bytes.append(buffer, std::size_t(step));
    }
    if (std::int64_t(bytes.size()) > maxBytes) {
        *tooLarge = true;
        return std::nullopt;
    }
    return bytes;
}

} // namespace core
