#pragma once

#include "core/warnings/PlaceWarnings.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

// Warnings as warningsForOrp gives them, made by hand, at local times
// written "2026-07-17 14:00" (the tests run in Europe/Prague).

inline core::warnings::Moment localMoment(const QString &text)
{
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    return core::warnings::Moment(std::chrono::seconds(at.toSecsSinceEpoch()));
}

// Upcoming when it starts after `now`; an empty time is none.
inline core::warnings::Warning madeWarning(const char *event, core::warnings::WarningLevel level, const QString &onset,
                                           const QString &expires, const QString &now = QStringLiteral("2026-07-17 14:00"))
{
    core::warnings::Warning warning;
    warning.event = event;
    warning.level = level;
    warning.phenomenon = event;
    if (!onset.isEmpty())
        warning.onset = localMoment(onset);
    if (!expires.isEmpty())
        warning.expires = localMoment(expires);
    warning.upcoming = warning.onset && *warning.onset > localMoment(now);
    return warning;
}
