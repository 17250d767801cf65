#include "viewer/window/NumberEntry.h"

#include "platform/Error.h"
#include "platform/IntegerText.h"

bool NumberEntry::typed(const QString &text)
{
    if (!platform::tryStrToInt(text))
        return false;
    m_inEffect = text;
    return true;
}

// The message is the conversion's own, so that it reads as every other bad number does.
// A loaded text that is no number, left untouched, is not the user's entry.
std::optional<NumberEntry::Refusal> NumberEntry::finished(const QString &text)
{
    if (platform::tryStrToInt(text) || text == m_beforeTyping) {
        m_beforeTyping = m_inEffect = text;
        return std::nullopt;
    }
    m_inEffect = m_beforeTyping;
    try {
        platform::StrToInt(text);
    } catch (const platform::Error &error) {
        return Refusal{error.message(), m_beforeTyping};
    }
    return std::nullopt;
}
