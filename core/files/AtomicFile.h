#pragma once

#include <string>
#include <string_view>

namespace core {

// Replaces the file's content at once: the bytes go to a new file beside it,
// which then takes its place, so that a crash never leaves half a file. A
// symbolic link keeps pointing at the file it names, which is the one
// replaced; an existing file keeps its permissions. False when the bytes
// could not be written whole or the file may not be written; the old file
// then stays as it was, and error (when given) holds the system's reason.
bool replaceFile(const std::string &path, std::string_view bytes, int *error = nullptr);

} // namespace core
