/*
 * Opens the within-10 exercise screen, frm1nentasu, through the app's screen manager and drives it
 * with mouse clicks, menu actions and keys. ScreenTestEnv provides a pacer that records each
 * feedback pause and can run a callback during it, and ScreenDraws feeds scripted draws.
 * CueWatcher hooks the recording player, so each played cue is stored together with what the
 * screen showed at that moment. Because each problem and each praise picture takes draws, the
 * tests queue the next problem's draws before the click that answers the current one, and many end
 * by checking that none are left. The tests cover a whole drill up to the score screen, the order
 * of the feedback steps, hit-testing on overlapping digits, restarting or leaving during feedback,
 * and layout, colours, caption and keyboard access.
 */
#include "app/appstate.h"
#include "app/screenops.h"
#include "exercises/within10/within10screen.h"
#include "kit/randomsource.h"
#include "look/screenlayout.h"
#include "look/spacewraplabel.h"
#include "platform/cueplayer.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/contrast.h"
#include "support/recordingplayer.h"
#include "support/screentest.h"
#include "support/scriptedrandom.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSvgWidget>
#include <QTest>
#include <QTimer>

namespace {

// One played cue, with a snapshot taken inside the player's callback while the cue plays.
struct CueCall
{
    Cue cue;
    PlayMode mode;
    bool message_shown;  // what the screen showed while the cue played
    bool play_area_shown;
    // Whether the motion timer, timer1, was running.
    bool moving;
};

// Notes each cue with what the screen looked like while it played.
class CueWatcher
{
public:
    // The screen is looked up at each cue, because a cue can come while no exercise screen is
    // loaded; in that case all three flags are false.
    CueWatcher()
    {
        recorder_.during = [this](Cue cue, PlayMode mode) {
            auto *screen = static_cast<frm1nentasu *>(screens().loaded(frm1nentasu::name));
            calls.append({cue, mode, screen && screen->lblyattane->isVisible(), screen && screen->pic1->isVisible(),
                          screen && screen->timer1->isActive()});
        };
    }

