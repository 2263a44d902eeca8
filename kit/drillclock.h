#pragma once

#include <QDateTime>
#include <QtGlobal>

// The times of the answers in the history: the wall clock says when an answer was given, a steady clock how long
// it took. Tests install a clock that moves only when they say.
class DrillClock
{
public:
    virtual ~DrillClock() = default;
    virtual QDateTime now() = 0;      // local time with its offset from UTC, to the second
    virtual qint64 steady_ms() = 0;   // milliseconds that never go back, whatever the wall clock does
};

// The system's clocks.
class SystemDrillClock final : public DrillClock
{
public:
    QDateTime now() override;
    qint64 steady_ms() override;
};

// The system's clocks, for whoever is handed no other.
DrillClock &system_drill_clock();
