#include "tests/support/PrivateSystemBus.h"

#include <QFile>

namespace {

constexpr int kWaitMs = 10000;

void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

PrivateSystemBus::PrivateSystemBus() = default;

PrivateSystemBus::~PrivateSystemBus()
{
    stopLoginManager();
    stopProcess(m_daemon);
}

bool PrivateSystemBus::start()
{
    QFile config(m_dir.filePath(QStringLiteral("system.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(config.fileName(), config.errorString());
        return false;
    }
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig>\n"
                                "  <type>system</type>\n"
                                "  <listen>unix:dir=%1</listen>\n"
                                "  <auth>EXTERNAL</auth>\n"
                                "  <policy context=\"default\">\n"
                                "    <allow user=\"*\"/>\n"
                                "    <allow own=\"*\"/>\n"
                                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                "    <allow eavesdrop=\"true\"/>\n"
                                "  </policy>\n"
                                "</busconfig>\n")
                     .arg(m_dir.path())
                     .toUtf8());
    config.close();

    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(kWaitMs)) {
        m_error = QStringLiteral("Cannot run dbus-daemon: %1").arg(m_daemon.errorString());
        return false;
    }
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(kWaitMs)) {
            m_error = QStringLiteral("dbus-daemon gave no address: %1")
                          .arg(QString::fromLocal8Bit(m_daemon.readAllStandardError()));
            return false;
        }
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toLocal8Bit());
    return true;
}

bool PrivateSystemBus::startLoginManager()
{
    m_loginManager.start(QStringLiteral(TEST_BIN_DIR "/login-manager"), {m_address});
    if (!m_loginManager.waitForStarted(kWaitMs)) {
        m_error = QStringLiteral("Cannot run the login-manager stand-in: %1").arg(m_loginManager.errorString());
        return false;
    }
    while (!m_loginManager.canReadLine()) {
        if (!m_loginManager.waitForReadyRead(kWaitMs)) {
            m_error = QStringLiteral("The login-manager stand-in did not get ready: %1")
                          .arg(QString::fromLocal8Bit(m_loginManager.readAllStandardError()));
            return false;
        }
    }
    return m_loginManager.readLine().trimmed() == "ready";
}

void PrivateSystemBus::stopLoginManager()
{
    stopProcess(m_loginManager);
}

// The stand-in answers each line once the signal is on the bus.
bool PrivateSystemBus::sendPrepareForSleep(bool start)
{
    m_loginManager.write(start ? "sleep\n" : "wake\n");
    while (!m_loginManager.canReadLine()) {
        if (!m_loginManager.waitForReadyRead(kWaitMs))
            return false;
    }
    return m_loginManager.readLine().trimmed() == "sent";
}
