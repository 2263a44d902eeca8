/*
 * Drives Within10Engine with no GUI, through ScriptedRandom. ScriptedRandom hands out a queued
 * list of draws and reports how many are left, so each test fixes exactly which problem, direction
 * or shuffle the engine produces and can check that every draw was used. The tests cover four
 * areas. The first is problem generation from two draws. The second is the per-tick edge turning
 * and stepping of the digit labels, in a play area given as width, height and label size. The
 * third is the start layout and the drill counters. The fourth is the free gradient_bands helper,
 * which splits a client area into colour bands.
 */
#include "exercises/within10/within10engine.h"
#include "support/scriptedrandom.h"

#include <QPoint>
#include <QSet>
#include <QTest>

#include <utility>

namespace {

// The play area inner size at the reference height, and its label size (inner width ÷ 7).
constexpr double area_width = 539.0;
constexpr double area_height = 335.0;
// 539 ÷ 7 is exactly 77, so the edge sums below are whole numbers: a label at left 462 ends at 539
// and only touches the right edge, while one at left 463 ends at 540 and lies beyond it.
constexpr double label_size = 77.0;

using Problem = std::pair<int, int>;

} // namespace

class Within10EngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gradient_bands();
    void new_problem_data();
    void new_problem();
    void problems_stay_within_10_data();
    void problems_stay_within_10();
    void turning_data();
    void turning();
    void steps_data();
    void steps();
    void turns_one_step_late();
    void start_grid_data();
    void start_grid();
    void shuffle_directions();
    void drill_counters();
    void wrong_message();
};

// The rows fit first = floor(9 × r1) + 1 and second = floor(range × r2), where range is 10 − first
// for a sum and first + 1 for a difference. For example, {0.5, 0.5} adding gives first =
// floor(4.5) + 1 = 5, range 5, second = floor(2.5) = 2, answer 7.
void Within10EngineTest::new_problem_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("answer");
    QTest::newRow("smallest sum") << QList<double>{0.0, 0.0} << true << 1 << 0 << 1;
    QTest::newRow("9 only with 0") << QList<double>{0.999, 0.999} << true << 9 << 0 << 9;
    QTest::newRow("1 takes up to 8") << QList<double>{0.0, 0.999} << true << 1 << 8 << 9;
    QTest::newRow("middle sum") << QList<double>{0.5, 0.5} << true << 5 << 2 << 7;
    // With first 5 the subtraction range is 6, and 6 × 0.999 = 5.994 floors to 5, the largest
    // second allowed, so the difference is 0.
    QTest::newRow("difference 0") << QList<double>{0.5, 0.999} << false << 5 << 5 << 0;
    QTest::newRow("subtract 0") << QList<double>{0.999, 0.0} << false << 9 << 0 << 9;
    QTest::newRow("1 minus 1") << QList<double>{0.0, 0.999} << false << 1 << 1 << 0;
}

void Within10EngineTest::new_problem()
{
    QFETCH(QList<double>, draws);
    QFETCH(bool, adding);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, answer);
    ScriptedRandom random(draws);
    Within10Engine engine(random);

    engine.new_problem(adding);

    // Both scripted draws are used up by one new_problem call, so a problem takes exactly two
    // draws.
    QCOMPARE(random.left(), 0);
    QCOMPARE(engine.first_number(), first);
    QCOMPARE(engine.second_number(), second);
    QCOMPARE(engine.answer(), answer);
    // is_right only compares, while judge_answer also counts a right answer, as the check after
    // the second loop shows.
    for (int digit = 0; digit < Within10Engine::label_count; ++digit)
        QCOMPARE(engine.is_right(digit), digit == answer);
    for (int digit = 0; digit < Within10Engine::label_count; ++digit)
        QCOMPARE(engine.judge_answer(digit), digit == answer);
    QCOMPARE(engine.counter().right_answers(), 1);  // judging counts the right digit alone
}

void Within10EngineTest::problems_stay_within_10_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("addition") << true;
    QTest::newRow("subtraction") << false;
}

// Over a fine grid of draws, the problems reached are exactly the ones without carrying or
// borrowing: no sum above 9, no difference below 0, and none of them left out.
void Within10EngineTest::problems_stay_within_10()
{
    QFETCH(bool, adding);
    QSet<Problem> expected;
    for (int first = 1; first <= 9; ++first) {
        // A sum may reach 9 (second up to 9 − first), and a difference may reach 0 (second up to
        // first).
        const int largest_second = adding ? 9 - first : first;
        for (int second = 0; second <= largest_second; ++second)
            expected.insert({first, second});
    }

    // Draws step by 0.025, which is narrower than the narrowest interval (1/10, for first 9 in
    // subtraction), so every interval is hit; the largest draw, 0.975, still maps first to
    // floor(8.775) + 1 = 9.
    constexpr int grid = 40;
    QSet<Problem> reached;
    ScriptedRandom random;
    Within10Engine engine(random);
    for (int i = 0; i < grid; ++i) {
        for (int j = 0; j < grid; ++j) {
            // Two fresh draws are queued for each problem, so left() being 0 at the end shows that
            // every call took exactly two.
            random.add({double(i) / grid, double(j) / grid});
            engine.new_problem(adding);
            reached.insert({engine.first_number(), engine.second_number()});
            // Sums start at 1 because first is never 0.
            QVERIFY(engine.answer() >= (adding ? 1 : 0) && engine.answer() <= 9);
        }
    }
    QCOMPARE(random.left(), 0);
    QCOMPARE(reached, expected);
}

