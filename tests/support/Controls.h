#pragma once

#include <QObject>
#include <QtGlobal>
#include <memory>

// A control of a window (given by pointer or smart pointer), found by its
// object name. A missing control ends the test run at once: every later check
// would only repeat that failure.
template <typename Control, typename Window>
Control *control(const Window &window, const char *name)
{
    const QObject *parent = std::to_address(window);
    auto *found = parent->findChild<Control *>(QLatin1String(name));
    if (!found)
        qFatal("No control named %s", name);
    return found;
}

// The part of a window that is an object of the given class: a window has
// one of each. A missing part ends the test run at once, as a missing control does.
template <typename Part, typename Window>
Part *part(const Window &window)
{
    const QObject *parent = std::to_address(window);
    auto *found = parent->template findChild<Part *>();
    if (!found)
        qFatal("No part %s", Part::staticMetaObject.className());
    return found;
}
