#pragma once

#include "platform/ImageList.h"

// The program's own artwork.

// m_warmTrayPictures: tray pictures showing n °C for n = 0..41, 16 x 16.
platform::ImageList makeWarmTrayPictures();
// m_frostTrayPictures: tray pictures showing -n °C at index n (n = 0..31), 16 x 16.
platform::ImageList makeFrostTrayPictures();
// m_menuPictures: menu pictures, 16 x 16: 0 settings, 1 exit, 2 contents, 3 index, 4 portal.
platform::ImageList makeMenuPictures();
// m_thermometerPictures: thermometer pictures, 33 x 81, 0 an empty column up to 8 a full one.
platform::ImageList makeThermometerPictures();

// A tray picture of any temperature, for readings outside the two tray sets.
QIcon temperatureIcon(int celsius);
// The picture of the button that browses for the downloader.
QIcon browseIcon();
