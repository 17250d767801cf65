#pragma once

#include <QApplication>
#include <QTest>

// QTEST_MAIN for tests that show a web view: the view shares its graphics
// context, which must be asked for before the application exists.
#define WIDGET_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);    \
        QApplication application(argc, argv);                          \
        QApplication::setQuitOnLastWindowClosed(false);                \
        TestObject test;                                               \
        return QTest::qExec(&test, argc, argv);                        \
    }
