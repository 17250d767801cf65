#include "downloader/DownloadRun.h"

#include "core/layout/ProgramLayout.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    // The system's own texts in the causes of failures speak the user's language.
    std::setlocale(LC_ALL, "");
    // The bytes as given: a file name need not be valid text.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    DownloadRun download(arguments, core::ProgramLayout::current().settingsFileToRead());
    const ExitStatus status = download.run();
    // Last, as it waits for a person; it ends the process with the same status.
    if (download.box())
        output::showBoxAndEnd(*download.box(), int(status), argv[0]);
    return int(status);
}