// The rows imply a fixed new direction per edge crossed: left gives 1, right gives 3, top gives 0
// and bottom gives 2. Directions mean 0 right-down, 1 right, 2 left-up and 3 left, as the step
// tables below show. Where two edges apply, the later test wins, in the order left, right, top,
// bottom.
void Within10EngineTest::turning_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("before");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("after");
    // At the reference size a label is beyond the right edge from left 463 and beyond the
    // bottom edge from top 259.
    QTest::newRow("past left and top") << -1 << -3 << 2 << area_width << area_height << label_size << 0;
    // 463 + 77 = 540 > 539 and 260 + 77 = 337 > 335; the bottom turn to 2 overrides the right turn
    // to 3.
    QTest::newRow("past right and bottom") << 463 << 260 << 0 << area_width << area_height << label_size << 2;
    QTest::newRow("past left and bottom") << -2 << 259 << 1 << area_width << area_height << label_size << 2;
    QTest::newRow("past right and top") << 464 << -1 << 2 << area_width << area_height << label_size << 0;
    QTest::newRow("past left only") << -1 << 100 << 3 << area_width << area_height << label_size << 1;
    QTest::newRow("past right only") << 463 << 100 << 0 << area_width << area_height << label_size << 3;
    QTest::newRow("past top only") << 100 << -1 << 2 << area_width << area_height << label_size << 0;
    QTest::newRow("past bottom only") << 100 << 259 << 1 << area_width << area_height << label_size << 2;
    // The inside and touching rows keep their old direction, so crossing is strict: left or top
    // below 0, or position plus size above the area side.
    QTest::newRow("inside") << 100 << 100 << 3 << area_width << area_height << label_size << 3;
    QTest::newRow("touching left") << 0 << 100 << 3 << area_width << area_height << label_size << 3;
    QTest::newRow("touching right") << 462 << 100 << 1 << area_width << area_height << label_size << 1;
    QTest::newRow("touching top") << 100 << 0 << 2 << area_width << area_height << label_size << 2;
    QTest::newRow("touching bottom") << 100 << 258 << 0 << area_width << area_height << label_size << 0;
    QTest::newRow("touching top left corner") << 0 << 0 << 2 << area_width << area_height << label_size << 2;
    // The size is not rounded for the edge test: 466 + 77.571 lies beyond 543, 465 + 77.571 not.
    // A label larger than the area lies beyond both opposite edges; the later test wins.
    QTest::newRow("wider than the area") << -1 << 10 << 0 << 70.0 << area_height << label_size << 3;
    // -1 < 0 and -1 + 77 = 76 > 70, so both the top and the bottom apply, and the bottom wins with
    // 2.
    QTest::newRow("taller than the area") << 10 << -1 << 1 << area_width << 70.0 << label_size << 2;
    QTest::newRow("fractional size past right") << 466 << 100 << 1 << 543.0 << area_height << 543.0 / 7 << 3;
    QTest::newRow("fractional size inside") << 465 << 100 << 1 << 543.0 << area_height << 543.0 / 7 << 1;
}

// Every label turns by its own position, then takes the step of its new direction.
void Within10EngineTest::turning()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, before);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, size);
    QFETCH(int, after);
    ScriptedRandom random;
    Within10Engine engine(random);
    for (int i = 0; i < Within10Engine::label_count; ++i)
        engine.set_label(i, left, top, before);

    engine.move_labels(width, height, size);

    // The expected step per direction at the engine's default speed of 5, which this test never
    // changes; the move uses the direction after turning.
    constexpr int moves_x[] = {5, 5, -5, -5};
    constexpr int moves_y[] = {5, 0, -5, 0};
    // All labels start alike, so each must turn and move the same way; a mixed-up index would show
    // as a mismatch.
    for (int i = 0; i < Within10Engine::label_count; ++i) {
        QCOMPARE(engine.direction(i), after);
        QCOMPARE(engine.label_left(i), left + moves_x[after]);
        QCOMPARE(engine.label_top(i), top + moves_y[after]);
    }
}

