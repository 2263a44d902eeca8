/*
 * Drives CountingEngine with a ScriptedRandom that hands out prepared draws in order, so each test
 * knows exactly which numbers a new_problem call consumes. A problem takes nineteen swap draws
 * that shuffle the twenty slots, then one draw for the count and one for the kind. The helpers
 * below build those lists, and tests check random.left() to show that every draw was used and none
 * more. The tests cover the starting settings, the shape of the shuffled slot order, the mapping
 * from draws to count and kind, which slots show pictures at each difficulty, answer judging and
 * the ten-problem drill counter.
 */
#include "exercises/counting/countingengine.h"
#include "support/scriptedrandom.h"

#include <QTest>

#include <algorithm>
#include <cstdint>

namespace {

using Difficulty = CountingEngine::Difficulty;
using PictureGroup = CountingEngine::PictureGroup;

// One draw fewer than there are slots, one for each swap of a shuffle; problem_draws asserts that
// every swap list has exactly this length.
constexpr int permutation_draws = CountingEngine::slot_count - 1;

// The draws of one new_problem: one per swap, then the count, then the kind.
QList<double> problem_draws(const QList<double> &swaps, double count, double kind)
{
    Q_ASSERT(swaps.size() == permutation_draws);
    // The order here is the order in which the engine consumes the draws, so count and kind must
    // come after all the swaps.
    return swaps + QList<double>{count, kind};
}

QList<double> same_swaps(double r)
{
    // Repeating one value pins every swap to the same end of its range, which gives the fixed
    // orders that the cycle test expects.
    return QList<double>(permutation_draws, r);
}

// Reproducible spread of draws in [0, 1) from a small linear congruential generator.
QList<double> spread_swaps(std::uint32_t seed)
{
    QList<double> swaps;
    for (int i = 0; i < permutation_draws; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so a given seed always yields the same sequence.
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits keeps the top 24, and dividing by 2^24 maps them into [0, 1)
        // without reaching 1: all ones gives 16777215 / 16777216.
        swaps.append((seed >> 8) / double(1u << 24));
    }
    return swaps;
}

QList<int> all_slots()
{
    // The sorted form of any complete slot order, 0 to slot_count - 1, used to check that an order
    // is a permutation.
    QList<int> slots;
    for (int k = 0; k < CountingEngine::slot_count; ++k)
        slots.append(k);
    return slots;
}

} // namespace

class CountingEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opening_state();
    void slot_order_is_one_cycle_data();
    void slot_order_is_one_cycle();
    void count_and_kind_data();
    void count_and_kind();
    void new_problem_keeps_settings_and_index();
    void visible_slots_data();
    void visible_slots();
    void hard_single_picture_never_top_left();
    void full_grid_data();
    void full_grid();
    void judge_answer();
    void problem_index_through_a_drill();
};

void CountingEngineTest::opening_state()
{
    ScriptedRandom random;  // empty: the constructor must not draw
    CountingEngine engine(random);
    // A fresh engine starts easy, with animals, at problem 0 and with no right answers.
    QCOMPARE(engine.difficulty(), Difficulty::easy);
    QCOMPARE(engine.picture_group(), PictureGroup::animals);
    QCOMPARE(engine.problem_index(), 0);
    QCOMPARE(engine.counter().right_answers(), 0);
}

void CountingEngineTest::slot_order_is_one_cycle_data()
{
    QTest::addColumn<QList<double>>("swaps");
    QTest::addColumn<QList<int>>("expected");  // empty: only the cycle is checked
    // shift_left maps each k to k + 1 and 19 back to 0; shift_right starts with 19 and then lists
    // 0 to 18, so slot 0 holds 19 and each k > 0 holds k - 1.
    QList<int> shift_left;
    QList<int> shift_right{19};
    for (int k = 0; k < CountingEngine::slot_count; ++k) {
        shift_left.append((k + 1) % CountingEngine::slot_count);
        if (k < 19)
            shift_right.append(k);
    }
    // Every swap with slot 0, and every swap with the neighbour below: the two ends of j = floor(r × i).
    QTest::newRow("all draws 0") << same_swaps(0.0) << shift_left;
    QTest::newRow("all draws near 1") << same_swaps(0.999) << shift_right;
    QTest::newRow("all draws 0.5") << same_swaps(0.5) << QList<int>{};
    QTest::newRow("spread 1") << spread_swaps(1) << QList<int>{};
    QTest::newRow("spread 2") << spread_swaps(2) << QList<int>{};
    QTest::newRow("spread 3") << spread_swaps(77) << QList<int>{};
}

