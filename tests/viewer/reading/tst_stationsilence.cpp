#include "viewer/reading/StationSilence.h"

#include <QTest>

// When the desktop hears that the station went silent and came back.
class tst_StationSilence : public QObject
{
    Q_OBJECT
private slots:
    void notices_data();
    void notices();
};

namespace {

constexpr qint64 kMinute = 60 * 1000;

} // namespace

// Each event: "c" the station chosen, "f" an update failed, "r" a record
// came, at a minute from the start; what the desktop hears after each.
void tst_StationSilence::notices_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<std::optional<qint64>>("periodSeconds");
    QTest::addColumn<QStringList>("heard");
    using Period = std::optional<qint64>;
    const Period halfHour(1800);
    QTest::newRow("failures within the period tell nothing")
        << QStringList{"c0", "r0", "f10", "f11", "f30"} << halfHour << QStringList{"", "", "", "", ""};
    QTest::newRow("silent past the period: once, then back once")
        << QStringList{"c0", "r0", "f31", "f33", "f37", "f60", "r61", "f62", "r63"} << halfHour
        << QStringList{"", "", "Stanice Kopec neodpovídá|Stanice neodpovídá\nBez nového záznamu už 31 min.", "", "",
                       "", "Stanice Kopec opět odpovídá|Údaje se znovu aktualizují.", "", ""};
    QTest::newRow("never heard since the choice")
        << QStringList{"c0", "f1", "f31"} << halfHour
        << QStringList{"", "", "Stanice Kopec neodpovídá|Stanice neodpovídá\nBez nového záznamu už 31 min."};
    QTest::newRow("a record without a silence tells nothing") << QStringList{"c0", "f5", "r6"} << halfHour
                                                              << QStringList{"", "", ""};
    QTest::newRow("updates off: an hour") << QStringList{"c0", "r0", "f60", "f61"} << Period()
                                          << QStringList{"", "", "", "Stanice Kopec neodpovídá|Stanice neodpovídá\nBez nového záznamu už 1 h 1 min."};
    QTest::newRow("a new silence after coming back")
        << QStringList{"c0", "f31", "r32", "f63"} << halfHour
        << QStringList{"", "Stanice Kopec neodpovídá|Stanice neodpovídá\nBez nového záznamu už 31 min.",
                       "Stanice Kopec opět odpovídá|Údaje se znovu aktualizují.",
                       "Stanice Kopec neodpovídá|Stanice neodpovídá\nBez nového záznamu už 31 min."};
    QTest::newRow("choosing the same station again keeps the silence")
        << QStringList{"c0", "f31", "c32", "r33"} << halfHour
        << QStringList{"", "Stanice Kopec neodpovídá|Stanice neodpovídá\nBez nového záznamu už 31 min.", "",
                       "Stanice Kopec opět odpovídá|Údaje se znovu aktualizují."};
}

void tst_StationSilence::notices()
{
    QFETCH(QStringList, events);
    QFETCH(std::optional<qint64>, periodSeconds);
    QFETCH(QStringList, heard);
    StationSilence silence;
    QStringList told;
    for (const QString &event : events) {
        const qint64 at = event.mid(1).toLongLong() * kMinute;
        std::optional<StationSilence::Notice> notice;
        if (event.startsWith(u'c'))
            silence.chooseStation(QStringLiteral("Kopec"), at);
        else if (event.startsWith(u'f'))
            notice = silence.updateFailed(at, periodSeconds, QStringLiteral("Stanice neodpovídá"));
        else
            notice = silence.recordArrived(at);
        told.append(notice ? notice->summary + u'|' + notice->body : QString());
    }
    QCOMPARE(told, heard);
}

QTEST_GUILESS_MAIN(tst_StationSilence)
#include "tst_stationsilence.moc"
