#pragma once

#include "platform/web/ProgramPages.h"
#include "platform/web/WebRendering.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// QTEST_MAIN for tests that show a web view: the view draws as in the
// program and knows the program's own pages, both of which must be set up
// before the application exists. What the program keeps in the user's data
// folder (the history) goes to a folder of the test run's own.
#define WIDGET_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        QTemporaryDir dataHome;                                        \
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());       \
        platform::WebRendering::choose();                              \
        platform::registerProgramPageScheme();                         \
        QApplication application(argc, argv);                          \
        platform::WebRendering::forgetInEnvironment();                 \
        QApplication::setQuitOnLastWindowClosed(false);                \
        TestObject test;                                               \
        return QTest::qExec(&test, argc, argv);                        \
    }
