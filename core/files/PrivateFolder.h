#pragma once

#include "core/files/FileDescriptor.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace core {

// A folder that this user alone may write, used through its descriptor:
// names are looked up in it, never through a symbolic link, so that nobody
// can redirect a write elsewhere or swap the folder between a check and a use.
class PrivateFolder
{
public:
    using Clock = std::chrono::system_clock;

    // Creates the folder, and the folders above it that are missing, with
    // mode 0700, then opens it. It stays closed when it is a symbolic link,
    // belongs to another user, or its group or others may write it.
    explicit PrivateFolder(const std::string &path);

    bool isOpen() const { return m_folder.isOpen(); }

    struct File
    {
        std::string bytes;
        Clock::time_point modified;
    };
    // A regular file of at most maxBytes; nothing when it is missing,
    // larger, a link or anything but a regular file.
    std::optional<File> read(const std::string &name, std::int64_t maxBytes) const;
    // The first bytes of a regular file, at most `bytes` of them.
    std::optional<File> readStart(const std::string &name, std::size_t bytes) const;
    // Replaces the file whole or not at all: the bytes go to a new file
    // (mode 0600) that then takes its place, a link of that name included.
    bool replace(const std::string &name, std::string_view bytes) const;
    void remove(const std::string &name) const;

    struct Entry
    {
        std::string name;
        Clock::time_point modified;
    };
    // Everything in it but folders, with its own modification time (a
    // link's, not its target's).
    std::vector<Entry> entries() const;

private:
    // Opens the file of that name when it is a regular file.
    bool openRegularFile(const std::string &name, FileDescriptor &file, struct stat *info) const;

    FileDescriptor m_folder;
};

} // namespace core
