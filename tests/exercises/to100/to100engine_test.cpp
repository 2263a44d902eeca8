/*
 * Tests To100Engine's problems, answer reading, rounding, judging and drill of ten. Most cases
 * feed the engine a ScriptedRandom, so each draw, and so each problem, is fixed by the test data.
 * One case uses a fixed-seed generator to check which problems a long run reaches and how often.
 * Each case follows the engine's own order: new_problem, type the answer, judge_answer, then
 * advance.
 */
#include "exercises/to100/to100engine.h"
#include "support/scriptedrandom.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace {

using Verdict = To100Engine::Verdict;
using Problem = std::pair<int, int>;

// The draw that floors to n out of range values, taken from the middle of n's interval.
double at(int n, int range)
{
    // The engine is expected to floor draw × range. For example, at(47, 90) = 47.5 / 90 ≈ 0.528;
    // times 90 that is 47.5, which floors to 47. Taking the middle of the interval keeps rounding
    // in the double from landing on a neighbour.
    return (n + 0.5) / range;
}

// A fixed-seed generator: the same long run of draws every time the test runs.
class SeededRandom final : public RandomSource
{
public:
    // Each call makes a fresh distribution over [0, 1); all state lives in generator_, so the run
    // of draws continues from call to call.
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); }
    // Reseeding does nothing here, so the reseed that new_problem asks for does not restart the
    // run and the 200000 problems are not all the same.
    void reseed() override {}

private:
    // A fixed seed makes the counts below the same on every run, so the statistical bounds cannot
    // fail by chance from one run to the next.
    std::mt19937_64 generator_{20261213};
};

// Every character must be accepted; a rejected one fails the current test.
void type(To100Engine &engine, const QString &text)
{
    for (const QChar ch : text)
        QVERIFY(engine.append_to_answer(ch));
}

} // namespace

class To100EngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void new_problem_data();
    void new_problem();
    void problems_over_many_draws_data();
    void problems_over_many_draws();
    void read_number_data();
    void read_number();
    void round_half_even_data();
    void round_half_even();
    void judge_answer_data();
    void judge_answer();
    void too_large_changes_nothing();
    void answer_text_takes_digits_and_points_only();
    void drill_and_texts();
};

void To100EngineTest::new_problem_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("answer");
    // Adding: r3, the first number, the second number, a second draw when it was 0, the cap above 90.
    QTest::newRow("r3 0: first from 10") << QList<double>{0.0, 0.0, at(9, 10)} << true << 10 << 9 << 19;
    QTest::newRow("r3 0: first up to 19") << QList<double>{at(0, 3), 0.999, at(5, 10)} << true << 19 << 5 << 24;
    QTest::newRow("r3 1: first from 10") << QList<double>{at(1, 3), 0.0, at(1, 10)} << true << 10 << 1 << 11;
    // With r3 at 1 or 2, the first number is 10 + floor(draw × 90): at(79, 90) gives 89. 0.999 ×
    // 10 floors to 9, so the answer is 98. 89 is below the cap, so no fourth draw is taken.
    QTest::newRow("r3 2: 89 + 9") << QList<double>{0.999, at(79, 90), 0.999} << true << 89 << 9 << 98;
    QTest::newRow("90 is not capped") << QList<double>{at(2, 3), at(80, 90), 0.999} << true << 90 << 9 << 99;
    QTest::newRow("0 drawn again") << QList<double>{at(0, 3), at(4, 10), 0.0, at(3, 10)} << true << 14 << 3 << 17;
    QTest::newRow("0 twice stands") << QList<double>{at(1, 3), at(50, 90), 0.0, 0.0} << true << 60 << 0 << 60;
    // Above 90 a further draw picks from the 100 − first values: 91 leaves 0 to 8, so 0.999 × 9
    // floors to 8. The earlier draw of 7 is replaced.
    QTest::newRow("91 capped to 8") << QList<double>{at(1, 3), at(81, 90), at(7, 10), 0.999} << true << 91 << 8 << 99;
    QTest::newRow("91 after two 0s") << QList<double>{at(1, 3), at(81, 90), 0.0, 0.0, at(3, 9)} << true << 91 << 3
                                     << 94;
    QTest::newRow("95 capped to 0") << QList<double>{at(2, 3), at(85, 90), 0.999, 0.0} << true << 95 << 0 << 95;
    QTest::newRow("99 only with 0") << QList<double>{0.999, 0.999, 0.999, 0.999} << true << 99 << 0 << 99;
    // Subtracting: the first number, then the number of tens up to its own tens.
    QTest::newRow("57 - 0") << QList<double>{at(47, 90), 0.0} << false << 57 << 0 << 57;
    QTest::newRow("57 - 50") << QList<double>{at(47, 90), 0.999} << false << 57 << 50 << 7;
    // Subtracting draws the number of tens from the first number's tens plus one. 57 gives 6
    // choices, so at(3, 6) gives 30 and 57 − 30 = 27.
    QTest::newRow("57 - 30") << QList<double>{at(47, 90), at(3, 6)} << false << 57 << 30 << 27;
    QTest::newRow("10 - 10") << QList<double>{0.0, 0.999} << false << 10 << 10 << 0;
    QTest::newRow("10 - 0") << QList<double>{0.0, at(0, 2)} << false << 10 << 0 << 10;
    QTest::newRow("20 - 20") << QList<double>{at(10, 90), 0.999} << false << 20 << 20 << 0;
    QTest::newRow("90 - 90") << QList<double>{at(80, 90), 0.999} << false << 90 << 90 << 0;
    QTest::newRow("99 - 90") << QList<double>{0.999, 0.999} << false << 99 << 90 << 9;
}

