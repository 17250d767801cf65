#include "downloader/DownloadRun.h"

#include "downloader/CachedFetch.h"
#include "downloader/Fetch.h"
#include "downloader/Messages.h"
#include "downloader/Output.h"
#include "downloader/TomorrowForecast.h"
#include "downloader/WeatherConversion.h"

#include "core/desktop/Clipboard.h"
#include "core/files/WholeFile.h"
#include "core/http/HttpClient.h"
#include "core/layout/ProgramLayout.h"
#include "core/text/TextCodec.h"
#include "core/text/Unicode.h"
#include "core/weather/ShortForms.h"
#include "core/windowfinder/WindowFinder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int kTooManyRequests = 429;
// The forecast for an airport's or a station's record must not hold the
// reading back for long.
constexpr int kForecastTransferMs = 15000;

std::chrono::year_month_day utcToday()
{
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

} // namespace

Caller Caller::fromEnvironment()
{
    Caller caller;
    if (const char *recipient = std::getenv("OVZDUSAK2_RECIPIENT")) {
        caller.quiet = true;
        caller.noWindow = std::string_view(recipient) == "none";
        if (!caller.noWindow)
            caller.recipient = recipient;
    }
    if (const char *name = std::getenv("OVZDUSAK2_STATION_NAME"))
        caller.stationName = core::unicode::readUtf8(name);
    return caller;
}

DownloadRun::DownloadRun(const std::vector<std::string> &arguments, std::string settingsPath, Caller caller)
      : m_parameters(arguments), m_settingsPath(std::move(settingsPath)), m_caller(std::move(caller))
{
}

ExitStatus DownloadRun::run()
{
    try {
        m_settings = readZdkSettings(m_settingsPath);
    } catch (const SettingsFileError &error) {
        return fail(messages::settingsUnreadable(error));
    }

    if (m_parameters.isEmpty() && m_settings.url.empty()) {
        offer(output::showWarning());
        return ExitStatus::Warning;
    }
    if (m_parameters.asksForVersion()) {
        offer(output::showVersion());
        return ExitStatus::Done;
    }
    if (m_parameters.asksForHelp()) {
        offer(output::showHelp());
        return ExitStatus::Done;
    }
    // An unusable recipient is told before anything is fetched for it.
    if (m_caller.quiet && !m_caller.noWindow && !core::isBusName(m_caller.recipient))
        return fail(messages::recipientInvalid(m_caller.recipient));

    const std::optional<std::string> address = realAddress();
    if (!address)
        return *m_failed;
    m_limits = zdkLimits();
    // A file may take more than a record; a window or the clipboard no more.
    const bool forFile = m_parameters.wantsFile();
    const std::int64_t maxBytes = forFile ? m_limits.fileBytes : m_limits.recordBytes;
    const std::optional<core::HttpResponse> response = answer(*address, maxBytes, forFile);
    if (!response)
        return *m_failed;
    return deliver(*response, *address);
}

std::optional<std::string> DownloadRun::realAddress()
{
    core::weather::AddressTemplates &templates = m_templates;
    for (const AddressSetting &setting : m_settings.addresses) {
        if (!templates.set(setting.key->key, setting.value)) {
            m_failed = fail(messages::addressSettingRefused(m_settingsPath, setting.key->key, setting.key->marks));
            return std::nullopt;
        }
    }
    const std::string given = m_parameters.address();
    const auto expansion = core::weather::expandShortForm(given, templates, utcToday());
    if (!expansion)
        return given;
    if (!expansion->problem.empty()) {
        m_failed = fail(messages::shortFormRefused(given, expansion->problem));
        return std::nullopt;
    }
    return expansion->address;
}

std::optional<core::HttpResponse> DownloadRun::answer(const std::string &address, std::int64_t maxBytes, bool forFile)
{
    CachedAnswer got = cachedGet(address, fetchOptions(m_settings, m_limits, maxBytes));
    if (got.error) {
        m_failed = fail(messages::fetchFailed(*got.error, address, m_settings.ip, maxBytes, forFile));
        return std::nullopt;
    }
    if (got.refusedStatus == kTooManyRequests) {
        m_failed = fail(messages::tooManyRequests(address));
        return std::nullopt;
    }
    // Any other refusal is not shown; the exit status tells the caller.
    if (!got.response) {
        m_failed = ExitStatus::NotDelivered;
        return std::nullopt;
    }
    return std::move(got.response);
}

