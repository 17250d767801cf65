#pragma once

#include <string_view>

// What marks each plain-text source's document, told from its lines without
// reading a single value. The recogniser and the record's shape both ask
// here, so that a document of a source never passes as a `|` record because
// a free-text field of it holds a '|'. `text` is the answer without a byte
// order mark and without blank lines around it.
namespace core::weather {

// A station's METAR file: the time line ("2024/01/15 12:30"), then the report.
bool isMetarFile(std::string_view text);
// A bare METAR report on the first line.
bool isMetarReport(std::string_view text);
// clientraw.txt: its first value is the literal 12345.
bool isClientrawTxt(std::string_view text);
// realtime.txt: one line whose 14th and 15th values are a wind unit (m/s,
// mph, km/h, kts) and a temperature unit (C, F).
bool isRealtimeTxt(std::string_view text);

bool hasSourceSignature(std::string_view text);

} // namespace core::weather
