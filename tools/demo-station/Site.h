#pragma once

#include "tools/demo-station/HttpMessage.h"
#include "tools/demo-station/WeatherModel.h"

#include <QDateTime>
#include <QString>

// What the station answers at each address, at a given moment:
//   /                    the list of stations and pages
//   /zaznam/<id>         the record for the downloader
//   /stanice/<id>        a station's details page
//   /predpoved[/<id>]    a three-day forecast (Brno unless a station is named)
//   /webcam, /webcam.png the camera at Kohoutovice
class Site
{
public:
    // origin: the server's own address, "http://127.0.0.1:<port>".
    explicit Site(const QString &origin);

    HttpResponse answer(const HttpRequest &request, const QDateTime &now) const;

private:
    HttpResponse page(const QString &path, const QDateTime &now) const;
    HttpResponse forecast(const Station &station, const QDateTime &now) const;

    WeatherModel m_model;
};

// The answers for requests that never reached a page.
HttpResponse badRequest();
HttpResponse requestTooLarge();
