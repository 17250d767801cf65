#include "viewer/program/ListFiles.h"

#include "platform/ProfileFile.h"
#include "platform/ProgramLayout.h"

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

// The file is read once for all names: a list may have thousands of entries.
QStringList readListNames(const QString &path)
{
    const platform::ProfileSection list = platform::ProfileFile(path).readSection(kSection);
    QStringList names;
    for (int n = 1;; ++n) {
        const QString name = list.readString(QString::number(n) + u'N', QString());
        if (name.isEmpty())
            return names;
        names.append(name);
    }
}

QString readListField(const QString &path, int position, QChar field)
{
    return platform::ProfileFile(path).readString(kSection, QString::number(position + 1) + field, QString());
}
