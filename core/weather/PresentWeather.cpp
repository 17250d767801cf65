#include "core/weather/PresentWeather.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace core::weather {

namespace {

// The grammatical form an adjective agrees with.
enum class Form { Masculine, Feminine, Neuter, Plural };

struct Phenomenon
{
    std::string_view code;
    std::string_view noun; // as it stands alone
    Form form;
    // After "s": "deštěm"; empty for what is no precipitation, which stands alone.
    std::string_view withNoun;
    // Before "přeháňky": "dešťové"; empty when showers of it read "přeháňky s …".
    std::string_view showersOf;
};

constexpr std::array<Phenomenon, 21> kPhenomena = {{
    {"DZ", "mrholení", Form::Neuter, "mrholením", ""},
    {"RA", "déšť", Form::Masculine, "deštěm", "dešťové"},
    {"SN", "sněžení", Form::Neuter, "sněžením", "sněhové"},
    {"SG", "sněhová zrna", Form::Plural, "sněhovými zrny", ""},
    {"IC", "ledové jehličky", Form::Plural, "ledovými jehličkami", ""},
    {"PL", "zmrzlý déšť", Form::Masculine, "zmrzlým deštěm", ""},
    {"GR", "kroupy", Form::Plural, "kroupami", ""},
    {"GS", "sněhové krupky", Form::Plural, "sněhovými krupkami", ""},
    {"UP", "neurčené srážky", Form::Plural, "neurčenými srážkami", ""},
    {"BR", "kouřmo", Form::Neuter, "", ""},
    {"FG", "mlha", Form::Feminine, "", ""},
    {"FU", "kouř", Form::Masculine, "", ""},
    {"VA", "sopečný popel", Form::Masculine, "", ""},
    {"DU", "prach", Form::Masculine, "", ""},
    {"SA", "písek", Form::Masculine, "", ""},
    {"HZ", "zákal", Form::Masculine, "", ""},
    {"PO", "prachové nebo písečné víry", Form::Plural, "", ""},
    {"SQ", "húlava", Form::Feminine, "", ""},
    {"FC", "tromba", Form::Feminine, "", ""},
    {"SS", "písečná bouře", Form::Feminine, "", ""},
    {"DS", "prachová bouře", Form::Feminine, "", ""},
}};

// A descriptor that makes its phenomenon something else reads as a phrase of its own.
struct Compound
{
    std::string_view code;
    std::string_view noun;
    Form form;
};

constexpr std::array<Compound, 10> kCompounds = {{
    {"MIFG", "přízemní mlha", Form::Feminine},
    {"BCFG", "mlha v chuchvalcích", Form::Feminine},
    {"PRFG", "částečná mlha", Form::Feminine},
    {"FZFG", "mrznoucí mlha", Form::Feminine},
    {"DRSN", "nízko zvířený sníh", Form::Masculine},
    {"BLSN", "vánice", Form::Feminine},
    {"DRSA", "nízko zvířený písek", Form::Masculine},
    {"BLSA", "vysoko zvířený písek", Form::Masculine},
    {"DRDU", "nízko zvířený prach", Form::Masculine},
    {"BLDU", "vysoko zvířený prach", Form::Masculine},
}};

constexpr std::array<std::string_view, 8> kDescriptors = {"MI", "BC", "PR", "DR", "BL", "SH", "TS", "FZ"};

enum class Intensity { Moderate, Light, Heavy };

// "slabý", "silnou", …: the intensity agreeing with a noun, alone or after "s".
std::string intensityWord(Intensity intensity, Form form, bool afterWith)
{
    if (intensity == Intensity::Moderate)
        return {};
    static constexpr std::array<std::string_view, 4> alone = {"ý", "á", "é", "é"};
    static constexpr std::array<std::string_view, 4> with = {"ým", "ou", "ým", "ými"};
    const std::size_t at = std::size_t(form);
    return std::string(intensity == Intensity::Light ? "slab" : "siln") + std::string((afterWith ? with : alone)[at])
        + " ";
}

// "s deštěm", "se silným sněžením", "s deštěm a sněžením".
std::string withAll(const std::vector<const Phenomenon *> &phenomena, Intensity intensity)
{
    std::string list = intensityWord(intensity, phenomena.front()->form, true);
    for (std::size_t i = 0; i < phenomena.size(); ++i)
        list += std::string(i == 0 ? "" : " a ") + std::string(phenomena[i]->withNoun);
    const bool voiced =
        list.starts_with('s') || list.starts_with('z') || list.starts_with("š") || list.starts_with("ž");
    return (voiced ? "se " : "s ") + list;
}

const Phenomenon *phenomenon(std::string_view code)
{
    for (const Phenomenon &known : kPhenomena) {
        if (known.code == code)
            return &known;
    }
    return nullptr;
}

struct Group
{
    Intensity intensity = Intensity::Moderate;
    bool vicinity = false;
    std::string_view descriptor;
    std::vector<const Phenomenon *> phenomena;
};

std::optional<Group> parsed(std::string_view text)
{
    Group group;
    if (text.starts_with('-') || text.starts_with('+')) {
        group.intensity = text.front() == '-' ? Intensity::Light : Intensity::Heavy;
        text.remove_prefix(1);
    } else if (text.starts_with("VC")) {
        group.vicinity = true;
        text.remove_prefix(2);
    }
    for (const std::string_view descriptor : kDescriptors) {
        if (text.starts_with(descriptor)) {
            group.descriptor = descriptor;
            text.remove_prefix(2);
            break;
        }
    }
    // At most three phenomena: "+SHRASNGS".
    while (!text.empty()) {
        const Phenomenon *found = text.size() >= 2 ? phenomenon(text.substr(0, 2)) : nullptr;
        if (!found || group.phenomena.size() == 3)
            return std::nullopt;
        group.phenomena.push_back(found);
        text.remove_prefix(2);
    }
    return group;
}

// "BLSN" "vánice", "MIFG" "přízemní mlha"; nothing for a descriptor that does
// not go with the phenomenon.
std::optional<std::string> compoundWords(const Group &group)
{
    if (group.phenomena.size() != 1)
        return std::nullopt;
    const std::string code = std::string(group.descriptor) + std::string(group.phenomena[0]->code);
    for (const Compound &compound : kCompounds) {
        if (compound.code == code)
            return intensityWord(group.intensity, compound.form, false) + std::string(compound.noun);
    }
    return std::nullopt;
}

// Showers of rain and snow: "slabé dešťové a sněhové přeháňky", else
// "přeháňky s kroupami".
std::string showerWords(const Group &group)
{
    const std::string intensity = intensityWord(group.intensity, Form::Plural, false);
    const auto &phenomena = group.phenomena;
    if (!std::all_of(phenomena.begin(), phenomena.end(), [](const Phenomenon *p) { return !p->showersOf.empty(); }))
        return intensity + "přeháňky " + withAll(phenomena, Intensity::Moderate);
    std::string kinds;
    for (const Phenomenon *p : phenomena)
        kinds += std::string(kinds.empty() ? "" : " a ") + std::string(p->showersOf);
    return intensity + kinds + " přeháňky";
}

// The words of a group without its "v okolí".
std::optional<std::string> groupWords(const Group &group)
{
    const auto &phenomena = group.phenomena;
    if (phenomena.empty()) {
        if (group.descriptor == "TS")
            return intensityWord(group.intensity, Form::Feminine, false) + "bouřka";
        if (group.descriptor == "SH" && group.vicinity)
            return std::string("přeháňky");
        return std::nullopt;
    }
    const bool precipitation =
        std::all_of(phenomena.begin(), phenomena.end(), [](const Phenomenon *p) { return !p->withNoun.empty(); });
    if (!precipitation) {
        if (!group.descriptor.empty())
            return compoundWords(group);
        if (phenomena.size() > 1)
            return std::nullopt;
        if (phenomena[0]->code == "FC" && group.intensity == Intensity::Heavy)
            return std::string("tornádo");
        return intensityWord(group.intensity, phenomena[0]->form, false) + std::string(phenomena[0]->noun);
    }
    if (group.descriptor == "TS")
        return "bouřka " + withAll(phenomena, group.intensity);
    if (group.descriptor == "SH")
        return showerWords(group);
    if (!group.descriptor.empty() && group.descriptor != "FZ")
        return compoundWords(group);
    std::string words = intensityWord(group.intensity, phenomena[0]->form, false)
        + (group.descriptor == "FZ" ? "mrznoucí " : "") + std::string(phenomena[0]->noun);
    if (phenomena.size() > 1)
        words += " " + withAll({phenomena.begin() + 1, phenomena.end()}, Intensity::Moderate);
    return words;
}

} // namespace

