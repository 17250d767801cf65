#pragma once

#include "core/ExitStatus.h"
#include "downloader/ZdkSettings.h"

#include "core/desktop/Clipboard.h"
#include "core/files/WholeFile.h"
#include "core/http/HttpClient.h"
#include "core/windowfinder/WindowFinder.h"

#include <cstdint>
#include <string>

// A run that did nothing: its exit status, the message a user sees (in
// Czech: what failed, for which address or window, and what to check; never
// a password), and the technical cause, printed to standard error only.
struct Failure
{
    ExitStatus status;
    std::string message;
    std::string cause;
};

// Every failure message of the downloader.
namespace messages {

Failure settingsUnreadable(const SettingsFileError &error);
// The fetch of the address failed; proxy is the IP setting.
Failure fetchFailed(const core::HttpError &error, const std::string &address, const std::string &proxy,
                    std::int64_t maxBytes, bool forFile);
// A body for a window that is larger than a window takes.
Failure tooLargeForWindow(const std::string &address, const std::string &caption, std::int64_t bytes,
                          std::int64_t maxBytes);
// The search could not tell whether a window takes the body.
Failure searchIncomplete(const core::WindowSearch &search, const std::string &program, int searchMs);
Failure deliveryFailed(const core::DeliveryError &error, const std::string &caption, int deliveryMs);
Failure noFileName();
Failure fileFailed(const core::FileError &error, const std::string &fileName);
Failure clipboardFailed(const core::ClipboardError &error);

// A setting of zdk.ini that replaces the address behind a short form with a
// value that is no http(s) address or lacks a mark it needs.
Failure addressSettingRefused(const std::string &settingsPath, const std::string &key, const std::string &marks);
// A short form (metar:, poloha:, chmu:) whose value is wrong; problem is the
// sentence that says what belongs there.
Failure shortFormRefused(const std::string &shortForm, const std::string &problem);
// The server asks to be asked less often (HTTP 429).
Failure tooManyRequests(const std::string &address);
// The answer holds no weather for the window; refusal says what came instead.
Failure notWeather(const std::string &address, const std::string &refusal, const std::string &kind);
// The source's observation is too old or lies in the future; refusal says
// what came and how old it is.
Failure notCurrent(const std::string &address, const std::string &refusal);
// zdk-weather.so cannot be loaded.
Failure weatherModuleMissing(const std::string &cause);
// OVZDUSAK2_RECIPIENT names no bus name.
Failure recipientInvalid(const std::string &value);
// The program named by OVZDUSAK2_RECIPIENT is not on the bus, or offers no control with the text.
Failure recipientMissing(const std::string &recipient, const std::string &edit);

// "1 MiB", "64 KiB", "1000 B".
std::string sizeText(std::int64_t bytes);

} // namespace messages
