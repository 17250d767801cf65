#include "downloader/Application.h"

#include <QCoreApplication>

void applyApplicationNames()
{
    // Only the name: a display name of its own would be appended to every
    // box's title, and the boxes carry exact titles.
    QCoreApplication::setApplicationName(QStringLiteral("ZDK"));
}

bool graphicalSession()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
