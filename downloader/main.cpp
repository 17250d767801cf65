#include "downloader/Application.h"
#include "downloader/TMain.h"

#include "platform/ProfileFile.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    ZdkApplication application(argc, argv);
    TMain Main(QCoreApplication::arguments().mid(1), platform::settingsFilePath());
    return int(Main.FormCreate());
}
