#include "viewer/reading/WeatherRecord.h"

#include "core/record/FieldValues.h"
#include "core/record/Record.h"

#include "platform/IntegerText.h"

#include <QUrl>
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
}

QString WeatherRecord::windText() const
{
    return windDirection + QStringLiteral("° (") + windSpeed + QStringLiteral("m/s)");
}

QString WeatherRecord::trayHint(const QString &moment) const
{
    return QStringLiteral("Ovzdušák ") + station + u'\n' + cloudiness + QStringLiteral(", vítr ") + windText() + u'\n'
        + moment;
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
