#pragma once

#include <QString>

// The site behind the next-day forecast sentence.
inline const QString kForecastProviderHost = QStringLiteral("predpoved.example.org");
inline const QString kForecastProviderAddress = QStringLiteral("http://predpoved.example.org/");
