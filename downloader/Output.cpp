#include "downloader/Output.h"

#include "downloader/Application.h"

#include "platform/HandlerGuard.h"
#include "platform/SessionLock.h"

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

void showInformation(const platform::Message &message)
{
    print(stdout, message.text);
    if (widgetsAvailable())
        platform::MessageBox::show(message);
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

void showVersion()
{
    showInformation(versionBox());
}

void showHelp()
{
    showInformation(helpBox());
}

void showWarning()
{
    const platform::Message message = warningBox();
    print(stderr, message.title + QStringLiteral(": ") + message.text);
    if (widgetsAvailable())
        platform::MessageBox::show(message);
}

void showFailure(const Failure &failure)
{
    const QString name = QCoreApplication::applicationName();
    print(stderr, name + QStringLiteral(": ") + platform::errorBoxText(failure.message));
    if (!failure.cause.isEmpty())
        print(stderr, name + QStringLiteral(": podrobnosti: ") + failure.cause);
    platform::SessionLock oneBox(QStringLiteral("zdk-error-box"));
    if (widgetsAvailable() && oneBox.tryLock())
        platform::showErrorBox(failure.message);
}

} // namespace output
