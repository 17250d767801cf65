#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The two list files in the Data folder (see platform::ProgramLayout), read
// afresh at every use (once per use, however many entries): entries numbered from 1 in section "Main", under keys
// such as "3N" (name), "3C" (parameters or address), "3T" (type mark) and "3P" (a station's place).

QString thermometerListPath();
QString pageListPath();

// One entry of a list: its keys nN, nC and nT.
struct ListEntry
{
    QString name;
    QString parameters; // of the downloader (station list), or the page's address
    QString type; // not empty for a webcam
};

// The entries up to the first missing or empty name.
QList<ListEntry> readListEntries(const QString &path);

// Names up to the first missing or empty one.
QStringList readListNames(const QString &path);

// Why the station at a list position (from 0, -1 for none) has no
// parameters: the list is not read or missing, or its entry has none.
QString stationListProblem(const QString &path, int position);

// One field of the entry at a list position (from 0); empty when missing.
QString readListField(const QString &path, int position, QChar field);
