#include "viewer/program/ApplicationSetup.h"
#include "viewer/program/ProgramOptions.h"
#include "viewer/program/RunningCopy.h"
#include "viewer/window/MainWindow.h"

#include "platform/GraphicalSession.h"
#include "platform/HandlerGuard.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLayout.h"
#include "platform/ProfileFile.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/StockTexts.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/WebRendering.h"
#include "platform/windowtext/WindowPublisher.h"

#include <QApplication>
#include <cstdio>

namespace {

int refuse(const QString &argument)
{
    std::fputs(unknownOptionText(argument).toUtf8().constData(), stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The help needs no display: it is answered before anything reaches for one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ProgramOptions early = readProgramOptions(arguments);
    if (early.help) {
        std::fputs(programHelp().toUtf8().constData(), stdout);
        return 0;
    }
    for (const QString &argument : early.unknown) {
        if (argument.startsWith(QLatin1String("--")))
            return refuse(argument);
    }

    platform::WebRendering::choose();
    platform::WebBrowser::prepareBeforeApplication();
    const auto application = platform::openGraphicalSession(argc, argv, QStringLiteral("Ovzdušák2"));
    platform::WebRendering::forgetInEnvironment();
    platform::installCzechStockTexts();
    configureApplication();

    // Qt has taken its own options now.
    const ProgramOptions options = readProgramOptions(QApplication::arguments().mid(1));
    if (!options.unknown.isEmpty())
        return refuse(options.unknown.constFirst());

    // A second start of the same installation brings the running window
    // forward. A name held by another program is no running copy: this one
    // runs, without the name.
    platform::SingleInstance instance(platform::settingsFilePath());
    if (!instance.isFirst()) {
        if (!instance.isHeldByThisProgram()) {
            qWarning("%s", qPrintable(nameHeldByAnotherProgramText(instance.ownerProcess())));
        } else if (instance.bringFirstForward()) {
            return 0;
        } else {
            platform::MessageBox::show({platform::MessageIcon::Stop, QStringLiteral("Ovzdušák2"),
                                        silentCopyText(instance.ownerProcess())});
            return 1;
        }
    }

    // An installed program gives the user a copy of its lists and settings
    // first; a failure is shown and the program goes on without them.
    platform::runGuarded([] { platform::ProgramLayout::current().seedUserFiles(); });

    int status = 0;
    const bool ran = platform::runGuarded([&] {
        MainWindow window;
        if (options.minimized)
            window.minimizeAtStart();
        QObject::connect(&window, &MainWindow::closed, application.get(), &QApplication::quit);
        QObject::connect(&instance, &platform::SingleInstance::bringForwardRequested, &window,
                         &MainWindow::bringForward);
        // Logout, termination signals and the session manager close the window as "Konec" does.
        platform::SessionEnd sessionEnd;
        QObject::connect(&sessionEnd, &platform::SessionEnd::requested, &window, &MainWindow::closeForSessionEnd);
        // Records arrive as the new text of the window's edit "Pocasi"; no
        // other control is offered, so no other program can change the settings.
        platform::WindowPublisher publisher;
        publisher.addWindow(&window, {window.recordEdit()});
        window.show();
        status = QApplication::exec();
        if (!window.savedAtClose())
            status = 1;
    });
    return ran ? status : 1;
}
