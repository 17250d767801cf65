#pragma once

#include <QProcessEnvironment>

// No display and no proxy: a downloader started with this delivers over the
// bus or writes its file, and never waits on a box.
inline QProcessEnvironment downloaderEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                             "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}
