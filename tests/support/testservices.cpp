// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testservices.h"

#include "app/cues.h"
#include "kit/drillclock.h"
#include "kit/randomsource.h"
#include "records/historywriter.h"

#include <QCoreApplication>

namespace {

RandomSource &clock_seeded()
{
    static ClockSeededRandom random;
    return random;
}

} // namespace

DrillServices &test_services()
{
    static DrillServices services{&clock_seeded(), &system_drill_clock(), nullptr, &program_cue_player()};
    static bool let_go_at_the_end = false;
    if (!let_go_at_the_end && QCoreApplication::instance()) {
        // a writer's thread and lock waits end while the event loop's objects still stand
        qAddPostRoutine([] { test_services().history.reset(); });
        let_go_at_the_end = true;
    }
    return services;
}

void unscript_draws()
{
    test_services().random = &clock_seeded();
}

void unscript_clock()
{
    test_services().clock = &system_drill_clock();
}

void unrecord_cues()
{
    test_services().cues = &program_cue_player();
}
