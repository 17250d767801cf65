#include "viewer/reading/UpdateFailure.h"

#include "core/ExitStatus.h"

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstring>

namespace {

// The first line that says what failed: without the program's name before it,
// and not the technical cause that follows ("ZDK: podrobnosti: …").
QString firstMessage(const QByteArray &errorOutput)
{
    // One word before a colon: "ZDK: ", "Upozornění: ".
    static const QRegularExpression programName(QStringLiteral("^[\\w.-]+: "),
                                                QRegularExpression::UseUnicodePropertiesOption);
    for (QString line : QString::fromUtf8(errorOutput).split(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        line.remove(programName);
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("podrobnosti:")))
            return line;
    }
    return {};
}

// The HTTP status a message names, leaving out the numbers in addresses.
int httpStatus(QString message)
{
    message.remove(QRegularExpression(QStringLiteral("\\S+://\\S*")));
    static const QRegularExpression status(QStringLiteral("(?<![\\d.,:])([3-5]\\d\\d)(?!\\d|[.,]\\d)"));
    const QRegularExpressionMatch match = status.match(message);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString refusal(int status)
{
    if (status == 404 || status == 410)
        return QStringLiteral("Adresa neexistuje (%1)").arg(status);
    if (status != 0)
        return QStringLiteral("Stanice odmítla dotaz (%1)").arg(status);
    return QStringLiteral("Stanice odmítla dotaz");
}

QString statusReason(int status, const QString &message)
{
    switch (status) {
    case int(ExitStatus::Warning):
        return QStringLiteral("ZDK nelze spustit bez parametrů");
    case int(ExitStatus::FetchFailed):
        return QStringLiteral("Stanice neodpovídá");
    case int(ExitStatus::NotDelivered):
        return refusal(httpStatus(message));
    case int(ExitStatus::DeliveryFailed):
        return QStringLiteral("Záznam nebyl předán");
    case int(ExitStatus::OutputFailed):
        return QStringLiteral("Záznam nelze zapsat");
    case int(ExitStatus::SettingsUnreadable):
        return QStringLiteral("Nastavení ZDK nelze číst");
    case int(ExitStatus::NotWeather):
        return QStringLiteral("Adresa nevrátila počasí");
    case int(ExitStatus::PartMissing):
        return QStringLiteral("ZDK není celý nainstalován");
    case int(ExitStatus::NoConnection):
        return QStringLiteral("Bez připojení k internetu");
    default:
        return QStringLiteral("Downloader skončil s chybou %1").arg(status);
    }
}

QString quoted(const QString &text)
{
    return QStringLiteral("„%1“").arg(text);
}

} // namespace

UpdateFailure UpdateFailure::ofRun(int exitStatus, bool killed, const QByteArray &errorOutput)
{
    const QString message = firstMessage(errorOutput);
    if (killed)
        return {QStringLiteral("Downloader byl ukončen (signál %1)").arg(exitStatus), message};
    return {statusReason(exitStatus, message), message};
}

UpdateFailure UpdateFailure::ofStart(const QString &program, int errorNumber)
{
    const QString cannot = QStringLiteral("Downloader nelze spustit: ");
    switch (errorNumber) {
    case 0:
        return {cannot + QStringLiteral("v nastavení chybí jeho cesta"), {}};
    case ENOENT:
    case ENOTDIR:
        return {cannot + quoted(program) + QStringLiteral(" neexistuje"), {}};
    case EACCES:
    case EPERM:
        return {cannot + quoted(program) + QStringLiteral(" nelze spustit, chybí oprávnění"), {}};
    case ENOEXEC:
        return {cannot + quoted(program) + QStringLiteral(" není spustitelný program"), {}};
    default:
        return {cannot + quoted(program) + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(errorNumber))),
                {}};
    }
}

UpdateFailure UpdateFailure::ofNoRecordWithin(int seconds)
{
    return {QStringLiteral("Záznam nepřišel do %1 s").arg(seconds), {}};
}
