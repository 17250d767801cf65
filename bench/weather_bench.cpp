// Measures turning each kind of weather answer into a record: recognising
// it, reading it and composing the record, as the downloader will do once
// per fetch. The answers are the test fixtures, and a ten-minute file as it
// stands at the end of a day (every element of a large station, 144 times).
//
//   weather-bench FIXTURES   prints one line per kind:
//     KIND BYTES MEDIAN_US P99_US
#include "core/weather/Conversion.h"
#include "core/weather/ForecastJson.h"
#include "core/weather/GeocodingJson.h"
#include "core/weather/NationalServiceJson.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 2000;

// The fixtures were measured around noon of this day; they are read as if it
// were 14:00 UTC, so that each is current and becomes a record whether the
// stations' local time is taken as Prague's or as UTC.
constexpr std::chrono::sys_seconds kReadAt =
    std::chrono::sys_days(std::chrono::year(2024) / std::chrono::January / 15) + std::chrono::hours(14);

std::string fileText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file)
        std::fprintf(stderr, "weather-bench: cannot read %s\n", path.c_str());
    return text.str();
}

// Twenty-one elements every ten minutes from midnight to midnight, as the
// national service's largest stations publish them.
std::string wholeDayOfTenMinuteValues()
{
    const char *elements[] = {"T", "TMA",  "TMI",  "TPM",    "H",   "P",   "SSV10M", "SRA10M", "SCE",  "SVH",   "D",
                              "F", "Dmax", "Fmax", "Casmax", "T05", "T10", "T20",    "T50",    "T100", "RGLB10"};
    std::string rows;
    for (const char *element : elements) {
        for (int slot = 0; slot < 144; ++slot) {
            char row[128];
            std::snprintf(row, sizeof row, R"(%s["0-20000-0-11406","%s","2024-01-15T%02d:%02d:00Z",%.1f,"",5.0])",
                          rows.empty() ? "" : ",", element, slot / 6, slot % 6 * 10, 3 * std::sin(slot / 20.0));
            rows += row;
        }
    }
    return R"({"datovyTokID":"Open.Data.10M","data":{"type":"DataCollection","data":{"header":)"
           R"("STATION,ELEMENT,DT,VAL,FLAG,QUALITY","values":[)"
        + rows + "]}}}";
}

// Each run gets a text it has not seen just before (the two differ by a
// trailing blank), as each fetch brings a new answer: a parse is never
// saved by the reader's memory of the last document.
void measure(const char *kind, const std::string &body, const std::function<bool(const std::string &)> &work)
{
    if (!work(body)) {
        std::fprintf(stderr, "weather-bench: %s gave nothing\n", kind);
        return;
    }
    const std::string bodies[2] = {body, body + " "};
    std::vector<double> micros;
    micros.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(bodies[i % 2]);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%s %zu %.1f %.1f\n", kind, body.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
}

bool converted(const std::string &body)
{
    return core::weather::convertBody(body, "", {"Stanice", "http://station.example/realtime.txt"}, kReadAt)
        .record.has_value();
}

bool refused(const std::string &body)
{
    return !core::weather::convertBody(body, "text/html", {}, kReadAt).refusal.empty();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: weather-bench FIXTURES\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const auto fixture = [&](const char *name) { return fileText(folder + name); };

    measure("record", fixture("other/record.txt"), converted);
    measure("metar-file", fixture("metar/LKKV.TXT"), converted);
    measure("metar-report", "LKPR 151230Z 24012KT 9999 FEW030 SCT045 M02/M05 Q1025 NOSIG", converted);
    measure("forecast", fixture("forecast/vsetin.json"), converted);
    measure("ten-minutes", fixture("national/10m-0-20000-0-11406-20240115.json"), converted);
    measure("ten-minutes-whole-day", wholeDayOfTenMinuteValues(), converted);
    measure("realtime", fixture("stationfiles/realtime.txt"), converted);
    measure("clientraw", fixture("stationfiles/clientraw.txt"), converted);
    measure("html-page", fixture("other/captive-portal.html"), refused);
    measure("forecast-page-days", fixture("forecast/three-days.json"),
            [](const std::string &body) { return !core::weather::readForecastJson(body).days.empty(); });
    measure("place-search", fixture("geocoding/vsetin.json"),
            [](const std::string &body) { return !core::weather::readGeocodingJson(body).empty(); });
    measure("station-list", fixture("national/meta1-20240115.json"),
            [](const std::string &body) { return !core::weather::readStationListJson(body).empty(); });
    return 0;
}
