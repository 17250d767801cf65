#pragma once

#include "platform/web/WebBrowser.h"
#include "platform/web/WebRendering.h"

#include <QApplication>
#include <QTest>

namespace testsupport {

// The start of every test with widgets: a web view draws as in the program,
// which is chosen before the application exists, as the web engine of an
// in-process view (Wayland) is readied. The folders and environment
// of the test are its own already (support/isolation).
template <typename Run>
int runWidgetTest(int argc, char *argv[], Run run)
{
    platform::WebRendering::choose();
    platform::WebBrowser::prepareBeforeApplication();
    QApplication application(argc, argv);
    platform::WebRendering::forgetInEnvironment();
    QApplication::setQuitOnLastWindowClosed(false);
    return run();
}

} // namespace testsupport

#define WIDGET_TEST_MAIN(TestObject)                                      \
    int main(int argc, char *argv[])                                      \
    {                                                                     \
        return testsupport::runWidgetTest(argc, argv, [&] {               \
            TestObject test;                                              \
            return QTest::qExec(&test, argc, argv);                       \
        });                                                               \
    }
