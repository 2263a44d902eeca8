#pragma once

#include "app/datafolder.h"

// Tells the screen operations how to make every screen of the program. The learner and progress screens get `data`;
// the score and records screens share one RecordsSession on `data` for the run.
void register_all_screens(const DataFolder &data);
