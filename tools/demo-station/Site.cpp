/*
 * Chooses the answer to a request by its path. Site::answer lets only GET through and hands the
 * decoded path to page, which tries fixed addresses and station prefixes in turn and ends in a 404
 * when none fits. The time is passed in by the caller and handed on to the model, so one answer is
 * built for one moment.
 */
#include "tools/demo-station/Site.h"

#include "tools/demo-station/Pages.h"
#include "tools/demo-station/Webcam.h"

namespace {

// Both have to be ids that findStation knows, because page dereferences the result without a check
// for null.
const QString kBrno = QStringLiteral("kohoutovice");
const QString kWebcamStation = QStringLiteral("kohoutovice");

// Readings change all the time; nothing may be served from a cache.
HttpResponse uncached(HttpResponse response)
{
    response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    return response;
}

HttpResponse notFound(const QString &path)
{
    // The status is given twice, for the status line and for the text of the page, and the two
    // must agree.
    return HttpResponse::html(404, errorPage(404, QStringLiteral("Stránka %1 tu není.").arg(path)));
}

// The station named by the rest of the path after a prefix, if there is one.
const Station *stationAfter(const QString &path, const QString &prefix)
{
    // "/zaznam/kohoutovice" looks up "kohoutovice". An unknown station gives null, so the caller's
    // condition fails and the path falls through to the 404.
    return path.startsWith(prefix) ? findStation(path.mid(prefix.size())) : nullptr;
}

} // namespace

Site::Site(const QString &origin) : m_model(origin) {}

HttpResponse Site::answer(const HttpRequest &request, const QDateTime &now) const
{
    // The comparison is exact, so HEAD and a lower-case "get" are refused as well.
    if (request.method != "GET") {
        HttpResponse refused = HttpResponse::html(
            405, errorPage(405, QStringLiteral("Stanice odpovídá jen na požadavky GET.")));
        // HTTP requires a 405 answer to name the allowed methods.
        refused.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET")));
        return refused;
    }
    return page(request.path, now);
}

HttpResponse Site::page(const QString &path, const QDateTime &now) const
{
    // Used for the time shown on the page; the model gets now itself.
    const QDateTime local = WeatherModel::stationTime(now);

    if (path == u"/")
        return HttpResponse::html(200, indexPage(stations()));
    if (const Station *station = stationAfter(path, QStringLiteral("/zaznam/")))
        return uncached(HttpResponse::text(200, m_model.record(station->id, now)));
    if (const Station *station = stationAfter(path, QStringLiteral("/stanice/"))) {
        return uncached(HttpResponse::html(
            200, stationPage(*station, WeatherModel::reading(*station, now),
                             WeatherModel::forecastSentence(*station, now), local)));
    }
    if (path == u"/predpoved")
        return forecast(*findStation(kBrno), now);
    if (const Station *station = stationAfter(path, QStringLiteral("/predpoved/")))
        return forecast(*station, now);
    // The page holds no reading, so it may be cached; the picture may not.
    if (path == u"/webcam")
        return HttpResponse::html(200, webcamPage(*findStation(kWebcamStation)));
    if (path == u"/webcam.png") {
        // One picture a second: what changes is the time shown, not the
        // fraction of a second the request came at.
        const QDateTime second = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch());
        // The reading and the time drawn both come from the rounded second, so requests at 5.1 s
        // and 5.8 s ask for the same picture.
        const Station &station = *findStation(kWebcamStation);
        const QByteArray png = webcamPng(station, WeatherModel::reading(station, second),
                                         WeatherModel::stationTime(second));
        return uncached(HttpResponse{200, "image/png", png, {}});
    }
    return notFound(path);
}

HttpResponse Site::forecast(const Station &station, const QDateTime &now) const
{
    const QDateTime local = WeatherModel::stationTime(now);
    QList<DayForecast> days;
    // Starts with tomorrow by the station's own date, which near midnight can differ from the date
    // in now. On 30 April the days are 1, 2 and 3 May.
    for (int ahead = 1; ahead <= 3; ++ahead)
        days.append(WeatherModel::forecast(station, local.date().addDays(ahead)));
    return uncached(HttpResponse::html(200, forecastPage(station, days, local)));
}

HttpResponse badRequest()
{
    return HttpResponse::html(400, errorPage(400, QStringLiteral("Požadavku stanice nerozumí.")));
}

HttpResponse requestTooLarge()
{
    return HttpResponse::html(413, errorPage(413, QStringLiteral("Požadavek je na stanici příliš dlouhý.")));
}
