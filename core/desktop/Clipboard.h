#pragma once

#include "core/Error.h"

#include <string>
#include <string_view>

namespace core {

// Why the clipboard could not be had. The message is technical: xclip's own words.
class ClipboardError : public Error
{
public:
    enum class Kind { ProgramMissing, Failed };
    ClipboardError(Kind kind, const std::string &message) : Error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Puts UTF-8 text on the desktop clipboard so that it stays pasteable after
// this process ends (a background owner keeps serving it). Raises ClipboardError.
void copyToClipboard(std::string_view text);

} // namespace core
