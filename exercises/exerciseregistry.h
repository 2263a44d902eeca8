#pragma once

// Registers every exercise listed in exercises/CMakeLists.txt, in that order: the catalogue is filled afresh
// and each exercise screen can be opened by its name.
void register_exercises();
