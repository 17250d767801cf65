#pragma once

#include "platform/web/WebRendering.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN for tests that show a web view: the view draws as in the
// program, which must be chosen before the application exists.
#define WIDGET_TEST_MAIN(TestObject)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        platform::WebRendering::choose();                                                                              \
        QApplication application(argc, argv);                                                                          \
        platform::WebRendering::forgetInEnvironment();                                                                 \
        QApplication::setQuitOnLastWindowClosed(false);                                                                \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
