#pragma once

#include <QIcon>
#include <QString>

// How the desktop knows the program: the id of its desktop entry (also the
// name of its autostart entry) and the name of its icon in the icon theme.
inline const QString kDesktopId = QStringLiteral(OVZ_DESKTOP_ID);
inline const QString kIconName = QStringLiteral("ovzdusak2");

// The program's own icon, built in, so that a portable folder has it too.
QIcon programIcon();
