#pragma once

#include "core/warnings/WarningChanges.h"

#include <QHash>
#include <QString>
#include <vector>

// The warnings the desktop has been told of, for each ORP, kept from run to
// run in a file of the program's state, so that a restart does not tell of
// the same warnings again. A file that cannot be read counts as nothing told;
// one that cannot be written is said on standard error, and the run goes on.
class ToldWarnings
{
public:
    // $XDG_STATE_HOME/ovzdusak2/vystrahy-oznamene.json
    static QString defaultPath();
    explicit ToldWarnings(QString path = defaultPath());

    // What changed for the ORP since the desktop was last told, as
    // changesBetween sees it; from now on the warnings told are these.
    std::vector<core::warnings::WarningChange>
    tell(const QString &orpCode, const std::vector<core::warnings::Warning> &warnings, core::warnings::Moment now);
    // Taken as told without a word: the user has them before their eyes.
    void takeAsTold(const QString &orpCode, const std::vector<core::warnings::Warning> &warnings);

private:
    void read();
    void write() const;

    QString m_path;
    QHash<QString, std::vector<core::warnings::Warning>> m_told;
};
