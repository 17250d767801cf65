#include "platform/AutostartEntry.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace platform {

namespace {

// Characters that make a launcher split or expand an unquoted argument.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

QString quotedArgument(const QString &argument)
{
    QString result;
    const bool quoted = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return kReserved.contains(c); });
    for (const QChar c : argument) {
        if (quoted && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            result += u'\\';
        result += c;
        // A lone percent sign would be read as a field code.
        if (c == u'%')
            result += u'%';
    }
    return quoted ? u'"' + result + u'"' : result;
}

// The escapes of every string value.
QString escapedValue(const QString &value)
{
    QString result;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            result += QStringLiteral("\\\\");
            break;
        case '\n':
            result += QStringLiteral("\\n");
            break;
        case '\t':
            result += QStringLiteral("\\t");
            break;
        case '\r':
            result += QStringLiteral("\\r");
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace

QString desktopExecValue(const QString &program, const QStringList &arguments)
{
    QStringList words{quotedArgument(program)};
    for (const QString &argument : arguments)
        words.append(quotedArgument(argument));
    return escapedValue(words.join(u' '));
}

AutostartEntry::AutostartEntry(QString id) : m_id(std::move(id)) { }

QString AutostartEntry::path() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + m_id + QStringLiteral(".desktop");
}

bool AutostartEntry::exists() const
{
    return QFileInfo(path()).isFile();
}

void AutostartEntry::write(const Launch &launch) const
{
    const QString target = path();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw Error(QStringLiteral("Unable to write to %1: its folder cannot be created").arg(target));
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=%1\n").arg(escapedValue(launch.name));
    text += QStringLiteral("Icon=%1\n").arg(escapedValue(launch.icon));
    text += QStringLiteral("Exec=%1\n").arg(desktopExecValue(launch.program, launch.arguments));
    // The session skips the entry once the program is gone.
    text += QStringLiteral("TryExec=%1\n").arg(escapedValue(launch.program));
    if (!launch.workingFolder.isEmpty())
        text += QStringLiteral("Path=%1\n").arg(escapedValue(launch.workingFolder));
    text += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("Unable to write to %1: %2").arg(target, file.errorString()));
}

void AutostartEntry::remove() const
{
    QFile file(path());
    if (file.exists() && !file.remove())
        throw Error(QStringLiteral("Unable to remove %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace platform
