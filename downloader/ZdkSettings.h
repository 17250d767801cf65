#pragma once

#include "platform/Error.h"
#include "platform/ProfileFile.h"

#include <QString>

// The five keys of section "Main" of the downloader's settings file. A missing
// file, section or key gives the default; a key with an empty value gives the
// empty text.
struct ZdkSettings
{
    // Proxy as "host", "host:port" or "http://host:port"; empty: a direct connection.
    QString ip;
    // The proxy's port when "IP" names none; not a whole number: 0, and then
    // (as for anything outside 1 to 65535) the proxy is asked at 1080.
    int port = 0;
    // Never fetched: it only decides whether a start without parameters
    // fetches the empty address (and fails) or warns.
    QString url;
    // Caption of the window that takes the body; its first 10 characters count.
    QString program = QStringLiteral("Brambux");
    // Text of the control in that window that takes the body.
    QString edit = QStringLiteral("Pocasi");
};

// The settings file exists but is not read.
class SettingsFileError : public platform::Error
{
public:
    SettingsFileError(QString path, platform::FileProblem problem, qint64 maxBytes);
    const QString &path() const { return m_path; }
    platform::FileProblem problem() const { return m_problem; }
    qint64 maxBytes() const { return m_maxBytes; }

private:
    QString m_path;
    platform::FileProblem m_problem;
    qint64 m_maxBytes;
};

// Reads a regular file of at most 1 MiB; raises SettingsFileError for any
// other file that exists (a pipe, a device, a folder, a huge file).
ZdkSettings readZdkSettings(const QString &path);
