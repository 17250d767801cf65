#include "downloader/Output.h"

#include "downloader/Application.h"

#include "platform/ErrorText.h"
#include "platform/MessageBoxProgram.h"

#include <QCoreApplication>
#include <cstdio>

namespace output {

namespace {

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

std::optional<PendingBox> boxInSession(const platform::Message &message)
{
    if (!graphicalSession())
        return std::nullopt;
    return PendingBox{message, nullptr};
}

std::optional<PendingBox> showInformation(const platform::Message &message)
{
    print(stdout, message.text);
    return boxInSession(message);
}

} // namespace

platform::Message versionBox()
{
    return {platform::MessageIcon::Information, QStringLiteral("Informace o verzi"),
            QStringLiteral("Verze: 1.0\nBuild: 0001")};
}

platform::Message helpBox()
{
    return {platform::MessageIcon::Information, QStringLiteral("Nápověda"),
            QStringLiteral("Seznam parametrů:\nver       Zobrazí informaci o verzi\nhelp     Zobrazí toto okno")};
}

platform::Message warningBox()
{
    return {platform::MessageIcon::Stop, QStringLiteral("Upozornění"),
            QStringLiteral("ZDK nelze spustit bez parametrů. Jejich seznam zobrazíte napsáním zdk help")};
}

std::optional<PendingBox> showVersion()
{
    return showInformation(versionBox());
}

std::optional<PendingBox> showHelp()
{
    return showInformation(helpBox());
}

std::optional<PendingBox> showWarning()
{
    const platform::Message message = warningBox();
    print(stderr, message.title + QStringLiteral(": ") + message.text);
    return boxInSession(message);
}

std::optional<PendingBox> showFailure(const Failure &failure)
{
    const QString name = QCoreApplication::applicationName();
    print(stderr, name + QStringLiteral(": ") + platform::errorBoxText(failure.message));
    if (!failure.cause.isEmpty())
        print(stderr, name + QStringLiteral(": podrobnosti: ") + failure.cause);
    if (!graphicalSession())
        return std::nullopt;
    auto oneBox = std::make_unique<platform::SessionLock>(QStringLiteral("zdk-error-box"));
    if (!oneBox->tryLock())
        return std::nullopt;
    return PendingBox{{platform::MessageIcon::Stop, name, platform::errorBoxText(failure.message)}, std::move(oneBox)};
}

void showBoxAndEnd(const PendingBox &box, int exitStatus, const char *programName)
{
    // Installed or in a program folder, the box program lies beside zdk.
    const QString boxProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/zdk-box");
    const QString why = platform::becomeMessageBox(boxProgram, programName, box.message, exitStatus);
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": okno se zprávou nelze zobrazit: ") + why);
}

} // namespace output
