#include "downloader/Output.h"

#include "core/desktop/MessageBoxProgram.h"
#include "core/files/Paths.h"
#include "core/layout/ProgramLayout.h"

#include <cstdio>

namespace output {

namespace {

void print(std::FILE *stream, const std::string &text)
{
    const std::string line = text + '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

std::optional<PendingBox> boxInSession(const core::Message &message)
{
    if (!core::graphicalSession())
        return std::nullopt;
    return PendingBox{message, nullptr};
}

std::optional<PendingBox> showInformation(const core::Message &message)
{
    print(stdout, message.text);
    return boxInSession(message);
}

} // namespace

core::Message versionBox()
{
    return {core::MessageIcon::Information, "Informace o verzi", "Verze: 1.0\nBuild: 0001"};
}

core::Message helpBox()
{
    return {core::MessageIcon::Information, "Nápověda",
            "Seznam parametrů:\nver       Zobrazí informaci o verzi\nhelp     Zobrazí toto okno"};
}

core::Message warningBox()
{
    return {core::MessageIcon::Stop, "Upozornění",
            "ZDK nelze spustit bez parametrů. Jejich seznam zobrazíte napsáním zdk help"};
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
    const core::Message message = warningBox();
    print(stderr, message.title + ": " + message.text);
    return boxInSession(message);
}

void printFailure(const Failure &failure)
{
    const std::string name = kTitle;
    print(stderr, name + ": " + core::errorBoxText(failure.message));
    if (!failure.cause.empty())
        print(stderr, name + ": podrobnosti: " + failure.cause);
}

std::optional<PendingBox> showFailure(const Failure &failure)
{
    const std::string name = kTitle;
    printFailure(failure);
    if (!core::graphicalSession())
        return std::nullopt;
    auto oneBox = std::make_unique<core::SessionLock>("zdk-error-box");
    if (!oneBox->tryLock())
        return std::nullopt;
    return PendingBox{{core::MessageIcon::Stop, name, core::errorBoxText(failure.message)}, std::move(oneBox)};
}

void showBoxAndEnd(const PendingBox &box, int exitStatus, const char *programName)
{
    // Installed or in a program folder, the box program lies beside zdk.
    const std::string boxProgram = core::paths::absoluteFolder(core::runningExecutable()) + "/zdk-box";
    const std::string why = core::becomeMessageBox(boxProgram, programName, box.message, exitStatus);
    print(stderr, std::string(kTitle) + ": okno se zprávou nelze zobrazit: " + why);
}

} // namespace output
