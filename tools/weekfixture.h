#pragma once

#include "records/datafolder.h"

// A week of drills (1 to 7 December 2026) by three pupils, たろう, はなこ and じろう, each with strengths and weak
// problems of their own, and a few drills for everybody: the learner list and the answer history in `folder`.
// The same every time. False when a file cannot be written.
bool write_week_of_drills(const DataFolder &folder);
