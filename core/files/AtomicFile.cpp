#include "core/files/AtomicFile.h"

#include "core/files/FileDescriptor.h"
#include "core/files/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

// The file a chain of symbolic links ends at, even when it does not exist yet.
std::string finalTarget(const std::string &path)
{
    std::string target = path;
    struct stat info{};
    for (int depth = 1; depth < 128; ++depth) {
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::vector<char> link(std::size_t(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || std::size_t(length) >= link.size())
            return target;
        const std::string next(link.data(), std::size_t(length));
        target = paths::cleanPath(next.front() == '/' ? next : paths::absoluteFolder(target) + '/' + next);
    }
    return path;
}

// The old file's permissions; what this process may do with it counts as
// the owner's, so that whoever could write it can write its successor.
mode_t keptPermissions(const std::string &path, mode_t mode)
{
    mode &= 0777;
    if (::access(path.c_str(), R_OK) == 0)
        mode |= S_IRUSR;
    if (::access(path.c_str(), W_OK) == 0)
        mode |= S_IWUSR;
    if (::access(path.c_str(), X_OK) == 0)
        mode |= S_IXUSR;
    return mode;
}

} // namespace

bool replaceFile(const std::string &path, std::string_view bytes, int *error)
{
    const auto failed = [error](int code) {
        if (error)
            *error = code;
        return false;
    };
    struct stat existing{};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failed(EISDIR);
    if (exists && !paths::isWritable(path))
        return failed(EACCES);
    const std::string target = finalTarget(path);

    // Nobody else may read the new file before it has the old one's permissions.
    std::string temporary;
    FileDescriptor file(createUniqueFile(AT_FDCWD, target, exists ? 0600 : 0666, &temporary));
    if (!file.isOpen())
        return failed(errno);
    int problem = writeAll(file.get(), bytes);
    if (problem == 0 && exists)
        ::fchmod(file.get(), keptPermissions(target, existing.st_mode));
    // A file system that cannot sync says so with EINVAL; one that finds
    // the disk full only now says ENOSPC.
    if (problem == 0 && ::fsync(file.get()) != 0 && errno != EINVAL)
        problem = errno;
    // Some file systems report a full disk only when the file is closed.
    if (!file.close() && problem == 0)
        problem = errno;
    if (problem == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        problem = errno;
    if (problem != 0) {
        ::unlink(temporary.c_str());
        return failed(problem);
    }
    return true;
}

} // namespace core
