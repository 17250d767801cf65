#include "platform/DateTimeText.h"

#include <QLocale>

namespace platform {

namespace {

// The locale's long time format without its time-zone part: seconds are
// wanted, the zone is not.
QString timeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.trimmed();
}

} // namespace

QString dateTimeText(const QDateTime &moment)
{
    const QLocale locale;
    return locale.toString(moment.date(), QLocale::ShortFormat) + u' '
        + locale.toString(moment.time(), timeFormatWithoutZone(locale));
}

QString nowText()
{
    return dateTimeText(QDateTime::currentDateTime());
}

} // namespace platform
