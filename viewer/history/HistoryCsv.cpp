#include "viewer/history/HistoryCsv.h"

#include "core/weather/Wording.h"
#include "platform/Error.h"

#include <QSaveFile>
#include <QStringList>

namespace {

struct Marks
{
    QChar separator;
    QChar decimal;
};

Marks marksOf(CsvForm form)
{
    return form == CsvForm::CzechSpreadsheet ? Marks{u';', u','} : Marks{u',', u'.'};
}

// Texts come from the station's server: one that a spreadsheet would take
// for a formula gets a leading apostrophe.
QString textField(const QString &text, const Marks &marks)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString field = !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
    if (field.contains(marks.separator) || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r'))
        field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return field;
}

template <typename T>
QString numberField(const std::optional<T> &value, const Marks &marks)
{
    return value ? QString::number(*value).replace(u'.', marks.decimal) : QString();
}

// The history keeps the record's angle (counter-clockwise from east, as the
// pie draws it); a person reads the wind by where it comes from.
std::optional<int> bearingOf(std::optional<int> recordAngle)
{
    if (!recordAngle)
        return std::nullopt;
    return core::weather::wording::bearingFromRecordAngle(*recordAngle);
}

} // namespace

QByteArray historyCsv(const QList<Reading> &readings, CsvForm form)
{
    const Marks marks = marksOf(form);
    QString csv = form == CsvForm::CzechSpreadsheet ? QString(QChar(0xFEFF)) : QString();
    csv += QStringList{QStringLiteral("čas"), QStringLiteral("stanice"), QStringLiteral("teplota (°C)"),
                       QStringLiteral("směr větru odkud (° od severu)"), QStringLiteral("rychlost větru (m/s)"),
                       QStringLiteral("oblačnost")}
               .join(marks.separator)
        + QStringLiteral("\r\n");
    for (const Reading &reading : readings) {
        const QDateTime local = reading.at.toLocalTime();
        csv += QStringList{local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate),
                           textField(reading.station, marks),
                           numberField(reading.temperature, marks),
                           numberField(bearingOf(reading.windDirection), marks),
                           numberField(reading.windSpeed, marks),
                           textField(reading.cloudiness, marks)}
                   .join(marks.separator)
            + QStringLiteral("\r\n");
    }
    return csv.toUtf8();
}

void writeHistoryCsv(const QString &path, const QList<Reading> &readings, CsvForm form)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(historyCsv(readings, form)) < 0 || !file.commit())
        throw platform::Error(QStringLiteral("Historii nelze uložit do %1: %2").arg(path, file.errorString()));
}
