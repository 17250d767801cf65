#include "viewer/Reading.h"

#include "viewer/WeatherRecord.h"

#include "core/record/FieldValues.h"

#include "platform/IntegerText.h"

namespace {

std::optional<double> measuredValue(const QString &field)
{
    return core::measuredValue(field.toStdString());
}

} // namespace

Reading readingOfRecord(const QString &record, const QDateTime &at)
{
    const auto field = [&record](int n) { return extractField(record, '|', n); };
    return {at, field(1), measuredValue(field(6)), platform::tryStrToInt(field(2)), measuredValue(field(3)), field(5)};
}
