#include "exercises/carry/carryengine.h"
#include "exercises/counting/countingengine.h"
#include "exercises/pairs/pairsengine.h"
#include "exercises/to100/to100engine.h"
#include "exercises/within10/within10engine.h"
#include "kit/randomsource.h"
#include "support/scriptedclock.h"

#include <QTest>

#include <type_traits>

namespace {

// Every draw in the middle: any number of problems, each a valid one.
class MiddleDraws final : public RandomSource
{
public:
    double next() override { return 0.5; }
    void reseed() override {}
};

// Each exercise's answer to the problem just drawn, right or wrong, through its own judging;
// true when the engine judged it right.
bool answer(CountingEngine &engine, bool right)
{
    engine.new_problem();
    return engine.judge_answer(right ? engine.picture_count() : engine.picture_count() % 20 + 1);
}

bool answer(PairsEngine &engine, bool right)
{
    engine.new_problem();
    engine.enter_digit(engine.first_part());
    engine.enter_digit(right ? engine.second_part() : (engine.second_part() + 1) % 10);
    return engine.judge_answer() == PairsEngine::Check::both_right;
}

bool answer(Within10Engine &engine, bool right)
{
    engine.new_problem(true);
    return engine.judge_answer(right ? engine.answer() : (engine.answer() + 1) % 10);
}

bool answer(CarryEngine &engine, bool right)
{
    engine.new_problem(false);
    return engine.judge_answer(right ? engine.answer() : engine.answer() + 1).has_value();
}

bool answer(To100Engine &engine, bool right)
{
    engine.new_problem(true);
    for (const QChar digit : QString::number(right ? engine.right_answer() : engine.right_answer() + 1))
        engine.append_to_answer(digit);
    return engine.judge_answer() == To100Engine::Verdict::right;
}

// A drill of ten with `right` of them answered right, spread over the drill; then a new drill.
template <typename Engine>
void run_drill(Engine &engine, int right)
{
    int counted = 0;
    for (int i = 0; i < DrillCounter::drill_length; ++i) {
        QCOMPARE(engine.counter().problem_number(), i + 1);
        const bool answer_right = i * right % 10 < right;
        QCOMPARE(answer(engine, answer_right), answer_right);
        counted += answer_right;
        QCOMPARE(engine.counter().right_answers(), counted);
        QCOMPARE(engine.advance(), i == DrillCounter::drill_length - 1);
    }
    QCOMPARE(engine.counter().right_answers(), right);
    QVERIFY(engine.counter().finished());

    engine.restart();
    QCOMPARE(engine.counter().problem_number(), 1);
    QCOMPARE(engine.counter().right_answers(), 0);
    QVERIFY(answer(engine, true));
    QCOMPARE(engine.counter().right_answers(), 1);
    QVERIFY(!engine.advance());
}

// What the kit adds to an answer the engine judged.
struct Reported
{
    int number;
    bool right;
    bool first_try;
    bool counted;
    double seconds;
    qint64 at_ms;  // on the scripted clock
};

// Answers with the clock moved between them: a right one, a wrong one (in the carry game then two in its hint),
// one judged a second after it was given, and a first one after starting again. Answers an engine sends back
// unjudged (an empty box, a number too large) are no line.
template <typename Engine>
void check_reports(Engine &engine)
{
    ScriptedClock clock;
    QList<AnswerLine> lines;
    engine.set_answer_listener([&](AnswerLine line) { lines.append(std::move(line)); });
    engine.problem_shown();
    QList<Reported> expected;
    clock.advance_ms(2000);
    answer(engine, true);
    expected.append({1, true, true, true, 2.0, 2000});
    engine.advance();
    clock.advance_ms(3500);
    answer(engine, false);
    expected.append({2, false, true, false, 3.5, 5500});
    if constexpr (std::is_same_v<Engine, CarryEngine>) {
        clock.advance_ms(4000);
        engine.judge_hint(engine.answer() + 1);  // timed from the answer before, never counted
        expected.append({2, false, false, false, 4.0, 9500});
        clock.advance_ms(1200);
        engine.judge_hint(engine.answer());
        expected.append({2, true, false, false, 1.2, 10700});
    }
    engine.advance();
    clock.advance_ms(1500);
    const qint64 given = clock.steady_ms();
    engine.answer_given();
    clock.advance_ms(1000);  // the screen's pause before it judges
    answer(engine, true);
    expected.append({3, true, true, true, 1.5, given});
    engine.restart();
    clock.advance_ms(2500);
    answer(engine, false);
    expected.append({1, false, true, false, 2.5, clock.steady_ms()});
    if constexpr (std::is_same_v<Engine, PairsEngine>) {
        engine.new_problem();
        QCOMPARE(engine.judge_answer(), PairsEngine::Check::empty_box);
    }
    if constexpr (std::is_same_v<Engine, To100Engine>) {
        engine.new_problem(true);
        for (const QChar digit : QStringLiteral("1000000"))
            engine.append_to_answer(digit);
        QCOMPARE(engine.judge_answer(), To100Engine::Verdict::too_large);
    }

    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const AnswerLine &line = lines[i];
        const Reported &want = expected[i];
        QCOMPARE(line.problem_number, want.number);
        QCOMPARE(line.right, want.right);
        QCOMPARE(line.first_try, want.first_try);
        QCOMPARE(line.counted, want.counted);
        QCOMPARE(line.seconds, want.seconds);
        QCOMPARE(line.time, ScriptedClock::school_morning().addSecs(want.at_ms / 1000));
        QVERIFY(!line.problem.isEmpty());
        QVERIFY(line.learner.isEmpty() && line.exercise.isEmpty());  // the screen adds them
    }
}

} // namespace

