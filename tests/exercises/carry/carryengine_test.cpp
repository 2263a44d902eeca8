#include "exercises/carry/carryengine.h"
#include "support/scriptedrandom.h"

#include <QSet>
#include <QTest>

#include <utility>

namespace {

using Problem = std::pair<int, int>;

// One character per circle, 0..19: R red, B blue, G light green, . hidden.
QString circle_pattern(const CarryEngine &engine)
{
    QString pattern;
    for (const HintCircle &circle : engine.hint_circles()) {
        if (!circle.shown)
            pattern += u'.';
        else if (circle.colour == CarryEngine::red)
            pattern += u'R';
        else if (circle.colour == CarryEngine::blue)
            pattern += u'B';
        else if (circle.colour == CarryEngine::light_green)
            pattern += u'G';
        else
            pattern += u'?';
    }
    return pattern;
}

} // namespace

class CarryEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void new_problem_data();
    void new_problem();
    void problems_cross_ten_data();
    void problems_cross_ten();
    void hint_data();
    void hint();
    void answer_colours_cycle_across_openings();
    void praise_data();
    void praise();
    void only_right_first_answers_count();
    void drill_is_ten_problems();
};

void CarryEngineTest::new_problem_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("answer");
    QTest::newRow("2 + 9") << QList<double>{0.0, 0.999} << true << 2 << 9 << 11;
    QTest::newRow("9 + 2") << QList<double>{0.999, 0.0} << true << 9 << 2 << 11;
    QTest::newRow("9 + 9") << QList<double>{0.999, 0.999} << true << 9 << 9 << 18;
    QTest::newRow("6 + 7") << QList<double>{0.5, 0.5} << true << 6 << 7 << 13;
    QTest::newRow("11 - 9") << QList<double>{0.0, 0.0} << false << 11 << 9 << 2;
    QTest::newRow("11 - 2") << QList<double>{0.0, 0.999} << false << 11 << 2 << 9;
    QTest::newRow("18 - 9") << QList<double>{0.999, 0.999} << false << 18 << 9 << 9;
    QTest::newRow("15 - 7") << QList<double>{0.5, 0.5} << false << 15 << 7 << 8;
}

void CarryEngineTest::new_problem()
{
    QFETCH(QList<double>, draws);
    QFETCH(bool, adding);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, answer);
    ScriptedRandom random(draws);
    AnswerColourCycle colours;
    CarryEngine engine(random, colours);

    engine.new_problem(adding);

    QCOMPARE(random.left(), 0);
    QCOMPARE(engine.first_number(), first);
    QCOMPARE(engine.second_number(), second);
    QCOMPARE(engine.answer(), answer);
    // 0, 1, 10 and 19 are never right, yet every button is judged the same way.
    for (int clicked = 0; clicked < CarryEngine::button_count; ++clicked) {
        QCOMPARE(engine.is_right(clicked), clicked == answer);
        QCOMPARE(engine.judge_hint(clicked), clicked == answer);
    }
}

void CarryEngineTest::problems_cross_ten_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("addition") << true;
    QTest::newRow("subtraction") << false;
}

// Over a fine grid of draws, the problems reached are exactly those that cross ten.
void CarryEngineTest::problems_cross_ten()
{
    QFETCH(bool, adding);
    QSet<Problem> expected;
    if (adding) {
        for (int first = 2; first <= 9; ++first)
            for (int second = 1; second <= 9; ++second)
                if (first + second >= 11)
                    expected.insert({first, second});
    } else {
        for (int first = 11; first <= 18; ++first)
            for (int second = 1; second <= 9; ++second)
                if (second > first % 10)
                    expected.insert({first, second});
    }

    constexpr int grid = 40;
    QSet<Problem> reached;
    QSet<int> answers;
    ScriptedRandom random;
    AnswerColourCycle colours;
    CarryEngine engine(random, colours);
    for (int i = 0; i < grid; ++i) {
        for (int j = 0; j < grid; ++j) {
            random.add({double(i) / grid, double(j) / grid});
            engine.new_problem(adding);
            reached.insert({engine.first_number(), engine.second_number()});
            answers.insert(engine.answer());
        }
    }
    QCOMPARE(random.left(), 0);
    QCOMPARE(reached, expected);

    QSet<int> expected_answers;
    for (int a = adding ? 11 : 2; a <= (adding ? 18 : 9); ++a)
        expected_answers.insert(a);
    QCOMPARE(answers, expected_answers);  // so never a sum of 10
    QSet<Problem> edge;
    for (const Problem &p : std::as_const(reached))
        if (p.first == (adding ? 2 : 18))
            edge.insert(p);
    QCOMPARE(edge, (QSet<Problem>{{adding ? 2 : 18, 9}}));  // 2 ＋ 9 and 18 － 9 stand alone
}

