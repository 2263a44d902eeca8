#pragma once

#include "app/datafolder.h"

// Tells the screen operations how to make every screen of the program; the screens that read or write the
// data files get `data`.
void register_all_screens(const DataFolder &data);
