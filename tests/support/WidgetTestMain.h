#pragma once

#include "platform/web/ProgramPages.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN for tests that show a web view: the view shares its graphics
// context and knows the program's own pages, both of which must be set up
// before the application exists.
#define WIDGET_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);    \
        platform::registerProgramPageScheme();                         \
        QApplication application(argc, argv);                          \
        QApplication::setQuitOnLastWindowClosed(false);                \
        TestObject test;                                               \
        return QTest::qExec(&test, argc, argv);                        \
    }
