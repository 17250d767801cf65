#pragma once

#include "core/warnings/PlaceWarnings.h"

#include <QString>

// How warnings are put into words for the tray, the window's line, the page
// and the notifications. Times are local, the date only when it is not the
// day of `now`: "22:00", "18. 7. 6:00".

QString levelWord(core::warnings::WarningLevel level);
QString momentText(core::warnings::Moment moment, core::warnings::Moment now);

// The end of one in force ("do 22:00", "do odvolání" without an end), the
// start of one to come ("od 13:00").
QString periodText(const core::warnings::Warning &warning, core::warnings::Moment now);
// Both ends, for the page: "od 13:00 do 22:00".
QString wholePeriodText(const core::warnings::Warning &warning, core::warnings::Moment now);

// "Výstraha: Silné bouřky (žlutá) do 22:00".
QString warningLine(const core::warnings::Warning &warning, core::warnings::Moment now);

// "Výstrahy nelze ověřit (stav z 14:02)"; without the time when none was ever read.
QString unverifiedText(std::optional<core::warnings::Moment> readAt, core::warnings::Moment now);
