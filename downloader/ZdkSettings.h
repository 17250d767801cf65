#pragma once

#include "core/Error.h"
#include "core/files/RegularFile.h"

#include <cstdint>
#include <string>
#include <vector>

// The keys that replace the address behind a short form, with the marks
// each value must keep (as a message names them).
struct AddressKey
{
    const char *key;
    const char *marks;
};
inline constexpr AddressKey kAddressKeys[] = {
    {"MetarAddress", "{icao}"},
    {"ForecastAddress", "{latitude} a {longitude}"},
    {"StationDataAddress", "{station} a {date}"},
    {"StationListAddress", "{date}"},
    {"PlaceSearchAddress", "{name}"},
    {"WarningsAddress", ""},
    {"RadarAddress", "{time}"},
};

struct AddressSetting
{
    const AddressKey *key;
    std::string value;
};

// The keys of section "Main" of the downloader's settings file, as UTF-8
// text. A missing file, section or key gives the default; a key with an empty
// value gives the empty text.
struct ZdkSettings
{
    // Proxy as "host", "host:port" or "http://host:port"; empty: a direct connection.
    std::string ip;
    // The proxy's port when "IP" names none; not a whole number: 0, and then
    // (as for anything outside 1 to 65535) the proxy is asked at 1080.
    int port = 0;
    // Never fetched: it only decides whether a start without parameters
    // fetches the empty address (and fails) or warns.
    std::string url;
    // Caption of the window that takes the body; its first 10 characters count.
    std::string program = "Brambux";
    // Text of the control in that window that takes the body.
    std::string edit = "Pocasi";
    // The real addresses behind the short forms (metar:, poloha:, chmu:) that
    // the settings replace: each key with a value that is not empty, in the
    // order of kAddressKeys, as written.
    std::vector<AddressSetting> addresses;
};

// The settings file exists but is not read.
class SettingsFileError : public core::Error
{
public:
    SettingsFileError(const std::string &path, core::FileProblem problem, std::int64_t maxBytes);
    const std::string &path() const { return m_path; }
    core::FileProblem problem() const { return m_problem; }
    std::int64_t maxBytes() const { return m_maxBytes; }

private:
    std::string m_path;
    core::FileProblem m_problem;
    std::int64_t m_maxBytes;
};

// Reads a regular file of at most 1 MiB; raises SettingsFileError for any
// other file that exists (a pipe, a device, a folder, a huge file).
ZdkSettings readZdkSettings(const std::string &path);
