#pragma once

#include "core/warnings/WarningsDocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace core::warnings {

struct WarningsReading
{
    std::optional<WarningsDocument> document;
    // Why there is none, in Czech for the user: "Soubor výstrah nelze přečíst: …".
    std::string problem;
    // The parser's own words, for standard error; often empty.
    std::string detail;
};

// Reads the warnings document. Refused, with nothing parsed, when it is larger
// than limits::kWarningsDocumentBytes; refused when it is no valid UTF-8,
// declares a document type (and with it entities, internal or external), nests
// elements deeper than limits::kWarningsDocumentDepth, is no well-formed XML,
// is no CAP 1.2 alert, or is an exercise, a test or another message that is
// not the warnings in force. Never throws.
WarningsReading readWarningsDocument(std::string_view bytes);

// The same for a file; one larger than the limit is not read at all.
WarningsReading readWarningsFile(const std::string &path);

} // namespace core::warnings