// Every slot moves and following the order from slot 0 visits all twenty before coming back.
void CountingEngineTest::slot_order_is_one_cycle()
{
    QFETCH(QList<double>, swaps);
    QFETCH(QList<int>, expected);
    // Count and kind draws of 0 are scripted only so that new_problem can finish; this test looks
    // at slot_order alone.
    ScriptedRandom random(problem_draws(swaps, 0.0, 0.0));
    CountingEngine engine(random);

    engine.new_problem();

    // All twenty-one draws must be consumed, no more and no fewer.
    QCOMPARE(random.left(), 0);
    const auto &order = engine.slot_order();
    if (!expected.isEmpty())
        QCOMPARE(QList<int>(order.begin(), order.end()), expected);
    // Sorting first proves the order is a permutation of 0 to 19, so the walk below only ever
    // visits real slots.
    QList<int> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, all_slots());
    // Following the order from slot 0 must take exactly twenty steps to return. The step bound
    // stops the loop if it never returns, and the final comparison then fails.
    int slot = 0;
    int steps = 0;
    do {
        QVERIFY2(order[std::size_t(slot)] != slot, "a slot kept its place");
        slot = order[std::size_t(slot)];
        ++steps;
    } while (slot != 0 && steps <= CountingEngine::slot_count);
    QCOMPARE(steps, CountingEngine::slot_count);
}

void CountingEngineTest::count_and_kind_data()
{
    QTest::addColumn<double>("count_draw");
    QTest::addColumn<double>("kind_draw");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("kind");
    // The count is floor(20r) + 1 and the kind floor(10r). So 0.5 gives floor(10) + 1 = 11 and
    // floor(5) = 5, and 0.0999 gives floor(1.998) + 1 = 2 and floor(0.999) = 0.
    QTest::newRow("count 1, kind 9") << 0.0 << 0.9999 << 1 << 9;
    QTest::newRow("count 20, kind 0") << 0.9999 << 0.0 << 20 << 0;
    QTest::newRow("middle") << 0.5 << 0.5 << 11 << 5;
    QTest::newRow("just below a step") << 0.0999 << 0.0999 << 2 << 0;
}

// The count is drawn after the nineteen swaps and before the kind.
void CountingEngineTest::count_and_kind()
{
    QFETCH(double, count_draw);
    QFETCH(double, kind_draw);
    QFETCH(int, count);
    QFETCH(int, kind);
    // All swap draws are 0 because the slot order plays no part in count or kind.
    ScriptedRandom random(problem_draws(same_swaps(0.0), count_draw, kind_draw));
    CountingEngine engine(random);

    engine.new_problem();

    QCOMPARE(random.left(), 0);
    // One reseed is expected per new_problem call; the next test sees two after two calls.
    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(engine.picture_count(), count);
    QCOMPARE(engine.picture_kind(), kind);
}

void CountingEngineTest::new_problem_keeps_settings_and_index()
{
    ScriptedRandom random;
    CountingEngine engine(random);
    // The settings and one advance are made before any draws are scripted, so none of them is
    // expected to draw.
    engine.choose_difficulty(Difficulty::hard);
    engine.choose_picture_group(PictureGroup::other);
    engine.advance();

    random.add(problem_draws(spread_swaps(5), 0.3, 0.7));
    engine.new_problem();
    // A right answer between the two problems shows that the counter keeps its count across
    // new_problem.
    QVERIFY(engine.judge_answer(engine.picture_count()));
    random.add(problem_draws(spread_swaps(6), 0.6, 0.2));
    engine.new_problem();

    QCOMPARE(random.left(), 0);
    QCOMPARE(random.reseeds(), 2);
    QCOMPARE(engine.difficulty(), Difficulty::hard);
    QCOMPARE(engine.picture_group(), PictureGroup::other);
    // One advance and two new_problem calls leave the index at 1, so new_problem does not move it.
    QCOMPARE(engine.problem_index(), 1);
    QCOMPARE(engine.counter().right_answers(), 1);
    // 0.6 gives floor(12) + 1 = 13 and 0.2 gives floor(2) = 2, both taken from the second
    // problem's draws.
    QCOMPARE(engine.picture_count(), 13);
    QCOMPARE(engine.picture_kind(), 2);
}

void CountingEngineTest::visible_slots_data()
{
    QTest::addColumn<Difficulty>("difficulty");
    QTest::addColumn<QList<double>>("swaps");
    QTest::addColumn<double>("count_draw");
    QTest::addColumn<QList<int>>("expected");
    // 7: the whole first row and the first two slots of the second
    QTest::newRow("easy 7") << Difficulty::easy << same_swaps(0.999) << 0.3 << QList<int>{0, 1, 2, 3, 4, 5, 6};
    // A count draw of 0 gives one picture, and easy puts it in the top-left slot whatever the
    // order.
    QTest::newRow("easy 1") << Difficulty::easy << same_swaps(0.999) << 0.0 << QList<int>{0};
    // The order 19, 0, 1, ..., 18: the start of slot_order, in its order
    QTest::newRow("hard 3") << Difficulty::hard << same_swaps(0.999) << 0.1 << QList<int>{19, 0, 1};
    // All swap draws of 0 make the order 1, 2, ..., 19, 0. A count draw of 0.3 gives floor(6) + 1
    // = 7, so the seven pictures take slots 1 to 7.
    QTest::newRow("hard 7") << Difficulty::hard << same_swaps(0.0) << 0.3 << QList<int>{1, 2, 3, 4, 5, 6, 7};
}

