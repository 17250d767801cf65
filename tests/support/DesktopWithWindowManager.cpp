#include "DesktopWithWindowManager.h"

QString DesktopWithWindowManager::start(const QString &screen)
{
    // The script's command names the display once openbox manages windows,
    // then waits for its input to end; the script then stops both.
    m_desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_desktop.start(QStringLiteral(TEST_SOURCE_DIR "/support/run-on-xvfb.sh"),
                    {QStringLiteral("--screen"), screen, QStringLiteral("--window-manager"), QStringLiteral("sh"),
                     QStringLiteral("-c"), QStringLiteral("echo \"$DISPLAY\"; exec cat >/dev/null")});
    if (m_desktop.waitForReadyRead(60000))
        m_display = QString::fromLocal8Bit(m_desktop.readLine().trimmed());
    return m_display;
}

DesktopWithWindowManager::~DesktopWithWindowManager()
{
    m_desktop.closeWriteChannel();
    if (!m_desktop.waitForFinished(10000)) {
        m_desktop.terminate();
        m_desktop.waitForFinished(5000);
    }
}
