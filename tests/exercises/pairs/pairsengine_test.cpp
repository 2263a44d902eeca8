/*
 * Unit tests of PairsEngine on its own, each feeding a ScriptedRandom a fixed list of draws so
 * that new_problem builds a known split of a whole into two parts. The tests drive the engine the
 * way a screen would: digits, box skips and なおす through run_keys, then check_answer or
 * judge_answer, advance and restart. They then read back the two boxes, the entry box and the
 * counter. The draws for a problem must be queued before new_problem is called, and checks of
 * random.left() prove that each problem takes exactly three draws.
 */
#include "exercises/pairs/pairsengine.h"
#include "support/scriptedrandom.h"

#include <QStringList>
#include <QTest>

#include <cmath>

namespace {

// The largest double below 1, used to reach the top value of each draw's range.
const double almost_one = std::nextafter(1.0, 0.0);

// Draws that make the problem: picture kind, then first part, then second part.
QList<double> problem_draws(int kind, int first, int second)
{
    // Each draw is the middle of its value's slice. The kind is in tenths, the first part runs
    // from 1 to 9, and the second from 0 to 10 - first, so the whole never passes 10. For 3 と 4
    // the draws are 0.05, 2.5 / 9 and 4.5 / 8; the "order" row shows 0.25 giving 3 and 0.5 of 8
    // giving 4.
    return {(kind + 0.5) / 10.0, (first - 1 + 0.5) / 9.0, (second + 0.5) / (11 - first)};
}

// Runs a sequence of pupil's keys: a digit, "x" for a key that skips a box, "u" for なおす.
void run_keys(PairsEngine &engine, const QString &keys)
{
    // Keys are split on single spaces and empty pieces are dropped, so an empty string presses no
    // key.
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key == QLatin1String("x"))
            engine.skip_box();
        else if (key == QLatin1String("u"))
            engine.undo_digit();
        else
            engine.enter_digit(key.toInt());
    }
}

} // namespace

class PairsEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void draws_data();
    void draws();
    void keys_data();
    void keys();
    void entry_box_carries_over();
    void check_answer_data();
    void check_answer();
    void drill_of_ten();
    void split_text();
};

void PairsEngineTest::draws_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // These rows hit the bottom (all 0) and the top (almost_one) of each range: a first part of 1
    // allows a second part up to 9, 6 allows up to 4, and 9 allows only 0 or 1.
    QTest::newRow("1 は 1 と 0") << QList<double>{0.0, 0.0, 0.0} << 0 << 1 << 0;
    QTest::newRow("1 takes up to 9") << QList<double>{0.0, 0.0, almost_one} << 0 << 1 << 9;
    QTest::newRow("6 は 6 と 0") << QList<double>{0.35, 0.6, 0.0} << 3 << 6 << 0;
    QTest::newRow("6 takes up to 4") << QList<double>{0.35, 0.6, almost_one} << 3 << 6 << 4;
    QTest::newRow("9 takes at most 1") << QList<double>{almost_one, almost_one, almost_one} << 9 << 9 << 1;
    // the order of the draws: kind, first, second
    QTest::newRow("order") << QList<double>{0.75, 0.25, 0.5} << 7 << 3 << 4;
}

void PairsEngineTest::draws()
{
    QFETCH(QList<double>, draws);
    QFETCH(int, kind);
    QFETCH(int, first);
    QFETCH(int, second);
    ScriptedRandom random(draws);
    PairsEngine engine(random);

    engine.new_problem();

    // new_problem used exactly the three draws and none more.
    QCOMPARE(random.left(), 0);
    QCOMPARE(engine.picture_kind(), kind);
    QCOMPARE(engine.first_part(), first);
    QCOMPARE(engine.second_part(), second);
    QCOMPARE(engine.whole(), first + second);
    QVERIFY(engine.whole() <= 10);
}

void PairsEngineTest::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box0");
    QTest::addColumn<QString>("box1");
    QTest::addColumn<int>("entry");
    QTest::newRow("3 4") << "3 4" << "3" << "4" << 0;
    // A digit fills the entry box and moves it on, wrapping from box 1 back to box 0, so a third
    // digit replaces the first.
    QTest::newRow("a third digit starts over") << "3 4 5" << "5" << "4" << 1;
    // 3 moves the entry box to 1 and "x" moves it on to 0 without writing, so the 4 replaces the 3
    // and box 1 stays empty.
    QTest::newRow("a letter between") << "3 x 4" << "4" << "" << 1;
    QTest::newRow("a letter first") << "x 7" << "" << "7" << 0;
    QTest::newRow("two letters") << "3 x x" << "3" << "" << 1;
    QTest::newRow("なおす after one digit") << "3 u" << "" << "" << 0;
    QTest::newRow("なおす after two") << "3 4 u" << "3" << "" << 1;
    QTest::newRow("なおす twice") << "3 4 u u" << "" << "" << 0;
    // なおす steps the entry box back one place, wrapping, and empties that box; with nothing entered
    // it steps from box 0 back to box 1.
    QTest::newRow("なおす with none") << "u" << "" << "" << 1;
    QTest::newRow("なおす with none, then a digit") << "u 5" << "" << "5" << 0;
    QTest::newRow("0 in box 1") << "6 0" << "6" << "0" << 0;
}

void PairsEngineTest::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, box0);
    QFETCH(QString, box1);
    QFETCH(int, entry);
    ScriptedRandom random(problem_draws(0, 3, 4));
    PairsEngine engine(random);
    engine.new_problem();

    run_keys(engine, keys);

    QCOMPARE(engine.box(0), box0);
    QCOMPARE(engine.box(1), box1);
    QCOMPARE(engine.entry_box(), entry);
}

