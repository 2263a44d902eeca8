/*
 * Exercises the counting screen frmren1 through its widgets: buttons are clicked, menu actions
 * triggered and keys pressed, and then the labels, slot pictures, played cues and loaded screens
 * are checked. ScreenTestEnv supplies a pacer whose during hook runs at each pause of the answer
 * feedback, which lets tests inspect or disturb the screen in the middle of an answer.
 * RecordingPlayer notes each cue, and ScreenDraws holds the ScriptedRandom from which the screen
 * draws its problems. Each test scripts the next problem's draws before the action that should
 * draw it, and random.left() of 0 afterwards shows that the action drew exactly once. The layout
 * tests check geometry and fonts scaled from a design height of 569.
 */
#include "app/appstate.h"
#include "app/screenops.h"
#include "exercises/counting/countingscreen.h"
#include "look/screenlayout.h"
#include "platform/cueplayer.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/copypictures.h"
#include "support/recordingplayer.h"
#include "support/screentest.h"
#include "support/scriptedrandom.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>

namespace {

using Difficulty = CountingEngine::Difficulty;
using PictureGroup = CountingEngine::PictureGroup;

// Colours of the answer label: the chosen number comes first, then a red ○ for a right answer or a
// green × for a wrong one.
const QColor number_colour(0xFF, 0x00, 0xFF);
const QColor right_colour(0xFF, 0x00, 0x00);
const QColor wrong_colour(0x00, 0x80, 0x00);

// The draws of one problem: nineteen swaps, then floor(20r) + 1 = count and floor(10r) = kind.
QList<double> problem_draws(int count, int kind, double swaps = 0.0)
{
    // Each draw sits in the middle of its step so rounding cannot tip it. Count 7 gives 6.5 / 20 =
    // 0.325, and floor(6.5) + 1 = 7; kind 3 gives 0.35, and floor(3.5) = 3.
    return QList<double>(CountingEngine::slot_count - 1, swaps) +
           QList<double>{(count - 1 + 0.5) / 20.0, (kind + 0.5) / 10.0};
}

// With every swap draw 0 the hard order is 1, 2, ..., 19, 0.
QList<int> shown_slots(const frmren1 *screen)
{
    // Slot indices with a visible picture, in ascending order, so hard problems are compared as a
    // set of slots rather than in shuffle order.
    QList<int> shown;
    for (int k = 0; k < CountingEngine::slot_count; ++k)
        if (!screen->imgmon[std::size_t(k)]->isHidden())
            shown.append(k);
    return shown;
}

QList<int> slot_range(int from, int count)
{
    // from, from + 1, ..., from + count - 1; for example, slot_range(1, 5) is 1 to 5.
    QList<int> slots;
    for (int k = from; k < from + count; ++k)
        slots.append(k);
    return slots;
}

QString picture(const char *name)
{
    return QStringLiteral(":/pictures/counting/%1.svg").arg(QLatin1String(name));
}

bool all_slots_show(const frmren1 *screen, const QString &file)
{
    // True only if all twenty copies carry the file, hidden ones included.
    return std::all_of(screen->imgmon.begin(), screen->imgmon.end(),
                       [&](const SlotPicture *slot) { return slot->picture() == file; });
}

QString problem_text(int number)
{
    return QStringLiteral("だい %1 もん").arg(number);
}

frmren1 *open_counting()
{
    return open_screen<frmren1>(frmren1::name);
}

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// A counting screen opened on its own, its first problem drawn from `first`, with cues noted.
struct Opened
{
    // Members initialise in declaration order, so env and player exist before draws. random is
    // bound to the draws' generator, and the screen opens last, drawing its first problem from
    // first.
    explicit Opened(const QList<double> &first) : draws(first), random(draws.random), screen(open_counting()) {}

    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    ScriptedRandom &random;
    frmren1 *screen;
};

struct Look
{
    QString text;
    QColor colour;
};

Look look_of(const QLabel *label)
{
    // The label's text and WindowText colour, captured together at one moment of the feedback.
    return {label->text(), label->palette().color(QPalette::WindowText)};
}

} // namespace

class CountingScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whole_drill_from_the_title_screen();
    void clicks_during_the_feedback_do_nothing();
    void hard_in_the_middle_of_problem_4();
    void reopening_starts_easy_with_animals();
    void problem_commands_wait_for_no_answer();
    void pictures_of_both_sets_data();
    void pictures_of_both_sets();
    void copies_keep_clear_of_their_neighbours_data();
    void copies_keep_clear_of_their_neighbours();
    void other_exercise_during_feedback_touches_nothing_closed();
    void end_during_feedback_ends_the_program();
    void close_box_ends_the_program();
    void menu_shortcuts();
    void layout_data();
    void layout();
    void every_button_inside_the_window_on_a_5_4_display();
    void caption_data();
    void caption();
};

// Ten answers, some wrong: each shows the number for a second, then the mark for a second, then the next
// problem; the tenth ends on the score screen.
void CountingScreenTest::whole_drill_from_the_title_screen()
{
    // env and player are set up before the title starts the exercise, so the first problem already
    // uses counts[0].
    ScreenTestEnv env;
    RecordingPlayer player;
    const QList<int> counts{7, 1, 20, 13, 5, 9, 2, 16, 11, 4};
    ScreenDraws draws(problem_draws(counts[0], 3));
    ScriptedRandom &random = draws.random;
    auto *screen = start_from_title<frmren1>(0);
    QVERIFY(screen);
    QVERIFY(!screens().loaded(ScreenName::title));
    QCOMPARE(screen->windowTitle(), QStringLiteral("いくつかな"));

    QList<QList<Look>> looks;
    // Each pause appends the answer label's look to the current answer's list, so the two pauses
    // record the number and then the mark.
    env.pacer.during = [&](int) { looks.last().append(look_of(screen->lblkotae)); };
    int right = 0;
    for (int n = 0; n < counts.size(); ++n) {
        QCOMPARE(screen->lblmondaisu->text(), problem_text(n + 1));
        QCOMPARE(shown_slots(screen), slot_range(0, counts[n]));
        QCOMPARE(screen->lblkotae->text(), QString());
        // n % 4 == 2 makes answers 3 and 7 wrong, which leaves 8 of the 10 right.
        const bool click_right = n % 4 != 2;
        // A wrong answer is the next number up, with 20 wrapping to 1: count 20 at n = 2 gives 1,
        // and count 2 at n = 6 gives 3.
        const int chosen = click_right ? counts[n] : counts[n] % 20 + 1;
        right += click_right;
        // The next problem's draws must be scripted before the click, because the feedback ends by
        // drawing that problem; the tenth answer draws nothing.
        if (n + 1 < counts.size())
            random.add(problem_draws(counts[n + 1], n % 10));
        looks.append(QList<Look>());
        click(screen->cmd1[std::size_t(chosen - 1)]);
        QCOMPARE(looks.last().size(), 2);
        QCOMPARE(looks.last()[0].text, QString::number(chosen));
        QCOMPARE(looks.last()[0].colour, number_colour);
        QCOMPARE(looks.last()[1].text, click_right ? QStringLiteral("○") : QStringLiteral("×"));
        QCOMPARE(looks.last()[1].colour, click_right ? right_colour : wrong_colour);
        // The cue matches the mark and is played without waiting for it to finish.
        QCOMPARE(player.calls.last().cue, click_right ? Cue::correct : Cue::wrong);
        QCOMPARE(player.calls.last().mode, PlayMode::async);
        // After every answer but the last, the label is back in the number colour for the next
        // problem; after the tenth the screen has gone.
        if (n + 1 < counts.size()) {
            QCOMPARE(screen->engine().counter().right_answers(), right);
            QCOMPARE(screen->lblkotae->palette().color(QPalette::WindowText), number_colour);
        }
    }
    env.pacer.during = nullptr;
    settle();
    QCOMPARE(random.left(), 0);
    // Twenty one-second pauses, two for each of the ten answers.
    QCOMPARE(env.pacer.pauses, QList<int>(20, 1));
    QCOMPARE(player.calls.size(), 10);
    QVERIFY(!screens().loaded(frmren1::name));
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score && score->isVisible());
    // 8 right answers out of 10 appear as a score of 80.
    QCOMPARE(right, 8);
    QCOMPARE(score->outcome().right_answers, 8);
    QCOMPARE(score->Label2->text(), QStringLiteral("80"));
}