    // Cues in the order they played.
    QList<CueCall> calls;

private:
    RecordingPlayer recorder_;
};

// Draws that make the problem first ＋/－ second: floor(9r) + 1 = first, floor(range × r) = second.
QList<double> problem_draws(int first, int second, bool adding)
{
    // For example, 3 + 4 gives range 7 and the draws 2.5 ÷ 9 and 4.5 ÷ 7. Then 9 × r = 2.5 floors
    // to 2, giving first 3, and 7 × r = 4.5 floors to 4, giving second 4. Midpoints keep each
    // floor clear of its interval edges.
    const int range = adding ? 10 - first : first + 1;
    return {(first - 1 + 0.5) / 9.0, (second + 0.5) / range};
}

frm1nentasu *open_within10(const QString &sign, const Learner &learner = {})
{
    // Builds the drill from the exercise entry for this sign and learner, then opens it; opening
    // draws the first problem.
    auto *screen = static_cast<frm1nentasu *>(
        screens().open_exercise(drill_of_entry(entry_of(frm1nentasu::name, sign), learner)));
    screen->Timer2->stop();  // direction shuffles would draw in the middle of the script
    // Activation is where the background gradient is painted, as a later test checks.
    activate(screen);
    return screen;
}

void click(QWidget *widget)
{
    // A point just inside the label's corner. Even off a digit's ink, a click answers with the
    // clicked label's own digit, as the overlap test below shows.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

class Within10ScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whole_drill_from_the_title_screen();
    void right_answer_shows_praise_and_points_at_once();
    void wrong_answer_waits_for_the_cue_then_shows_the_answer();
    void a_click_answers_with_the_digit_under_the_pointer();
    void subtraction_after_addition();
    void again_resets_counters_and_keeps_speed();
    void speed_takes_effect_at_the_next_tick();
    void again_during_feedback_leaves_no_pending_step();
    void other_exercise_during_feedback_touches_nothing_closed();
    void layout_at_reference_height();
    void gradient_is_painted_at_activation();
    void every_control_inside_the_window_on_a_5_4_display();
    void f10_opens_the_menu_bar();
    void learner_in_the_caption_while_records_are_on();
};

void Within10ScreenTest::whole_drill_from_the_title_screen()
{
    ScreenTestEnv env;
    CueWatcher player;
    ScreenDraws draws;
    ScriptedRandom &random = draws.random;
    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    activate(title);
    title->List1->setCurrentRow(2);  // たしざん
    // Opening the exercise draws its first problem, so those draws must be queued before OK is
    // clicked.
    random.add(problem_draws(3, 4, true));
    QTest::mouseClick(title->cmdok, Qt::LeftButton);
    auto *screen = static_cast<frm1nentasu *>(screens().loaded(frm1nentasu::name));
    QVERIFY(screen);
    // Stopped for the same reason as in open_within10.
    screen->Timer2->stop();
    activate(screen);
    QCOMPARE(screen->lblkeisan->text(), QStringLiteral("＋"));
    QCOMPARE(screen->windowTitle(), QStringLiteral("くりあがりのないたしざん"));

    // Ten problems, one per drill step; each one after the first is queued during the click that
    // answers the one before.
    const QList<QPair<int, int>> problems{{3, 4}, {1, 0}, {9, 0}, {2, 2}, {5, 4},
                                          {6, 1}, {1, 8}, {4, 4}, {7, 2}, {8, 1}};
    int right = 0;
    for (int n = 0; n < problems.size(); ++n) {
        QCOMPARE(screen->lblkai->text(), QString::number(n + 1));
        QCOMPARE(screen->lblmon1->text(), QString::number(problems[n].first));
        QCOMPARE(screen->lblmon2->text(), QString::number(problems[n].second));
        const int answer = problems[n].first + problems[n].second;
        // Problems n = 1, 4 and 7 are answered wrong, leaving 7 right and a score of 70.
        const bool click_right = n % 3 != 1;
        if (click_right) {
            random.add({0.1});  // praise picture
            ++right;
        }
        // The tenth answer ends the drill, so no further problem is drawn.
        if (n + 1 < problems.size())
            random.add(problem_draws(problems[n + 1].first, problems[n + 1].second, true));
        // (answer + 1) % 10 is never the answer; for 5 + 4 at n = 4 it wraps to 0.
        click(screen->im[static_cast<std::size_t>(click_right ? answer : (answer + 1) % 10)]);
        settle();
    }
    QCOMPARE(random.left(), 0);
    QVERIFY(!screens().loaded(frm1nentasu::name));
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score && score->isVisible());
    QCOMPARE(score->Label2->text(), QString::number(10 * right));
    QCOMPARE(score->outcome().right_answers, right);
    // Every answer, right or wrong, takes one pause of 2.
    QCOMPARE(env.pacer.pauses, QList<int>(10, 2));
    QCOMPARE(player.calls.size(), 10);
    for (int n = 0; n < player.calls.size(); ++n) {
        const bool was_right = n % 3 != 1;
        QCOMPARE(player.calls[n].cue, was_right ? Cue::correct : Cue::wrong);
        // A right cue plays asynchronously, while a wrong one blocks until it finishes.
        QCOMPARE(player.calls[n].mode, was_right ? PlayMode::async : PlayMode::wait);
    }

    // もういちどする starts the same exercise afresh
    random.add(problem_draws(2, 5, true));
    QTest::mouseClick(score->Command1, Qt::LeftButton);
    settle();
    auto *again = static_cast<frm1nentasu *>(screens().loaded(frm1nentasu::name));
    QVERIFY(again);
    again->Timer2->stop();
    activate(again);
    QCOMPARE(again->lblkai->text(), QStringLiteral("1"));
    QCOMPARE(again->lblten->text(), QStringLiteral("0"));
    QCOMPARE(again->lblmon1->text(), QStringLiteral("2"));
    QCOMPARE(again->right_answers(), 0);
    QCOMPARE(again->drill().sign, QStringLiteral("＋"));
}

void Within10ScreenTest::right_answer_shows_praise_and_points_at_once()
{
    ScreenTestEnv env;
    CueWatcher player;
    ScreenDraws draws(problem_draws(2, 3, true));
    ScriptedRandom &random = draws.random;
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    // Taken before the click to count the reseeds that answering adds.
    const int reseeds = random.reseeds();
    random.add({0.45});  // floor(5 × 0.45) = 2: the panda
    random.add(problem_draws(4, 1, true));
    bool checked = false;
    // Runs inside the feedback pause: the praise picture replaces the play area, the score already
    // shows 10 and motion is stopped.
    env.pacer.during = [&](int) {
        checked = true;
        QVERIFY(!screen->pic1->isVisible());
        QVERIFY(screen->imgyattane[2]->isVisible());
        for (const std::size_t k : {0u, 1u, 3u, 4u})
            QVERIFY(!screen->imgyattane[k]->isVisible());
        QCOMPARE(screen->lblten->text(), QStringLiteral("10"));
        QVERIFY(!screen->timer1->isActive());
    };
    click(screen->im[5]);
    // Without this check, a pause that never ran would pass the test unnoticed.
    QVERIFY(checked);
    QCOMPARE(random.reseeds(), reseeds + 1);  // the praise draw is seeded afresh
    // After the pause, the picture is gone, the play area and motion are back, and problem 2 is
    // already up.
    QVERIFY(!screen->imgyattane[2]->isVisible());
    QVERIFY(screen->pic1->isVisible());
    QVERIFY(screen->timer1->isActive());
    QCOMPARE(screen->lblkai->text(), QStringLiteral("2"));
    QCOMPARE(screen->lblmon1->text(), QStringLiteral("4"));
    QCOMPARE(player.calls.size(), 1);
    QVERIFY(player.calls[0].moving == false);  // the motion timer stops at the click
}

