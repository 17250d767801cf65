#pragma once

#include <QColor>
#include <optional>

#include "platform/ImageList.h"

// The program's own artwork.

// A tray number is drawn bright while its reading is current and grey once
// it is stale.
enum class Freshness { Current, Stale };

// Tray pictures showing n °C for n = 0..41, 16 x 16.
platform::ImageList makeWarmTrayPictures(Freshness freshness = Freshness::Current);
// Tray pictures showing -n °C at index n (n = 0..31), 16 x 16.
platform::ImageList makeFrostTrayPictures(Freshness freshness = Freshness::Current);
// Menu pictures, 16 x 16: 0 settings, 1 exit, 2 contents, 3 index, 4 portal.
platform::ImageList makeMenuPictures();
// Thermometer pictures, 33 x 81, 0 an empty column up to 8 a full one; the
// scale beside the tube in the given colour (dark grey on white as designed).
platform::ImageList makeThermometerPictures(const QColor &scale = QColor(0x60, 0x60, 0x60));

// A tray picture of any temperature, for readings outside the two tray sets,
// or with a warning's mark in its top right corner in the given colour.
QIcon temperatureIcon(int celsius, Freshness freshness = Freshness::Current,
                      const std::optional<QColor> &mark = std::nullopt);
// The tray picture before any temperature has come: a grey badge with a dash
// in place of a number; with a warning's mark as above.
QIcon noReadingIcon(const std::optional<QColor> &mark = std::nullopt);
// The picture of the button that browses for the downloader.
QIcon browseIcon();
