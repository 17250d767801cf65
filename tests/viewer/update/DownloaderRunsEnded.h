#pragma once

#include "viewer/update/DownloaderRuns.h"
#include "viewer/window/MainWindow.h"

#include <QTest>

// Waits until every downloader the window has started has ended. The window
// starts them at once, in the handler that asks for an update: once they have
// ended, each has done what it does (a recording one has written its line),
// and none is on its way.
inline bool downloadersEnded(const MainWindow *window, int timeoutMs = 20000)
{
    const auto *runs = window->findChild<DownloaderRuns *>();
    return runs && QTest::qWaitFor([runs] { return runs->runsUnderWay() == 0; }, timeoutMs);
}
