#pragma once

#include "platform/Error.h"

#include <QString>

namespace platform {

// Why the clipboard could not be had. The message is technical: xclip's own words.
class ClipboardError : public Error
{
public:
    enum class Kind { ProgramMissing, Failed };
    ClipboardError(Kind kind, QString message) : Error(std::move(message)), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Puts text on the desktop clipboard so that it stays pasteable after this
// process ends (a background owner keeps serving it). Raises ClipboardError.
void copyToClipboard(const QString &text);

} // namespace platform
