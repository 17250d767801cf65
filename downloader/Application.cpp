#include "downloader/Application.h"

#include <QApplication>

namespace {

ZdkApplication *running = nullptr;

} // namespace

void applyApplicationNames()
{
    // Only the name: a display name of its own would be appended to every
    // box's title, and the boxes carry exact titles.
    QCoreApplication::setApplicationName(QStringLiteral("ZDK"));
}

bool graphicalSession()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

ZdkApplication::ZdkApplication(int &argc, char **argv)
    : m_argc(argc), m_argv(argv), m_application(std::make_unique<QCoreApplication>(argc, argv))
{
    applyApplicationNames();
    running = this;
}

ZdkApplication::~ZdkApplication()
{
    running = nullptr;
}

void ZdkApplication::switchToWidgets()
{
    m_application.reset();
    m_application = std::make_unique<QApplication>(m_argc, m_argv);
    applyApplicationNames();
}

bool widgetsAvailable()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    if (!running || !graphicalSession())
        return false;
    running->switchToWidgets();
    return true;
}
