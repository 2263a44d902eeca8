// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/catalogue.h"
#include "records/learner.h"

#include <QString>

#include <functional>
#include <optional>

// One catalogue entry as it starts: which entry, its list text and its sign ("＋", "－", or empty where the
// exercise has none), and who is learning.
struct DrillStart
{
    int index = 0;
    QString exercise;
    QString sign;
    Learner learner;

    bool adding() const { return sign == plus_sign(); }
};

// A drill that has ended: the entry it played, for whom, and its right answers.
struct DrillOutcome
{
    DrillStart drill;
    int right_answers = 0;

    int points() const { return 10 * right_answers; }
};

// What a screen is handed as it is made. A screen takes what concerns it and ignores the rest.
struct Handoff
{
    Learner learner;                     // who is learning now
    std::optional<DrillStart> drill;     // an exercise screen: the entry to play
    std::optional<DrillOutcome> outcome; // the score screen: the drill that has just ended
    // The learner screen hands its choice back through this, when a learner is decided on.
    std::function<void(const Learner &)> learner_chosen;
};

// What a screen opened while `learner` is chosen is handed.
inline Handoff for_learner(const Learner &learner)
{
    Handoff handoff;
    handoff.learner = learner;
    return handoff;
}

// What an exercise screen is handed for `drill`.
inline Handoff for_drill(const DrillStart &drill)
{
    Handoff handoff = for_learner(drill.learner);
    handoff.drill = drill;
    return handoff;
}

// What the score screen is handed when a drill has ended so.
inline Handoff for_outcome(const DrillOutcome &outcome)
{
    Handoff handoff = for_learner(outcome.drill.learner);
    handoff.outcome = outcome;
    return handoff;
}
