// Measures the history of readings: keeping one, drawing the 7-day graph, and
// the size of a year on disk. The store lives in FOLDER, which should be on the
// disk the user's data folder is on.
//
//   history-bench FOLDER   prints one line each:
//     add MEDIAN_US P90_US             one reading kept (1,000 of them)
//     graph READ_MS DRAW_MS ROWS        the 7-day graph from 2,000 readings
//                                       (reading them back, drawing the page)
//     year ROWS BYTES                   a reading every 10 minutes for a year
#include "viewer/history/HistoryGraph.h"
#include "viewer/history/HistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString kStation = QStringLiteral("Brno-Kohoutovice");
const QStringList kCloudiness = {QStringLiteral("jasno"), QStringLiteral("polojasno"), QStringLiteral("oblačno"),
                                 QStringLiteral("zataženo")};

Reading readingAt(const QDateTime &at, int index)
{
    const double hours = at.toSecsSinceEpoch() / 3600.0;
    return {at,
            kStation,
            std::round((8.0 + 6.0 * std::sin(hours * M_PI / 12.0)) * 10.0) / 10.0,
            (index * 7) % 360,
            std::round((3.0 + 2.5 * std::sin(hours / 5.0)) * 10.0) / 10.0,
            kCloudiness.at(index % kCloudiness.size())};
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

bool addReadings(const QString &path)
{
    HistoryStore store(path);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    std::vector<double> times;
    for (int i = 0; i < 1100; ++i) {
        const Reading reading = readingAt(start.addSecs(i * 60), i);
        QElapsedTimer timer;
        timer.start();
        if (!store.add(reading))
            return false;
        // The first ones open the file and make the tables.
        if (i >= 100)
            times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::printf("add %.0f %.0f\n", percentile(times, 0.5), percentile(times, 0.9));
    return true;
}

bool drawGraph(const QString &path)
{
    HistoryStore store(path);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // 2,000 readings over 7 days, with half a day in which none came.
    constexpr int kReadings = 2000;
    const qint64 step = 7 * 24 * 3600 / (kReadings + 140);
    for (int i = 0, n = 0; n < kReadings; ++i) {
        const QDateTime at = now.addSecs(-7 * 24 * 3600 + 60 + i * step);
        if (i >= 900 && i < 1040)
            continue;
        if (!store.add(readingAt(at, i)))
            return false;
        ++n;
    }
    const GraphColours colours{Qt::white,
                               Qt::black,
                               QColor(0xdd, 0xdd, 0xdd),
                               QColor(0xc0, 0x39, 0x2b),
                               QColor(0x1f, 0x6f, 0xb2),
                               QColor(0x1f, 0x6f, 0xb2)};
    std::vector<double> reads, draws;
    qsizetype rows = 0;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<Reading> readings = store.readings(kStation, now.addDays(-7));
        reads.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const QByteArray page = historyGraphPage(kStation, readings, now, colours, 451);
        draws.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (page.isEmpty())
            return false;
        rows = readings.size();
    }
    std::printf("graph %.2f %.2f %lld\n", percentile(reads, 0.5), percentile(draws, 0.5), qlonglong(rows));
    return true;
}

bool keepAYear(const QString &path)
{
    constexpr int kEvery = 10 * 60;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime start = now.addDays(-HistoryStore::kKeepDays).addSecs(kEvery);
    const qint64 count = start.secsTo(now) / kEvery + 1;
    {
        HistoryStore store(path);
        for (qint64 i = 0; i < count; ++i) {
            if (!store.add(readingAt(start.addSecs(i * kEvery), int(i))))
                return false;
        }
        if (store.readings(kStation).size() != count)
            return false;
    }
    // Closed, the write-ahead log is folded into the file; whatever is left beside it counts too.
    qint64 bytes = 0;
    for (const QFileInfo &file : QFileInfo(path).dir().entryInfoList(QDir::Files))
        bytes += file.size();
    std::printf("year %lld %lld\n", qlonglong(count), qlonglong(bytes));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: history-bench FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const QString &name : {QStringLiteral("add"), QStringLiteral("graph"), QStringLiteral("year")}) {
        if (!QDir(folder).mkpath(name)) {
            std::fprintf(stderr, "history-bench: cannot create %s/%s\n", argv[1], qPrintable(name));
            return 1;
        }
    }
    const auto path = [&folder](const QString &name) {
        return folder + u'/' + name + QStringLiteral("/historie.sqlite");
    };
    if (!addReadings(path(QStringLiteral("add"))) || !drawGraph(path(QStringLiteral("graph")))
        || !keepAYear(path(QStringLiteral("year")))) {
        std::fprintf(stderr, "history-bench: a reading was not kept or the graph not drawn\n");
        return 1;
    }
    return 0;
}