void CountingScreenTest::clicks_during_the_feedback_do_nothing()
{
    // With a count of 6, button 5 (labelled 6) is right and button 6 (labelled 7) is wrong.
    Opened opened(problem_draws(6, 0));
    auto &[env, player, draws, random, screen] = opened;
    random.add(problem_draws(3, 1));
    QList<Look> looks;
    // Both clicks land while the feedback is running; neither may judge again, play a cue or draw
    // a problem.
    env.pacer.during = [&](int) {
        click(screen->cmd1[6]);  // wrong
        click(screen->cmd1[5]);  // right, but too late
        looks.append(look_of(screen->lblkotae));
    };
    click(screen->cmd1[5]);
    env.pacer.during = nullptr;

    // Still only the two pauses of the one answer.
    QCOMPARE(env.pacer.pauses, QList<int>({1, 1}));
    QCOMPARE(looks.size(), 2);
    QCOMPARE(looks[0].text, QStringLiteral("6"));
    QCOMPARE(looks[1].text, QStringLiteral("○"));
    QCOMPARE(player.calls.size(), 1);
    QCOMPARE(screen->engine().counter().right_answers(), 1);
    QCOMPARE(random.left(), 0);
    QCOMPARE(screen->lblmondaisu->text(), problem_text(2));
    // judging() is false once the feedback and the next problem are done.
    QVERIFY(!screen->judging());
}

void CountingScreenTest::hard_in_the_middle_of_problem_4()
{
    Opened opened(problem_draws(2, 0));
    auto &[env, player, draws, random, screen] = opened;
    // Answering 2, 8 and 4 correctly moves on to problem 4, whose count is 5.
    const QList<int> counts{2, 8, 4, 5};
    for (int n = 0; n < 3; ++n) {
        random.add(problem_draws(counts[n + 1], 0));
        // A button's cmd1 index is the count minus one.
        click(screen->cmd1[std::size_t(counts[n] - 1)]);
    }
    QCOMPARE(screen->lblmondaisu->text(), problem_text(4));
    QCOMPARE(screen->engine().counter().right_answers(), 3);
    QCOMPARE(shown_slots(screen), slot_range(0, 5));

    // Swap draws of 0 give the hard order 1, 2, ..., 19, 0, and kind 2 is the elephant in the
    // animals set.
    random.add(problem_draws(5, 2, 0.0));
    // Changing the difficulty redraws the current problem but keeps its number and the right
    // answers so far.
    screen->mnumuzukasi->trigger();

    QCOMPARE(random.left(), 0);
    QCOMPARE(screen->engine().difficulty(), Difficulty::hard);
    QCOMPARE(screen->lblmondaisu->text(), problem_text(4));
    QCOMPARE(screen->engine().problem_index(), 3);
    QCOMPARE(screen->engine().counter().right_answers(), 3);
    QCOMPARE(shown_slots(screen), slot_range(1, 5));  // the order 1, 2, ..., 19, 0: never the top-left slot
    QVERIFY(all_slots_show(screen, picture("elephant")));
    QCOMPARE(screen->lblkotae->text(), QString());
    QVERIFY(!screen->judging());
}