void To100EngineTest::new_problem()
{
    QFETCH(QList<double>, draws);
    QFETCH(bool, adding);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, answer);
    ScriptedRandom random(draws);
    To100Engine engine(random);
    // Typing an answer first shows that new_problem empties it.
    type(engine, QStringLiteral("12"));

    engine.new_problem(adding);

    // A draw left over, or an extra one taken from an empty script, means the engine used the
    // draws differently from these rows.
    QCOMPARE(random.left(), 0);  // no draw more or less than the formula takes
    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(engine.first_number(), first);
    QCOMPARE(engine.second_number(), second);
    QCOMPARE(engine.right_answer(), answer);
    QCOMPARE(engine.adding(), adding);
    QCOMPARE(engine.answer_text(), QString());
}

void To100EngineTest::problems_over_many_draws_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("addition") << true;
    QTest::newRow("subtraction") << false;
}

// A long run of draws reaches exactly the allowed problems, and the first numbers 10 to 19 come up
// in about 11 problems of 27 when adding, 1 of 9 when subtracting. + 0 is the rarest second number.
void To100EngineTest::problems_over_many_draws()
{
    QFETCH(bool, adding);
    QSet<Problem> expected;
    for (int first = 10; first <= 99; ++first) {
        if (adding) {
            for (int second = 0; second <= 9 && first + second <= 99; ++second)
                expected.insert({first, second});
        } else {
            for (int second = 0; second <= first; second += 10)
                expected.insert({first, second});
        }
    }

    // Adding allows 81 × 10 + (9 + 8 + … + 1) = 855 problems and subtracting allows 10 × (2 + 3 +
    // … + 10) = 540. 200000 runs are taken so every one of them turns up.
    constexpr int runs = 200000;
    SeededRandom random;
    To100Engine engine(random);
    QSet<Problem> reached;
    QHash<int, int> seconds;
    int teens = 0;
    for (int i = 0; i < runs; ++i) {
        engine.new_problem(adding);
        const Problem problem{engine.first_number(), engine.second_number()};
        // The message names the problem that is not allowed.
        QVERIFY2(expected.contains(problem), qPrintable(QStringLiteral("%1, %2").arg(problem.first).arg(problem.second)));
        reached.insert(problem);
        ++seconds[problem.second];
        if (problem.first < 20)
            ++teens;
    }
    QCOMPARE(reached, expected);

    const double teen_share = double(teens) / runs;
    // Adding: r3 = 0 (1 in 3) always gives 10 to 19, and otherwise 10 of 90 firsts do, so 1/3 +
    // 2/3 × 1/9 = 11/27. Subtracting draws only from the 90 firsts: 10/90 = 1/9.
    const double expected_share = adding ? 11.0 / 27 : 1.0 / 9;
    QVERIFY2(std::fabs(teen_share - expected_share) < 0.01, qPrintable(QString::number(teen_share)));
    if (adding) {
        // A second number of 0 mostly stands only after two 0 draws in a row, so it must come up
        // less than half as often as each of 1 to 9.
        for (int second = 1; second <= 9; ++second)
            QVERIFY(seconds[0] < seconds[second] / 2);
    }
}