void CarryEngineTest::hint_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("circles");  // first row, then second row
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<quint32>("explanation_colour");
    QTest::addColumn<QString>("wrong_explanation");
    QTest::addColumn<quint32>("wrong_colour");
    // 8 ＋ 5: 0.75 → 8; ⌊7 × 0.4⌋ = 2 → 2 + 3 = 5
    QTest::newRow("8 + 5") << QList<double>{0.75, 0.4} << true << QStringLiteral("＋") << QStringLiteral("8＋5＝")
                           << QStringLiteral("RRRRRRRRBB" "BBB.......") << QStringLiteral("あわせていくつかな。")
                           << 0x00FF00u << QStringLiteral("○はぜんぶでいくつ？") << 0xFF00FFu;
    // 13 － 5: 0.25 → 13; 9 − ⌊6 × 0.7⌋ = 5
    QTest::newRow("13 - 5") << QList<double>{0.25, 0.7} << false << QStringLiteral("－") << QStringLiteral("13－5＝")
                            << QStringLiteral("GGGGGGGGRR" "RRR.......") << QStringLiteral("○がひくかずだよ。")
                            << 0xFF0000u << QStringLiteral("○をかぞえて") << 0x00FF00u;
    QTest::newRow("2 + 9") << QList<double>{0.0, 0.0} << true << QStringLiteral("＋") << QStringLiteral("2＋9＝")
                           << QStringLiteral("RRBBBBBBBB" "B.........") << QStringLiteral("あわせていくつかな。")
                           << 0x00FF00u << QStringLiteral("○はぜんぶでいくつ？") << 0xFF00FFu;
    QTest::newRow("9 + 9") << QList<double>{0.999, 0.999} << true << QStringLiteral("＋") << QStringLiteral("9＋9＝")
                           << QStringLiteral("RRRRRRRRRB" "BBBBBBBB..") << QStringLiteral("あわせていくつかな。")
                           << 0x00FF00u << QStringLiteral("○はぜんぶでいくつ？") << 0xFF00FFu;
    QTest::newRow("18 - 9") << QList<double>{0.999, 0.0} << false << QStringLiteral("－") << QStringLiteral("18－9＝")
                            << QStringLiteral("GGGGGGGGGR" "RRRRRRRR..") << QStringLiteral("○がひくかずだよ。")
                            << 0xFF0000u << QStringLiteral("○をかぞえて") << 0x00FF00u;
    QTest::newRow("11 - 2") << QList<double>{0.0, 0.999} << false << QStringLiteral("－") << QStringLiteral("11－2＝")
                            << QStringLiteral("GGGGGGGGGR" "R.........") << QStringLiteral("○がひくかずだよ。")
                            << 0xFF0000u << QStringLiteral("○をかぞえて") << 0x00FF00u;
}

void CarryEngineTest::hint()
{
    QFETCH(QList<double>, draws);
    QFETCH(bool, adding);
    QFETCH(QString, sign);
    QFETCH(QString, problem);
    QFETCH(QString, circles);
    QFETCH(QString, explanation);
    QFETCH(quint32, explanation_colour);
    QFETCH(QString, wrong_explanation);
    QFETCH(quint32, wrong_colour);
    ScriptedRandom random(draws);
    AnswerColourCycle colours;
    CarryEngine engine(random, colours);
    engine.new_problem(adding);

    QVERIFY(!engine.hint_shown());
    engine.show_hint();
    QVERIFY(engine.hint_shown());
    QCOMPARE(engine.hint_problem(sign), problem);
    QCOMPARE(circle_pattern(engine), circles);
    QCOMPARE(engine.hint_explanation().text, explanation);
    QCOMPARE(engine.hint_explanation().colour, explanation_colour);
    QCOMPARE(engine.hint_wrong_explanation().text, wrong_explanation);
    QCOMPARE(engine.hint_wrong_explanation().colour, wrong_colour);
    QCOMPARE(CarryEngine::hint_right_explanation().text, QStringLiteral("よくできました。"));
    QCOMPARE(CarryEngine::hint_right_explanation().colour, 0x0000FFu);

    // The next problem closes the hint.
    random.add({0.5, 0.5});
    QVERIFY(!engine.advance());
    engine.new_problem(adding);
    QVERIFY(!engine.hint_shown());
}

