#include "platform/IntegerText.h"

#include "platform/Error.h"

#include <limits>

namespace platform {

std::optional<int> tryStrToInt(const QString &text)
{
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end && text[at] == u' ')
        ++at;

    bool negative = false;
    if (at < end && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }

    int base = 10;
    if (at < end && text[at] == u'$') {
        base = 16;
        ++at;
    } else if (at + 1 < end && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X')) {
        base = 16;
        at += 2;
    }

    if (at == end)
        return std::nullopt;

    // Accumulate as a negative number so that the lowest value fits.
    const qint64 limit = negative ? qint64(std::numeric_limits<int>::max()) + 1
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (; at < end; ++at) {
        const char16_t c = text[at].unicode();
        int value;
        if (c >= u'0' && c <= u'9')
            value = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            value = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            value = c - u'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + value;
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

int StrToInt(const QString &text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int StrToIntDef(const QString &text, int fallback)
{
    return tryStrToInt(text).value_or(fallback);
}

} // namespace platform
