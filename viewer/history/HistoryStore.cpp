#include "viewer/history/HistoryStore.h"

#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

namespace {

constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

// Short, so that a store locked by another copy of the program holds a record
// up for a moment only.
const QString kConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=200");

// Write-ahead logging makes a commit cheap, and the file stays whole when the
// computer stops in the middle of one.
const char *const kSchema[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS stations (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
    // Two records may come within one millisecond: both are kept.
    "CREATE TABLE IF NOT EXISTS readings (station INTEGER NOT NULL, at INTEGER NOT NULL, temperature REAL,"
    " wind_direction INTEGER, wind_speed REAL, cloudiness TEXT)",
    "CREATE INDEX IF NOT EXISTS readings_by_station ON readings (station, at)",
};

QVariant valueOrNull(const auto &optional)
{
    return optional ? QVariant(*optional) : QVariant();
}

template <typename T>
std::optional<T> optionalOf(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<T>(value.value<T>());
}

} // namespace

HistoryStore::HistoryStore(QString path, int keepDays)
      : m_path(std::move(path)), m_keepDays(keepDays),
        m_connection(QStringLiteral("history-%1").arg(quintptr(this), 0, 16))
{
}

HistoryStore::~HistoryStore()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QString HistoryStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/historie.sqlite");
}

namespace {

class Statement
{
public:
    Statement(const QString &connection, const QString &path, const QString &sql)
          : m_query(QSqlDatabase::database(connection, false)), m_path(path)
    {
        if (!m_query.prepare(sql))
            fail();
    }

    Statement &bind(const QVariant &value)
    {
        m_query.addBindValue(value);
        return *this;
    }

    QSqlQuery &run()
    {
        if (!m_query.exec())
            fail();
        return m_query;
    }

private:
    [[noreturn]] void fail() const
    {
        throw platform::Error(QStringLiteral("History file %1: %2").arg(m_path, m_query.lastError().text()));
    }

    QSqlQuery m_query;
    QString m_path;
};

} // namespace

void HistoryStore::open()
{
    if (m_open)
        return;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw platform::Error(QStringLiteral("History file %1: the folder %2 cannot be created").arg(m_path, folder));
    QSqlDatabase database = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    database.setDatabaseName(m_path);
    database.setConnectOptions(kConnectOptions);
    if (!database.open())
        throw platform::Error(QStringLiteral("History file %1: %2").arg(m_path, database.lastError().text()));
    try {
        for (const char *sql : kSchema)
            Statement(m_connection, m_path, QLatin1String(sql)).run();
    } catch (const platform::Error &) {
        database.close();
        throw;
    }
    m_open = true;
}

bool HistoryStore::add(const Reading &reading)
{
    try {
        open();
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        if (!database.transaction())
            throw platform::Error(QStringLiteral("History file %1: %2").arg(m_path, database.lastError().text()));
        try {
            Statement(m_connection, m_path, QStringLiteral("INSERT INTO readings VALUES (?, ?, ?, ?, ?, ?)"))
                .bind(stationId(reading.station))
                .bind(reading.at.toMSecsSinceEpoch())
                .bind(valueOrNull(reading.temperature))
                .bind(valueOrNull(reading.windDirection))
                .bind(valueOrNull(reading.windSpeed))
                .bind(reading.cloudiness)
                .run();
            prune(reading.at.toMSecsSinceEpoch());
            if (!database.commit())
                throw platform::Error(QStringLiteral("History file %1: %2").arg(m_path, database.lastError().text()));
        } catch (const platform::Error &) {
            database.rollback();
            // A station added in the failed transaction is gone again.
            m_stationIds.clear();
            throw;
        }
    } catch (const platform::Error &error) {
        report(error.message());
        return false;
    }
    m_reported = false;
    return true;
}

// Once a day is enough; every record would cost a pass over the whole table.
void HistoryStore::prune(qint64 nowMs)
{
    if (nowMs - m_prunedAtMs < kDayMs)
        return;
    Statement(m_connection, m_path, QStringLiteral("DELETE FROM readings WHERE at < ?"))
        .bind(nowMs - m_keepDays * kDayMs)
        .run();
    m_prunedAtMs = nowMs;
}

qint64 HistoryStore::stationId(const QString &station)
{
    if (const auto known = m_stationIds.constFind(station); known != m_stationIds.cend())
        return *known;
    Statement(m_connection, m_path, QStringLiteral("INSERT OR IGNORE INTO stations (name) VALUES (?)"))
        .bind(station)
        .run();
    Statement select(m_connection, m_path, QStringLiteral("SELECT id FROM stations WHERE name = ?"));
    QSqlQuery &found = select.bind(station).run();
    if (!found.next())
        throw platform::Error(QStringLiteral("History file %1: the station %2 was not kept").arg(m_path, station));
    const qint64 id = found.value(0).toLongLong();
    m_stationIds.insert(station, id);
    return id;
}

QList<Reading> HistoryStore::readings(const QString &station, const QDateTime &from)
{
    open();
    Statement statement(m_connection, m_path,
                        QStringLiteral("SELECT at, temperature, wind_direction, wind_speed, cloudiness FROM readings"
                                       " WHERE station = (SELECT id FROM stations WHERE name = ?) AND at >= ?"
                                       " ORDER BY at, rowid"));
    QSqlQuery &query = statement.bind(station).bind(from.isValid() ? from.toMSecsSinceEpoch() : qint64(0)).run();
    QList<Reading> found;
    while (query.next()) {
        found.append({QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC), station,
                      optionalOf<double>(query.value(1)), optionalOf<int>(query.value(2)),
                      optionalOf<double>(query.value(3)), query.value(4).toString()});
    }
    return found;
}

QString HistoryStore::newestStation()
{
    open();
    Statement newest(m_connection, m_path,
                     QStringLiteral("SELECT name FROM stations WHERE id ="
                                    " (SELECT station FROM readings ORDER BY rowid DESC LIMIT 1)"));
    QSqlQuery &query = newest.run();
    return query.next() ? query.value(0).toString() : QString();
}

void HistoryStore::report(const QString &problem)
{
    if (m_reported)
        return;
    m_reported = true;
    qWarning("%s; the reading is shown but not kept", qPrintable(problem));
}
