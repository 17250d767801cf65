#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Cuts a parameter text into parameters: runs of blanks and control characters
// (codes 1 to 32) separate them, a double quote opens a stretch that runs to the
// next double quote (or the end), and an empty pair of quotes where a parameter
// would begin is skipped like a blank.
QStringList splitCommandLine(const QString &text);

} // namespace platform
