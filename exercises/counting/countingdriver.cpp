// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the tests work the counting game: built into the test support only.
#include "exercises/counting/countingengine.h"
#include "exercises/counting/countingscreen.h"
#include "support/exercisedrivers.h"

namespace {

class Answerer final : public EngineAnswererOf<CountingEngine>
{
public:
    using EngineAnswererOf::EngineAnswererOf;
    bool answer(bool right) override
    {
        engine_.new_problem();
        return engine_.judge_answer(right ? engine_.picture_count() : engine_.picture_count() % 20 + 1);
    }
};

} // namespace

void register_counting_drivers()
{
    // Seven pictures of kind 3 in reading order: nineteen swaps, then the count and the kind.
    register_exercise_driver(frmren1::name, {
        .problem = [](bool) { return QList<double>(19, 0.0) + QList<double>{6.5 / 20, 3.5 / 10}; },
        .answer = [](QWidget *screen, bool, bool right, ScreenTestEnv &) {
            click_control(screen, array_element("cmd1", right ? 6 : 7));
        },
        .back_item = "mnuhoka",
        .back_while_judging = true,
        .first_press = [](bool) { return array_element("cmd1", 6); },
        .key = Qt::Key_Return,
        .entries = {{"いくつかな", "", "いぬ 7", "7", "8"}},
    });
    register_engine_answerer<Answerer>(frmren1::name);
}
