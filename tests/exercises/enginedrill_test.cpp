#include "exercises/carry/carryengine.h"
#include "exercises/counting/countingengine.h"
#include "exercises/pairs/pairsengine.h"
#include "exercises/to100/to100engine.h"
#include "exercises/within10/within10engine.h"
#include "kit/randomsource.h"

#include <QTest>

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

} // namespace

// What every engine shares: ten problems, the right answers counted by its judging, advance and restart.
class EngineDrillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ten_problems_data();
    void ten_problems();
};

void EngineDrillTest::ten_problems_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<int>("right");
    for (const char *exercise : {"counting", "pairs", "within10", "carry", "to100"})
        for (const int right : {0, 4, 10})
            QTest::addRow("%s, %d right", exercise, right) << QString::fromLatin1(exercise) << right;
}

void EngineDrillTest::ten_problems()
{
    QFETCH(QString, exercise);
    QFETCH(int, right);
    MiddleDraws random;
    if (exercise == QLatin1String("counting")) {
        CountingEngine engine(random);
        run_drill(engine, right);
    } else if (exercise == QLatin1String("pairs")) {
        PairsEngine engine(random);
        run_drill(engine, right);
    } else if (exercise == QLatin1String("within10")) {
        Within10Engine engine(random);
        run_drill(engine, right);
    } else if (exercise == QLatin1String("carry")) {
        AnswerColourCycle colours;
        CarryEngine engine(random, colours);
        run_drill(engine, right);
    } else {
        To100Engine engine(random);
        run_drill(engine, right);
    }
}

QTEST_GUILESS_MAIN(EngineDrillTest)
#include "enginedrill_test.moc"
