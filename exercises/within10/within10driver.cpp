// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the tests work the within-10 game: built into the test support only.
#include "exercises/within10/within10engine.h"
#include "exercises/within10/within10screen.h"
#include "support/exercisedrivers.h"

namespace {

class Answerer final : public EngineAnswererOf<Within10Engine>
{
public:
    using EngineAnswererOf::EngineAnswererOf;
    bool answer(bool right) override
    {
        engine_.new_problem(adding_);
        return engine_.judge_answer(right ? engine_.answer() : (engine_.answer() + 1) % 10);
    }
};

} // namespace

void register_within10_drivers()
{
    // 3 ＋ 4 or 8 － 3; the digits stand still while clicked, and a right answer draws a praise picture.
    register_exercise_driver(frm1nentasu::name, {
        .problem = [](bool adding) {
            return adding ? QList<double>{2.5 / 9, 4.5 / 7} : QList<double>{7.5 / 9, 3.5 / 9};
        },
        .praise = {0.1},
        .answer = [](QWidget *screen, bool adding, bool right, ScreenTestEnv &) {
            const int answer = adding ? 7 : 5;
            click_control(screen, array_element("im", right ? answer : (answer + 1) % 10), QPoint(2, 2));
        },
        .back_item = "mnutigau",
        .back_while_judging = true,
        .moving = QStringLiteral("im("),
        .first_press = [](bool adding) { return array_element("im", adding ? 7 : 5); },
        .first_press_at = QPoint(2, 2),
        .entries = {{"たしざん", "＋", "3＋4", "7", "8"}, {"ひきざん", "－", "8－3", "5", "6"}},
    });
    register_engine_answerer<Answerer>(frm1nentasu::name);
}
