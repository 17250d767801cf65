#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The desktop entry in the user's autostart folder ($XDG_CONFIG_HOME/autostart)
// by which the desktop session starts a program at login.
class AutostartEntry
{
public:
    // The entry's file name without ".desktop", the program's desktop id.
    explicit AutostartEntry(QString id);

    QString path() const;
    bool exists() const;

    struct Launch
    {
        // Shown by the session's settings.
        QString name;
        QString icon;
        QString program;
        QStringList arguments;
        // Empty: the session's own.
        QString workingFolder;
    };

    // Writes the entry, replacing one that is there. Raises
    // Error("Unable to write to <path>: <reason>").
    void write(const Launch &launch) const;
    // Raises Error("Unable to remove <path>: <reason>"); a missing entry is no error.
    void remove() const;

private:
    QString m_id;
};

// An Exec value of a desktop entry that runs the program with exactly these
// arguments: quoted and escaped by the freedesktop.org rules for desktop entries.
QString desktopExecValue(const QString &program, const QStringList &arguments);

} // namespace platform
