#pragma once

struct DrillServices;

// Registers every exercise listed in exercises/CMakeLists.txt, in that order: the catalogue is filled afresh
// and each exercise screen can be opened by its name, working with `services`, which outlives the registrations.
void register_exercises(const DrillServices &services);
