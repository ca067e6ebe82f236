#pragma once

#include <QTime>
#include <QtGlobal>

// The two clocks a wall panel goes by: one that only runs forward, for "how long without a
// touch" (a panel's wall clock may jump when the network sets it after a power cut), and the
// time of day, for the night. Tests put a clock of their own in its place.
class CPanelClock
{
public:
    virtual ~CPanelClock() = default;
    // Milliseconds since some fixed moment; never goes back.
    virtual qint64 Elapsed() const = 0;
    // The local time of day.
    virtual QTime TimeOfDay() const = 0;

    // The machine's clocks.
    static const CPanelClock& System();
};
