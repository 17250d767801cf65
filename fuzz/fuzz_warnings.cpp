// The warnings document and the ORP table: any bytes give either a result
// or one Czech sentence why not, never both. A document read gives valid
// UTF-8 texts, and each ORP it names warnings that have not expired; a state
// compared with itself tells nothing.
#include "FuzzCheck.h"

#include "core/warnings/DocumentReader.h"
#include "core/warnings/OrpMap.h"
#include "core/warnings/WarningChanges.h"
#include "core/weather/Utf8Text.h"

#include <cstdint>
#include <string_view>

using namespace core::warnings;

namespace {

bool isUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = core::weather::utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

void checkPlace(const WarningsDocument &document, const std::string &code, Moment now)
{
    const PlaceWarnings place = warningsForOrp(document, code, now);
    for (const Warning &warning : place.warnings) {
        FUZZ_CHECK(!warning.expires || *warning.expires > now);
        FUZZ_CHECK(warning.upcoming == (warning.onset && *warning.onset > now));
    }
    FUZZ_CHECK(place.warnings.size() + place.outlooks.size() <= document.infos.size());
    FUZZ_CHECK(changesBetween(place.warnings, place.warnings, now).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const WarningsReading reading = readWarningsDocument(bytes);
    FUZZ_CHECK(reading.document.has_value() == reading.problem.empty());
    FUZZ_CHECK(isUtf8(reading.problem));
    if (reading.document) {
        const Moment now = reading.document->sent.value_or(Moment{});
        for (const WarningInfo &info : reading.document->infos) {
            FUZZ_CHECK(isUtf8(info.event) && isUtf8(info.description) && isUtf8(info.instruction));
            for (const std::string &code : info.orpCodes)
                checkPlace(*reading.document, code, now);
        }
    }

    const OrpMapReading table = OrpMap::read(bytes);
    FUZZ_CHECK(table.map.has_value() == table.problem.empty());
    if (table.map) {
        for (const double latitude : {48.5, 49.5, 50.5, 51.0})
            table.map->orpAt(latitude, 15.0);
    }
    return 0;
}
