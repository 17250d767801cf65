/*
 * Turns one change of a warning into the summary, body and urgency of a desktop notification.
 * noticeOf() picks the wording by the kind of change: a warning that appears or rises gets its
 * period and description in the body, one that ended or was cancelled just the place. An end that
 * came too long ago gives no notice.
 */
#include "viewer/warnings/WarningNotices.h"

#include "viewer/warnings/WarningTexts.h"

#include <chrono>

namespace {

using core::warnings::WarningChangeKind;
using core::warnings::WarningLevel;

// An end told later than this after it came is old news.
constexpr std::chrono::minutes kLateEnd(30);

QString named(const core::warnings::Warning &warning)
{
    // The two-argument arg() fills both places in one pass, so a "%2" within the event's own text
    // is left alone.
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(warning.event), levelWord(warning.level));
}

QString withDescription(const QString &line, const core::warnings::Warning &warning)
{
    return warning.description.empty() ? line : line + u'\n' + QString::fromStdString(warning.description);
}

} // namespace

std::optional<WarningNotice> noticeOf(const core::warnings::WarningChange &change, const QString &orpName,
                                      core::warnings::Moment now)
{
    const core::warnings::Warning &warning = change.warning;
    const QString place = QStringLiteral("ORP ") + orpName;
    // Taken from the warning's own level, so a rise is judged by the level it carries now and not
    // by previousLevel. The two kinds of ending below do not use it.
    const auto urgency = warning.level == WarningLevel::Yellow ? platform::NotificationUrgency::Normal
                                                               : platform::NotificationUrgency::Critical;
    switch (change.kind) {
    case WarningChangeKind::Appeared:
        return WarningNotice{QStringLiteral("Výstraha: ") + named(warning),
                             withDescription(place + QStringLiteral(", ") + periodText(warning, now) + u'.', warning),
                             urgency};
    // The body reads like "ORP X, dosud žlutá, do 22:00."; a change that carries no previous level
    // is worded as a rise from yellow.
    case WarningChangeKind::Rose:
        return WarningNotice{QStringLiteral("Výstraha zvýšena: ") + named(warning),
                             withDescription(place + QStringLiteral(", dosud ")
                                                 + levelWord(change.previousLevel.value_or(WarningLevel::Yellow))
                                                 + QStringLiteral(", ") + periodText(warning, now) + u'.',
                                             warning),
                             urgency};
    case WarningChangeKind::Ended:
        // With an expiry at 12:00, a look at 12:30 still tells of the end and one at 12:31 does
        // not. A warning without an expiry has no such limit.
        if (warning.expires && now - *warning.expires > kLateEnd)
            return std::nullopt;
        return WarningNotice{QStringLiteral("Výstraha skončila: ") + named(warning), place + u'.',
                             platform::NotificationUrgency::Normal};
    case WarningChangeKind::Cancelled:
        return WarningNotice{QStringLiteral("Výstraha odvolána: ") + named(warning), place + u'.',
                             platform::NotificationUrgency::Normal};
    }
    return std::nullopt;
}