void CountingEngineTest::visible_slots()
{
    QFETCH(Difficulty, difficulty);
    QFETCH(QList<double>, swaps);
    QFETCH(double, count_draw);
    QFETCH(QList<int>, expected);
    ScriptedRandom random(problem_draws(swaps, count_draw, 0.0));
    CountingEngine engine(random);
    engine.choose_difficulty(difficulty);

    engine.new_problem();

    // Compared in order: easy yields ascending slots, while hard yields the first count entries of
    // slot_order.
    QCOMPARE(engine.visible_slots(), expected);
}

// Over many draw sets the one picture of a hard problem stands anywhere but the top-left slot.
void CountingEngineTest::hard_single_picture_never_top_left()
{
    ScriptedRandom random;
    CountingEngine engine(random);
    engine.choose_difficulty(Difficulty::hard);
    // reached[k] records whether any seed put the single picture in slot k.
    QList<bool> reached(CountingEngine::slot_count, false);
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        // A count draw of 0 makes every problem show exactly one picture; only the swaps vary with
        // the seed.
        random.add(problem_draws(spread_swaps(seed), 0.0, 0.0));
        engine.new_problem();
        const QList<int> slots = engine.visible_slots();
        QCOMPARE(slots.size(), 1);
        // The picture goes in the first entry of slot_order, and because that order is one cycle,
        // slot 0 never maps to itself.
        QVERIFY2(slots[0] != 0, qPrintable(QStringLiteral("seed %1").arg(seed)));
        reached[slots[0]] = true;
    }
    // The single picture is really scattered: every other slot is reached.
    QCOMPARE(reached.count(true), CountingEngine::slot_count - 1);
}

void CountingEngineTest::full_grid_data()
{
    QTest::addColumn<Difficulty>("difficulty");
    QTest::newRow("easy") << Difficulty::easy;
    QTest::newRow("hard") << Difficulty::hard;
}

void CountingEngineTest::full_grid()
{
    QFETCH(Difficulty, difficulty);
    // 0.9999 gives floor(19.998) + 1 = 20, the largest count, so every slot must show whatever the
    // difficulty.
    ScriptedRandom random(problem_draws(spread_swaps(9), 0.9999, 0.0));
    CountingEngine engine(random);
    engine.choose_difficulty(difficulty);

    engine.new_problem();

    QCOMPARE(engine.picture_count(), 20);
    QList<int> slots = engine.visible_slots();
    // Sorted because hard lists the slots in shuffle order.
    std::sort(slots.begin(), slots.end());
    QCOMPARE(slots, all_slots());
}

// Only the drawn count is right; is_right changes nothing, and judging counts the right answer alone.
void CountingEngineTest::judge_answer()
{
    // These draws give counts 1, 9 and 20: the lowest, one in the middle and the highest.
    for (double count_draw : {0.0, 0.42, 0.9999}) {
        ScriptedRandom random(problem_draws(same_swaps(0.5), count_draw, 0.5));
        CountingEngine engine(random);
        engine.new_problem();
        const int count = engine.picture_count();
        // is_right is asked about every possible answer first and must leave the counter at 0.
        for (int n = 1; n <= CountingEngine::slot_count; ++n)
            QCOMPARE(engine.is_right(n), n == count);
        QCOMPARE(engine.counter().right_answers(), 0);
        // judge_answer over all twenty answers adds one in total, for the single right answer; the
        // drawn count stays as it was.
        for (int n = 1; n <= CountingEngine::slot_count; ++n)
            QCOMPARE(engine.judge_answer(n), n == count);
        QCOMPARE(engine.picture_count(), count);
        QCOMPARE(engine.counter().right_answers(), 1);
    }
}

void CountingEngineTest::problem_index_through_a_drill()
{
    ScriptedRandom random;
    CountingEngine engine(random);
    // No draws are scripted, so advance is expected not to draw. It returns false for each of the
    // first nine answers.
    for (int index = 0; index < 9; ++index) {
        QCOMPARE(engine.problem_index(), index);
        QVERIFY(!engine.advance());
    }
    QCOMPARE(engine.problem_index(), 9);
    QVERIFY(engine.advance());  // the tenth answer ends the drill
}

QTEST_GUILESS_MAIN(CountingEngineTest)
#include "countingengine_test.moc"
