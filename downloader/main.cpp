#include "downloader/Application.h"
#include "downloader/DownloadRun.h"

#include "platform/ProgramLayout.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    ZdkApplication application(argc, argv);
    DownloadRun download(QCoreApplication::arguments().mid(1), platform::ProgramLayout::current().settingsFileToRead());
    return int(download.run());
}