// A drill in むずかしい and そのほか, ended; もういちどする starts afresh in かんたん and どうぶつ.
void CountingScreenTest::reopening_starts_easy_with_animals()
{
    Opened opened(problem_draws(1, 0));
    auto &[env, player, draws, random, screen] = opened;
    // The QPointer becomes null once the first screen is deleted, which tells a new screen apart
    // from the old one.
    const QPointer<frmren1> first(screen);
    // Each change of setting draws a problem of its own, so one set of draws is added before each
    // trigger.
    random.add(problem_draws(1, 0));
    screen->mnumuzukasi->trigger();
    random.add(problem_draws(1, 0));
    screen->mnutabemono->trigger();
    // Ten right answers with count 1, where the tenth draws nothing, finish the drill at 100.
    for (int n = 0; n < 10; ++n) {
        if (n < 9)
            random.add(problem_draws(1, 0));
        click(screen->cmd1[0]);
    }
    settle();
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score);
    QCOMPARE(score->Label2->text(), QStringLiteral("100"));

    // Draws for the first problem of the reopened screen: count 7, and kind 4, which is the cat
    // among the animals.
    random.add(problem_draws(7, 4, 0.0));
    click(score->Command1);  // もういちどする
    settle();
    auto *again = static_cast<frmren1 *>(screens().loaded(frmren1::name));
    QVERIFY(!first);  // closed at the end of the drill: a new screen, not the old one shown again
    QVERIFY(again);
    activate(again);
    QCOMPARE(random.left(), 0);
    QCOMPARE(again->engine().difficulty(), Difficulty::easy);
    QCOMPARE(again->engine().picture_group(), PictureGroup::animals);
    QCOMPARE(again->lblmondaisu->text(), problem_text(1));
    QCOMPARE(again->right_answers(), 0);
    QCOMPARE(shown_slots(again), slot_range(0, 7));  // five in the first row, two in the second
    QVERIFY(all_slots_show(again, picture("cat")));
}

// While an answer is judged the four problem commands are ignored; the answer's own next problem follows.
void CountingScreenTest::problem_commands_wait_for_no_answer()
{
    Opened opened(problem_draws(4, 0));
    auto &[env, player, draws, random, screen] = opened;
    random.add(problem_draws(9, 1));
    // Every pause triggers all four setting commands; the screen must neither change its settings
    // nor draw.
    env.pacer.during = [&](int) {
        for (QAction *command : {screen->mnukantan, screen->mnumuzukasi, screen->mnudoubutu, screen->mnutabemono})
            command->trigger();
    };
    click(screen->cmd1[3]);
    env.pacer.during = nullptr;

    // Only the answer's own next problem, with count 9, was drawn.
    QCOMPARE(random.left(), 0);
    QCOMPARE(screen->engine().difficulty(), Difficulty::easy);
    QCOMPARE(screen->engine().picture_group(), PictureGroup::animals);
    QCOMPARE(screen->engine().picture_count(), 9);
    QCOMPARE(shown_slots(screen), slot_range(0, 9));
    QCOMPARE(screen->lblmondaisu->text(), problem_text(2));

    // Once the answer is over they act again, also when the setting stays as it is.
    random.add(problem_draws(2, 5));
    // Choosing easy while already on easy still draws a new problem, with count 2 and kind 5
    // (lion), but the problem number stays at 2.
    screen->mnukantan->trigger();
    QCOMPARE(random.left(), 0);
    QCOMPARE(shown_slots(screen), slot_range(0, 2));
    QVERIFY(all_slots_show(screen, picture("lion")));
    QCOMPARE(screen->lblmondaisu->text(), problem_text(2));
}

