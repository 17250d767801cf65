#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Opens an address or a file with the desktop's default program; the result is not examined.
void shellOpen(const QUrl &target);

} // namespace platform