void PairsEngineTest::entry_box_carries_over()
{
    ScriptedRandom random(problem_draws(2, 5, 1));
    PairsEngine engine(random);
    engine.new_problem();
    QCOMPARE(engine.entry_box(), 0);
    engine.enter_digit(5);
    QCOMPARE(engine.entry_box(), 1);

    random.add(problem_draws(4, 2, 2));
    // new_problem empties both boxes but leaves the entry box where the last digit put it, so this
    // problem's first digit goes into box 1.
    engine.new_problem();
    QCOMPARE(engine.box(0), QString());
    QCOMPARE(engine.box(1), QString());
    QCOMPARE(engine.entry_box(), 1);
    QCOMPARE(engine.counter().problem_number(), 1);  // new_problem does not count
    engine.enter_digit(2);
    QCOMPARE(engine.box(1), QStringLiteral("2"));

    // Only one problem's draws are queued for advance, restart and new_problem together, and even
    // these three calls keep the entry box at 1.
    random.add(problem_draws(1, 1, 0));
    engine.enter_digit(3);  // box 0; the next digit would go into box 1
    engine.advance();
    engine.restart();
    engine.new_problem();
    QCOMPARE(engine.entry_box(), 1);
    QCOMPARE(engine.box(0), QString());
    QCOMPARE(engine.first_part(), 1);
}

void PairsEngineTest::check_answer_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<PairsEngine::Check>("result");
    // Any empty box gives empty_box before the digits are compared; swapped digits are wrong
    // because the parts' order counts.
    QTest::newRow("both empty") << 3 << 4 << "" << PairsEngine::Check::empty_box;
    QTest::newRow("box 1 empty") << 3 << 4 << "3" << PairsEngine::Check::empty_box;
    QTest::newRow("box 0 empty") << 3 << 4 << "x 4" << PairsEngine::Check::empty_box;
    QTest::newRow("right") << 3 << 4 << "3 4" << PairsEngine::Check::both_right;
    QTest::newRow("swapped") << 3 << 4 << "4 3" << PairsEngine::Check::not_right;
    QTest::newRow("first wrong") << 3 << 4 << "2 4" << PairsEngine::Check::not_right;
    QTest::newRow("second wrong") << 3 << 4 << "3 5" << PairsEngine::Check::not_right;
    QTest::newRow("second part 0") << 6 << 0 << "6 0" << PairsEngine::Check::both_right;
    QTest::newRow("whole for the first") << 6 << 0 << "0 6" << PairsEngine::Check::not_right;
}

void PairsEngineTest::check_answer()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, keys);
    QFETCH(PairsEngine::Check, result);
    ScriptedRandom random(problem_draws(0, first, second));
    PairsEngine engine(random);
    engine.new_problem();
    run_keys(engine, keys);
    const QString box0 = engine.box(0);
    const QString box1 = engine.box(1);
    const int entry = engine.entry_box();

    // check_answer only reports the result; judge_answer gives the same one and also counts a
    // right answer.
    QCOMPARE(engine.check_answer(), result);
    QCOMPARE(engine.counter().right_answers(), 0);
    QCOMPARE(engine.judge_answer(), result);

    // judging counts a right answer and changes nothing else
    QCOMPARE(engine.box(0), box0);
    QCOMPARE(engine.box(1), box1);
    QCOMPARE(engine.entry_box(), entry);
    QCOMPARE(engine.counter().problem_number(), 1);
    QCOMPARE(engine.counter().right_answers(), result == PairsEngine::Check::both_right ? 1 : 0);
}

void PairsEngineTest::drill_of_ten()
{
    ScriptedRandom random;
    PairsEngine engine(random);
    for (int n = 1; n <= 10; ++n) {
        random.add(problem_draws(0, 3, 4));
        engine.new_problem();
        QCOMPARE(engine.counter().problem_number(), n);
        // Odd problems are typed right and even ones swapped, so five of the ten are right.
        run_keys(engine, n % 2 == 1 ? QStringLiteral("3 4") : QStringLiteral("4 3"));
        engine.judge_answer();
        // advance reports the drill's end only after the tenth problem.
        QCOMPARE(engine.advance(), n == 10);
    }
    // The problem number runs on to 11 after the last advance.
    QCOMPARE(engine.counter().problem_number(), 11);
    QCOMPARE(engine.counter().right_answers(), 5);

    engine.restart();
    QCOMPARE(engine.counter().problem_number(), 1);
    QCOMPARE(engine.counter().right_answers(), 0);
    // After restart, new_problem still takes one problem's three draws.
    random.add(problem_draws(8, 2, 7));
    engine.new_problem();
    QCOMPARE(random.left(), 0);
    QCOMPARE(engine.picture_kind(), 8);
    QCOMPARE(engine.whole(), 9);
}

void PairsEngineTest::split_text()
{
    ScriptedRandom random(problem_draws(0, 3, 4) + problem_draws(0, 6, 0));
    PairsEngine engine(random);
    engine.new_problem();
    // The split text joins the two parts with " と ", and a second part of 0 is written out too.
    QCOMPARE(engine.split_text(), QStringLiteral("3 と 4"));
    engine.new_problem();
    QCOMPARE(engine.split_text(), QStringLiteral("6 と 0"));
}

QTEST_MAIN(PairsEngineTest)
#include "pairsengine_test.moc"
