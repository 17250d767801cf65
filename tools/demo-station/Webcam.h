#pragma once

#include "tools/demo-station/WeatherModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>

// The view from the station's camera: sky and clouds after the time of day
// and the reading, a hillside with blocks of flats, and the time stamped
// large in a corner, so that every second gives a different picture.
QImage webcamPicture(const Station &station, const Reading &reading, const QDateTime &local);
QByteArray webcamPng(const Station &station, const Reading &reading, const QDateTime &local);

constexpr int kWebcamWidth = 320;
constexpr int kWebcamHeight = 240;
