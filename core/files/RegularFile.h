#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// Why an existing file is not read. A missing file is none of these: it reads as empty.
enum class FileProblem { None, NotRegular, TooLarge, Unreadable };

// Why the file, as it is now, would not be read. Only a regular file of at
// most maxBytes is read: a pipe or a device could keep a read waiting for ever.
FileProblem regularFileProblem(const std::string &path, std::int64_t maxBytes);

// The whole file when it is a regular file of at most maxBytes; a missing
// file gives nothing and no problem. A file that grows while it is read is
// taken up to the size.
std::string readRegularFile(const std::string &path, std::int64_t maxBytes, FileProblem *problem);

// An open file read from where it stands, up to its end or `bytes` bytes;
// nothing when a read fails.
std::optional<std::string> readAtMost(int fd, std::size_t bytes);

} // namespace core
