#pragma once

#include "core/ExitStatus.h"
#include "downloader/Output.h"
#include "downloader/Parameters.h"
#include "downloader/ZdkLimits.h"
#include "downloader/ZdkSettings.h"

#include "core/weather/ShortForms.h"

#include <optional>
#include <string>
#include <vector>

struct Failure;

namespace core {
struct HttpResponse;
}

// Who started the run, as the environment says. A viewer that starts the
// downloader sets OVZDUSAK2_RECIPIENT and, optionally, OVZDUSAK2_STATION_NAME.
struct Caller
{
    // OVZDUSAK2_RECIPIENT is set: a viewer waits for the outcome. No box is
    // shown; messages go to standard error alone, and the exit status tells.
    bool quiet = false;
    // The bus name of the viewer that alone takes the record (its unique
    // name, or the name it owns); empty: the window is found by its caption.
    std::string recipient;
    // OVZDUSAK2_RECIPIENT=none: no window takes the record, only the file or the clipboard.
    bool noWindow = false;
    // The user's name for the station (UTF-8), which wins over the source's own.
    std::string stationName;

    static Caller fromEnvironment();
};

// One run of the downloader: read the settings, then show a box or fetch the
// address and hand the body on. Nothing of it is visible but the messages on
// standard error and the box it leaves to be shown at its end.
class DownloadRun
{
public:
    // The arguments after the program's name, as given, and the settings file to read.
    DownloadRun(const std::vector<std::string> &arguments, std::string settingsPath,
                Caller caller = Caller::fromEnvironment());

    // Reads the settings, then shows the asked-for box or fetches the address
    // and hands the body on.
    ExitStatus run();
    // The box to show once the run is over, if any.
    const std::optional<output::PendingBox> &box() const { return m_box; }

private:
    // The address to fetch: parameter 1, or the real address behind its short form.
    std::optional<std::string> realAddress();
    // The answer: kept from a recent run within its source's interval, else
    // fetched, or confirmed unchanged by the source when one was kept.
    std::optional<core::HttpResponse> answer(const std::string &address, std::int64_t maxBytes, bool forFile);
    // The delivery of a successful answer: to the target window, else to the
    // file or the clipboard.
    ExitStatus deliver(const core::HttpResponse &response, const std::string &address);
    ExitStatus fail(const Failure &failure);
    void offer(std::optional<output::PendingBox> box);

    Parameters m_parameters;
    std::string m_settingsPath;
    Caller m_caller;
    ZdkSettings m_settings;
    // The sources' addresses, as the settings give them.
    core::weather::AddressTemplates m_templates;
    ZdkLimits m_limits;
    std::optional<output::PendingBox> m_box;
    // Set once the run has failed on its way to an answer.
    std::optional<ExitStatus> m_failed;
};
