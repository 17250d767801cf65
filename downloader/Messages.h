#pragma once

#include "downloader/ExitStatus.h"
#include "downloader/ZdkSettings.h"

#include "platform/Clipboard.h"
#include "platform/WholeFile.h"
#include "platform/http/HttpClient.h"
#include "platform/windowtext/WindowFinder.h"

#include <QString>

// A run that did nothing: its exit status, the message a user sees (in
// Czech: what failed, for which address or window, and what to check; never
// a password), and the technical cause, printed to standard error only.
struct Failure
{
    ExitStatus status;
    QString message;
    QString cause;
};

// Every failure message of the downloader.
namespace messages {

Failure settingsUnreadable(const SettingsFileError &error);
// The fetch of the address failed; proxy is the IP setting.
Failure fetchFailed(const platform::HttpError &error, const QString &address, const QString &proxy, qint64 maxBytes,
                    bool forFile);
// A body for a window that is larger than a window takes.
Failure tooLargeForWindow(const QString &address, const QString &caption, qint64 bytes, qint64 maxBytes);
// The search could not tell whether a window takes the body.
Failure searchIncomplete(const platform::WindowSearch &search, const QString &program, int searchMs);
Failure deliveryFailed(const platform::DeliveryError &error, const QString &caption, int deliveryMs);
Failure noFileName();
Failure fileFailed(const platform::FileError &error, const QString &fileName);
Failure clipboardFailed(const platform::ClipboardError &error);

// "1 MiB", "64 KiB", "1000 B".
QString sizeText(qint64 bytes);

} // namespace messages
