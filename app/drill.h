#pragma once

#include "app/catalogue.h"

// The one way every exercise ends its drill: judging off, the score screen opens, the exercise closes.
void end_drill(ScreenName exercise);
