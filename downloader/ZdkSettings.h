#pragma once

#include <QString>

// The five keys of section "Main" of the downloader's settings file. A missing
// file, section or key gives the default; a key with an empty value gives the
// empty text.
struct ZdkSettings
{
    // Proxy as "host" or "host:port"; empty: a direct connection.
    QString ip;
    // The proxy's port when "IP" names none; not a whole number: 0.
    int port = 0;
    // Never fetched: it only decides whether a start without parameters
    // fetches the empty address (and fails) or warns.
    QString url;
    // Caption of the window that takes the body; its first 10 characters count.
    QString program = QStringLiteral("Brambux");
    // Text of the control in that window that takes the body.
    QString edit = QStringLiteral("Pocasi");
};

ZdkSettings readZdkSettings(const QString &path);
