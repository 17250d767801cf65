/*
 * Tells from the name of Qt's platform plugin whether window styles can be set, and either sets
 * the opacity or reports the refusal.
 */
#include "platform/WindowSystem.h"

#include "platform/HandlerGuard.h"

#include <QGuiApplication>
#include <QSet>
#include <QWidget>

namespace platform {

bool windowSystemTakesWindowStyles()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void setWindowOpacity(QWidget *window, qreal level)
{
    if (windowSystemTakesWindowStyles())
        window->setWindowOpacity(level);
    else if (level < 1.0)
        reportRefusedWindowStyle(QStringLiteral("grafické prostředí nedovoluje programům průsvitná okna, "
                                                "okno zůstává neprůhledné"));
}

void reportRefusedWindowStyle(const QString &what)
{
    // Keyed by the whole text, so different refusals are each reported once. Full opacity never
    // gets here, as nothing was refused.
    static QSet<QString> reported;
    if (reported.contains(what))
        return;
    reported.insert(what);
    qWarning("%s: %s", qUtf8Printable(applicationTitle()), qUtf8Printable(what));
}

} // namespace platform