// Each problem takes the next of the eight colours; a drill opened again carries on the cycle
// where the last one left it, and after silver comes black again.
void CarryEngineTest::answer_colours_cycle_across_openings()
{
    const QList<Rgb> cycle{0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0};
    ScriptedRandom random;
    AnswerColourCycle colours;
    QList<Rgb> seen;
    for (int opening = 0; opening < 2; ++opening) {
        CarryEngine engine(random, colours);
        for (int problem = 0; problem < 6; ++problem) {
            random.add({0.5, 0.5});
            engine.new_problem(opening == 0);
            seen.append(engine.answer_colour());
        }
    }
    QCOMPARE(seen, cycle + cycle.first(4));
    QCOMPARE(colours.next, 4);
}

void CarryEngineTest::praise_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<QString>("word");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("0 やったね") << 0.0 << QStringLiteral("やったね") << 0x000000u;
    QTest::newRow("1 おめでとう") << 0.1 << QStringLiteral("おめでとう") << 0x000080u;
    QTest::newRow("4 すごいぞ") << 0.45 << QStringLiteral("すごいぞ") << 0x800000u;
    QTest::newRow("6 せいかい") << 0.69 << QStringLiteral("せいかい") << 0x808000u;
    QTest::newRow("7 いいぞ") << 0.7 << QStringLiteral("いいぞ") << 0x0000FFu;
    QTest::newRow("8 あってるよ") << 0.8 << QStringLiteral("あってるよ") << 0xFF0000u;
    QTest::newRow("9 ピンポン") << 0.999 << QStringLiteral("ピンポン") << 0x0000FFu;
}

// A right answer reseeds, draws the word and shows the points including this answer.
void CarryEngineTest::praise()
{
    QFETCH(double, draw);
    QFETCH(QString, word);
    QFETCH(quint32, colour);
    ScriptedRandom random({0.5, 0.5, 0.0});  // 6 ＋ 7, then a first praise
    AnswerColourCycle colours;
    CarryEngine engine(random, colours);
    engine.new_problem(true);
    QVERIFY(engine.judge_answer(13));

    random.add({0.5, 0.5, draw});
    QVERIFY(!engine.advance());
    engine.new_problem(true);
    const std::optional<ColouredText> praise = engine.judge_answer(13);
    QVERIFY(praise);
    QCOMPARE(praise->text, word + QStringLiteral("。20 てん"));
    QCOMPARE(praise->colour, colour);
    QCOMPARE(random.reseeds(), 2);
    QCOMPARE(random.left(), 0);
}

// Wrong first answers and every hint answer give no points; a wrong answer draws nothing.
void CarryEngineTest::only_right_first_answers_count()
{
    ScriptedRandom random({0.25, 0.7});  // 13 － 5
    AnswerColourCycle colours;
    CarryEngine engine(random, colours);
    engine.new_problem(false);

    QVERIFY(!engine.judge_answer(18));
    QCOMPARE(engine.counter().right_answers(), 0);
    engine.show_hint();
    QVERIFY(!engine.judge_hint(7));
    QVERIFY(engine.judge_hint(8));
    QCOMPARE(engine.counter().right_answers(), 0);
    QCOMPARE(random.reseeds(), 0);

    random.add({0.25, 0.7, 0.0});
    QVERIFY(!engine.advance());
    engine.new_problem(false);
    const std::optional<ColouredText> praise = engine.judge_answer(8);
    QVERIFY(praise);
    QCOMPARE(praise->text, QStringLiteral("やったね。10 てん"));
    QCOMPARE(engine.counter().right_answers(), 1);
}

// Ten problems whatever the answers; moving on draws nothing, the next problem keeps the sign.
void CarryEngineTest::drill_is_ten_problems()
{
    ScriptedRandom random({0.5, 0.5});
    AnswerColourCycle colours;
    CarryEngine engine(random, colours);
    engine.new_problem(false);
    for (int problem = 1; problem < 10; ++problem) {
        QCOMPARE(engine.counter().problem_number(), problem);
        QVERIFY(!engine.advance());
        random.add({0.0, 0.0});
        engine.new_problem(engine.adding());
        QVERIFY(!engine.adding());
    }
    QCOMPARE(engine.counter().problem_number(), 10);
    QVERIFY(engine.advance());
    QCOMPARE(random.left(), 0);
}

QTEST_GUILESS_MAIN(CarryEngineTest)
#include "carryengine_test.moc"
