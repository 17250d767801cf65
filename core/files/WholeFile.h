#pragma once

#include "core/Error.h"

#include <string>
#include <string_view>

namespace core {

// Why a file could not be written: the system's error number, and its text as the message.
class FileError : public Error
{
public:
    FileError(int code, const std::string &message) : Error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// Creates the file, or replaces it whole, with exactly these bytes: they go to
// a new file beside it that then takes its place (see AtomicFile.h), so that
// a full disk or a crash leaves the old file as it was. A pipe or a device is
// written as it is. The name is taken as the bytes given, not as text, so a
// name that is no valid text in the locale's encoding is still the name
// written. Raises FileError.
void writeWholeFile(const std::string &name, std::string_view bytes);

} // namespace core
