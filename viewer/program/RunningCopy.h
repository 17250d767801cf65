#pragma once

#include <QString>
#include <QtGlobal>

// What a start is told when the installation's running copy cannot take over.

// A copy holds the installation's name but did not come forward: the user
// hears it and what to do (the owner's process id, 0 when unknown).
QString silentCopyText(qint64 ownerProcess);

// Another program holds the name: this start runs without it.
QString nameHeldByAnotherProgramText(qint64 ownerProcess);
