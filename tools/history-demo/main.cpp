// Fills a history file with made-up readings of one station, a reading every
// ten minutes over the days given and a few hours without any, for the demo
// and its screenshots.
//
// Usage: history-demo FILE STATION DAYS
#include "viewer/history/HistoryStore.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int days = argc == 4 ? QByteArray(argv[3]).toInt() : 0;
    if (days <= 0) {
        std::fprintf(stderr, "usage: history-demo FILE STATION DAYS\n");
        return 2;
    }
    const QString station = QString::fromLocal8Bit(argv[2]);
    const QStringList cloudiness = {QStringLiteral("jasno"), QStringLiteral("polojasno"), QStringLiteral("oblačno")};
    HistoryStore store(QString::fromLocal8Bit(argv[1]));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    constexpr int kEvery = 10 * 60;
    const int count = days * 24 * 3600 / kEvery;
    for (int i = count; i > 0; --i) {
        // Half a day ago the station was silent for four hours.
        if (i >= 48 && i < 72)
            continue;
        const QDateTime at = now.addSecs(-qint64(i) * kEvery);
        const double hours = at.toSecsSinceEpoch() / 3600.0;
        const double temperature = 4.0 + 5.0 * std::sin((hours - 9.0) * M_PI / 12.0) + 3.0 * std::sin(hours / 40.0);
        const double wind = 3.0 + 2.0 * std::sin(hours / 7.0) + std::fabs(std::sin(hours * 1.7));
        if (!store.add({at, station, std::round(temperature * 10.0) / 10.0, (i * 7) % 360,
                        std::round(wind * 10.0) / 10.0, cloudiness.at(i % cloudiness.size())})) {
            return 1;
        }
    }
    return 0;
}
