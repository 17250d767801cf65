// Starts a program as the viewer starts its downloader, and ends at once
// without waiting for it.
//
// Usage: program-starter PROGRAM PARAMETER-TEXT
//   prints the started program's process id.
#include "platform/Error.h"
#include "platform/ProgramRun.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: program-starter PROGRAM PARAMETER-TEXT\n");
        return 2;
    }
    try {
        const platform::ProgramRun run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        std::printf("%d\n", int(run.pid()));
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "program-starter: %s\n", error.what());
        return 1;
    }
    return 0;
}
