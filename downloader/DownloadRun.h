#pragma once

#include "downloader/ExitStatus.h"
#include "downloader/Output.h"
#include "downloader/Parameters.h"
#include "downloader/ZdkLimits.h"
#include "downloader/ZdkSettings.h"

#include <optional>
#include <string>
#include <vector>

struct Failure;

namespace core {
struct HttpResponse;
}

// One run of the downloader: read the settings, then show a box or fetch the
// address and hand the body on. Nothing of it is visible but the messages on
// standard error and the box it leaves to be shown at its end.
class DownloadRun
{
public:
    // The arguments after the program's name, as given, and the settings file to read.
    DownloadRun(const std::vector<std::string> &arguments, std::string settingsPath);

    // Reads the settings, then shows the asked-for box or fetches the address
    // and hands the body on.
    ExitStatus run();
    // The box to show once the run is over, if any.
    const std::optional<output::PendingBox> &box() const { return m_box; }

private:
    // The delivery of a successful answer: to the target window, else to the
    // file or the clipboard.
    ExitStatus deliver(const core::HttpResponse &response);
    ExitStatus fail(const Failure &failure);

    Parameters m_parameters;
    std::string m_settingsPath;
    ZdkSettings m_settings;
    ZdkLimits m_limits;
    std::optional<output::PendingBox> m_box;
};
