#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Opens an address or a file with the desktop's default program; the result is not examined.
void shellOpen(const QUrl &target);

// The program to start for a name: a bare name that names an executable in
// the current directory means that one, else the name is looked up on PATH.
QString resolveProgram(const QString &program);

} // namespace platform
