#include "platform/ErrorText.h"

namespace platform {

QString errorBoxText(const QString &message)
{
    if (message.isEmpty() || message.endsWith(u'.'))
        return message;
    return message + u'.';
}

} // namespace platform
