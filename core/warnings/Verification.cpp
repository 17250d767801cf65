#include "core/warnings/Verification.h"

#include "core/Limits.h"

namespace core::warnings {

bool warningsVerified(std::optional<Moment> lastRead, Moment now)
{
    // A minute of grace for clocks that differ a little.
    constexpr auto kAhead = std::chrono::minutes(1);
    return lastRead && *lastRead <= now + kAhead
        && now - *lastRead <= std::chrono::minutes(limits::kWarningsVerifiedMinutes);
}

} // namespace core::warnings
