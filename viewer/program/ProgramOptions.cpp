#include "viewer/program/ProgramOptions.h"

ProgramOptions readProgramOptions(const QStringList &arguments)
{
    ProgramOptions options;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h") || argument == QLatin1String("-?"))
            options.help = true;
        else if (argument == QLatin1String("--minimized"))
            options.minimized = true;
        else
            options.unknown.append(argument);
    }
    return options;
}

QString programHelp()
{
    return QStringLiteral("Použití: ovzdusak2 [--minimized]\n"
                          "\n"
                          "Ovzdušák2: aktuální počasí vybrané stanice v okně a v oznamovací oblasti.\n"
                          "\n"
                          "Přepínače:\n"
                          "  --minimized   spustit minimalizovaně do oznamovací oblasti\n"
                          "  -h, --help    vypsat tuto nápovědu\n"
                          "\n"
                          "Návratový kód: 0 okno bylo zavřeno; 1 program ukončila chyba; "
                          "2 nebylo nalezeno grafické prostředí.\n");
}

QString unknownOptionText(const QString &argument)
{
    return QStringLiteral("Ovzdušák2: neznámý přepínač „%1“; přepínače vypíše ovzdusak2 --help.\n").arg(argument);
}
