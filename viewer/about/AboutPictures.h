#pragma once

#include <QPixmap>
#include <QSize>

// The About box's artwork, drawn by the program at the density asked for.

inline constexpr QSize kBannerSize(271, 88);
inline constexpr QSize kPortalPictureSize(50, 50);

// The program's banner: sky, thermometer, sun and cloud, the program's name.
QPixmap aboutBanner(qreal devicePixelRatio = 1.0);
// The portal's emblem on a transparent ground.
QPixmap portalPicture(qreal devicePixelRatio = 1.0);