ExitStatus DownloadRun::deliver(const core::HttpResponse &response, const std::string &address)
{
    // What a file or the clipboard takes of an answer as it came, as always.
    const std::string_view bytes = bodyUpToFirstZero(response.body);
    Converted conversion;
    try {
        // Recognised whole: a zero byte inside a source's document makes it binary.
        conversion = convertAnswer(response.body, response.contentType, m_caller.stationName, address,
                                   std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    } catch (const WeatherModuleMissing &error) {
        return fail(messages::weatherModuleMissing(error.what()));
    }
    // Old weather goes nowhere: in a window, a file or the clipboard it would
    // stand for the weather now.
    if (conversion.notCurrent)
        return fail(messages::notCurrent(address, conversion.refusal));
    if (conversion.record && conversion.kind != core::weather::BodyKind::WeatherRecord) {
        core::HttpOptions options = fetchOptions(m_settings, m_limits, m_limits.recordBytes);
        options.transferTimeoutMs = std::min(options.transferTimeoutMs, kForecastTransferMs);
        conversion.record = withTomorrowForecast(*conversion.record, m_parameters.address(), m_templates, options);
    }
    // A `|` record as it came, and any answer that is no weather as it came:
    // the user asked for those bytes. Else the record made from the answer.
    const bool asItCame = !conversion.record || conversion.kind == core::weather::BodyKind::WeatherRecord;
    const std::string_view output = asItCame ? bytes : std::string_view(*conversion.record);
    const auto text = [&] { return asItCame ? core::decodeHttpBody(bytes, response.contentType) : *conversion.record; };

    core::WindowSearch search;
    if (!m_caller.noWindow) {
        search = m_caller.recipient.empty()
            ? core::findWindowTarget(m_settings.program, m_settings.edit, m_limits.searchMs)
            : core::findWindowTargetOf(m_caller.recipient, m_settings.edit, m_limits.searchMs);
    }
    // When nobody can tell whether a window waits, the body goes nowhere else:
    // the file or the user's clipboard would take what a window should have had.
    if (search.gap != core::WindowSearch::Gap::None)
        return fail(messages::searchIncomplete(
            search, m_caller.recipient.empty() ? m_settings.program : m_caller.recipient, m_limits.searchMs));
    // The viewer that asked for the record takes it, or nobody does.
    if (!m_caller.recipient.empty() && !search.target)
        return fail(messages::recipientMissing(m_caller.recipient, m_settings.edit));
    if (search.windowFound) {
        // A window without the control is not reported: the caller sees the status.
        if (!search.target)
            return ExitStatus::DeliveryFailed;
        if (std::int64_t(bytes.size()) > m_limits.recordBytes)
            return fail(messages::tooLargeForWindow(address, search.caption, std::int64_t(bytes.size()),
                                                    m_limits.recordBytes));
        // A window shows weather alone: an error page would become the station's name.
        if (!conversion.record)
            return fail(messages::notWeather(address, conversion.refusal,
                                             "the answer of " + std::to_string(bytes.size())
                                                 + " bytes is no weather record"));
        try {
            core::setWindowText(*search.target, text(), m_limits.deliveryMs);
        } catch (const core::DeliveryError &error) {
            return fail(messages::deliveryFailed(error, search.caption, m_limits.deliveryMs));
        }
        return ExitStatus::Done;
    }

    if (m_parameters.wantsFile()) {
        if (m_parameters.fileName().empty())
            return fail(messages::noFileName());
        try {
            core::writeWholeFile(m_parameters.fileName(), output);
        } catch (const core::FileError &error) {
            return fail(messages::fileFailed(error, m_parameters.fileNameForDisplay()));
        }
        return ExitStatus::Done;
    }
    try {
        core::copyToClipboard(text());
    } catch (const core::ClipboardError &error) {
        return fail(messages::clipboardFailed(error));
    }
    return ExitStatus::Done;
}

ExitStatus DownloadRun::fail(const Failure &failure)
{
    if (m_caller.quiet)
        output::printFailure(failure);
    else
        m_box = output::showFailure(failure);
    return failure.status;
}

void DownloadRun::offer(std::optional<output::PendingBox> box)
{
    if (!m_caller.quiet)
        m_box = std::move(box);
}