void CountingScreenTest::pictures_of_both_sets_data()
{
    QTest::addColumn<bool>("other");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("animals 0 chick") << false << 0 << picture("chick");
    QTest::newRow("animals 1 bear cub") << false << 1 << picture("bearcub");
    QTest::newRow("animals 8 small bird") << false << 8 << picture("bird");
    QTest::newRow("animals 9 mouse") << false << 9 << picture("mouse");
    QTest::newRow("other 0 goldfish") << true << 0 << picture("goldfish");
    QTest::newRow("other 4 sports shoe") << true << 4 << picture("shoe");
    QTest::newRow("other 6 light bulb") << true << 6 << picture("bulb");
    QTest::newRow("other 9 tulip") << true << 9 << picture("tulip");
}

// Every copy, shown or hidden, holds the picture of the drawn kind from the chosen set, and it renders.
void CountingScreenTest::pictures_of_both_sets()
{
    QFETCH(bool, other);
    QFETCH(int, kind);
    QFETCH(QString, file);
    Opened opened(problem_draws(3, 0));
    auto &[env, player, draws, random, screen] = opened;
    // Triggering the group command draws a new problem, so these draws carry the kind under test.
    // A count of 3 hides most of the copies, yet all of them must hold the file.
    draws.random.add(problem_draws(3, kind));
    (other ? screen->mnutabemono : screen->mnudoubutu)->trigger();
    QVERIFY(all_slots_show(screen, file));
    // Slot 19 is hidden with three pictures, so this checks that a hidden copy still has a valid
    // renderer and the same size as slot 0.
    QVERIFY(screen->imgmon[19]->renderer()->isValid());
    QCOMPARE(screen->imgmon[0]->size(), screen->imgmon[19]->size());
}

void CountingScreenTest::copies_keep_clear_of_their_neighbours_data()
{
    QTest::addColumn<bool>("other");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    using Set = std::array<const char *, CountingEngine::kind_count>;
    // Each name's position in its set is the kind number that must select it, animals first and
    // then the other set.
    const std::array<Set, 2> sets{
        Set{"chick", "bearcub", "elephant", "dog", "cat", "lion", "panda", "pig", "bird", "mouse"},
        Set{"goldfish", "octopus", "frog", "turtle", "shoe", "umbrella", "bulb", "butterfly", "ladybird", "tulip"}};
    for (const bool other : {false, true})
        for (int kind = 0; kind < CountingEngine::kind_count; ++kind) {
            const char *name = sets[other ? 1 : 0][std::size_t(kind)];
            // Each row is named after its picture, so a failure names the picture.
            QTest::newRow(name) << other << kind << picture(name);
        }
}

// The slots touch one another, so each picture keeps its own gap: ears, whiskers, tails and legs stay a twentieth
// of the cell from every edge, and neighbouring copies are a tenth of a cell apart, at every display size.
void CountingScreenTest::copies_keep_clear_of_their_neighbours()
{
    QFETCH(bool, other);
    QFETCH(int, kind);
    QFETCH(QString, file);
    // Each display gets a fresh environment and screen, so every picture is checked at each size
    // that copy_displays lists.
    for (const QRect &display : copy_displays()) {
        ScreenTestEnv env(display);
        // Count 20 fills every slot; slot 0 is the one examined.
        ScreenDraws draws(problem_draws(20, kind));
        frmren1 *screen = open_counting();
        if (other) {
            // Switching to the other set draws a second problem with the same kind.
            draws.random.add(problem_draws(20, kind));
            screen->mnutabemono->trigger();
        }
        SlotPicture *slot = screen->imgmon[0];
        QCOMPARE(slot->picture(), file);
        // An empty string means no edge fault was found; otherwise it describes the fault and is
        // reported together with the display size.
        const QString fault = too_close_to_edges(drawn_copy(slot), 0.05);
        const QString size = QStringLiteral("%1×%2: ").arg(display.width()).arg(display.height());
        QVERIFY2(fault.isEmpty(), qPrintable(size + fault));
    }
}

