#pragma once

#include "viewer/forecast/StationPlace.h"

#include "core/warnings/OrpMap.h"
#include "core/warnings/PlaceWarnings.h"

#include <QString>
#include <optional>

class WarningsSource;

// What the warnings say for one place at a moment: what the tray, the
// window's line, the page and the notifications show of it. A place whose
// ORP is not known has no warnings at all, which is not the same as none.
struct WarningsForPlace
{
    enum class Standing {
        PlaceUnknown, // the station's place is not known: why in `whyNot`
        NoBoundaries, // the ORPs' boundaries cannot be read: why in `whyNot`
        OutsideOrps, // the place lies in no ORP (outside the country)
        Pending, // the first document is on its way
        Known, // the ORP's warnings of the last good document
    };

    Standing standing = Standing::PlaceUnknown;
    QString whyNot;
    std::optional<StationPlace> place;
    core::warnings::Orp orp;
    // The warnings in force and to come, and the outlooks; empty without a document.
    core::warnings::PlaceWarnings warnings;
    bool verified = false;
    std::optional<core::warnings::Moment> readAt;
    // Why the last fetch failed.
    QString problem;

    bool operator==(const WarningsForPlace &other) const;
};

// The warnings of the place with this ORP (none: outside every ORP).
WarningsForPlace warningsForPlace(const StationPlace &place, const core::warnings::Orp *orp,
                                  const WarningsSource &source, core::warnings::Moment now);
// A place that is not known, or not placed, and why.
WarningsForPlace warningsWithoutPlace(WarningsForPlace::Standing standing, const QString &whyNot,
                                      const std::optional<StationPlace> &place = {});
