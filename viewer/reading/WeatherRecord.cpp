#include "viewer/reading/WeatherRecord.h"

#include "platform/IntegerText.h"

#include <QRegularExpression>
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
    qsizetype end = record.size();
    while (end > 0 && (record[end - 1] == u'\n' || record[end - 1] == u'\r'))
        --end;
    return record.left(end);
}

QString extractField(const QString &text, QChar separator, int n)
{
    if (n < 1)
        return {};
    QString field;
    int separators = 0;
    for (const QChar c : text) {
        if (c == separator) {
            if (++separators == n)
                break;
        } else if (separators == n - 1) {
            field += c;
        }
    }
    return field;
}

WeatherRecord::WeatherRecord(const QString &record)
{
    const auto field = [&record](int n) { return extractField(record, u'|', n); };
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
    if (const auto whole = platform::tryStrToInt(field))
        return *whole;
    static const QRegularExpression decimal(QStringLiteral("\\A *[+-]?\\d+([.,]\\d+)?\\z"));
    if (!decimal.match(field).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QString(field).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> temperatureValue(const QString &field)
{
    const auto value = measuredValue(field);
    if (!value)
        return std::nullopt;
    const double rounded = std::round(*value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rounded);
}

int thermometerPicture(int celsius)
{
    if (celsius >= 25)
        return 8;
    if (celsius >= 0)
        return 3 + celsius / 5;
    if (celsius >= -5)
        return 2;
    if (celsius >= -10)
        return 1;
    return 0;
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