void To100EngineTest::read_number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("a point only") << QStringLiteral(".") << 0.0;
    // Reading stops at the second point, so "..5" reads only ".", which is 0.
    QTest::newRow("two points") << QStringLiteral("..5") << 0.0;
    QTest::newRow("leading zeros") << QStringLiteral("0057") << 57.0;
    QTest::newRow("second point ends it") << QStringLiteral("12.5.3") << 12.5;
    QTest::newRow("a half") << QStringLiteral("56.5") << 56.5;
    QTest::newRow("trailing point") << QStringLiteral("5.") << 5.0;
    QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
    QTest::newRow("zeros with a point") << QStringLiteral("00.000") << 0.0;
    QTest::newRow("the limit") << QStringLiteral("100000") << 100000.0;
    // The limit plays no part in reading; it matters only when the answer is judged.
    QTest::newRow("past the limit") << QStringLiteral("100000.5") << 100000.5;
    // 400 nines overflow the double to infinity, and 400 zeros then a 1 underflow to 0; neither is
    // an error.
    QTest::newRow("too long for a double") << QString(400, QLatin1Char('9')) << std::numeric_limits<double>::infinity();
    QTest::newRow("too small for a double") << QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")
                                            << 0.0;
}

void To100EngineTest::read_number()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(To100Engine::read_number(text), value);
}

void To100EngineTest::round_half_even_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    // Ties go to the even neighbour: 12.5 becomes 12, while 13.5 becomes 14.
    QTest::newRow("12.5 down") << 12.5 << qint64(12);
    QTest::newRow("13.5 up") << 13.5 << qint64(14);
    QTest::newRow("0.5 to 0") << 0.5 << qint64(0);
    QTest::newRow("99.5 to 100") << 99.5 << qint64(100);
    QTest::newRow("below a half") << 56.49 << qint64(56);
    QTest::newRow("above a half") << 56.51 << qint64(57);
    QTest::newRow("whole") << 57.0 << qint64(57);
    QTest::newRow("the limit") << 100000.0 << qint64(100000);
}

void To100EngineTest::round_half_even()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(To100Engine::round_half_even(value), rounded);
}

void To100EngineTest::judge_answer_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Verdict>("verdict");
    // Each draw list fixes one problem for the rows below, as its comment says. The typed answer
    // is read, then rounded half to even, then compared.
    const QList<double> p56{at(46, 90), 0.0};          // 56 - 0
    const QList<double> p58{at(1, 3), at(40, 90), at(8, 10)};  // 50 + 8
    const QList<double> p57{at(1, 3), at(47, 90), 0.0, 0.0};   // 57 + 0
    const QList<double> p12{at(0, 3), at(2, 10), 0.0, 0.0};    // 12 + 0
    const QList<double> p20{at(10, 90), 0.999};         // 20 - 20
    QTest::newRow("56.5 for 56") << p56 << false << QStringLiteral("56.5") << Verdict::right;
    // 57.5 and 58.5 both round to the even 58, while 56.5 rounds to 56 and so is wrong for 57.
    QTest::newRow("57.5 for 58") << p58 << true << QStringLiteral("57.5") << Verdict::right;
    QTest::newRow("58.5 for 58") << p58 << true << QStringLiteral("58.5") << Verdict::right;
    QTest::newRow("56.5 not 57") << p57 << true << QStringLiteral("56.5") << Verdict::wrong;
    QTest::newRow("0057 for 57") << p57 << true << QStringLiteral("0057") << Verdict::right;
    QTest::newRow("75 for 57") << p57 << true << QStringLiteral("75") << Verdict::wrong;
    QTest::newRow("12.5.3 for 12") << p12 << true << QStringLiteral("12.5.3") << Verdict::right;
    // An empty answer reads as 0, which is right for 20 − 20 but wrong for 56.
    QTest::newRow("empty for 20 - 20") << p20 << false << QString() << Verdict::right;
    QTest::newRow("point for 20 - 20") << p20 << false << QStringLiteral(".") << Verdict::right;
    QTest::newRow("empty for 56") << p56 << false << QString() << Verdict::wrong;
    QTest::newRow("100000 is judged") << p56 << false << QStringLiteral("100000") << Verdict::wrong;
    // Anything read above 100000, even by a tenth, is sent back rather than judged.
    QTest::newRow("100000.1 is not") << p56 << false << QStringLiteral("100000.1") << Verdict::too_large;
    QTest::newRow("100001") << p56 << false << QStringLiteral("100001") << Verdict::too_large;
    QTest::newRow("400 nines") << p56 << false << QString(400, QLatin1Char('9')) << Verdict::too_large;
}

