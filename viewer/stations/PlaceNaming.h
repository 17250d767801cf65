#pragma once

#include "core/weather/GeocodingJson.h"

#include <QString>
#include <QStringList>

// How a place found by name is shown in the search's list and named in the
// station list. Many Czech villages share a name ("Nová Ves" has dozens), so
// the district and the region tell them apart.

// The district without the word the service puts before it: "Okres
// Brno-venkov" gives "Brno-venkov"; empty when the service names none.
QString districtName(const core::weather::Place &place);

// "Nová Ves – okres Brno-venkov, Jihomoravský kraj, Česko (49,2231° s. š., 16,4322° v. d.)"
QString placeLine(const core::weather::Place &place);

// The name a new station gets: the place's own, or, when one of otherNames
// (the search's other results, the list's stations) is the same regardless of
// case, with its district, else its region, in brackets: "Nová Ves
// (Brno-venkov)"; a district of the place's own name keeps its word: "Vsetín
// (okres Vsetín)".
QString stationNameFor(const core::weather::Place &place, const QStringList &otherNames);
