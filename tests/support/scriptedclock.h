#pragma once

#include "kit/drillclock.h"
#include "support/testservices.h"

#include <QDateTime>

// A clock that stands still until the test moves it, so that the history's times and seconds are exact.
// The screens under test read it while it lives; an engine tested alone is handed it.
class ScriptedClock final : public DrillClock
{
public:
    // 2026-12-14 09:00:00 in Japan, whatever the zone of the machine running the test.
    static QDateTime school_morning() { return QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::OffsetFromUTC, 9 * 3600); }

    explicit ScriptedClock(QDateTime start = school_morning()) : start_(std::move(start)) { test_services().clock = this; }
    ~ScriptedClock() override { unscript_clock(); }
    ScriptedClock(const ScriptedClock &) = delete;
    ScriptedClock &operator=(const ScriptedClock &) = delete;

    void advance_ms(qint64 ms) { elapsed_ms_ += ms; }

    QDateTime now() override { return start_.addSecs(elapsed_ms_ / 1000); }
    qint64 steady_ms() override { return elapsed_ms_; }

private:
    QDateTime start_;
    qint64 elapsed_ms_ = 0;
};
