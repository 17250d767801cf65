#include "downloader/Application.h"
#include "downloader/DownloadRun.h"

#include "platform/ProgramLayout.h"

#include <QByteArrayList>

int main(int argc, char *argv[])
{
    ZdkApplication application(argc, argv);
    // The bytes as given: a file name need not be valid text.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argv[i]);
    DownloadRun download(arguments, platform::ProgramLayout::current().settingsFileToRead());
    return int(download.run());
}
