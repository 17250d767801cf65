#include "viewer/reading/Reading.h"

#include "viewer/reading/WeatherRecord.h"

#include "platform/IntegerText.h"

Reading readingOfRecord(const QString &record, const QDateTime &at)
{
    const WeatherRecord fields(record);
    return {at,
            fields.station,
            measuredValue(fields.temperature),
            platform::tryStrToInt(fields.windDirection),
            measuredValue(fields.windSpeed),
            fields.cloudiness};
}
