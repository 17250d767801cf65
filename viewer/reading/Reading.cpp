#include "viewer/reading/Reading.h"

#include "viewer/reading/WeatherRecord.h"

#include "platform/IntegerText.h"

#include <QRegularExpression>

namespace {

// A whole number as the record's numbers are read, or a decimal number with a
// point or a comma.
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

} // namespace

Reading readingOfRecord(const QString &record, const QDateTime &at)
{
    const auto field = [&record](int n) { return extractField(record, u'|', n); };
    return {at, field(1), measuredValue(field(6)), platform::tryStrToInt(field(2)), measuredValue(field(3)), field(5)};
}
