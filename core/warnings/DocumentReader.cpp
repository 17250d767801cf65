#include "core/warnings/DocumentReader.h"

#include "core/Limits.h"
#include "core/files/Paths.h"
#include "core/files/RegularFile.h"
#include "core/weather/Utf8Text.h"

#include <expat.h>

#include <memory>
#include <string_view>

namespace core::warnings {

namespace {

constexpr std::string_view kCapNamespace = "urn:oasis:names:tc:emergency:cap:1.2";
// Expat joins an element's namespace and local name with this; no URI holds a blank.
constexpr char kNamespaceSeparator = ' ';
// Descriptions are a paragraph; a longer text is cut, not kept whole.
constexpr std::size_t kLongestText = 16 * 1024;
constexpr std::string_view kCannotRead = "Soubor výstrah nelze přečíst: ";

// The element being read, by its CAP name (expat's own text lasts only
// while its handler runs), and its text. An element of another namespace has
// no name: nothing in it is read. Only an element without children has a
// text worth reading; the blanks between children are passed over.
struct OpenElement
{
    std::string name;
    std::string text;
    bool hasChildren = false;
};

// valueName/value pairs of <eventCode>, <parameter> and <geocode>.
struct NamedValue
{
    std::string name;
    std::string value;
};

class Reader
{
public:
    explicit Reader(XML_Parser parser) : m_parser(parser) { }

    WarningsDocument document;
    std::string problem;

    void start(const char *qualifiedName)
    {
        if (m_stopped)
            return;
        if (m_depth == std::size_t(limits::kWarningsDocumentDepth))
            return stop("jeho prvky jsou vnořeny hlouběji než " + std::to_string(limits::kWarningsDocumentDepth)
                        + " úrovní.");
        const std::string_view name = capName(qualifiedName);
        if (m_depth == 0 && name != "alert")
            return stop("nejsou v něm výstrahy ve formátu CAP 1.2.");
        if (m_depth > 0)
            top().hasChildren = true;
        // The elements' storage is kept from one to the next: a document has tens of thousands.
        if (m_depth == m_open.size())
            m_open.emplace_back();
        OpenElement &element = m_open[m_depth++];
        element.name = name;
        element.text.clear();
        element.hasChildren = false;
        if (m_depth == 2 && name == "info")
            document.infos.emplace_back();
        else if (name == "eventCode" || name == "parameter" || name == "geocode")
            m_pair = {};
    }

    void text(const char *characters, int length)
    {
        if (m_stopped)
            return;
        OpenElement &element = top();
        if (!element.hasChildren && !element.name.empty() && element.text.size() < kLongestText)
            element.text.append(characters, std::size_t(length));
    }

    void end()
    {
        if (m_stopped)
            return;
        const OpenElement &element = top();
        const std::string text =
            element.hasChildren ? std::string() : weather::printableText(element.text, kLongestText);
        if (m_depth == 2)
            alertMember(element.name, text);
        else if (m_depth > 2 && m_open[1].name == "info")
            infoMember(text);
        --m_depth;
    }

