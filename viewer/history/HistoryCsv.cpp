#include "viewer/history/HistoryCsv.h"

#include "platform/Error.h"

#include <QSaveFile>
#include <QStringList>

namespace {

// Texts come from the station's server: one that a spreadsheet would take
// for a formula gets a leading apostrophe.
QString textField(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString field = !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r'))
        field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return field;
}

template <typename T>
QString numberField(const std::optional<T> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

QByteArray historyCsv(const QList<Reading> &readings)
{
    QString csv = QStringLiteral("čas,stanice,teplota (°C),směr větru (°),rychlost větru (m/s),oblačnost\r\n");
    for (const Reading &reading : readings) {
        const QDateTime local = reading.at.toLocalTime();
        csv += QStringList{local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate),
                           textField(reading.station),
                           numberField(reading.temperature),
                           numberField(reading.windDirection),
                           numberField(reading.windSpeed),
                           textField(reading.cloudiness)}
                   .join(u',')
            + QStringLiteral("\r\n");
    }
    return csv.toUtf8();
}

void writeHistoryCsv(const QString &path, const QList<Reading> &readings)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(historyCsv(readings)) < 0 || !file.commit())
        throw platform::Error(QStringLiteral("Historii nelze uložit do %1: %2").arg(path, file.errorString()));
}
