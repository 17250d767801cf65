#include "platform/ErrorText.h"

#include "core/desktop/Message.h"

namespace platform {

QString errorBoxText(const QString &message)
{
    return QString::fromStdString(core::errorBoxText(message.toStdString()));
}

} // namespace platform
