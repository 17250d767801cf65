#pragma once

#include <QProcess>
#include <QString>

// An X server of the test's own with a window manager (openbox) on it, for
// tests of how a window manager frames and places the program's windows:
// run-on-xvfb.sh --window-manager, kept running until the object ends.
class DesktopWithWindowManager
{
public:
    // screen: Xvfb's "WIDTHxHEIGHTxDEPTH". Empty when either did not start.
    QString start(const QString &screen);
    ~DesktopWithWindowManager();

    // ":N", for the DISPLAY of the programs the test starts.
    const QString &display() const { return m_display; }

private:
    QProcess m_desktop;
    QString m_display;
};
