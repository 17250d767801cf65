#include "downloader/DownloadRun.h"

#include "downloader/Delivery.h"
#include "downloader/Fetch.h"
#include "downloader/Output.h"

#include "platform/Error.h"
#include "platform/TextCodec.h"
#include "platform/http/HttpClient.h"

DownloadRun::DownloadRun(const QStringList &arguments, QString settingsPath)
    : m_parameters(arguments), m_settingsPath(std::move(settingsPath))
{
}

ExitStatus DownloadRun::run()
{
    m_settings = readZdkSettings(m_settingsPath);

    if (m_parameters.isEmpty() && m_settings.url.isEmpty()) {
        output::showWarning();
        return ExitStatus::Warning;
    }
    if (m_parameters.asksForVersion()) {
        output::showVersion();
        return ExitStatus::Done;
    }
    if (m_parameters.asksForHelp()) {
        output::showHelp();
        return ExitStatus::Done;
    }

    platform::HttpResponse response;
    try {
        response = platform::httpGet(m_parameters.address(), fetchOptions(m_settings));
    } catch (const platform::Error &error) {
        output::showError(error.message());
        return ExitStatus::FetchFailed;
    }
    // A refusal is not shown; the exit status tells the caller.
    if (!isSuccessStatus(response.status))
        return ExitStatus::NotDelivered;
    return deliver(response);
}

ExitStatus DownloadRun::deliver(const platform::HttpResponse &response)
{
    m_bodyBytes = bodyUpToFirstZero(response.body);
    m_body = platform::decodeHttpBody(m_bodyBytes, response.contentType);

    try {
        switch (delivery::deliverToWindow(m_settings.program, m_settings.edit, m_body)) {
        case delivery::WindowOutcome::Delivered:
            return ExitStatus::Done;
        case delivery::WindowOutcome::NoTargetChild:
            return ExitStatus::NoTargetChild;
        case delivery::WindowOutcome::NoWindow:
            break;
        }
    } catch (const platform::Error &error) {
        output::showError(error.message());
        return ExitStatus::NoTargetChild;
    }

    try {
        if (m_parameters.wantsFile())
            delivery::writeFile(m_parameters.fileName(), m_bodyBytes);
        else
            delivery::copyToClipboard(m_body);
    } catch (const platform::Error &error) {
        output::showError(error.message());
        return ExitStatus::OutputFailed;
    }
    return ExitStatus::Done;
}
