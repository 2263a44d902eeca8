#pragma once

#include "app/catalogue.h"

class Screen;

// Opens the exercise of catalogue entry `index`, then stores its sign, as the title screen starts one:
// the exercise reads the sign when it becomes active, after the opening handler.
Screen *start_exercise(int index);

// The title screen opens and `leaving` closes.
void back_to_title(ScreenName leaving);

// The one way every drill ends (the exercise screen base calls it once it has stored correct_count):
// judging off, the score screen opens, the exercise closes.
void end_drill(ScreenName exercise);
