#include "TinyProxy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

TinyProxy::TinyProxy()
    : m_viaName(QStringLiteral("test-proxy-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')))
{
}

TinyProxy::~TinyProxy()
{
    stop();
}

bool TinyProxy::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("No temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    // The free port is only free until someone else takes it, so a proxy that
    // could not bind gets another go at a fresh one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const quint16 port = freePort();
        if (port && startAt(port)) {
            m_port = port;
            m_error.clear();
            return true;
        }
    }
    return false;
}

void TinyProxy::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool TinyProxy::startAt(quint16 port)
{
    stop();
    // No User/Group lines: tinyproxy then keeps the current user, and as root
    // it could not write its log into our private folder after dropping rights.
    QFile config(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(config.fileName(), config.errorString());
        return false;
    }
    config.write(QStringLiteral("Port %1\n"
                                "Listen 127.0.0.1\n"
                                "Allow 127.0.0.1\n"
                                "MaxClients 20\n"
                                "Timeout 60\n"
                                "LogFile \"%2\"\n"
                                "LogLevel Info\n"
                                "ViaProxyName \"%3\"\n")
                     .arg(port)
                     .arg(m_dir.filePath(QStringLiteral("tinyproxy.log")), m_viaName)
                     .toUtf8());
    config.close();

    // Output to a file: nobody reads a pipe while a test blocks in a fetch.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("output.txt")));
    m_process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("Cannot run tinyproxy: %1").arg(m_process.errorString());
        return false;
    }

    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(1000)) {
            socket.disconnectFromHost();
            return true;
        }
        // Waiting for an exit doubles as the pause between tries.
        if (m_process.waitForFinished(50) || m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("tinyproxy ended at port %1: %2").arg(port).arg(output());
            return false;
        }
    }
    m_error = QStringLiteral("tinyproxy did not take connections at port %1: %2").arg(port).arg(output());
    stop();
    return false;
}

QString TinyProxy::output() const
{
    QString text;
    for (const char *name : {"output.txt", "tinyproxy.log"}) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text.trimmed();
}
