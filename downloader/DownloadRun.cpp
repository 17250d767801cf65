#include "downloader/DownloadRun.h"

#include "downloader/Fetch.h"
#include "downloader/Messages.h"
#include "downloader/Output.h"

#include "platform/Clipboard.h"
#include "platform/TextCodec.h"
#include "platform/WholeFile.h"
#include "platform/http/HttpClient.h"
#include "platform/windowtext/WindowFinder.h"

DownloadRun::DownloadRun(const QByteArrayList &arguments, QString settingsPath)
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

    if (m_parameters.isEmpty() && m_settings.url.isEmpty()) {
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
    const qint64 maxBytes = forFile ? m_limits.fileBytes : m_limits.recordBytes;
    platform::HttpResponse response;
    try {
        response = platform::httpGet(m_parameters.address(), fetchOptions(m_settings, m_limits, maxBytes));
    } catch (const platform::HttpError &error) {
        return fail(messages::fetchFailed(error, m_parameters.address(), m_settings.ip, maxBytes, forFile));
    }
    // A refusal is not shown; the exit status tells the caller.
    if (!isSuccessStatus(response.status))
        return ExitStatus::NotDelivered;
    return deliver(response);
}

ExitStatus DownloadRun::deliver(const platform::HttpResponse &response)
{
    const QByteArray bytes = bodyUpToFirstZero(response.body);
    const auto text = [&] { return platform::decodeHttpBody(bytes, response.contentType); };

    const platform::WindowSearch search =
        platform::findWindowTarget(m_settings.program, m_settings.edit, m_limits.searchMs);
    // When nobody can tell whether a window waits, the body goes nowhere else:
    // the file or the user's clipboard would take what a window should have had.
    if (search.gap != platform::WindowSearch::Gap::None)
        return fail(messages::searchIncomplete(search, m_settings.program, m_limits.searchMs));
    if (search.windowFound) {
        // A window without the control is not reported: the caller sees the status.
        if (!search.target)
            return ExitStatus::DeliveryFailed;
        if (bytes.size() > m_limits.recordBytes)
            return fail(messages::tooLargeForWindow(m_parameters.address(), search.caption, bytes.size(),
                                                    m_limits.recordBytes));
        try {
            platform::setWindowText(*search.target, text(), m_limits.deliveryMs);
        } catch (const platform::DeliveryError &error) {
            return fail(messages::deliveryFailed(error, search.caption, m_limits.deliveryMs));
        }
        return ExitStatus::Done;
    }

    if (m_parameters.wantsFile()) {
        if (m_parameters.fileName().isEmpty())
            return fail(messages::noFileName());
        try {
            platform::writeWholeFile(m_parameters.fileName(), bytes);
        } catch (const platform::FileError &error) {
            return fail(messages::fileFailed(error, m_parameters.fileNameForDisplay()));
        }
        return ExitStatus::Done;
    }
    try {
        platform::copyToClipboard(text());
    } catch (const platform::ClipboardError &error) {
        return fail(messages::clipboardFailed(error));
    }
    return ExitStatus::Done;
}

ExitStatus DownloadRun::fail(const Failure &failure)
{
    m_box = output::showFailure(failure);
    return failure.status;
}
