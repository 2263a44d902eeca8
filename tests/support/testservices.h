// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kit/drillservices.h"

// What the screens under test work with, as main makes it for the program: clock-seeded draws, the system's clock
// and the program's cue player unless a test scripts them (ScreenDraws, ScriptedClock, RecordingPlayer, while
// they live), and the history writer of the
// latest registration of the screens. The writer is let go while the application still stands.
DrillServices &test_services();

// Puts back the clock-seeded draws, the system's clock, or the program's cue player.
void unscript_draws();
void unscript_clock();
void unrecord_cues();