// What every engine shares: ten problems, the right answers counted by its judging, advance and restart.
class EngineDrillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ten_problems_data();
    void ten_problems();
    void judged_answers_are_reported_data();
    void judged_answers_are_reported();

private:
    // Runs `check` with a fresh engine of `exercise`.
    template <typename Check>
    void with_engine(const QString &exercise, Check check);
};

void EngineDrillTest::ten_problems_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<int>("right");
    for (const char *exercise : {"counting", "pairs", "within10", "carry", "to100"})
        for (const int right : {0, 4, 10})
            QTest::addRow("%s, %d right", exercise, right) << QString::fromLatin1(exercise) << right;
}

template <typename Check>
void EngineDrillTest::with_engine(const QString &exercise, Check check)
{
    MiddleDraws random;
    if (exercise == QLatin1String("counting")) {
        CountingEngine engine(random);
        check(engine);
    } else if (exercise == QLatin1String("pairs")) {
        PairsEngine engine(random);
        check(engine);
    } else if (exercise == QLatin1String("within10")) {
        Within10Engine engine(random);
        check(engine);
    } else if (exercise == QLatin1String("carry")) {
        AnswerColourCycle colours;
        CarryEngine engine(random, colours);
        check(engine);
    } else {
        To100Engine engine(random);
        check(engine);
    }
}

void EngineDrillTest::ten_problems()
{
    QFETCH(QString, exercise);
    QFETCH(int, right);
    with_engine(exercise, [right](auto &engine) { run_drill(engine, right); });
}

void EngineDrillTest::judged_answers_are_reported_data()
{
    QTest::addColumn<QString>("exercise");
    for (const char *exercise : {"counting", "pairs", "within10", "carry", "to100"})
        QTest::newRow(exercise) << QString::fromLatin1(exercise);
}

void EngineDrillTest::judged_answers_are_reported()
{
    QFETCH(QString, exercise);
    with_engine(exercise, [](auto &engine) { check_reports(engine); });
}

QTEST_GUILESS_MAIN(EngineDrillTest)
#include "enginedrill_test.moc"
