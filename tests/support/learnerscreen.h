// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screens/learners/frmsiyousya.h"
#include "screens/title/frmhyosi.h"

#include <functional>

// The learner screen while it is loaded, or nullptr.
frmsiyousya *learners_screen();

// Presses the title screen's がくしゅうする人, runs `act` once the modal learner screen is up, and returns
// when it has closed; `act` must close it.
void with_learner_screen(frmhyosi *title, std::function<void(frmsiyousya *)> act);

// Types as a Japanese input method does: the finished text is committed into the focused box.
void type_name(frmsiyousya *screen, const QString &name);

// Decides on `name` on the learner screen opened from the title screen: from the list, or added as new.
void choose_learner(frmhyosi *title, const QString &name);
