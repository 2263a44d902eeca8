#pragma once

#include "app/handoff.h"

class Screen;

// Catalogue entry `index` (0 <= index < catalogue_size()) as it starts for `learner`: its list text and its sign.
DrillStart drill_of_entry(int index, const Learner &learner);

// Opens the drill's exercise screen, handing it the drill.
Screen *start_exercise(const DrillStart &drill);

// The title screen opens and `leaving` closes.
void back_to_title(ScreenName leaving);

// The one way every drill ends: the score screen opens with the outcome, the exercise closes.
void end_drill(ScreenName exercise, const DrillOutcome &outcome);
