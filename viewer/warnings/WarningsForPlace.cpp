/*
 * Builds the state of a place's warnings and compares two such states. warningsForPlace() serves a
 * place that could be looked up among the ORPs, warningsWithoutPlace() the cases that stop before
 * that; fields a case does not reach keep their defaults.
 */
#include "viewer/warnings/WarningsForPlace.h"

#include "viewer/warnings/WarningsSource.h"

bool WarningsForPlace::operator==(const WarningsForPlace &other) const
{
    // The ORP counts by its code alone. readAt is compared too, so a later reading with the same
    // warnings still makes a different state.
    return standing == other.standing && whyNot == other.whyNot && place == other.place && orp.code == other.orp.code
        && warnings.warnings == other.warnings.warnings && warnings.outlooks == other.warnings.outlooks
        && verified == other.verified && readAt == other.readAt && problem == other.problem;
}

WarningsForPlace warningsForPlace(const StationPlace &place, const core::warnings::Orp *orp,
                                  const WarningsSource &source, core::warnings::Moment now)
{
    WarningsForPlace state;
    state.place = place;
    if (!orp) {
        state.standing = WarningsForPlace::Standing::OutsideOrps;
        return state;
    }
    state.orp = *orp;
    state.standing = source.isPending() ? WarningsForPlace::Standing::Pending : WarningsForPlace::Standing::Known;
    // Without a document the warnings stay empty, while the fields below are still filled in. As
    // `now` goes into the choice, one document can give different warnings at a later look.
    if (source.document())
        state.warnings = core::warnings::warningsForOrp(*source.document(), orp->code, now);
    state.verified = source.isVerified(now);
    state.readAt = source.readAt();
    state.problem = source.problem();
    return state;
}

WarningsForPlace warningsWithoutPlace(WarningsForPlace::Standing standing, const QString &whyNot,
                                      const std::optional<StationPlace> &place)
{
    WarningsForPlace state;
    state.standing = standing;
    state.whyNot = whyNot;
    state.place = place;
    return state;
}
