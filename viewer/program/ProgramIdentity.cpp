#include "viewer/program/ProgramIdentity.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <algorithm>

// Every size that was drawn for it, smallest first: an X window takes the
// sizes in this order until its icon property is full, and the largest would
// crowd out the rest.
QIcon programIcon()
{
    QList<QImage> pictures;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString &name : folder.entryList({QStringLiteral("ovzdusak2-*.png")}))
        pictures.append(QImage(folder.filePath(name)));
    std::sort(pictures.begin(), pictures.end(), [](const QImage &a, const QImage &b) { return a.width() < b.width(); });
    QIcon icon;
    for (const QImage &picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}
