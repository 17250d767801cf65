#pragma once

#include <QTest>
#include <QTimer>

// Runs the event loop until everything that is due now has run: events posted
// and timers expired before this call, zero-interval ones included, but
// nothing due later. For a check that something did not happen, in place of
// a wait that hopes it would have come by then.
inline bool runWhatIsDueNow()
{
    // Timers of equal expiry fire in the order they were started.
    QTimer last;
    last.setSingleShot(true);
    bool ran = false;
    QObject::connect(&last, &QTimer::timeout, [&ran] { ran = true; });
    last.start(0);
    return QTest::qWaitFor([&ran] { return ran; }, 10000);
}