void CountingScreenTest::other_exercise_during_feedback_touches_nothing_closed()
{
    Opened opened(problem_draws(2, 0));
    auto &[env, player, draws, random, screen] = opened;
    const QPointer<frmren1> watched(screen);
    int pauses = 0;
    // The first pause comes while the number is shown, before the mark and its cue are due.
    env.pacer.during = [&](int) {
        if (++pauses == 1)
            screen->mnuhoka->trigger();
    };
    click(screen->cmd1[1]);  // right: no mark may follow on the closed screen
    env.pacer.during = nullptr;
    settle();
    // The screen is deleted, no cue is played and no score appears, and the title is back without
    // the program ending.
    QVERIFY(!watched);
    QCOMPARE(pauses, 1);
    QVERIFY(player.calls.isEmpty());
    QVERIFY(!screens().loaded(ScreenName::score));
    QVERIFY(screens().loaded(ScreenName::title));
    QVERIFY(!screens().loaded(ScreenName::score));
    QCOMPARE(draws.random.left(), 0);
    QCOMPARE(env.ends, 0);
}

void CountingScreenTest::end_during_feedback_ends_the_program()
{
    Opened opened(problem_draws(2, 0));
    auto &[env, player, draws, random, screen] = opened;
    const QPointer<frmren1> watched(screen);
    int pauses = 0;
    // Pauses are counted so that the end command comes on the second one.
    env.pacer.during = [&](int) {
        if (++pauses == 2)
            screen->mnuend->trigger();  // after the mark, before the next problem
    };
    click(screen->cmd1[1]);
    env.pacer.during = nullptr;
    settle();
    // The program ends exactly once, the feedback stops at the second pause, and no score is
    // shown.
    QCOMPARE(env.ends, 1);
    QCOMPARE(pauses, 2);
    QVERIFY(!watched);
    QVERIFY(!screens().loaded(ScreenName::score));
    QCOMPARE(draws.random.left(), 0);
}

void CountingScreenTest::close_box_ends_the_program()
{
    Opened opened(problem_draws(2, 0));
    auto &[env, player, draws, random, screen] = opened;
    const QPointer<frmren1> watched(screen);
    // Closing the window itself ends the program rather than bringing the title screen back.
    screen->close();
    settle();
    QCOMPARE(env.ends, 1);
    QVERIFY(!watched);
    QVERIFY(!screens().loaded(ScreenName::title));
}

