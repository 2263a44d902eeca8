// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kit/drillservices.h"

// What the screens under test work with, as main makes it for the program: clock-seeded draws and the system's
// clock unless a test scripts them (ScreenDraws, ScriptedClock, while they live), and the history writer of the
// latest registration of the screens. The writer is let go while the application still stands.
DrillServices &test_services();

// Puts back the clock-seeded draws, or the system's clock.
void unscript_draws();
void unscript_clock();
