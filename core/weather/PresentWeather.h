#pragma once

#include <optional>
#include <string>
#include <string_view>

// What falls or hangs in the air, in Czech as a forecaster writes it.
namespace core::weather {

// One METAR present-weather group: intensity (- or +) or VC (in the
// vicinity), a descriptor (MI BC PR DR BL SH TS FZ) and phenomena (DZ RA SN
// SG IC PL GR GS UP BR FG FU VA DU SA HZ PO SQ FC SS DS). "-SN" "slabé
// sněžení", "FZFG" "mrznoucí mlha", "SHSN" "sněhové přeháňky", "TSRA" "bouřka
// s deštěm", "VCSH" "přeháňky v okolí". Nothing for a group that is none,
// recent weather ("RESN") included.
std::optional<std::string> presentWeatherWords(std::string_view group);

// A WMO weather code of the forecast API in the same words; nothing for 0 to
// 3, which tell the sky alone, and for codes not in its table.
std::optional<std::string> presentWeatherForCode(int code);

} // namespace core::weather
