#pragma once

#include <QByteArray>
#include <QString>

// Why an update brought no record, in the words the tray and the window show:
// a short reason, and the downloader's own message where it gave one.
struct UpdateFailure
{
    QString reason;
    QString detail;

    // The downloader ended with an exit status (or, killed, a signal's number)
    // and wrote errorOutput on its standard error.
    static UpdateFailure ofRun(int exitStatus, bool killed, const QByteArray &errorOutput);
    // The downloader could not be started: the system's error number, 0 for an empty path.
    static UpdateFailure ofStart(const QString &program, int errorNumber);
    // Nothing came although the downloader may still run.
    static UpdateFailure ofNoRecordWithin(int seconds);

    // The reason and the detail, each on a line of its own.
    QString text() const { return detail.isEmpty() ? reason : reason + u'\n' + detail; }
};
