#pragma once

#include "viewer/warnings/WarningsForPlace.h"

#include <QString>
#include <QStringList>
#include <optional>

// How short views sum up a place's warnings. Nothing is said of a place
// without an ORP (its page says why), nor while its first document is on its
// way, nor when a verified document has no warning for it; while the
// warnings cannot be verified that is said first ("Výstrahy nelze ověřit"),
// never that there is no warning, and the last good ones follow.

// The tooltip's lines: one per warning, "Výstraha: Silné bouřky (žlutá) do 22:00".
QStringList warningsToolTipLines(const WarningsForPlace &state, core::warnings::Moment now);

// The level of the tray's mark: the highest in force.
std::optional<core::warnings::WarningLevel> trayMarkLevel(const WarningsForPlace &state);

// The window's one line: the most severe warning, and how many more there
// are; its colour is its level's, none when there is no warning to show.
struct WarningsLineContent
{
    QString text;
    std::optional<core::warnings::WarningLevel> level;

    bool operator==(const WarningsLineContent &) const = default;
};
std::optional<WarningsLineContent> warningsLineContent(const WarningsForPlace &state, core::warnings::Moment now);
