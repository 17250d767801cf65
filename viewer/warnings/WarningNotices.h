#pragma once

#include "core/warnings/WarningChanges.h"

#include "platform/DesktopNotifications.h"

#include <QString>
#include <optional>

// What the desktop is told of one change of a place's warnings (its ORP
// named), and how urgently: a yellow warning that appears or rises is
// normal, an orange or red one critical; an end is normal.
struct WarningNotice
{
    QString summary;
    QString body;
    platform::NotificationUrgency urgency = platform::NotificationUrgency::Normal;
};

// Nothing for a warning that ran out long before `now`: the program was not
// running then, or the computer slept, and its end is no news any more.
std::optional<WarningNotice> noticeOf(const core::warnings::WarningChange &change, const QString &orpName,
                                      core::warnings::Moment now);
