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
class TMain
{
public:
    // The arguments after the program's name, and the settings file to read.
    TMain(const QStringList &arguments, QString settingsPath);

    // The start-up work, with the fetch and, inside it, the delivery.
    ExitStatus FormCreate();
    // The delivery of a successful answer: to the target window, else to the
    // file or the clipboard.
    ExitStatus NMHTTP1Success(const platform::HttpResponse &response);

    // The body as delivered: up to its first zero byte, decoded.
    QString Edit1;

private:
    Parameters m_parameters;
    QString m_settingsPath;
    ZdkSettings m_settings;
    // What the file gets: the same body, as the bytes that came.
    QByteArray m_bodyBytes;
};
