#include "app/catalogue.h"
#include "exercises/exerciseregistry.h"
#include "kit/drillengine.h"
#include "kit/randomsource.h"
#include "support/exercisedrivers.h"
#include "support/scriptedclock.h"
#include "support/testservices.h"

#include <QTest>

namespace {

// Every draw in the middle: any number of problems, each a valid one.
class MiddleDraws final : public RandomSource
{
public:
    double next() override { return 0.5; }
    void reseed() override {}
};

// A drill of ten with `right` of them answered right, spread over the drill; then a new drill.
void run_drill(EngineAnswerer &answerer, int right)
{
    DrillEngine &engine = answerer.engine();
    int counted = 0;
    for (int i = 0; i < DrillCounter::drill_length; ++i) {
        QCOMPARE(engine.counter().problem_number(), i + 1);
        const bool answer_right = i * right % 10 < right;
        QCOMPARE(answerer.answer(answer_right), answer_right);
        counted += answer_right;
        QCOMPARE(engine.counter().right_answers(), counted);
        QCOMPARE(engine.advance(), i == DrillCounter::drill_length - 1);
    }
    QCOMPARE(engine.counter().right_answers(), right);
    QVERIFY(engine.counter().finished());

    engine.restart();
    QCOMPARE(engine.counter().problem_number(), 1);
    QCOMPARE(engine.counter().right_answers(), 0);
    QVERIFY(answerer.answer(true));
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
void check_reports(EngineAnswerer &answerer)
{
    DrillEngine &engine = answerer.engine();
    ScriptedClock clock;
    engine.set_clock(clock);
    QList<AnswerLine> lines;
    engine.set_answer_listener([&](AnswerLine line) { lines.append(std::move(line)); });
    engine.problem_shown();
    QList<Reported> expected;
    clock.advance_ms(2000);
    answerer.answer(true);
    expected.append({1, true, true, true, 2.0, 2000});
    engine.advance();
    clock.advance_ms(3500);
    answerer.answer(false);
    expected.append({2, false, true, false, 3.5, 5500});
    if (answerer.has_later_tries()) {
        clock.advance_ms(4000);
        answerer.answer_again(false);  // timed from the answer before, never counted
        expected.append({2, false, false, false, 4.0, 9500});
        clock.advance_ms(1200);
        answerer.answer_again(true);
        expected.append({2, true, false, false, 1.2, 10700});
    }
    engine.advance();
    clock.advance_ms(1500);
    const qint64 given = clock.steady_ms();
    engine.answer_given();
    clock.advance_ms(1000);  // the screen's pause before it judges
    answerer.answer(true);
    expected.append({3, true, true, true, 1.5, given});
    engine.restart();
    clock.advance_ms(2500);
    answerer.answer(false);
    expected.append({1, false, true, false, 2.5, clock.steady_ms()});
    if (const std::optional<bool> sent_back = answerer.answer_unjudged())
        QVERIFY(*sent_back);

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
// Each catalogue entry's engine comes from its exercise's answerer (exercises/<name>/<name>driver.cpp).
class EngineDrillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The data rows below read the catalogue.
    void initTestCase() { register_exercises(test_services()); }
    void ten_problems_data();
    void ten_problems();
    void judged_answers_are_reported_data();
    void judged_answers_are_reported();
};

namespace {

QString entry_tag(int entry)
{
    return QString::number(entry) + QLatin1Char(' ') + catalogue_entry(entry).list_text;
}

// A fresh engine of the entry's exercise, drawing from `random`; fails the test when its exercise has none.
std::unique_ptr<EngineAnswerer> answerer_of(int entry, RandomSource &random)
{
    const CatalogueEntry &row = catalogue_entry(entry);
    const MakeEngineAnswerer make = engine_answerer(row.screen);
    if (!make) {
        QTest::qFail(qPrintable(entry_tag(entry) + QStringLiteral(": its exercise registers no engine answerer")),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return make(random, row.sign != minus_sign());
}

} // namespace

void EngineDrillTest::ten_problems_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("right");
    for (int entry = 0; entry < catalogue_size(); ++entry)
        for (const int right : {0, 4, 10})
            QTest::addRow("%s, %d right", qPrintable(entry_tag(entry)), right) << entry << right;
}

void EngineDrillTest::ten_problems()
{
    QFETCH(int, entry);
    QFETCH(int, right);
    MiddleDraws random;
    const std::unique_ptr<EngineAnswerer> answerer = answerer_of(entry, random);
    if (!answerer)
        return;
    run_drill(*answerer, right);
}

void EngineDrillTest::judged_answers_are_reported_data()
{
    QTest::addColumn<int>("entry");
    for (int entry = 0; entry < catalogue_size(); ++entry)
        QTest::newRow(qPrintable(entry_tag(entry))) << entry;
}

void EngineDrillTest::judged_answers_are_reported()
{
    QFETCH(int, entry);
    MiddleDraws random;
    const std::unique_ptr<EngineAnswerer> answerer = answerer_of(entry, random);
    if (!answerer)
        return;
    check_reports(*answerer);
}

QTEST_GUILESS_MAIN(EngineDrillTest)
#include "enginedrill_test.moc"
