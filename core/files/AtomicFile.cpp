#include "core/files/AtomicFile.h"

#include "core/files/FileDescriptor.h"
#include "core/files/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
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

// A new file of a name no other has, beside the target.
int createBeside(const std::string &target, mode_t mode, std::string *name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.';
        for (int i = 0; i < 6; ++i)
            *name += letters[letter(pick)];
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

bool replaceFile(const std::string &path, std::string_view bytes)
{
    struct stat existing{};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && (!paths::isWritable(path) || S_ISDIR(existing.st_mode)))
        return false;
    const std::string target = finalTarget(path);

    // Nobody else may read the new file before it has the old one's permissions.
    std::string temporary;
    FileDescriptor file(createBeside(target, exists ? 0600 : 0666, &temporary));
    if (!file.isOpen())
        return false;
    bool written = writeAll(file.get(), bytes) == 0;
    if (written && exists)
        ::fchmod(file.get(), keptPermissions(target, existing.st_mode));
    ::fsync(file.get());
    // Some file systems report a full disk only when the file is closed.
    written = file.close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace core
