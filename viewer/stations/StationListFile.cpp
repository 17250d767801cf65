#include "viewer/stations/StationListFile.h"

#include "viewer/program/ListFiles.h"

#include "platform/Error.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Main");

// One line of the file holds the whole value.
QString oneLine(const QString &text)
{
    QString line;
    for (const QChar c : text)
        line += c.category() == QChar::Other_Control ? QChar(u' ') : c;
    return line.simplified();
}

} // namespace

StationListFile::StationListFile(QString path) : m_path(std::move(path)) { }

int StationListFile::nextNumber() const
{
    return int(readListNames(m_path).size()) + 1;
}

// The name goes first, as the list is laid out for reading by hand; should
// the parameters then fail, the entry is one without parameters, which the
// list allows.
int StationListFile::append(const QString &name, const QString &parameters)
{
    const QString shownName = oneLine(name);
    if (shownName.isEmpty())
        throw platform::Error(QStringLiteral("A station without a name would end the list %1").arg(m_path));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const int number = nextNumber();
    platform::ProfileFile list(m_path);
    list.writeString(kSection, QString::number(number) + u'N', shownName);
    list.writeString(kSection, QString::number(number) + u'C', oneLine(parameters));
    return number;
}

int StationListFile::appendPlace(const QString &name, const StationPlace &place)
{
    const int number = append(name, placeParameters(place));
    platform::ProfileFile(m_path).writeString(kSection, QString::number(number) + u'P', placeText(place));
    return number;
}
