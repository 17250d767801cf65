#include "viewer/program/RunningCopy.h"

namespace {

QString processText(qint64 ownerProcess)
{
    return ownerProcess > 0 ? QStringLiteral(" (proces %1)").arg(ownerProcess) : QString();
}

} // namespace

QString silentCopyText(qint64 ownerProcess)
{
    const QString kill = ownerProcess > 0 ? QStringLiteral(" například příkazem „kill %1“").arg(ownerProcess)
                                          : QString();
    return QStringLiteral("Ovzdušák2 už běží, ale neodpovídá.\n\n"
                          "Běžící Ovzdušák2%1 nepřinesl své okno do popředí. Počkejte chvíli a spusťte ho znovu; "
                          "když neodpovídá ani pak, ukončete ho%2 a spusťte Ovzdušák2 znovu.")
        .arg(processText(ownerProcess), kill);
}

QString nameHeldByAnotherProgramText(qint64 ownerProcess)
{
    return QStringLiteral("Ovzdušák2: jméno na sběrnici pro běžící kopii drží jiný program%1; "
                          "Ovzdušák2 se spouští bez něj.")
        .arg(processText(ownerProcess));
}
