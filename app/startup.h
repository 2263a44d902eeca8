#pragma once

#include "app/datafolder.h"

#include <QString>

// The executable's folder.
QString program_folder();

// The folder of the learner list and the records files, chosen once at start-up: the program folder.
DataFolder choose_data_folder();

// The folder of the cue files seikai.wav and matigai.wav: the program folder, where the build puts them.
QString cue_folder();

// Reads the setting and opens the title screen; the screens are registered first, with the data folder.
// Needs the QApplication; call before any widget exists.
void start_program();
