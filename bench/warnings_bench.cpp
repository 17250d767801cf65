// Measures reading the national service's warnings document, taking a
// place's warnings from it, and finding a place's ORP, as the viewer will do
// every ten minutes (the document) and once per station (the ORP).
//
//   warnings-bench document OUT TABLE  writes a document of the real shape, about 1 MB,
//                                      for the ORPs of TABLE
//   warnings-bench parse FILE          reads FILE once, as one fetch's worth of work
//   warnings-bench measure FILE TABLE  prints one line per step:
//     KIND SIZE MEDIAN_US P99_US
#include "core/warnings/DocumentReader.h"
#include "core/warnings/OrpMap.h"
#include "core/warnings/PlaceWarnings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using core::warnings::OrpMap;

std::string fileText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The CISORP codes of the shipped table, by kraj (their first two digits).
std::map<std::string, std::vector<std::string>> orpCodesByKraj(const std::string &table)
{
    std::map<std::string, std::vector<std::string>> kraje;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("orp ", 0) == 0)
            kraje[line.substr(4, 2)].push_back(line.substr(4, 4));
    }
    return kraje;
}

std::string areas(const std::map<std::string, std::vector<std::string>> &kraje)
{
    std::string text;
    for (const auto &[kraj, codes] : kraje) {
        text += "    <area>\n      <areaDesc>Kraj " + kraj + "</areaDesc>\n";
        for (const std::string &code : codes) {
            text += "      <geocode>\n        <valueName>CISORP</valueName>\n        <value>" + code
                + "</value>\n      </geocode>\n      <geocode>\n        <valueName>EMMA_ID</valueName>\n"
                  "        <value>CZ0"
                + code + "</value>\n      </geocode>\n";
        }
        text += "    </area>\n";
    }
    return text;
}

// Every phenomenon in both languages over the whole country, as the service
// publishes it: placeholders, and storms and heat in force.
std::string wholeCountryDocument(const std::string &table)
{
    const std::string everywhere = areas(orpCodesByKraj(table));
    const char *placeholders[] = {
        "větrem", "sněhem", "náledím",         "deštěm", "povodňovými jevy", "požáry", "nízkými teplotami",
        "mrazem", "mlhou",  "přízemním ozónem"};
    std::string document = "<?xml version='1.0' encoding='UTF-8'?>\n"
                           "<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.2\">\n"
                           "  <identifier>2.49.0.0.203.0.CZ.260717150909.XOCZ50_OKPR_000257</identifier>\n"
                           "  <sender>chmi@chmi.cz</sender>\n  <sent>2026-07-17T17:09:09+02:00</sent>\n"
                           "  <status>Actual</status>\n  <msgType>Update</msgType>\n  <scope>Public</scope>\n";
    for (const char *language : {"cs", "en-GB"}) {
        for (const char *phenomenon : placeholders) {
            document += std::string("  <info>\n    <language>") + language
                + "</language>\n    <category>Met</category>\n    <event>Žádná výstraha před " + phenomenon
                + "</event>\n    <responseType>None</responseType>\n    <urgency>Immediate</urgency>\n"
                  "    <severity>Minor</severity>\n    <certainty>Unlikely</certainty>\n"
                  "    <onset>2026-07-17T17:07:33+02:00</onset>\n    <senderName>ČHMÚ</senderName>\n"
                  "    <description />\n    <instruction />\n    <web>https://vystrahy-cr.chmi.cz/</web>\n"
                + everywhere + "  </info>\n";
        }
        for (const char *event : {"Silné bouřky", "Silná zátěž teplem"}) {
            document += std::string("  <info>\n    <language>") + language + "</language>\n    <event>" + event
                + "</event>\n    <responseType>Shelter</responseType>\n    <severity>Moderate</severity>\n"
                  "    <eventCode>\n      <valueName>SIVS</valueName>\n      <value>IX.1</value>\n    </eventCode>\n"
                  "    <onset>2026-07-17T17:07:33+02:00</onset>\n    <expires>2099-07-18T00:00:00+02:00</expires>\n"
                  "    <description>Riziko silných bouřek doprovázených přívalovým deštěm.</description>\n"
                  "    <parameter>\n      <valueName>awareness_level</valueName>\n"
                  "      <value>2; yellow; Moderate</value>\n    </parameter>\n"
                + everywhere + "  </info>\n";
        }
    }
    return document + "</alert>\n";
}

void measure(const char *kind, std::size_t size, int runs, const std::function<bool()> &work)
{
    if (!work()) {
        std::fprintf(stderr, "warnings-bench: %s gave nothing\n", kind);
        return;
    }
    std::vector<double> micros;
    micros.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%s %zu %.2f %.2f\n", kind, size, micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
}

int measureAll(const std::string &documentPath, const std::string &tablePath)
{
    const std::string bytes = fileText(documentPath);
    const std::string table = fileText(tablePath);
    measure("parse", bytes.size(), 300,
            [&] { return core::warnings::readWarningsDocument(bytes).document.has_value(); });

    const auto document = *core::warnings::readWarningsDocument(bytes).document;
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    measure("place", document.infos.size(), 2000,
            [&] { return !core::warnings::warningsForOrp(document, "6203", now).warnings.empty(); });

    measure("table", table.size(), 300, [&] { return OrpMap::read(table).map.has_value(); });

    // Places over the country's bounding box and a little around it, a
    // hundred at a time; the time given is per place.
    const OrpMap map = *OrpMap::read(table).map;
    std::vector<OrpMap::Point> places;
    for (int i = 0; i < 100; ++i)
        places.push_back({48.4 + (i * 37 % 100) * 0.025, 12.0 + (i * 61 % 100) * 0.07});
    std::vector<double> micros;
    for (int run = 0; run < 2000; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t found = 0;
        for (const auto &place : places)
            found += map.orpAt(place.latitude, place.longitude) != nullptr;
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count()
                         / double(places.size()));
        if (found == 0)
            std::fprintf(stderr, "warnings-bench: no place found its ORP\n");
    }
    std::sort(micros.begin(), micros.end());
    std::printf("lookup %zu %.2f %.2f\n", map.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "document" && argc == 4) {
        std::ofstream(argv[2], std::ios::binary) << wholeCountryDocument(fileText(argv[3]));
        return 0;
    }
    if (mode == "parse" && argc == 3)
        return core::warnings::readWarningsFile(argv[2]).document ? 0 : 1;
    if (mode == "measure" && argc == 4)
        return measureAll(argv[2], argv[3]);
    std::fprintf(stderr, "usage: warnings-bench document OUT TABLE | parse FILE | measure FILE TABLE\n");
    return 2;
}
