#include "viewer/warnings/WarningsSummary.h"

#include "viewer/warnings/WarningTexts.h"

namespace {

bool saysNothing(const WarningsForPlace &state)
{
    return state.standing != WarningsForPlace::Standing::Known || (state.verified && state.warnings.warnings.empty());
}

} // namespace

QStringList warningsToolTipLines(const WarningsForPlace &state, core::warnings::Moment now)
{
    if (saysNothing(state))
        return {};
    QStringList lines;
    if (!state.verified)
        lines.append(unverifiedText(state.readAt, now));
    for (const core::warnings::Warning &warning : state.warnings.warnings)
        lines.append(warningLine(warning, now));
    return lines;
}

std::optional<core::warnings::WarningLevel> trayMarkLevel(const WarningsForPlace &state)
{
    if (state.standing != WarningsForPlace::Standing::Known)
        return std::nullopt;
    return core::warnings::highestLevelInForce(state.warnings.warnings);
}

std::optional<WarningsLineContent> warningsLineContent(const WarningsForPlace &state, core::warnings::Moment now)
{
    if (saysNothing(state))
        return std::nullopt;
    const auto &warnings = state.warnings.warnings;
    QStringList parts;
    if (!state.verified)
        parts.append(unverifiedText(state.readAt, now));
    if (!warnings.empty()) {
        QString first = warningLine(warnings.front(), now);
        if (warnings.size() > 1)
            first += QStringLiteral(" a další (%1)").arg(warnings.size() - 1);
        parts.append(first);
    }
    return WarningsLineContent{parts.join(QStringLiteral(" – ")),
                               warnings.empty() ? std::nullopt : std::optional(warnings.front().level)};
}
