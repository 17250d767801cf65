#include "tools/demo-station/Wording.h"

#include "core/weather/Wording.h"

#include <QLocale>

namespace wording = core::weather::wording;

namespace {

QString fromCore(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

const QStringList &cloudinessWords()
{
    // The record's words for clear, 2, 4, 6 and 8 eighths of cloud, then fog.
    static const QStringList words = {
        fromCore(wording::cloudinessWord(0)), fromCore(wording::cloudinessWord(2)),
        fromCore(wording::cloudinessWord(4)), fromCore(wording::cloudinessWord(6)),
        fromCore(wording::cloudinessWord(8)), fromCore(wording::kFog),
    };
    return words;
}

QString forecastSky(const QString &cloudiness)
{
    const QByteArray utf8 = cloudiness.toUtf8();
    return fromCore(wording::skyAfterWillBe(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

QString windPoint(int direction)
{
    return fromCore(wording::windPoint(direction));
}

QString windFrom(int direction)
{
    return fromCore(wording::windFrom(direction));
}

QString windPhrase(int speed, int direction)
{
    return fromCore(wording::windPhrase(speed, direction));
}

QString tomorrowSentence(const QString &cloudiness, int morning, int afternoon, int windSpeed, int windDirection)
{
    wording::Tomorrow tomorrow;
    tomorrow.sky = forecastSky(cloudiness).toStdString();
    tomorrow.morningCelsius = morning;
    tomorrow.afternoonCelsius = afternoon;
    tomorrow.windMetresPerSecond = windSpeed;
    tomorrow.windAngle = windDirection;
    return fromCore(wording::tomorrowSentence(tomorrow));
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
