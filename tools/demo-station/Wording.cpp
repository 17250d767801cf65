#include "tools/demo-station/Wording.h"

#include <QLocale>

namespace {

// Counter-clockwise from east, as the angles run.
int pointIndex(int direction)
{
    const int normal = ((direction % 360) + 360) % 360;
    return ((normal + 22) / 45) % 8;
}

} // namespace

const QStringList &cloudinessWords()
{
    static const QStringList words = {
        QStringLiteral("jasno"),   QStringLiteral("skoro jasno"), QStringLiteral("polojasno"),
        QStringLiteral("oblačno"), QStringLiteral("zataženo"),    QStringLiteral("mlha"),
    };
    return words;
}

QString forecastSky(const QString &cloudiness)
{
    return cloudiness == u"mlha" ? QStringLiteral("mlhavo") : cloudiness;
}

QString windPoint(int direction)
{
    static const QStringList points = {
        QStringLiteral("východ"), QStringLiteral("severovýchod"), QStringLiteral("sever"),
        QStringLiteral("severozápad"), QStringLiteral("západ"), QStringLiteral("jihozápad"),
        QStringLiteral("jih"), QStringLiteral("jihovýchod"),
    };
    return points[pointIndex(direction)];
}

QString windFrom(int direction)
{
    return QStringLiteral("od ") + windPoint(direction) + u'u';
}

QString windPhrase(int speed, int direction)
{
    QString strength;
    if (speed <= 0)
        return QStringLiteral("bezvětří");
    if (speed <= 3)
        strength = QStringLiteral("slabý");
    else if (speed <= 7)
        strength = QStringLiteral("mírný");
    else if (speed <= 11)
        strength = QStringLiteral("čerstvý");
    else if (speed <= 17)
        strength = QStringLiteral("silný");
    else
        strength = QStringLiteral("velmi silný");
    return strength + QStringLiteral(" vítr ") + windFrom(direction);
}

QString dayText(QDate day)
{
    static const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    return czech.dayName(day.dayOfWeek()) + QStringLiteral(" %1. %2.").arg(day.day()).arg(day.month());
}

QString momentText(const QDateTime &at)
{
    return QStringLiteral("%1. %2. %3 v %4")
        .arg(at.date().day())
        .arg(at.date().month())
        .arg(at.date().year())
        .arg(at.time().toString(QStringLiteral("HH:mm:ss")));
}
