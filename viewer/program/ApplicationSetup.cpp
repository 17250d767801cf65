#include "viewer/program/ApplicationSetup.h"
#include "viewer/program/ProgramIdentity.h"

#include "platform/HandlerGuard.h"

#include <QApplication>

void configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("ovzdusak2"));
    // The title of the error box, not a display name: the window system would
    // append a display name to every window's caption.
    platform::setApplicationTitle(QStringLiteral("Ovzdusak2"));
    // The tray icon outlives hidden windows and closed boxes; the program
    // ends when the main window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Wayland compositors and task switchers find the entry, and its icon, by it.
    QApplication::setDesktopFileName(kDesktopId);
    QApplication::setWindowIcon(programIcon());
}
