#pragma once

namespace platform {

// Pages the program draws itself live at "ovzdusak2:<name>". Web pages
// cannot link to them; only the program navigates there. The page view asks
// the program for each one at every load, a refresh included.
inline constexpr char kProgramPageScheme[] = "ovzdusak2";

} // namespace platform
