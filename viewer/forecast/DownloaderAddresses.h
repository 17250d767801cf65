#pragma once

#include "core/weather/ShortForms.h"

#include <QString>

// The address templates as the downloader at `downloaderPath` uses them: the
// ones that ship, each replaced by its key in section [Main] of that
// downloader's settings file (MetarAddress, ForecastAddress, …; which file:
// platform::ProgramLayout). So the viewer asks the same servers as the
// downloader, and a test points both at 127.0.0.1. A value the templates
// refuse leaves the shipped address, and stderr says so.
core::weather::AddressTemplates downloaderAddressTemplates(const QString &downloaderPath);
