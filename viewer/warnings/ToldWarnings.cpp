/*
 * Keeps a reduced copy of the warnings last told, by ORP code, in memory and in a JSON file. The
 * constructor loads the file; after that tell() compares new warnings with the copy in memory and
 * passes them to takeAsTold(), which rewrites the whole file when the copy for that ORP differs.
 * The file holds one object keyed by ORP code, with an array of warnings under each key.
 */
#include "viewer/warnings/ToldWarnings.h"

#include "core/layout/ProgramLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

using core::warnings::Moment;
using core::warnings::Warning;
using core::warnings::WarningLevel;

// A few warnings for a few places: anything larger is no file of ours.
constexpr qint64 kMaxBytes = 1 << 20;

// A missing moment is written as JSON null, which momentOf() reads back as no moment; a present
// one is its count of seconds since the epoch.
QJsonValue momentValue(const std::optional<Moment> &moment)
{
    return moment ? QJsonValue(qint64(moment->time_since_epoch().count())) : QJsonValue();
}

std::optional<Moment> momentOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return Moment(std::chrono::seconds(qint64(value.toDouble())));
}

// What tells a warning from another across updates, and what a notice of its
// end names: all that is kept of it.
Warning toldPart(const Warning &warning)
{
    // Fields not copied here keep their defaults, as they do in warningOf(), so a warning whose
    // description alone changed still equals the kept one and causes no write.
    Warning told;
    told.event = warning.event;
    told.phenomenon = warning.phenomenon;
    told.level = warning.level;
    told.onset = warning.onset;
    told.expires = warning.expires;
    return told;
}

QJsonObject warningObject(const Warning &warning)
{
    return {{QStringLiteral("event"), QString::fromStdString(warning.event)},
            {QStringLiteral("phenomenon"), QString::fromStdString(warning.phenomenon)},
            {QStringLiteral("level"), int(warning.level)},
            {QStringLiteral("onset"), momentValue(warning.onset)},
            {QStringLiteral("expires"), momentValue(warning.expires)}};
}

std::optional<Warning> warningOf(const QJsonObject &object)
{
    const int level = object.value(QStringLiteral("level")).toInt();
    // The range is checked before the cast below, so a stored number outside Yellow to Red drops
    // the entry instead of becoming a level that no switch knows.
    if (level < int(WarningLevel::Yellow) || level > int(WarningLevel::Red))
        return std::nullopt;
    Warning warning;
    warning.event = object.value(QStringLiteral("event")).toString().toStdString();
    warning.phenomenon = object.value(QStringLiteral("phenomenon")).toString().toStdString();
    warning.level = WarningLevel(level);
    warning.onset = momentOf(object.value(QStringLiteral("onset")));
    warning.expires = momentOf(object.value(QStringLiteral("expires")));
    return warning;
}

} // namespace

QString ToldWarnings::defaultPath()
{
    return QFile::decodeName(QByteArray::fromStdString(core::userStateFolder()))
        + QStringLiteral("/vystrahy-oznamene.json");
}

ToldWarnings::ToldWarnings(QString path) : m_path(std::move(path))
{
    read();
}

std::vector<core::warnings::WarningChange> ToldWarnings::tell(const QString &orpCode,
                                                              const std::vector<Warning> &warnings, Moment now)
{
    // Copied before takeAsTold() replaces the entry, or the new warnings would be compared with
    // themselves. An ORP not told of before gives an empty list.
    const std::vector<Warning> told = m_told.value(orpCode);
    auto changes = core::warnings::changesBetween(told, warnings, now);
    takeAsTold(orpCode, warnings);
    return changes;
}

// Written only when what is kept changes: the window looks every minute.
void ToldWarnings::takeAsTold(const QString &orpCode, const std::vector<Warning> &warnings)
{
    std::vector<Warning> told;
    for (const Warning &warning : warnings)
        told.push_back(toldPart(warning));
    // value() gives an empty list for an ORP without an entry, so a place that never had warnings
    // and still has none ends here too, with no write.
    if (told == m_told.value(orpCode))
        return;
    if (told.empty())
        m_told.remove(orpCode);
    else
        m_told.insert(orpCode, told);
    write();
}

void ToldWarnings::read()
{
    QFile file(m_path);
    // A missing file fails to open and leaves m_told empty. The size is looked at first, because
    // readAll() below takes the whole file into memory.
    if (QFileInfo(file).size() > kMaxBytes || !file.open(QIODevice::ReadOnly))
        return;
    // Text that is not valid JSON gives an empty object here, so the loop does not run and nothing
    // counts as told.
    const QJsonObject places = QJsonDocument::fromJson(file.readAll()).object();
    for (auto place = places.begin(); place != places.end(); ++place) {
        std::vector<Warning> warnings;
        for (const QJsonValue &value : place.value().toArray()) {
            // An entry that cannot be read is skipped by itself; the others of the same place are
            // kept.
            if (const auto warning = warningOf(value.toObject()))
                warnings.push_back(*warning);
        }
        if (!warnings.empty())
            m_told.insert(place.key(), warnings);
    }
}

void ToldWarnings::write() const
{
    QJsonObject places;
    for (auto place = m_told.begin(); place != m_told.end(); ++place) {
        QJsonArray warnings;
        for (const Warning &warning : place.value())
            warnings.append(warningObject(warning));
        places.insert(place.key(), warnings);
    }
    // QSaveFile does not create folders, so the path must exist before open().
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    // The checks stop at the first step that fails. The old file is replaced at commit(), so a
    // failed write leaves it as it was, while m_told keeps the new state for the rest of the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(places).toJson(QJsonDocument::Compact)) < 0
        || !file.commit())
        qWarning("Oznámené výstrahy nelze uložit do %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
}
