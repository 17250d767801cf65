#include "core/files/PrivateFolder.h"

#include "core/files/RegularFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

PrivateFolder::Clock::time_point modifiedTime(const struct stat &info)
{
    const auto since = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    return PrivateFolder::Clock::time_point(std::chrono::duration_cast<PrivateFolder::Clock::duration>(since));
}

int openFolder(const std::string &path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Every missing folder of the path, mode 0700; an existing one is left as it is.
void createFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return;
        if (slash == std::string::npos)
            return;
    }
}

// Only the user may put or change anything in it.
bool isTheUsersAlone(int folder)
{
    struct stat info{};
    return ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

PrivateFolder::PrivateFolder(const std::string &path)
{
    if (path.empty())
        return;
    m_folder.reset(openFolder(path));
    if (!m_folder.isOpen() && errno == ENOENT) {
        createFolders(path);
        m_folder.reset(openFolder(path));
    }
    if (m_folder.isOpen() && !isTheUsersAlone(m_folder.get()))
        m_folder.reset();
}

std::optional<PrivateFolder::File> PrivateFolder::read(const std::string &name, std::int64_t maxBytes) const
{
    std::optional<File> file = readStart(name, std::size_t(maxBytes) + 1);
    if (!file || std::int64_t(file->bytes.size()) > maxBytes)
        return std::nullopt;
    return file;
}

std::optional<PrivateFolder::File> PrivateFolder::readStart(const std::string &name, std::size_t bytes) const
{
    struct stat info{};
    FileDescriptor file;
    if (!openRegularFile(name, file, &info))
        return std::nullopt;
    std::optional<std::string> start = readAtMost(file.get(), bytes);
    if (!start)
        return std::nullopt;
    return File{std::move(*start), modifiedTime(info)};
}

bool PrivateFolder::openRegularFile(const std::string &name, FileDescriptor &file, struct stat *info) const
{
    file.reset(::openat(m_folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return file.isOpen() && ::fstat(file.get(), info) == 0 && S_ISREG(info->st_mode);
}

bool PrivateFolder::replace(const std::string &name, std::string_view bytes) const
{
    std::string temporary;
    FileDescriptor file(createUniqueFile(m_folder.get(), name, 0600, &temporary));
    if (!file.isOpen())
        return false;
    // Not synced: what the folder holds may be lost, and a file that a crash
    // left empty is read as no answer.
    const bool written = writeAll(file.get(), bytes) == 0 && file.close();
    if (!written || ::renameat(m_folder.get(), temporary.c_str(), m_folder.get(), name.c_str()) != 0) {
        ::unlinkat(m_folder.get(), temporary.c_str(), 0);
        return false;
    }
    return true;
}

void PrivateFolder::remove(const std::string &name) const
{
    ::unlinkat(m_folder.get(), name.c_str(), 0);
}

std::vector<PrivateFolder::Entry> PrivateFolder::entries() const
{
    std::vector<Entry> entries;
    // The listing reads through a descriptor of its own, from the start.
    const int copy = ::dup(m_folder.get());
    DIR *listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0)
            ::close(copy);
        return entries;
    }
    ::rewinddir(listing);
    while (const dirent *entry = ::readdir(listing)) {
        struct stat info{};
        if (::fstatat(m_folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
            entries.push_back({entry->d_name, modifiedTime(info)});
    }
    ::closedir(listing);
    return entries;
}

} // namespace core