void To100EngineTest::judge_answer()
{
    QFETCH(QList<double>, draws);
    QFETCH(bool, adding);
    QFETCH(QString, answer);
    QFETCH(Verdict, verdict);
    ScriptedRandom random(draws);
    To100Engine engine(random);
    engine.new_problem(adding);
    QCOMPARE(random.left(), 0);
    type(engine, answer);

    // Only a right verdict is counted. The problem number stays 1, because judging does not
    // advance to the next problem.
    QCOMPARE(engine.answer_too_large(), verdict == Verdict::too_large);
    QCOMPARE(engine.judge_answer(), verdict);
    QCOMPARE(engine.counter().right_answers(), verdict == Verdict::right ? 1 : 0);
    QCOMPARE(engine.answer_text(), answer);
    QCOMPARE(engine.counter().problem_number(), 1);
}

// 100001 gets sent back: the answer, the problem and the counters stay, and the answer put right is
// judged as usual.
void To100EngineTest::too_large_changes_nothing()
{
    ScriptedRandom random({at(47, 90), at(2, 6)});  // 57 - 20
    To100Engine engine(random);
    engine.new_problem(false);
    type(engine, QStringLiteral("100001"));

    QCOMPARE(engine.judge_answer(), Verdict::too_large);
    // Judging twice shows that a too-large answer never counts, however often it is sent.
    QCOMPARE(engine.judge_answer(), Verdict::too_large);
    QCOMPARE(engine.answer_text(), QStringLiteral("100001"));
    QCOMPARE(engine.first_number(), 57);
    QCOMPARE(engine.second_number(), 20);
    QCOMPARE(engine.counter().right_answers(), 0);
    QCOMPARE(engine.counter().problem_number(), 1);

    // The answer must be cleared first, since typing appends to it.
    engine.clear_answer();
    type(engine, QStringLiteral("37"));
    QCOMPARE(engine.judge_answer(), Verdict::right);
    QCOMPARE(engine.counter().right_answers(), 1);
}

void To100EngineTest::answer_text_takes_digits_and_points_only()
{
    ScriptedRandom random;
    To100Engine engine(random);
    // The full-width digit is refused along with the letter, the signs, the comma, the space and
    // the carriage return.
    for (const QChar ch : QStringLiteral("5a7- ５,\r+"))
        engine.append_to_answer(ch);
    QCOMPARE(engine.answer_text(), QStringLiteral("57"));
    QVERIFY(!engine.append_to_answer(QLatin1Char('x')));
    QVERIFY(engine.append_to_answer(QLatin1Char('.')));
    // Points are not limited while typing; the second point is kept and only reading stops at it.
    QVERIFY(engine.append_to_answer(QLatin1Char('.')));
    QVERIFY(engine.append_to_answer(QLatin1Char('0')));
    QCOMPARE(engine.answer_text(), QStringLiteral("57..0"));
    engine.clear_answer();
    QCOMPARE(engine.answer_text(), QString());
}

// A drill of ten: right answers are counted into the praise points, wrong ones name the right answer;
// the tenth advance ends the drill and やりなおし starts afresh.
void To100EngineTest::drill_and_texts()
{
    ScriptedRandom random;
    To100Engine engine(random);
    // Four rights in ten, checked after the loop.
    const QList<bool> right{true, false, true, true, false, false, true, false, false, false};
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(engine.counter().problem_number(), i + 1);
        // Each problem queues its own two draws. The tens are i mod 6, so i = 1 gives 57 − 10 =
        // 47, the answer named in the texts below.
        random.add({at(47, 90), at(i % 6, 6)});  // 57 - 10 × (i mod 6)
        engine.new_problem(false);
        const int difference = 57 - 10 * (i % 6);
        QCOMPARE(engine.right_answer(), difference);
        // A wrong answer is typed as one more than the right one.
        type(engine, QString::number(right[i] ? difference : difference + 1));
        QCOMPARE(engine.judge_answer(), right[i] ? Verdict::right : Verdict::wrong);
        if (i == 3)
            QCOMPARE(engine.praise_line(), QStringLiteral("やったね 30 てん"));
        if (i == 1) {
            QCOMPARE(engine.correction_line(), QStringLiteral("こたえは 47 だよ"));
            QCOMPARE(engine.wrong_box_text(), QStringLiteral("せいかいは 47"));
        }
        // Only the tenth advance reports the drill's end.
        QCOMPARE(engine.advance(), i == 9);
    }
    QCOMPARE(engine.counter().right_answers(), 4);
    QCOMPARE(engine.praise_line(), QStringLiteral("やったね 40 てん"));

    // Restarting goes back to problem 1 with no rights counted.
    engine.restart();
    QCOMPARE(engine.counter().problem_number(), 1);
    QCOMPARE(engine.counter().right_answers(), 0);
}

// The engine needs no widgets, so the test runs without a GUI.
QTEST_GUILESS_MAIN(To100EngineTest)
#include "to100engine_test.moc"
