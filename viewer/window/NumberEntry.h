#pragma once

#include <QString>
#include <optional>

// How a number field takes what the user types. A typed text that is a whole
// number takes effect at once; any other text (an emptied field, a lone
// sign, letters, a number beyond 32 bits) waits, so that nothing interrupts
// the typing. When the user leaves the field or presses Enter, a text that is
// still no whole number is refused with the classic message, and the text
// that was in effect before the user began typing is in effect again. A text
// the program puts in (loaded settings, the arrows) is in effect as it is.
class NumberEntry
{
public:
    explicit NumberEntry(const QString &inEffect) : m_inEffect(inEffect), m_beforeTyping(inEffect) { }

    void setByProgram(const QString &text) { m_inEffect = m_beforeTyping = text; }
    // Whether the text typed now takes effect.
    bool typed(const QString &text);

    struct Refusal
    {
        // "'<text>' is not a valid integer value"
        QString message;
        QString restored;
    };
    // The user has left the field, or pressed Enter, with this text.
    std::optional<Refusal> finished(const QString &text);

    const QString &inEffect() const { return m_inEffect; }

private:
    QString m_inEffect;
    QString m_beforeTyping;
};
