#include "viewer/program/ListFiles.h"

#include "platform/ProfileFile.h"
#include "platform/ProgramLayout.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Main");

QString dataFile(const char *name)
{
    return platform::ProgramLayout::current().dataFolder() + u'/' + QLatin1String(name);
}

} // namespace

QString thermometerListPath()
{
    return dataFile("tpl.ini");
}

QString pageListPath()
{
    return dataFile("pwc.ini");
}

// The file is read once for all entries: a list may have thousands.
QList<ListEntry> readListEntries(const QString &path)
{
    const platform::ProfileSection list = platform::ProfileFile(path).readSection(kSection);
    QList<ListEntry> entries;
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        const QString name = list.readString(number + u'N', QString());
        if (name.isEmpty())
            return entries;
        entries.append({name, list.readString(number + u'C', QString()), list.readString(number + u'T', QString())});
    }
}

QStringList readListNames(const QString &path)
{
    QStringList names;
    for (const ListEntry &entry : readListEntries(path))
        names.append(entry.name);
    return names;
}

QString stationListProblem(const QString &path, int position)
{
    const platform::ProfileFile list(path);
    if (const core::FileProblem problem = list.problem(); problem != core::FileProblem::None)
        return platform::fileProblemText(QStringLiteral("Seznam stanic"), path, problem, list.maxBytes());
    if (!QFileInfo::exists(path))
        return QStringLiteral("Seznam stanic „%1“ neexistuje.").arg(path);
    if (position < 0)
        return QStringLiteral("Není vybrána žádná stanice.");
    return QStringLiteral("Stanice č. %1 nemá v seznamu stanic „%2“ adresu (klíč %1C).").arg(position + 1).arg(path);
}

QString readListField(const QString &path, int position, QChar field)
{
    return platform::ProfileFile(path).readString(kSection, QString::number(position + 1) + field, QString());
}
