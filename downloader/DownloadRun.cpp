#include "downloader/DownloadRun.h"

#include "downloader/Fetch.h"
#include "downloader/Messages.h"
#include "downloader/Output.h"

#include "core/desktop/Clipboard.h"
#include "core/files/WholeFile.h"
#include "core/http/HttpClient.h"
#include "core/text/TextCodec.h"
#include "core/windowfinder/WindowFinder.h"

DownloadRun::DownloadRun(const std::vector<std::string> &arguments, std::string settingsPath)
      : m_parameters(arguments), m_settingsPath(std::move(settingsPath))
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
        m_box = output::showWarning();
        return ExitStatus::Warning;
    }
    if (m_parameters.asksForVersion()) {
        m_box = output::showVersion();
        return ExitStatus::Done;
    }
    if (m_parameters.asksForHelp()) {
        m_box = output::showHelp();
        return ExitStatus::Done;
    }

    m_limits = zdkLimits();
    // A file may take more than a record; a window or the clipboard no more.
    const bool forFile = m_parameters.wantsFile();
    const std::int64_t maxBytes = forFile ? m_limits.fileBytes : m_limits.recordBytes;
    core::HttpResponse response;
    try {
        response = core::httpGet(m_parameters.address(), fetchOptions(m_settings, m_limits, maxBytes));
    } catch (const core::HttpError &error) {
        return fail(messages::fetchFailed(error, m_parameters.address(), m_settings.ip, maxBytes, forFile));
    }
    // A refusal is not shown; the exit status tells the caller.
    if (!isSuccessStatus(response.status))
        return ExitStatus::NotDelivered;
    return deliver(response);
}

ExitStatus DownloadRun::deliver(const core::HttpResponse &response)
{
    const std::string_view bytes = bodyUpToFirstZero(response.body);
    const auto text = [&] { return core::decodeHttpBody(bytes, response.contentType); };

    const core::WindowSearch search = core::findWindowTarget(m_settings.program, m_settings.edit, m_limits.searchMs);
    // When nobody can tell whether a window waits, the body goes nowhere else:
    // the file or the user's clipboard would take what a window should have had.
    if (search.gap != core::WindowSearch::Gap::None)
        return fail(messages::searchIncomplete(search, m_settings.program, m_limits.searchMs));
    if (search.windowFound) {
        // A window without the control is not reported: the caller sees the status.
        if (!search.target)
            return ExitStatus::DeliveryFailed;
        if (std::int64_t(bytes.size()) > m_limits.recordBytes)
            return fail(messages::tooLargeForWindow(m_parameters.address(), search.caption,
                                                    std::int64_t(bytes.size()), m_limits.recordBytes));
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
            core::writeWholeFile(m_parameters.fileName(), bytes);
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
    m_box = output::showFailure(failure);
    return failure.status;
}
