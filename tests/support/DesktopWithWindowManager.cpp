#include "DesktopWithWindowManager.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

QString DesktopWithWindowManager::start(const QString &screen)
{
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!m_server.waitForReadyRead(20000))
        return {};
    m_display = u':' + QString::fromLatin1(m_server.readLine().trimmed());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted() || !windowManagerAnnounced())
        m_display.clear();
    return m_display;
}

// A window shown while the window manager is still starting may never be
// framed or exposed: the manager announces itself on the root window once it
// manages windows.
bool DesktopWithWindowManager::windowManagerAnnounced()
{
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && m_windowManager.state() == QProcess::Running) {
        QProcess property;
        property.start(QStringLiteral("xprop"), {QStringLiteral("-display"), m_display, QStringLiteral("-root"),
                                                 QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (property.waitForFinished(5000) && property.readAllStandardOutput().contains("window id"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

DesktopWithWindowManager::~DesktopWithWindowManager()
{
    for (QProcess *process : {&m_windowManager, &m_server}) {
        process->terminate();
        process->waitForFinished(5000);
    }
}