// The step is ±speed along x for every direction, and ±speed along y only for directions 0 and 2,
// with the sign set by the direction.
void Within10EngineTest::steps_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("step_x");
    QTest::addColumn<int>("step_y");
    QTest::newRow("slow, right and down") << 2 << 0 << 2 << 2;
    QTest::newRow("slow, right") << 2 << 1 << 2 << 0;
    QTest::newRow("slow, left and up") << 2 << 2 << -2 << -2;
    QTest::newRow("slow, left") << 2 << 3 << -2 << 0;
    QTest::newRow("normal, right and down") << 5 << 0 << 5 << 5;
    QTest::newRow("normal, right") << 5 << 1 << 5 << 0;
    QTest::newRow("normal, left and up") << 5 << 2 << -5 << -5;
    QTest::newRow("normal, left") << 5 << 3 << -5 << 0;
    QTest::newRow("fast, right and down") << 10 << 0 << 10 << 10;
    QTest::newRow("fast, right") << 10 << 1 << 10 << 0;
    QTest::newRow("fast, left and up") << 10 << 2 << -10 << -10;
    QTest::newRow("fast, left") << 10 << 3 << -10 << 0;
}

// Only the label set up moves in the tested direction; the others keep their start
// directions, so a tick that mixed up labels would show in their steps.
void Within10EngineTest::steps()
{
    QFETCH(int, speed);
    QFETCH(int, direction);
    QFETCH(int, step_x);
    QFETCH(int, step_y);
    ScriptedRandom random;
    Within10Engine engine(random);
    engine.set_speed(speed);
    QCOMPARE(engine.speed_step(), speed);
    // Label i sits at top 100 + i so that each label's position is distinct. At left 200 and tops
    // up to 109, 200 + 77 and 109 + 77 stay inside 539 × 335, so no turn interferes.
    for (int i = 0; i < Within10Engine::label_count; ++i)
        engine.set_label(i, 200, 100 + i, i == 6 ? direction : 1);

    engine.move_labels(area_width, area_height, label_size);

    for (int i = 0; i < Within10Engine::label_count; ++i) {
        const bool tested = i == 6;
        // Untested labels keep direction 1, a step of speed to the right and none vertically.
        QCOMPARE(engine.step_x(i), tested ? step_x : speed);
        QCOMPARE(engine.step_y(i), tested ? step_y : 0);
        QCOMPARE(engine.label_left(i), 200 + engine.step_x(i));
        QCOMPARE(engine.label_top(i), 100 + i + engine.step_y(i));
    }
}

// The edge tests look at the position before the move: a label that only touches the right
// edge goes one step beyond it, and turns back on the next tick.
void Within10EngineTest::turns_one_step_late()
{
    ScriptedRandom random;
    Within10Engine engine(random);
    // 462 + 77 = 539 only touches the right edge, so the first tick keeps direction 1 and reaches
    // 467. Then 467 + 77 = 544 lies beyond the edge, so the second tick turns to 3 and steps back
    // by 5.
    engine.set_label(3, 462, 100, 1);

    engine.move_labels(area_width, area_height, label_size);
    QCOMPARE(engine.label_left(3), 467);
    QCOMPARE(engine.direction(3), 1);

    engine.move_labels(area_width, area_height, label_size);
    QCOMPARE(engine.label_left(3), 462);
    QCOMPARE(engine.direction(3), 3);

    engine.move_labels(area_width, area_height, label_size);
    QCOMPARE(engine.label_left(3), 457);
    // Direction 3 has no vertical step, so the top stays at 100.
    QCOMPARE(engine.label_top(3), 100);
}

// The grid spacing l is the label size rounded to a whole number, with halves going to the even
// neighbour: 543 ÷ 7 = 77.571 gives 78, and 539 ÷ 7 = 77 exactly.
void Within10EngineTest::start_grid_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("l");
    QTest::newRow("reference inner width 539") << 539.0 / 7 << 77;
    QTest::newRow("width 543 rounds up") << 543.0 / 7 << 78;
    QTest::newRow("width 540 rounds down") << 540.0 / 7 << 77;  // 77.14
    QTest::newRow("half goes to even, up") << 77.5 << 78;
    QTest::newRow("half goes to even, down") << 76.5 << 76;
}

