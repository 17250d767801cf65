#pragma once

#include "platform/Error.h"

#include <QByteArray>

namespace platform {

// Why a file could not be written: the system's error number, and its text as the message.
class FileError : public Error
{
public:
    FileError(int code, QString message) : Error(std::move(message)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// Creates the file, or replaces what it held, with exactly these bytes. The
// name is taken as the bytes given, not as text, so a name that is no valid
// text in the locale's encoding is still the name written. Raises FileError.
void writeWholeFile(const QByteArray &name, const QByteArray &bytes);

} // namespace platform
