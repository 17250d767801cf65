#include "viewer/reading/WeatherRecord.h"

#include "core/record/FieldValues.h"
#include "core/record/Record.h"
#include "core/weather/Wording.h"

#include "platform/IntegerText.h"

#include <QStringList>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

constexpr int kHalfSector = 8;
constexpr int kMinDirection = std::numeric_limits<int>::min() + kHalfSector - 1;
constexpr int kMaxDirection = std::numeric_limits<int>::max() - kHalfSector + 1;

} // namespace

QString withoutLineEnd(const QString &record)
{
    return QString::fromStdString(std::string(core::withoutLineEnd(record.toStdString())));
}

QString recordLine(const QString &delivered)
{
    qsizetype start = 0;
    for (qsizetype at = 0; at < delivered.size() && delivered.at(at).isSpace(); ++at) {
        if (delivered.at(at) == u'\n' || delivered.at(at) == u'\r')
            start = at + 1;
    }
    return withoutLineEnd(delivered.mid(start));
}

QString extractField(const QString &text, char separator, int n)
{
    return QString::fromStdString(core::extractField(text.toStdString(), separator, n));
}

WeatherRecord::WeatherRecord(const QString &record)
{
    const auto field = [&record](int n) { return extractField(record, '|', n); };
    station = field(1);
    windDirection = field(2);
    windSpeed = field(3);
    cloudiness = field(5);
    temperature = field(6);
    linkText = field(8);
    forecast = field(9);
    linkAddress = field(10);
    observedAt = field(core::field::kObservedAt);
    gusts = field(core::field::kGusts);
    presentWeather = field(core::field::kPresentWeather);
    bearing = field(core::field::kWindBearing);
}

namespace {

std::optional<int> wholeValue(const QString &field)
{
    const std::optional<double> value = measuredValue(field);
    if (!value || *value < -1e6 || *value > 1e6)
        return std::nullopt;
    return int(std::lround(*value));
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

QString WeatherRecord::windText() const
{
    const std::optional<int> speed = wholeValue(windSpeed);
    const std::optional<int> gust = wholeValue(gusts);
    const QString gustText =
        gust && speed && *gust > *speed ? QStringLiteral(", nárazy %1 m/s").arg(*gust) : QString();
    if (!windDirection.trimmed().isEmpty())
        return windDirection + QStringLiteral("° (") + windSpeed + QStringLiteral("m/s") + gustText + u')';
    if (windSpeed.trimmed().isEmpty())
        return QStringLiteral("–");
    if (speed == 0)
        return QStringLiteral("bezvětří");
    return QStringLiteral("proměnlivý vítr, ") + windSpeed.trimmed() + QStringLiteral(" m/s") + gustText;
}

QString WeatherRecord::windWords() const
{
    const std::optional<int> speed = wholeValue(windSpeed);
    if (!speed)
        return {};
    return fromUtf8(core::weather::wording::windText(windBearing(), *speed, wholeValue(gusts)));
}

QString WeatherRecord::skyText() const
{
    QStringList sky;
    for (const QString &part : {cloudiness.trimmed(), presentWeather.trimmed()}) {
        if (!part.isEmpty())
            sky.append(part);
    }
    return sky.isEmpty() ? QStringLiteral("–") : sky.join(QStringLiteral(", "));
}

QString WeatherRecord::readingText() const
{
    QStringList parts;
    if (const std::optional<int> celsius = temperatureValue(temperature))
        parts.append(fromUtf8(core::weather::wording::temperatureText(*celsius)));
    const QString sky = skyText();
    if (sky != u"–")
        parts.append(sky);
    return parts.join(QStringLiteral(", "));
}

QString WeatherRecord::weatherLines() const
{
    QStringList lines;
    for (const QString &line : {readingText(), windWords()}) {
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(u'\n');
}

std::optional<int> WeatherRecord::windBearing() const
{
    if (const auto given = platform::tryStrToInt(bearing.trimmed()); given && *given >= 0 && *given <= 360)
        return *given;
    if (const auto angle = platform::tryStrToInt(windDirection.trimmed()); angle && *angle > -100000 && *angle < 100000)
        return core::weather::wording::bearingFromRecordAngle(*angle);
    return std::nullopt;
}

std::optional<QDateTime> WeatherRecord::measuredAt() const
{
    const QDateTime moment = QDateTime::fromString(observedAt.trimmed(), Qt::ISODate);
    // A time without an offset would be taken in this computer's zone: not what the source meant.
    if (!moment.isValid() || moment.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return moment;
}

std::optional<double> measuredValue(const QString &field)
{
    return core::measuredValue(field.toStdString());
}

std::optional<int> temperatureValue(const QString &field)
{
    return core::temperatureValue(field.toStdString());
}

std::optional<std::pair<int, int>> windSector(const QString &direction)
{
    const auto degrees = platform::tryStrToInt(direction);
    if (!degrees || *degrees <= kMinDirection || *degrees >= kMaxDirection)
        return std::nullopt;
    return std::pair(*degrees - kHalfSector, *degrees + kHalfSector);
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
