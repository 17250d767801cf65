#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace core {

// An open file descriptor, closed with its owner.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes what it held, and holds fd from now on.
    void reset(int fd = -1);
    // Closes it now: false when the system reports an error, as some file
    // systems do for a full disk only then.
    bool close();

private:
    int m_fd = -1;
};

// Writes every byte: 0 when done, else the system's error number (ENOSPC
// when the file takes no more).
int writeAll(int fd, std::string_view bytes);

// Creates a new file for writing, named `base` and a few random letters, in
// the folder (a descriptor, or AT_FDCWD for paths), never through a link:
// its descriptor and name, or -1 with errno set.
int createUniqueFile(int folder, const std::string &base, mode_t mode, std::string *name);

} // namespace core
