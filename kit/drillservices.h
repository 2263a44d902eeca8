// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class CuePlayer;
class DrillClock;
class HistoryWriter;
class RandomSource;

// What every exercise screen works with besides its drill: the source it draws its problems from, the clock its
// answers are timed by, the history they go to, and the player of its cues. Made once in main and handed to the
// exercises as they are registered; tools and tests make their own with scripted parts.
struct DrillServices
{
    RandomSource *random = nullptr;
    DrillClock *clock = nullptr;
    std::shared_ptr<HistoryWriter> history;  // empty: the answers go nowhere
    CuePlayer *cues = nullptr;
};