void Within10EngineTest::start_grid()
{
    QFETCH(double, size);
    QFETCH(int, l);
    ScriptedRandom random;  // laying out draws nothing
    Within10Engine engine(random);

    engine.place_start(size);

    // Three columns start at 24 and are spaced by l; the tenth label opens a fourth row at the
    // left.
    const QList<QPoint> expected{{24, 24}, {24 + l, 24}, {24 + 2 * l, 24},
                                 {24, 24 + l}, {24 + l, 24 + l}, {24 + 2 * l, 24 + l},
                                 {24, 24 + 2 * l}, {24 + l, 24 + 2 * l}, {24 + 2 * l, 24 + 2 * l},
                                 {24, 24 + 3 * l}};
    QList<QPoint> placed;
    QList<int> directions;
    for (int i = 0; i < Within10Engine::label_count; ++i) {
        placed.append({engine.label_left(i), engine.label_top(i)});
        directions.append(engine.direction(i));
    }
    QCOMPARE(placed, expected);
    // The start directions are a fixed list, which is why laying out needs no draws.
    QCOMPARE(directions, (QList<int>{1, 2, 0, 1, 3, 3, 0, 1, 3, 2}));
    // place_start also resets the speed step to 5 and the problem number to 1.
    QCOMPARE(engine.speed_step(), 5);
    QCOMPARE(engine.counter().problem_number(), 1);
}

void Within10EngineTest::shuffle_directions()
{
    // Each label takes floor(4 × r) of its own draw, in label order: 0.249 gives 0, 0.25 gives 1,
    // 0.749 gives 2, 0.999 gives 3, 0.3 gives 1 and 0.8 gives 3.
    ScriptedRandom random({0.0, 0.249, 0.25, 0.499, 0.5, 0.749, 0.75, 0.999, 0.3, 0.8});
    Within10Engine engine(random);
    // Label 5 is put past the left edge to show that shuffling neither moves nor turns it back.
    engine.set_label(5, -7, 300, 0);

    engine.shuffle_directions();

    // One draw per label, so all ten are used.
    QCOMPARE(random.left(), 0);
    QList<int> directions;
    for (int i = 0; i < Within10Engine::label_count; ++i)
        directions.append(engine.direction(i));
    QCOMPARE(directions, (QList<int>{0, 0, 1, 1, 2, 2, 3, 3, 1, 3}));
    // Turning a label that lies beyond an edge is left to the next tick.
    QCOMPARE(engine.label_left(5), -7);
    QCOMPARE(engine.label_top(5), 300);
}

void Within10EngineTest::drill_counters()
{
    ScriptedRandom random;  // counting draws nothing
    Within10Engine engine(random);
    QCOMPARE(engine.counter().problem_number(), 1);
    // The count starts at 1, so drill_length − 1 calls of advance step it up to drill_length, each
    // returning false. The next call, which answers the last problem, returns true.
    for (int problem = 2; problem <= Within10Engine::drill_length; ++problem) {
        QVERIFY(!engine.advance());
        QCOMPARE(engine.counter().problem_number(), problem);
    }
    QVERIFY(engine.advance());

    // Speed and a label are changed before restart to show that restart leaves them alone and only
    // resets the counter.
    engine.set_speed(10);
    engine.set_label(2, 300, 40, 3);
    engine.restart();

    QCOMPARE(engine.counter().problem_number(), 1);
    QCOMPARE(engine.speed_step(), 10);
    QCOMPARE(engine.label_left(2), 300);
    QCOMPARE(engine.label_top(2), 40);
    QCOMPARE(engine.direction(2), 3);
    // After restart, the first answer no longer ends the drill.
    QVERIFY(!engine.advance());
}

void Within10EngineTest::wrong_message()
{
    // The digit follows three blanks; the screen test wraps this message only at those blanks.
    QCOMPARE(Within10Engine::wrong_message(7), QStringLiteral("こたえは   7 だよ"));
    QCOMPARE(Within10Engine::wrong_message(0), QStringLiteral("こたえは   0 だよ"));
}

void Within10EngineTest::gradient_bands()
{
    // 569 is the reference client height. Band tops step by 35 from y = 0, and each rectangle
    // reaches one pixel past the band edges on the left and top.
    const std::vector<GradientBand> bands = ::gradient_bands(800, 569);
    QCOMPARE(bands.size(), std::size_t(17));  // y = 0, 35, ..., 560
    QCOMPARE(bands.front().area, QRect(QPoint(-1, -1), QPoint(800, 35)));
    QCOMPARE(bands.front().blue, 255);
    // Band 0 ends at row 35 and band 1 begins at row 34, so neighbours share two rows.
    QCOMPARE(bands[1].area, QRect(QPoint(-1, 34), QPoint(800, 70)));  // overlapping the band above
    QCOMPARE(bands.back().area.top(), 559);
    // Blue falls from 255 in the top band to 5 in the last; the screen test sees this as a cyan
    // top and a nearly pure green bottom.
    QCOMPARE(bands.back().blue, 5);

    // too low for a band height: one band over the whole area instead of an endless loop
    const std::vector<GradientBand> low = ::gradient_bands(300, 15);
    QCOMPARE(low.size(), std::size_t(1));
    QVERIFY(low.front().area.contains(QRect(0, 0, 300, 15)));
}

// A GUI-less main is enough, because the engine needs no widgets.
QTEST_GUILESS_MAIN(Within10EngineTest)
#include "within10engine_test.moc"
