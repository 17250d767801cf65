#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// Date and time for the user: the locale's short date, a blank, and the time
// with seconds (no time zone).
QString dateTimeText(const QDateTime &moment);
QString nowText();

} // namespace platform
