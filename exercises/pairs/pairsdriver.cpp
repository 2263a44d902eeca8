// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the tests work the pairs game: built into the test support only.
#include "exercises/pairs/pairsengine.h"
#include "exercises/pairs/pairsscreen.h"
#include "support/exercisedrivers.h"

namespace {

// Answers through the engine alone, without clicking the screen.
class Answerer final : public EngineAnswererOf<PairsEngine>
{
public:
    using EngineAnswererOf::EngineAnswererOf;
    bool answer(bool right) override
    {
        // The fresh problem empties both boxes; two digits bring entry_box back to where it
        // started.
        engine_.new_problem();
        engine_.enter_digit(engine_.first_part());
        // Second parts are 0..9, so (second + 1) % 10 is always one digit and always differs from
        // the right one.
        engine_.enter_digit(right ? engine_.second_part() : (engine_.second_part() + 1) % 10);
        return engine_.judge_answer() == PairsEngine::Check::both_right;
    }
    // Nothing entered yet.
    std::optional<bool> answer_unjudged() override
    {
        engine_.new_problem();
        // The fresh problem has both boxes empty, so nothing reaches the history.
        return engine_.judge_answer() == PairsEngine::Check::empty_box;
    }
};

} // namespace

void register_pairs_drivers()
{
    // 7 is 3 and 4 (kind 0, first part, second part).
    register_exercise_driver(frmikutu::name, {
        .problem = [](bool) { return QList<double>{0.5 / 10, 2.5 / 9, 4.5 / 8}; },
        .answer = [](QWidget *screen, bool, bool right, ScreenTestEnv &) {
            // Wrong answers swap the parts: 4 then 3 fills the boxes with "4" and "3".
            click_control(screen, array_element("cmd1", right ? 3 : 4));
            click_control(screen, array_element("cmd1", right ? 4 : 3));
            click_control(screen, QStringLiteral("cmdtasikame"));
        },
        .back_item = "mnuhoka",
        .back_while_judging = true,
        .first_press = [](bool) { return array_element("cmd1", 3); },
        .key = Qt::Key_3,
        .entries = {{"いくつといくつ", "", "7は3と4", "3と4", "4と3"}},
    });
    // Lets tests answer frmikutu through its engine as well as through clicks.
    register_engine_answerer<Answerer>(frmikutu::name);
}
