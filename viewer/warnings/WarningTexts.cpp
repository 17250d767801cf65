/*
 * Puts warnings and moments into Czech phrases. momentText() is the base: periodText() and
 * wholePeriodText() set "od" or "do" before its result, and warningLine() and unverifiedText()
 * build their sentences from these.
 */
#include "viewer/warnings/WarningTexts.h"

#include "core/warnings/Verification.h"

#include <QDateTime>

namespace {

using core::warnings::Moment;

QDateTime localTime(Moment moment)
{
    return QDateTime::fromSecsSinceEpoch(moment.time_since_epoch().count());
}

QString fromUtf8(std::string_view text)
{
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QString levelWord(core::warnings::WarningLevel level)
{
    return fromUtf8(core::warnings::levelName(level));
}

QString momentText(Moment moment, Moment now)
{
    // Both moments are turned into local time before their dates are compared, so the day changes
    // at local midnight and not at that of UTC.
    const QDateTime at = localTime(moment);
    const QDate today = localTime(now).date();
    const QString time = at.toString(QStringLiteral("H:mm"));
    if (at.date() == today)
        return time;
    // The year is added when it differs from today's: on 31 December, 6:00 the next morning gets
    // its year, while 6:00 the day before is just "30. 12. 6:00".
    const QString date = at.date().year() == today.year() ? at.toString(QStringLiteral("d. M."))
                                                          : at.toString(QStringLiteral("d. M. yyyy"));
    return date + u' ' + time;
}

QString periodText(const core::warnings::Warning &warning, Moment now)
{
    // An upcoming warning without an onset falls through and is described by its end.
    if (warning.upcoming && warning.onset)
        return QStringLiteral("od ") + momentText(*warning.onset, now);
    if (warning.expires)
        return QStringLiteral("do ") + momentText(*warning.expires, now);
    return QStringLiteral("do odvolání");
}

QString wholePeriodText(const core::warnings::Warning &warning, Moment now)
{
    const QString end =
        warning.expires ? QStringLiteral("do ") + momentText(*warning.expires, now) : QStringLiteral("do odvolání");
    if (!warning.onset)
        return end;
    return QStringLiteral("od ") + momentText(*warning.onset, now) + u' ' + end;
}

QString warningLine(const core::warnings::Warning &warning, Moment now)
{
    return QStringLiteral("Výstraha: %1 (%2) %3")
        .arg(QString::fromStdString(warning.event), levelWord(warning.level), periodText(warning, now));
}

QString unverifiedText(std::optional<Moment> readAt, Moment now)
{
    const QString text = fromUtf8(core::warnings::kUnverifiedText);
    return readAt ? text + QStringLiteral(" (stav z %1)").arg(momentText(*readAt, now)) : text;
}