    // Parsing ends here; what was read so far is not used.
    void stop(const std::string &why)
    {
        problem = std::string(kCannotRead) + why;
        m_stopped = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

private:
    static std::string_view capName(std::string_view qualified)
    {
        const std::size_t separator = qualified.find(kNamespaceSeparator);
        if (separator == std::string_view::npos || qualified.substr(0, separator) != kCapNamespace)
            return {};
        return qualified.substr(separator + 1);
    }

    void alertMember(std::string_view name, const std::string &text)
    {
        if (name == "identifier")
            document.identifier = text;
        else if (name == "sender")
            document.sender = text;
        else if (name == "sent")
            document.sent = momentFromCapTime(text);
        else if (name == "status")
            document.status = text;
        else if (name == "msgType")
            document.messageType = text;
        else if (name == "references")
            document.references = text;
    }

    OpenElement &top() { return m_open[m_depth - 1]; }

    // Inside alert/info: its own fields, its areas' names and geocodes, and
    // the valueName/value pairs of its codes and parameters.
    void infoMember(const std::string &text)
    {
        WarningInfo &info = document.infos.back();
        const std::string_view name = top().name;
        const std::string_view parent = m_open[m_depth - 2].name;
        if (m_depth == 3)
            infoField(info, name, text);
        else if (m_depth == 4 && parent == "area" && name == "areaDesc")
            info.areaNames.push_back(text);
        else if (m_depth == 4 && parent == "area" && name == "geocode")
            geocode(info);
        else if ((m_depth == 4 && (parent == "eventCode" || parent == "parameter"))
                 || (m_depth == 5 && m_open[2].name == "area" && parent == "geocode"))
            pairField(name, text);
    }

    void infoField(WarningInfo &info, std::string_view name, const std::string &text)
    {
        if (name == "language")
            info.language = text;
        else if (name == "event")
            info.event = text;
        else if (name == "responseType")
            info.responseTypes.push_back(text);
        else if (name == "severity")
            info.severity = text;
        else if (name == "onset")
            info.onset = momentFromCapTime(text);
        else if (name == "expires")
            info.expires = momentFromCapTime(text);
        else if (name == "description")
            info.description = text;
        else if (name == "instruction")
            info.instruction = text;
        else if (name == "eventCode" && m_pair.name == "SIVS")
            info.eventCode = m_pair.value;
        else if (name == "parameter")
            parameter(info);
    }

    void parameter(WarningInfo &info) const
    {
        if (m_pair.name == "awareness_level")
            info.awarenessLevel = m_pair.value;
        else if (m_pair.name == "awareness_type")
            info.awarenessType = m_pair.value;
        else if (m_pair.name == "eventEndingTime")
            info.eventEnds = momentFromCapTime(m_pair.value);
    }

    void geocode(WarningInfo &info) const
    {
        if (m_pair.name == "CISORP" && !m_pair.value.empty())
            info.orpCodes.push_back(m_pair.value);
    }

    void pairField(std::string_view name, const std::string &text)
    {
        if (name == "valueName")
            m_pair.name = text;
        else if (name == "value")
            m_pair.value = text;
    }

    XML_Parser m_parser;
    bool m_stopped = false;
    std::vector<OpenElement> m_open;
    std::size_t m_depth = 0;
    NamedValue m_pair;
};

Reader &readerOf(void *userData)
{
    return *static_cast<Reader *>(userData);
}

void XMLCALL onStart(void *userData, const XML_Char *name, const XML_Char **)
{
    readerOf(userData).start(name);
}

void XMLCALL onEnd(void *userData, const XML_Char *)
{
    readerOf(userData).end();
}

void XMLCALL onText(void *userData, const XML_Char *characters, int length)
{
    readerOf(userData).text(characters, length);
}

// A document type may declare entities, internal (which can multiply a few
// bytes into gigabytes) or external (which would read files or addresses);
// the warnings never have one. Without it, an entity is no XML, and expat
// fetches no external one anyway.
void XMLCALL onDoctype(void *userData, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    readerOf(userData).stop("obsahuje deklaraci typu dokumentu (DOCTYPE), jakou výstrahy nemají.");
}

// The first byte that begins no valid UTF-8 sequence, or npos.
std::size_t firstInvalidUtf8(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = weather::utf8SequenceLength(bytes.substr(at));
        if (length == 0)
            return at;
        at += length;
    }
    return std::string_view::npos;
}

bool isBlank(std::string_view bytes)
{
    return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

WarningsReading refused(std::string why, std::string detail = {})
{
    return {std::nullopt, std::string(kCannotRead) + why, std::move(detail)};
}

std::string tooLarge()
{
    return "je větší než " + std::to_string(limits::kWarningsDocumentBytes >> 20) + " MiB.";
}

// What the parser said, in Czech: where the document stops being XML. Expat
// refuses invalid UTF-8 as a bad token; that is worth saying as such.
WarningsReading notXml(XML_Parser parser, std::string_view bytes)
{
    const XML_Error error = XML_GetErrorCode(parser);
    if (error == XML_ERROR_INVALID_TOKEN) {
        if (const std::size_t at = firstInvalidUtf8(bytes); at != std::string_view::npos)
            return refused("obsahuje bajty, které nejsou platné UTF-8 (od bajtu " + std::to_string(at + 1) + ").");
    }
    const std::string where = "na řádku " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", ve sloupci "
        + std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
    const std::string detail = XML_ErrorString(error);
    if (error == XML_ERROR_NO_ELEMENTS || error == XML_ERROR_UNCLOSED_TOKEN
        || error == XML_ERROR_UNCLOSED_CDATA_SECTION)
        return refused("končí uprostřed (" + where + "); přišel zřejmě jen zčásti.", detail);
    return refused(where + " není platné XML.", detail);
}

// A document that parsed, but is not the warnings in force.
std::string notInForce(const WarningsDocument &document)
{
    if (!document.status.empty() && document.status != "Actual")
        return "Soubor výstrah nelze použít: je to zpráva se stavem „" + document.status + "“, ne platné výstrahy.";
    const std::string &type = document.messageType;
    if (!type.empty() && type != "Alert" && type != "Update" && type != "Cancel")
        return "Soubor výstrah nelze použít: je to zpráva typu „" + type + "“, ne výstrahy.";
    return {};
}

struct ParserDeleter
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

} // namespace

WarningsReading readWarningsDocument(std::string_view bytes)
{
    if (std::int64_t(bytes.size()) > limits::kWarningsDocumentBytes)
        return refused(tooLarge());
    if (isBlank(bytes))
        return refused("je prázdný.");

    // The encoding given here wins over the document's own declaration;
    // expat refuses what is no valid UTF-8.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> owner(XML_ParserCreateNS("UTF-8", kNamespaceSeparator));
    XML_Parser parser = owner.get();
    if (!parser)
        return refused("pro jeho čtení nezbývá paměť.");
    Reader reader(parser);
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    const XML_Status status = XML_Parse(parser, bytes.data(), int(bytes.size()), XML_TRUE);
    if (!reader.problem.empty())
        return {std::nullopt, reader.problem, {}};
    if (status != XML_STATUS_OK)
        return notXml(parser, bytes);
    if (std::string why = notInForce(reader.document); !why.empty())
        return {std::nullopt, std::move(why), {}};
    return {std::move(reader.document), {}, {}};
}

WarningsReading readWarningsFile(const std::string &path)
{
    FileProblem problem = FileProblem::None;
    const std::string bytes = readRegularFile(path, limits::kWarningsDocumentBytes, &problem);
    switch (problem) {
    case FileProblem::None:
        break;
    case FileProblem::TooLarge:
        return refused(tooLarge());
    case FileProblem::NotRegular:
        return refused("není to obyčejný soubor.");
    case FileProblem::Unreadable:
        return refused("systém ho nedovolil číst.");
    }
    if (bytes.empty() && !paths::exists(path))
        return refused("„" + path + "“ neexistuje.");
    return readWarningsDocument(bytes);
}

} // namespace core::warnings
