#pragma once

#include <string>
#include <string_view>

// Paths as byte strings, with the rules the programs' Qt side applies to them.
namespace core::paths {

// "." and ".." taken out, doubled slashes and a trailing one removed.
std::string cleanPath(std::string_view path);
// The folder a path names a file in, made absolute against the current
// directory and cleaned.
std::string absoluteFolder(std::string_view path);
// The last part of a path.
std::string fileName(std::string_view path);
std::string currentFolder();

// What a path names, following symbolic links.
bool exists(const std::string &path);
bool isDirectory(const std::string &path);
bool isWritable(const std::string &path);

} // namespace core::paths
