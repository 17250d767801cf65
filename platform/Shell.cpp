#include "platform/Shell.h"

#include <QDesktopServices>

namespace platform {

void shellOpen(const QUrl &target)
{
    QDesktopServices::openUrl(target);
}

} // namespace platform