std::optional<std::string> presentWeatherWords(std::string_view code)
{
    const auto group = parsed(code);
    if (!group)
        return std::nullopt;
    auto words = groupWords(*group);
    if (words && group->vicinity)
        *words += " v okolí";
    return words;
}

std::optional<std::string> presentWeatherForCode(int code)
{
    // The WMO table of the forecast API, in the METAR groups that say the same.
    static constexpr std::array<std::pair<int, std::string_view>, 24> groups = {{
        {45, "FG"},    {48, "FZFG"},  {51, "-DZ"},   {53, "DZ"},  {55, "+DZ"},   {56, "-FZDZ"},
        {57, "+FZDZ"}, {61, "-RA"},   {63, "RA"},    {65, "+RA"}, {66, "-FZRA"}, {67, "+FZRA"},
        {71, "-SN"},   {73, "SN"},    {75, "+SN"},   {77, "SG"},  {80, "-SHRA"}, {81, "SHRA"},
        {82, "+SHRA"}, {85, "-SHSN"}, {86, "+SHSN"}, {95, "TS"},  {96, "TSGR"},  {99, "+TSGR"},
    }};
    for (const auto &[known, group] : groups) {
        if (known == code)
            return presentWeatherWords(group);
    }
    return std::nullopt;
}

} // namespace core::weather
