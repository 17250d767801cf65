#pragma once

namespace platform {

// Pages the program draws itself live at "ovzdusak2:<name>". Their scripts
// may fetch from web services that allow any origin; no web page can read
// them, as each has an opaque origin of its own. The page view asks the
// program for each one at every load, a refresh included.
inline constexpr char kProgramPageScheme[] = "ovzdusak2";

} // namespace platform
