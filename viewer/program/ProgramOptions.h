#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program. It is read before anything
// reaches for the display, so that the help is shown without one; Qt's own
// options (one dash, such as -platform) are taken by the application object
// later, and whatever is left then is not understood.
struct ProgramOptions
{
    bool help = false;
    bool minimized = false;
    // The arguments not understood, in their order.
    QStringList unknown;
};

// The arguments without the program's name.
ProgramOptions readProgramOptions(const QStringList &arguments);

// The help, in Czech, for standard output.
QString programHelp();
// What an argument that is not understood gets, for standard error.
QString unknownOptionText(const QString &argument);