void Within10ScreenTest::wrong_answer_waits_for_the_cue_then_shows_the_answer()
{
    ScreenTestEnv env;
    CueWatcher player;
    ScreenDraws draws(problem_draws(3, 4, true));
    ScriptedRandom &random = draws.random;
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    // A wrong answer takes no praise draw, so only the next problem is queued.
    random.add(problem_draws(1, 1, true));
    QString shown;
    // The message is checked inside the pause, because that is the only time it is shown.
    env.pacer.during = [&](int) {
        QVERIFY(screen->lblyattane->isVisible());
        QVERIFY(!screen->pic1->isVisible());
        shown = screen->lblyattane->text();
        QCOMPARE(screen->lblyattane->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(screen->lblyattane->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    };
    click(screen->im[0]);
    QCOMPARE(shown, QStringLiteral("こたえは   7 だよ"));
    // it breaks only at blanks, never between kana
    QCOMPARE(screen->lblyattane->lines_for(QFontMetrics(screen->lblyattane->font()).horizontalAdvance(
                 QStringLiteral("こたえは   7"))),
             (QStringList{QStringLiteral("こたえは   7"), QStringLiteral("だよ")}));
    // At 10 pixels nothing fits, yet each blank-separated part stays whole on its own line and the
    // run of blanks is dropped.
    QCOMPARE(screen->lblyattane->lines_for(10), (QStringList{QStringLiteral("こたえは"), QStringLiteral("7"),
                                                            QStringLiteral("だよ")}));
    QCOMPARE(player.calls.size(), 1);
    QCOMPARE(player.calls[0].cue, Cue::wrong);
    QCOMPARE(player.calls[0].mode, PlayMode::wait);
    // while the cue waits, the digits stand still and stay visible; the message comes after it
    QVERIFY(!player.calls[0].message_shown);
    QVERIFY(player.calls[0].play_area_shown);
    QVERIFY(!player.calls[0].moving);
    // After the pause the message is hidden again and no points were added.
    QVERIFY(!screen->lblyattane->isVisible());
    QCOMPARE(screen->lblten->text(), QStringLiteral("0"));
}

// Where a label's square covers a neighbour's digit, the digit the child points at is the answer.
void Within10ScreenTest::a_click_answers_with_the_digit_under_the_pointer()
{
    ScreenTestEnv env;
    CueWatcher player;
    ScreenDraws draws(problem_draws(1, 1, true));  // 1 ＋ 1: the green 2 is right, the grey 7 wrong
    ScriptedRandom &random = draws.random;
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    screen->timer1->stop();
    QLabel *two = screen->im[2];
    QLabel *seven = screen->im[7];  // made later, so drawn over the 2
    auto place_overlapping = [&] {
        two->move(40, 40);
        // Offset by 55 % of the 2's width, so the 7's square covers the right part of the 2.
        seven->move(40 + two->width() * 55 / 100, 40);
        // Motion must not shift the labels between placing them and clicking; each answer starts
        // motion again.
        screen->timer1->stop();
    };
    place_overlapping();
    // Later siblings are painted over earlier ones, so the 7 is on top where the two overlap.
    const QObjectList stack = seven->parentWidget()->children();
    QVERIFY(stack.indexOf(seven) > stack.indexOf(two));

    // the pixels of each digit as drawn, inside the grey 7's square
    const QImage shot = seven->parentWidget()->grab().toImage();
    auto find_ink = [&](QColor colour) {
        for (int y = seven->y(); y < seven->y() + seven->height(); ++y)
            for (int x = seven->x(); x < seven->x() + seven->width(); ++x)
                if (shot.pixelColor(x, y) == colour)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    // Green is the 2's ink and silver the 7's, as the layout test shows for the 7.
    const QPoint on_two = find_ink(QColor(0x00, 0x80, 0x00));
    const QPoint on_seven = find_ink(QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(on_two.x() >= 0);
    QVERIFY(on_seven.x() >= 0);

    random.add({0.1});
    random.add(problem_draws(3, 4, true));  // 7 is right next
    // The event goes to the 7's label, at a point on the 2's ink; since 1 + 1 = 2, a correct cue
    // means the ink decided the answer.
    QTest::mouseClick(seven, Qt::LeftButton, {}, on_two - seven->pos());
    QCOMPARE(player.calls.size(), 1);
    QCOMPARE(player.calls[0].cue, Cue::correct);

    // The labels are put back and frozen again before each click.
    place_overlapping();
    random.add({0.1});
    random.add(problem_draws(1, 0, true));  // 1 is right next
    // Now the problem is 3 + 4, so the 7's own ink must answer 7.
    QTest::mouseClick(seven, Qt::LeftButton, {}, on_seven - seven->pos());
    QCOMPARE(player.calls.size(), 2);
    QCOMPARE(player.calls[1].cue, Cue::correct);

    // on no digit at all, the label's own square still answers with its digit
    place_overlapping();
    random.add(problem_draws(1, 0, true));
    // The bottom-right corner, off both digits' ink; with 1 + 0 up, the 7 is wrong, so no praise
    // draw is queued.
    QTest::mouseClick(seven, Qt::LeftButton, {}, QPoint(seven->width() - 2, seven->height() - 2));
    QCOMPARE(player.calls.size(), 3);
    QCOMPARE(player.calls[2].cue, Cue::wrong);
    QCOMPARE(screen->lblyattane->text(), Within10Engine::wrong_message(1));
}

void Within10ScreenTest::subtraction_after_addition()
{
    ScreenTestEnv env;
    // 6 − 6 makes 0 the right digit.
    ScreenDraws draws(problem_draws(6, 6, false));
    frm1nentasu *screen = open_within10(QStringLiteral("－"));
    QCOMPARE(screen->lblkeisan->text(), QStringLiteral("－"));
    QCOMPARE(screen->windowTitle(), QStringLiteral("くりさがりのないひきざん"));
    QCOMPARE(screen->lblmon1->text(), QStringLiteral("6"));
    QCOMPARE(screen->lblmon2->text(), QStringLiteral("6"));
    QVERIFY(screen->engine().is_right(0));
}

void Within10ScreenTest::again_resets_counters_and_keeps_speed()
{
    ScreenTestEnv env;
    CueWatcher player;
    ScreenDraws draws(problem_draws(2, 2, true));
    ScriptedRandom &random = draws.random;
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    random.add({0.0});
    random.add(problem_draws(1, 1, true));
    click(screen->im[4]);
    QCOMPARE(screen->lblten->text(), QStringLiteral("10"));
    QCOMPARE(screen->lblkai->text(), QStringLiteral("2"));
    // The slow speed, step 2, as checked below after the restart.
    screen->mnuslow->trigger();
    // Frozen so that positions before and after もういちど can be compared.
    screen->timer1->stop();
    QList<QPoint> before;
    for (QLabel *label : screen->im)
        before << label->pos();
    random.add(problem_draws(8, 1, true));
    screen->mnumoitido->trigger();
    QCOMPARE(screen->lblkai->text(), QStringLiteral("1"));
    QCOMPARE(screen->lblten->text(), QStringLiteral("0"));
    QCOMPARE(screen->lblmon1->text(), QStringLiteral("8"));
    QCOMPARE(screen->engine().counter().right_answers(), qint16(0));
    QCOMPARE(screen->engine().counter().problem_number(), qint16(1));
    QCOMPARE(screen->engine().speed_step(), qint16(2));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(screen->im[static_cast<std::size_t>(i)]->pos(), before[i]);
}

void Within10ScreenTest::speed_takes_effect_at_the_next_tick()
{
    ScreenTestEnv env;
    ScreenDraws draws(problem_draws(2, 2, true));
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    QCOMPARE(screen->engine().speed_step(), qint16(5));
    // Motion ticks every 100 ms and shuffles come every 3000 ms; Timer2 keeps its interval even
    // though open_within10 stopped it.
    QCOMPARE(screen->timer1->interval(), 100);
    QCOMPARE(screen->Timer2->interval(), 3000);
    screen->mnuhai->trigger();
    const QPoint start = screen->im[1]->pos();  // direction 2 at the start: left and up
    // Waits for one tick; the faster step applies to it without any restart.
    QVERIFY(QTest::qWaitFor([&] { return screen->im[1]->pos() != start; }, 2000));
    QCOMPARE(screen->engine().step_x(1), qint16(-10));
    QCOMPARE(screen->engine().step_y(1), qint16(-10));
    QCOMPARE(screen->im[1]->pos(), QPoint(screen->engine().label_left(1), screen->engine().label_top(1)));
}

void Within10ScreenTest::again_during_feedback_leaves_no_pending_step()
{
    ScreenTestEnv env;
    CueWatcher player;
    ScreenDraws draws(problem_draws(2, 2, true));
    ScriptedRandom &random = draws.random;
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    random.add({0.9});
    random.add(problem_draws(3, 3, true));  // drawn by もういちど; the dropped steps draw nothing more
    // もういちど is triggered inside the pause, while the click's feedback is still running; the steps
    // that would follow the pause must neither advance the count nor draw.
    env.pacer.during = [&](int) { screen->mnumoitido->trigger(); };
    click(screen->im[4]);
    env.pacer.during = nullptr;
    QCOMPARE(random.left(), 0);
    QCOMPARE(screen->engine().counter().problem_number(), qint16(1));
    QCOMPARE(screen->lblkai->text(), QStringLiteral("1"));
    QCOMPARE(screen->lblten->text(), QStringLiteral("0"));
    QCOMPARE(screen->lblmon1->text(), QStringLiteral("3"));
    // Feedback is fully undone: the play area and motion are back and no praise picture is left.
    QVERIFY(screen->pic1->isVisible());
    QVERIFY(screen->timer1->isActive());
    for (QSvgWidget *picture : screen->imgyattane)
        QVERIFY(!picture->isVisible());

    // the restarted drill really has ten problems
    for (int n = 0; n < 10; ++n) {
        random.add({0.5});
        if (n < 9)
            random.add(problem_draws(1, 0, true));
        // 3 + 3 makes 6 right first; every later problem is 1 + 0, so 1 is right.
        click(screen->im[n == 0 ? 6 : 1]);
    }
    settle();
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score);
    QCOMPARE(score->outcome().right_answers, 10);
}

void Within10ScreenTest::other_exercise_during_feedback_touches_nothing_closed()
{
    ScreenTestEnv env;
    CueWatcher player;
    ScreenDraws draws(problem_draws(2, 2, true));
    ScriptedRandom &random = draws.random;
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    // A QPointer becomes null once the screen is deleted, which is how closing is detected.
    const QPointer<frm1nentasu> watched(screen);
    // Switches to another exercise in the middle of the wrong-answer pause.
    env.pacer.during = [&](int) { screen->mnutigau->trigger(); };
    click(screen->im[0]);  // wrong: no further draw may happen
    env.pacer.during = nullptr;
    settle();
    // The screen is gone and the title is back, while the pause's follow-up opened no score and
    // drew nothing.
    QVERIFY(!watched);
    QVERIFY(screens().loaded(ScreenName::title));
    QVERIFY(!screens().loaded(ScreenName::score));
    QCOMPARE(random.left(), 0);
    QCOMPARE(env.ends, 0);
}

void Within10ScreenTest::layout_at_reference_height()
{
    // Sized so that the client area is 569 high, the reference height that the engine tests'
    // numbers are based on.
    ScreenTestEnv env(display_for_client_height(frm1nentasu::name, 1000, 569));
    ScreenDraws draws(problem_draws(1, 1, true));
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    QCOMPARE(screen->client_height(), 569);
    // a = 113, b = 11; halves go to the even neighbour (169.5 → 170, 191.5 → 192)
    QCOMPARE(screen->lblkai->geometry(), QRect(11, 11, 44, 44));
    QCOMPARE(screen->lblmon1->geometry(), QRect(66, 11, 170, 170));
    QCOMPARE(screen->lblkeisan->geometry(), QRect(236, 22, 113, 158));
    QCOMPARE(screen->lblmon2->geometry(), QRect(348, 11, 170, 170));
    QCOMPARE(screen->lblten->geometry(), QRect(562, 192, 226, 170));
    QCOMPARE(screen->lblten2->geometry(), QRect(562, 361, 226, 44));
    // The play area, the message label and the praise picture share one top-left, which lets
    // feedback swap them in place.
    QCOMPARE(screen->pic1->geometry(), QRect(11, 192, 543, 339));
    QCOMPARE(screen->lblyattane->geometry(), QRect(11, 192, 543, 339));
    QCOMPARE(screen->imgyattane[0]->geometry(), QRect(11, 192, 339, 339));
    const QList<int> fonts{29, 117, 98, 117, 117, 29};
    const QList<QLabel *> labels{screen->lblkai, screen->lblmon1, screen->lblkeisan,
                                 screen->lblmon2, screen->lblten, screen->lblten2};
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels[i]->font().pointSize(), fonts[i]);
    QCOMPARE(screen->lblyattane->font().pointSize(), 100);
    QCOMPARE(screen->im[0]->font().pointSize(), 60);
    // the start grid: inner width 539 of the sunken play area, S = 77
    QCOMPARE(screen->im[0]->geometry(), QRect(24, 24, 77, 77));
    QCOMPARE(screen->im[4]->pos(), QPoint(24 + 77, 24 + 77));
    QCOMPARE(screen->im[9]->pos(), QPoint(24, 24 + 3 * 77));
    QCOMPARE(screen->im[7]->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
    // the silver 7 reads on the white play area by its dark rim
    QVERIFY(readable_share(shown_under(screen->im[7]), screen->pic1->palette().color(QPalette::Window)) >= 0.1);
    QVERIFY(screen->im[3]->font().bold());
    // The window offers neither a maximize nor a minimize button.
    QVERIFY(!(screen->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(screen->windowFlags() & Qt::WindowMinimizeButtonHint));
}

void Within10ScreenTest::gradient_is_painted_at_activation()
{
    ScreenTestEnv env(QRect(0, 0, 1024, 768));
    ScreenDraws draws(problem_draws(1, 1, true));
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    const QImage shot = screen->centralWidget()->grab().toImage();
    // The top row has the first band's blue of 255 with full green.
    QCOMPARE(shot.pixelColor(shot.width() - 3, 2), QColor(0, 255, 255));
    const QColor bottom = shot.pixelColor(shot.width() - 3, shot.height() - 2);
    QCOMPARE(bottom.green(), 255);
    QVERIFY2(bottom.blue() < 20, qPrintable(bottom.name()));
}

void Within10ScreenTest::learner_in_the_caption_while_records_are_on()
{
    ScreenTestEnv env;
    // Two screens are opened, each drawing a first problem.
    ScreenDraws draws(problem_draws(1, 1, true) + problem_draws(1, 1, true));
    // With records on, the caption names who is learning.
    app_state().records_enabled = true;
    QCOMPARE(open_within10(QStringLiteral("＋"), Learner::named(QStringLiteral("たろう")))->windowTitle(),
             QStringLiteral("くりあがりのないたしざん　　たろうさんががくしゅう"));
    // Closes the first screen so that the second opens fresh with the default learner.
    screens().reset();
    QCOMPARE(open_within10(QStringLiteral("－"))->windowTitle(),
             QStringLiteral("くりさがりのないひきざん　　みんなでがくしゅう"));
}

void Within10ScreenTest::every_control_inside_the_window_on_a_5_4_display()
{
    // A 5:4 display.
    ScreenTestEnv env(QRect(0, 0, 1280, 1024));
    ScreenDraws draws(problem_draws(1, 1, true));
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    verify_inside_client_area(screen, {screen->lblkai, screen->lblmon1, screen->lblkeisan, screen->lblmon2,
                                       screen->lblten, screen->lblten2, screen->pic1});
    const QRect client(QPoint(0, 0), client_size(screen));
    // The score label ends exactly at the client area's right edge.
    QCOMPARE(screen->lblten->geometry().right(), client.right());
}

void Within10ScreenTest::f10_opens_the_menu_bar()
{
    ScreenTestEnv env;
    ScreenDraws draws(problem_draws(1, 1, true));
    frm1nentasu *screen = open_within10(QStringLiteral("＋"));
    // F10 opens the first menu, mnufile.
    press_key(Qt::Key_F10);
    QMenu *opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), QStringLiteral("mnufile"));
    // from there the keyboard reaches もういちど
    QTest::keyClick(opened, Qt::Key_Down);
    QCOMPARE(opened->activeAction(), screen->mnumoitido);
    QTest::keyClick(opened, Qt::Key_Escape);
}

// The full QApplication main is needed, since the screens are widgets.
QTEST_MAIN(Within10ScreenTest)
#include "within10screen_test.moc"
