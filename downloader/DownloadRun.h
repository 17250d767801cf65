#pragma once

#include "downloader/ExitStatus.h"
#include "downloader/Parameters.h"
#include "downloader/ZdkSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {
struct HttpResponse;
}

// One run of the downloader: read the settings, then show a box or fetch the
// address and hand the body on. Nothing of it is visible but the boxes.
class DownloadRun
{
public:
    // The arguments after the program's name, and the settings file to read.
    DownloadRun(const QStringList &arguments, QString settingsPath);

    // Reads the settings, then shows the asked-for box or fetches the address
    // and hands the body on.
    ExitStatus run();

private:
    // The delivery of a successful answer: to the target window, else to the
    // file or the clipboard.
    ExitStatus deliver(const platform::HttpResponse &response);

    Parameters m_parameters;
    QString m_settingsPath;
    ZdkSettings m_settings;
    // The body as delivered: up to its first zero byte, decoded.
    QString m_body;
    // What the file gets: the same body, as the bytes that came.
    QByteArray m_bodyBytes;
};
