#include "viewer/history/HistoryStore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

Reading reading(const QString &station, qint64 minutesAgo, std::optional<double> temperature)
{
    return {kNow.addSecs(-60 * minutesAgo), station, temperature, 270, 3.5, QStringLiteral("oblačno")};
}

// Another program that holds the file's write lock until it is stopped.
class LockingProgram
{
public:
    explicit LockingProgram(const QString &path)
    {
        m_sqlite.start(QStringLiteral("sqlite3"), {path});
        m_sqlite.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    }
    ~LockingProgram()
    {
        m_sqlite.closeWriteChannel();
        m_sqlite.waitForFinished(5000);
    }
    bool holdsTheLock()
    {
        while (!m_sqlite.canReadLine()) {
            if (!m_sqlite.waitForReadyRead(5000))
                return false;
        }
        return m_sqlite.readLine().trimmed() == "locked";
    }

private:
    QProcess m_sqlite;
};

} // namespace

// Real SQLite files in a folder of the test's own.
class tst_HistoryStore : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void keepsReadingsAcrossRuns();
    void fileLivesInTheUserDataFolder();
    void dropsReadingsOlderThanKept();
    void troubleIsReportedOnceAndNeverStopsTheProgram_data();
    void troubleIsReportedOnceAndNeverStopsTheProgram();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("historie.sqlite")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_HistoryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_HistoryStore::keepsReadingsAcrossRuns()
{
    {
        HistoryStore store(path());
        QVERIFY(store.add(reading(QStringLiteral("Kopec"), 20, -3.5)));
        // Two records within one moment are both kept.
        QVERIFY(store.add(reading(QStringLiteral("Údolí"), 15, 4)));
        QVERIFY(store.add(reading(QStringLiteral("Údolí"), 15, 4)));
        QVERIFY(store.add({kNow.addSecs(-600), QStringLiteral("Kopec"), std::nullopt, std::nullopt, std::nullopt, {}}));
    }
    HistoryStore store(path());
    const QList<Reading> kopec = store.readings(QStringLiteral("Kopec"));
    QCOMPARE(kopec.size(), 2);
    QCOMPARE(kopec[0].at, kNow.addSecs(-1200));
    QCOMPARE(kopec[0].station, QStringLiteral("Kopec"));
    QCOMPARE(kopec[0].temperature, std::optional<double>(-3.5));
    QCOMPARE(kopec[0].windDirection, std::optional<int>(270));
    QCOMPARE(kopec[0].windSpeed, std::optional<double>(3.5));
    QCOMPARE(kopec[0].cloudiness, QStringLiteral("oblačno"));
    // Values the record did not give stay missing rather than zero.
    QCOMPARE(kopec[1].temperature, std::optional<double>());
    QCOMPARE(kopec[1].windDirection, std::optional<int>());
    QCOMPARE(store.readings(QStringLiteral("Kopec"), kNow.addSecs(-900)).size(), 1);
    QCOMPARE(store.newestStation(), QStringLiteral("Kopec"));
    QCOMPARE(store.readings(QStringLiteral("Údolí")).size(), 2);
    QVERIFY(store.readings(QStringLiteral("Jinde")).isEmpty());
}

void tst_HistoryStore::fileLivesInTheUserDataFolder()
{
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
    const QString expected = m_dir->filePath(QCoreApplication::applicationName() + QStringLiteral("/historie.sqlite"));
    QCOMPARE(HistoryStore::defaultPath(), expected);
    HistoryStore store;
    QVERIFY(store.add(reading(QStringLiteral("Kopec"), 0, 1)));
    QVERIFY(QFile::exists(expected));
}

void tst_HistoryStore::dropsReadingsOlderThanKept()
{
    HistoryStore store(path(), 30);
    QVERIFY(store.add(reading(QStringLiteral("Kopec"), 31 * 24 * 60, 1)));
    QVERIFY(store.add(reading(QStringLiteral("Kopec"), 29 * 24 * 60, 2)));
    QVERIFY(store.add(reading(QStringLiteral("Kopec"), 0, 3)));
    const QList<Reading> kept = store.readings(QStringLiteral("Kopec"));
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept[0].temperature, std::optional<double>(2));
}

void tst_HistoryStore::troubleIsReportedOnceAndNeverStopsTheProgram_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("message");
    QTest::newRow("locked by another program") << "locked"
                                               << "database is locked";
    QTest::newRow("not a database") << "corrupt"
                                    << "file is not a database";
    QTest::newRow("folder cannot be made") << "unwritable"
                                           << "the folder .* cannot be created";
}

void tst_HistoryStore::troubleIsReportedOnceAndNeverStopsTheProgram()
{
    QFETCH(QString, trouble);
    QFETCH(QString, message);
    QString file = path();
    std::unique_ptr<LockingProgram> locker;
    if (trouble == u"locked") {
        QVERIFY(HistoryStore(file).add(reading(QStringLiteral("Kopec"), 30, 1)));
        locker = std::make_unique<LockingProgram>(file);
        QVERIFY(locker->holdsTheLock());
    } else if (trouble == u"corrupt") {
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, '\x5a'));
    } else {
        QFile plain(m_dir->filePath(QStringLiteral("soubor")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        file = plain.fileName() + QStringLiteral("/historie.sqlite");
    }

    HistoryStore store(file);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^History file .*") + message
                                            + QStringLiteral(".*; the reading is shown but not kept$")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QVERIFY(!store.add(reading(QStringLiteral("Kopec"), 20, 2)));
    QVERIFY(!store.add(reading(QStringLiteral("Kopec"), 10, 3)));

    if (locker) {
        // Once the other program lets go, readings are kept again.
        locker.reset();
        QVERIFY(store.add(reading(QStringLiteral("Kopec"), 0, 4)));
        QCOMPARE(store.readings(QStringLiteral("Kopec")).size(), 2);
    }
}

QTEST_GUILESS_MAIN(tst_HistoryStore)
#include "tst_historystore.moc"
