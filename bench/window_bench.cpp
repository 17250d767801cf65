// Measures the window-text protocol from outside, as the downloader sees it.
//
//   window-bench latency N        N deliveries into a running ovzdusak2, 5 ms
//                                  apart; prints the median and 90th percentile
//                                  of one call (µs)
//   window-bench startup PROGRAM  starts PROGRAM and prints the milliseconds until
//                                  its window is shown (its caption is set)
#include "platform/Limits.h"
#include "platform/windowtext/WindowFinder.h"
#include "platform/windowtext/WindowTextTypes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kCaption = QStringLiteral("Ovzdušák2");

int latency(int deliveries)
{
    const platform::WindowSearch search =
        platform::findWindowTarget(kCaption, QStringLiteral("Pocasi"), platform::limits::kWindowSearchMs);
    if (!search.target) {
        std::fprintf(stderr, "no running ovzdusak2 window with its edit\n");
        return 1;
    }
    std::vector<qint64> micros;
    micros.reserve(deliveries);
    QElapsedTimer clock;
    for (int i = 0; i < deliveries; ++i) {
        const QString record = QStringLiteral("Stanice %1|%2|3||polojasno|%3||Odkaz|Zítra hezky.|http://example.org/")
                                   .arg(i)
                                   .arg(i % 360)
                                   .arg(i % 70 - 30);
        clock.start();
        platform::setWindowText(*search.target, record, platform::limits::kDeliveryMs);
        micros.push_back(clock.nsecsElapsed() / 1000);
        // Let the receiver repaint before the next one, so that a call does
        // not wait behind the previous record's painting.
        QThread::msleep(5);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("deliveries %d median_us %lld p90_us %lld\n", deliveries, static_cast<long long>(micros[micros.size() / 2]),
                static_cast<long long>(micros[micros.size() * 9 / 10]));
    return 0;
}

bool captionShown(const QString &service)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, platform::kWindowTextObjectPath,
                                                       QStringLiteral("local.WindowText.Publisher"), QStringLiteral("Windows"));
    QDBusReply<platform::WindowInfoList> reply = QDBusConnection::sessionBus().call(call);
    if (!reply.isValid())
        return false;
    for (const platform::WindowInfo &window : reply.value()) {
        if (window.caption.startsWith(kCaption))
            return true;
    }
    return false;
}

int startup(const QString &program)
{
    platform::registerWindowTextTypes();
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {});
    if (!process.waitForStarted())
        return 1;
    const QString service = platform::kWindowTextServicePrefix + QStringLiteral(".p") + QString::number(process.processId());
    while (!captionShown(service)) {
        if (clock.elapsed() > 30000 || process.state() != QProcess::Running)
            return 1;
        QThread::msleep(2);
    }
    std::printf("startup_ms %lld\n", static_cast<long long>(clock.elapsed()));
    process.terminate();
    process.waitForFinished();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == u"latency")
        return latency(arguments[2].toInt());
    if (arguments.size() == 3 && arguments[1] == u"startup")
        return startup(arguments[2]);
    std::fprintf(stderr, "usage: window-bench latency N | window-bench startup PROGRAM\n");
    return 2;
}
