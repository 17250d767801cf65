#include "viewer/reading/WeatherRecord.h"

#include "platform/IntegerText.h"

#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <limits>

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

std::optional<int> temperatureValue(const QString &field)
{
    if (const auto whole = platform::tryStrToInt(field))
        return whole;
    static const QRegularExpression decimal(QStringLiteral("\\A *[+-]?\\d+([.,]\\d+)?\\z"));
    if (!decimal.match(field).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QString(field).replace(u',', u'.').trimmed().toDouble(&ok);
    const double rounded = std::round(value);
    if (!ok || rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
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

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
