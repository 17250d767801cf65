#include "platform/IntegerText.h"

#include "core/text/IntegerText.h"
#include "platform/Error.h"

namespace platform {

std::optional<int> tryStrToInt(const QString &text)
{
    return core::tryStrToInt(text.toStdString());
}

int StrToInt(const QString &text)
{
    try {
        return core::StrToInt(text.toStdString());
    } catch (const core::Error &error) {
        throw Error(error);
    }
}

int StrToIntDef(const QString &text, int fallback)
{
    return core::StrToIntDef(text.toStdString(), fallback);
}

} // namespace platform
