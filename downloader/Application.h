#pragma once

#include <memory>

class QCoreApplication;

// The application title, also the title of the error box.
void applyApplicationNames();

// DISPLAY or WAYLAND_DISPLAY is set.
bool graphicalSession();

// The downloader's application object. A run that fetches and delivers needs
// no display, so it starts without widgets; the first box to be shown in a
// graphical session turns it into a widget application. Qt keeps one
// application object at a time, so the first one goes before the second comes.
class ZdkApplication
{
public:
    ZdkApplication(int &argc, char **argv);
    ~ZdkApplication();
    ZdkApplication(const ZdkApplication &) = delete;
    ZdkApplication &operator=(const ZdkApplication &) = delete;

private:
    friend bool widgetsAvailable();
    void switchToWidgets();

    int &m_argc;
    char **m_argv;
    std::unique_ptr<QCoreApplication> m_application;
};

// Whether message boxes can be real dialogs now; in a graphical session this
// may replace the running ZdkApplication's object with a widget application.
bool widgetsAvailable();
