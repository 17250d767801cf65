#pragma once

#include "core/Limits.h"
#include "core/files/RegularFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace core {

// The keys and values of one section as read at one moment, for reading
// many keys without reading the file again for each.
class ProfileSection
{
public:
    // Values by key in case-folded form.
    explicit ProfileSection(std::unordered_map<std::string, std::string> values) : m_values(std::move(values)) {}

    std::string readString(std::string_view key, std::string_view fallback) const;

private:
    std::unordered_map<std::string, std::string> m_values;
};

// An ini file with the classic profile rules: sections and keys match without
// regard to case, a value loses surrounding blanks and one pair of enclosing
// quotes, ";" starts a comment line, values are read up to 2047 characters.
// The file is UTF-8 when it is valid UTF-8, else Windows-1250, and is written
// back in the encoding it was read in (a new file in UTF-8). Texts are UTF-8.
//
// Every read looks at the file as it is now; every write reaches the file at
// once, replacing it atomically and leaving all other lines as they were. A
// missing file reads as empty and is created by the first write. Only a
// regular file of at most maxBytes is read (a pipe or a device could keep a
// read waiting for ever); any other reads as empty and is never replaced. A
// write that fails raises Error("Unable to write to <path>").
class ProfileFile
{
public:
    explicit ProfileFile(std::string path, std::int64_t maxBytes = limits::kProfileFileBytes);

    const std::string &path() const { return m_path; }
    std::int64_t maxBytes() const { return m_maxBytes; }
    // Why the file, as it is now, is not read.
    FileProblem problem() const;

    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // A value that is not a whole number gives the fallback.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // Any whole number but 0 is true.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;
    ProfileSection readSection(std::string_view section) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);

private:
    std::string m_path;
    std::int64_t m_maxBytes;
};

} // namespace core
