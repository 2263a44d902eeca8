// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the tests work the carrying game: built into the test support only.
#include "exercises/carry/carryengine.h"
#include "exercises/carry/carryscreen.h"
#include "support/exercisedrivers.h"

namespace {

class Answerer final : public EngineAnswerer
{
public:
    Answerer(RandomSource &random, bool adding) : engine_(random, colours_), adding_(adding) {}
    DrillEngine &engine() override { return engine_; }
    bool answer(bool right) override
    {
        engine_.new_problem(adding_);
        return engine_.judge_answer(right ? engine_.answer() : engine_.answer() + 1).has_value();
    }
    // The hint after a wrong answer.
    bool has_later_tries() const override { return true; }
    void answer_again(bool right) override { engine_.judge_hint(right ? engine_.answer() : engine_.answer() + 1); }

private:
    AnswerColourCycle colours_;
    CarryEngine engine_;
    bool adding_;
};

} // namespace

void register_carry_drivers()
{
    // 8 ＋ 5 or 13 － 5; a right answer draws a praise word, a wrong one asks about the hint (no).
    register_exercise_driver(frmtasu3::name, {
        .problem = [](bool adding) {
            return adding ? QList<double>{6.5 / 8, 2.5 / 7} : QList<double>{2.5 / 8, 4.5 / 6};
        },
        .praise = {0.05},
        .answer = [](QWidget *screen, bool adding, bool right, ScreenTestEnv &env) {
            const int answer = adding ? 13 : 8;
            if (!right)
                env.answer(MessageAnswer::no);
            click_control(screen, array_element("cmd1", right ? answer : answer + 1));
        },
        .back_item = "mnuhoka",
        .back_while_judging = false,
        .on_picture = {QStringLiteral("lblmondaisu")},  // the counter on its banner
        .first_press = [](bool adding) { return array_element("cmd1", adding ? 13 : 8); },
        .key = Qt::Key_Return,
        .entries = {{"くりあがりのあるたしざん", "＋", "8＋5", "13", "14"},
                    {"くりざがりのあるひきざん", "－", "13－5", "8", "9"}},
    });
    register_engine_answerer<Answerer>(frmtasu3::name);
}