// The captions as stored, and the shortcuts pressed as keys.
void CountingScreenTest::menu_shortcuts()
{
    Opened opened(problem_draws(2, 0));
    auto &[env, player, draws, random, screen] = opened;
    QList<QMenu *> menus;
    QStringList titles;
    // The top-level entries of the menu bar, with their captions and menus, in bar order.
    for (QAction *entry : screen->menuBar()->actions()) {
        menus.append(entry->menu());
        titles.append(entry->text());
    }
    QCOMPARE(titles, QStringList({QStringLiteral("えらぶ(&F)"), QStringLiteral("もんだい(&M)")}));
    QStringList items;
    for (QMenu *menu : menus)
        for (QAction *action : menu->actions())
            items.append(action->isSeparator() ? QStringLiteral("-") : action->text() + action->shortcut().toString());
    QCOMPARE(items, QStringList({QStringLiteral("ほかのもんだい(&H)Ctrl+H"), QStringLiteral("おわる(&X)Ctrl+X"),
                                 QStringLiteral("かんたん(&K)Ctrl+K"), QStringLiteral("むずかしい(&N)"),
                                 QStringLiteral("-"), QStringLiteral("どうぶつ"), QStringLiteral("そのほか")}));
    // No action is checkable, so the chosen settings are never shown ticked in the menus.
    for (QAction *action : screen->findChildren<QAction *>())
        QVERIFY(!action->isCheckable());

    // Hard is chosen first so that Ctrl+K has something to change back; each switch draws a
    // problem.
    draws.random.add(problem_draws(12, 0));
    screen->mnumuzukasi->trigger();
    draws.random.add(problem_draws(3, 0));
    QTest::keyClick(screen, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(draws.random.left(), 0);
    QCOMPARE(screen->engine().difficulty(), Difficulty::easy);
    QCOMPARE(shown_slots(screen), slot_range(0, 3));

    const QPointer<frmren1> watched(screen);
    // Ctrl+H closes the counting screen and shows the title without a score.
    QTest::keyClick(screen, Qt::Key_H, Qt::ControlModifier);
    settle();
    QVERIFY(!watched);
    auto *title = static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
    QVERIFY(title && title->isVisible());
    QVERIFY(!screens().loaded(ScreenName::score));

    draws.random.add(problem_draws(2, 0));
    // screen now names a fresh counting screen whose first problem has count 2.
    screen = open_counting();
    QTest::keyClick(screen, Qt::Key_X, Qt::ControlModifier);
    settle();
    // Ctrl+X ends the program once.
    QCOMPARE(env.ends, 1);
}

void CountingScreenTest::layout_data()
{
    QTest::addColumn<int>("client_height");
    QTest::addColumn<QRect>("lblmondaisu");
    QTest::addColumn<QRect>("picmon");
    QTest::addColumn<QRect>("imgmon0");
    QTest::addColumn<QRect>("imgmon19");
    QTest::addColumn<QRect>("lblkotae");
    QTest::addColumn<QRect>("cmd1_0");
    QTest::addColumn<QRect>("cmd1_19");
    QTest::addColumn<double>("small_font");
    QTest::addColumn<double>("mark_font");
    QTest::addColumn<double>("button_font");
    // At the design height of 569 the geometry equals the design values, and the fonts are 24, 160
    // and 40 points.
    QTest::newRow("reference 569") << 569 << QRect(50, 20, 300, 30) << QRect(50, 50, 300, 250)
                                   << QRect(25, 25, 50, 50) << QRect(225, 175, 50, 50) << QRect(450, 50, 250, 250)
                                   << QRect(50, 350, 70, 70) << QRect(680, 420, 70, 70) << 24.0 << 160.0 << 40.0;
    // Twice the height doubles every rectangle and every font.
    QTest::newRow("double 1138") << 1138 << QRect(100, 40, 600, 60) << QRect(100, 100, 600, 500)
                                 << QRect(50, 50, 100, 100) << QRect(450, 350, 100, 100) << QRect(900, 100, 500, 500)
                                 << QRect(100, 700, 140, 140) << QRect(1360, 840, 140, 140) << 48.0 << 320.0 << 80.0;
    // scale 720 ÷ 569 = 1.26538: 20 → 25.31 → 25, 250 → 316.34 → 316, 175 → 221.44 → 221
    QTest::newRow("720") << 720 << QRect(63, 25, 380, 38) << QRect(63, 63, 380, 316) << QRect(32, 32, 63, 63)
                         << QRect(285, 221, 63, 63) << QRect(569, 63, 316, 316) << QRect(63, 443, 89, 89)
                         << QRect(860, 531, 89, 89) << 30.369068 << 202.46046 << 50.615116;
}

// Design values times client height ÷ 569, halves to even; the copies take element 0's size.
void CountingScreenTest::layout()
{
    QFETCH(int, client_height);
    // The display is chosen so that the screen's client area is exactly client_height tall, which
    // the next check confirms.
    ScreenTestEnv env(display_for_client_height(frmren1::name, 2000, client_height));
    ScreenDraws draws(problem_draws(20, 0));
    frmren1 *screen = open_counting();
    QCOMPARE(screen->centralWidget()->height(), client_height);
    QFETCH(QRect, lblmondaisu);
    QFETCH(QRect, picmon);
    QFETCH(QRect, imgmon0);
    QFETCH(QRect, imgmon19);
    QFETCH(QRect, lblkotae);
    QFETCH(QRect, cmd1_0);
    QFETCH(QRect, cmd1_19);
    QCOMPARE(screen->lblmondaisu->geometry(), lblmondaisu);
    QCOMPARE(screen->picmon->geometry(), picmon);
    // slots sit inside picmon's sunken border
    const QPoint inside = screen->picmon->contentsRect().topLeft();
    // Adding the parent's position places each slot in picmon's coordinates, matching the expected
    // rectangle shifted by the border inset.
    QCOMPARE(screen->imgmon[0]->geometry().translated(screen->imgmon[0]->parentWidget()->pos()),
             imgmon0.translated(inside));
    QCOMPARE(screen->imgmon[19]->geometry().translated(screen->imgmon[19]->parentWidget()->pos()),
             imgmon19.translated(inside));
    QCOMPARE(screen->lblkotae->geometry(), lblkotae);
    QCOMPARE(screen->cmd1[0]->geometry(), cmd1_0);
    QCOMPARE(screen->cmd1[19]->geometry(), cmd1_19);
    // The buttons form two rows of ten: button 10 starts the second row under button 0, and button
    // 9 ends the first row above button 19.
    QCOMPARE(screen->cmd1[10]->geometry().topLeft(), QPoint(cmd1_0.left(), cmd1_19.top()));
    QCOMPARE(screen->cmd1[9]->geometry().topLeft(), QPoint(cmd1_19.left(), cmd1_0.top()));
    QFETCH(double, small_font);
    QFETCH(double, mark_font);
    QFETCH(double, button_font);
    // Compared as float so that tiny double rounding in the scaled size cannot fail the test.
    QCOMPARE(float(screen->lblmondaisu->font().pointSizeF()), float(small_font));
    QCOMPARE(float(screen->lblkotae->font().pointSizeF()), float(mark_font));
    for (QPushButton *button : screen->cmd1) {
        QCOMPARE(float(button->font().pointSizeF()), float(button_font));
        QVERIFY(button->font().bold());
    }
    for (int i = 0; i < CountingEngine::slot_count; ++i)
        QCOMPARE(screen->cmd1[std::size_t(i)]->text(), QString::number(i + 1));
    QVERIFY(screen->lblkotae->font().bold());
    QCOMPARE(screen->lblmondaisu->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
}

void CountingScreenTest::caption_data()
{
    QTest::addColumn<bool>("records");
    QTest::addColumn<QString>("learner");
    QTest::addColumn<QString>("expected");
    // With records off the learner's name is not shown; with records on, an empty name reads as
    // everybody learning together.
    QTest::newRow("records off, a learner") << false << QStringLiteral("たろう") << QStringLiteral("いくつかな");
    QTest::newRow("records on, everybody") << true << QString() << QStringLiteral("いくつかな　　みんなでがくしゅう");
    QTest::newRow("records on, a learner")
        << true << QStringLiteral("たろう") << QStringLiteral("いくつかな　　たろうさんががくしゅう");
}

void CountingScreenTest::caption()
{
    QFETCH(bool, records);
    QFETCH(QString, learner);
    QFETCH(QString, expected);
    ScreenTestEnv env;
    // Set before the screen opens, so the caption read right after opening reflects it.
    app_state().records_enabled = records;
    ScreenDraws draws(problem_draws(2, 0));
    QCOMPARE(open_exercise<frmren1>(entry_of(frmren1::name), Learner::named(learner))->windowTitle(), expected);
}

void CountingScreenTest::every_button_inside_the_window_on_a_5_4_display()
{
    // A 5:4 display: all twenty buttons and the answer label must still lie inside the client
    // area, and the two button rows must stay apart.
    ScreenTestEnv env(QRect(0, 0, 1280, 1024));
    ScreenDraws draws(problem_draws(20, 0));
    frmren1 *screen = open_counting();
    verify_inside_client_area(screen, widgets(screen->cmd1) << screen->lblkotae);
    verify_rows_apart(widgets(screen->cmd1), 10);
}

QTEST_MAIN(CountingScreenTest)
#include "countingscreen_test.moc"
