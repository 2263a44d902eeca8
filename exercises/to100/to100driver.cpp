// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the tests work the up-to-100 game: built into the test support only.
#include "exercises/to100/to100engine.h"
#include "exercises/to100/to100screen.h"
#include "support/exercisedrivers.h"

namespace {

// Clicks the cmd1 button of each decimal digit of number in turn, so 17 clicks cmd1(1) and then
// cmd1(7).
void click_digits(QWidget *screen, int number)
{
    for (const QChar digit : QString::number(number))
        click_control(screen, array_element("cmd1", digit.digitValue()));
}

// Works To100Engine with no window: draws a problem for adding_, types the answer into it one
// character at a time, then judges it.
class Answerer final : public EngineAnswererOf<To100Engine>
{
public:
    using EngineAnswererOf::EngineAnswererOf;
    bool answer(bool right) override
    {
        engine_.new_problem(adding_);
        // A wrong answer is the right one plus 1, so 17 is typed as "18".
        type(QString::number(right ? engine_.right_answer() : engine_.right_answer() + 1));
        return engine_.judge_answer() == To100Engine::Verdict::right;
    }
    // A number too large.
    std::optional<bool> answer_unjudged() override
    {
        engine_.new_problem(adding_);
        // This reads as 1000000, above largest_answer (100000), so the verdict is too_large and
        // nothing is counted.
        type(QStringLiteral("1000000"));
        return engine_.judge_answer() == To100Engine::Verdict::too_large;
    }

private:
    void type(const QString &text)
    {
        for (const QChar ch : text)
            engine_.append_to_answer(ch);
    }
};

} // namespace

void register_to100_drivers()
{
    // 15 ＋ 2 or 57 － 50, typed with the digit buttons; a wrong answer's box is closed with OK.
    register_exercise_driver(frm1nentasu2::name, {
        .problem = [](bool adding) {
            return adding ? QList<double>{0.5 / 3, 5.5 / 10, 2.5 / 10} : QList<double>{47.5 / 90, 5.5 / 6};
        },
        .answer = [](QWidget *screen, bool adding, bool right, ScreenTestEnv &env) {
            const int answer = adding ? 17 : 7;
            // The OK is set up before the digits and たしかめ are clicked, since the box of a wrong
            // answer opens during that click.
            if (!right)
                env.answer(MessageAnswer::ok);
            click_digits(screen, right ? answer : answer + 1);
            click_control(screen, QStringLiteral("cmdtasikame"));
        },
        .back_item = "mnutigau",
        .back_while_judging = true,
        .first_press = [](bool adding) { return array_element("cmd1", adding ? 1 : 7); },
        .key = Qt::Key_1,
        .long_answer = QStringLiteral("1234567"),
        .entries = {{"100までのたしざん", "＋", "15＋2", "17", "18"}, {"100までのひきざん", "－", "57－50", "7", "8"}},
    });
    register_engine_answerer<Answerer>(frm1nentasu2::name);
}
