#include "downloader/Application.h"
#include "downloader/DownloadRun.h"

#include "platform/ProfileFile.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    ZdkApplication application(argc, argv);
    DownloadRun download(QCoreApplication::arguments().mid(1), platform::settingsFilePath());
    return int(download.run());
}
