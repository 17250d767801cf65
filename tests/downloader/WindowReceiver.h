#pragma once

// A receiving program for the downloader's deliveries: a window published on
// the session bus (tests/support/publisher) with one edit, which logs every
// text set into it.

#include "tests/downloader/ZdkProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <signal.h>

// A receiving program: a published window with one edit, which logs every
// text set into it.
class Receiver
{
public:
    Receiver(const QString &caption, const QString &editText, const QString &logPath) : m_logPath(logPath)
    {
        m_process.start(QStringLiteral(TEST_BIN_DIR "/window-publisher"), {caption, editText, logPath});
    }
    ~Receiver()
    {
        resume();
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the window is on the bus.
    bool waitUntilReady()
    {
        if (!m_process.waitForStarted())
            return false;
        QByteArray output;
        const QDeadlineTimer deadline(30000);
        while (!output.contains("ready\n") && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
            output += m_process.readAllStandardOutput();
        }
        return output.contains("ready\n");
    }

    // The bus name the program owns (see core/windowtext/WindowTextProtocol.h).
    QString ownedName() const { return QStringLiteral("local.WindowText.p%1").arg(m_process.processId()); }

    // A stopped program keeps its name on the bus but answers nothing.
    void stop() { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }

    QStringList received() const
    {
        const QString text = QString::fromUtf8(fileBytes(m_logPath));
        return text.isEmpty() ? QStringList() : text.chopped(1).split(u'\n');
    }

private:
    QString m_logPath;
    QProcess m_process;
};

// Six letters that no other window on the bus has in its caption.
inline QString uniqueTag()
{
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return tag;
}

