#pragma once

#include "viewer/forecast/StationPlace.h"

#include <QString>

// The station list (Data/tpl.ini) as a file a station is added to. It keeps
// its format for hand editing: an entry is keys of section "Main", nN with the
// name, nC with the parameters and, where known, nP with the place, written
// through the profile rules, so comments, other keys and the file's code page
// stay as they were.
class StationListFile
{
public:
    explicit StationListFile(QString path);

    // The number the next station gets: one past the last name the list shows,
    // which ends at the first missing or empty name. Entries after such a gap
    // are not shown; the new one takes the gap.
    int nextNumber() const;

    // Adds the station as the next entry and returns its number; its position
    // in the station list is one less. Blanks around the name and control
    // characters in it become blanks. A missing file or Data folder is
    // created. Raises platform::Error when the list cannot be written
    // ("Unable to write to <path>") or the name is empty, which would end the
    // list.
    int append(const QString &name, const QString &parameters);
    // A station for a place: its parameters name the place, and its key nP
    // gives it for the parts that ask where a station lies.
    int appendPlace(const QString &name, const StationPlace &place);

private:
    QString m_path;
};
