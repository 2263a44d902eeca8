#include "kit/drillclock.h"

#include <chrono>

QDateTime SystemDrillClock::now()
{
    // to the second, and with the offset the zone has now: the history says where the answer was given
    const QDateTime local = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

qint64 SystemDrillClock::steady_ms()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

DrillClock &system_drill_clock()
{
    static SystemDrillClock system;
    return system;
}
