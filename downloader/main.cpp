#include "downloader/Application.h"
#include "downloader/DownloadRun.h"

#include "platform/ProgramLayout.h"

#include <QByteArrayList>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    applyApplicationNames();
    // The bytes as given: a file name need not be valid text.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argv[i]);
    DownloadRun download(arguments, platform::ProgramLayout::current().settingsFileToRead());
    const ExitStatus status = download.run();
    // Last, as it waits for a person; it ends the process with the same status.
    if (download.box())
        output::showBoxAndEnd(*download.box(), int(status), argv[0]);
    return int(status);
}
