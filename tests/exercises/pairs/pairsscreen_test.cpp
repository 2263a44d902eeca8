/*
 * Drives the いくつといくつ screen, frmikutu, as a pupil would: keys go to the focused widget, and clicks
 * land on its buttons and menu actions. The tests then check its labels, fruit pictures, answer
 * panel, cues and the score screen that follows a drill. Each test builds a ScreenTestEnv, whose
 * pacer calls a `during` callback inside each pause the screen takes while a judged answer's panel
 * shows. A RecordingPlayer records the cues. A ScriptedRandom's draws pick each problem as in the
 * engine's own tests. Draws must be queued before the step that makes the screen draw a problem:
 * opening it, judging the answer before, or もういちど.
 */
#include "app/appstate.h"
#include "app/screenops.h"
#include "exercises/pairs/pairsscreen.h"
#include "look/picturebox.h"
#include "platform/cueplayer.h"
#include "screens/score/frmtokuten.h"
#include "support/copypictures.h"
#include "support/layoutfaults.h"
#include "support/recordingplayer.h"
#include "support/screentest.h"
#include "support/scriptedrandom.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>

namespace {

using Lines = QList<PictureBox::PrintedLine>;

// The three values a problem is drawn from: picture kind, first part and second part.
struct Problem
{
    int kind;
    int first;
    int second;
};

// Draws that make the problem: picture kind, then first part, then second part.
QList<double> problem_draws(Problem problem)
{
    // The same midpoints as in the engine's tests; for {0, 3, 4} the draws are 0.05, 2.5 / 9 and
    // 4.5 / 8.
    return {(problem.kind + 0.5) / 10.0, (problem.first - 1 + 0.5) / 9.0,
            (problem.second + 0.5) / (11 - problem.first)};
}

// Types the digits of `keys` (and any other characters) from the keyboard.
void type(const QString &keys)
{
    // Each character goes to whichever widget has focus at that moment, as its Latin-1 key, so a
    // letter arrives like a digit and the screen decides what it means.
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

void click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

frmikutu *start_pairs(ScriptedRandom &random, Problem first)
{
    // The first problem's draws are queued before the screen opens from the title, because opening
    // draws that problem.
    random.add(problem_draws(first));
    return start_from_title<frmikutu>(1);
}

Lines praise_lines(int points)
{
    // The praise panel's lines; points counts ten for each right answer so far in the drill, so
    // the second right answer shows 20.
    return {{QStringLiteral("やったね。"), QColor(0x00, 0x00, 0x80), 0},
            {QLatin1Char(' ') + QString::number(points), QColor(0xFF, 0x00, 0x00), 4},
            {QStringLiteral("てん"), QColor(0x00, 0xFF, 0x00), 5}};
}

Lines wrong_lines(const QString &split)
{
    // The wrong panel names the drawn split, such as "3 と 4".
    return {{QStringLiteral("こたえは"), QColor(0xFF, 0x00, 0x00), 0}, {split, QColor(0xFF, 0xFF, 0x00), 3}};
}

QString box_text(const frmikutu *screen, int index)
{
    // la2 holds the two answer places: index 0 takes the first part, index 1 the second.
    return screen->la2[static_cast<std::size_t>(index)]->text();
}

int visible_copies(const std::array<QSvgWidget *, frmikutu::copy_count> &copies)
{
    // isVisibleTo the parent counts the copies the screen set visible, whether or not the window
    // itself is showing.
    int shown = 0;
    for (const QSvgWidget *copy : copies)
        shown += copy->isVisibleTo(copy->parentWidget()) ? 1 : 0;
    return shown;
}

// What one panel showed while it paused.
struct Panel
{
    bool visible;
    QColor background;
    Lines lines;
    int pictured;  // pixels not of the background low at the left, where the picture stands below the lines
};

Panel panel_of(const frmikutu *screen)
{
    // The panel is grabbed as it is drawn at that moment, inside the pause.
    const QImage shown = screen->picten->grab().toImage();
    const QColor background = screen->picten->palette().color(QPalette::Window);
    int pictured = 0;
    // Only the lower third and the left quarter are scanned; for an 814 × 579 panel that means
    // rows 386 to 578 and columns 0 to 202.
    for (int y = shown.height() * 2 / 3; y < shown.height(); ++y)
        for (int x = 0; x < shown.width() / 4; ++x)
            pictured += shown.pixelColor(x, y) != background;
    return {screen->picten->isVisible(), background, screen->picten->printed(), pictured};
}

} // namespace

class PairsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drill_typed_from_the_keyboard();
    void wrong_panel_shows_the_split_data();
    void wrong_panel_shows_the_split();
    void empty_box_message_keeps_the_digit();
    void digit_typed_during_a_panel_lands_in_the_entry_box();
    void empty_places_show_where_the_digits_go();
    void buttons_and_keys_fill_the_boxes();
    void again_starts_the_drill_from_problem_1();
    void leaving_during_a_panel_touches_nothing_closed_data();
    void leaving_during_a_panel_touches_nothing_closed();
    void close_box_ends_the_program();
    void f10_opens_the_menu();
    void problem_shows_groups_and_fruit_data();
    void problem_shows_groups_and_fruit();
    void each_copy_is_one_fruit_with_a_gap_data();
    void each_copy_is_one_fruit_with_a_gap();
    void layout_at_reference_height();
    void whole_and_problem_number_scale_with_the_display_data();
    void whole_and_problem_number_scale_with_the_display();
    void caption_data();
    void caption();
};

void PairsScreenTest::drill_typed_from_the_keyboard()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    ScriptedRandom &random = draws.random;
    // The ten problems cover every first part from 1 to 9 and every picture kind once, with three
    // wholes of 10.
    const QList<Problem> problems{{0, 3, 4}, {1, 6, 0}, {2, 1, 0}, {3, 9, 1}, {4, 2, 2},
                                  {5, 5, 5}, {6, 1, 9}, {7, 4, 3}, {8, 8, 0}, {9, 7, 2}};
    frmikutu *screen = start_pairs(random, problems[0]);
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("いくつといくつ"));
    QCOMPARE(screen->pic4->printed(), (Lines{{QStringLiteral("は"), QColor(0x00, 0x00, 0xFF), 7}}));
    QCOMPARE(screen->pic5->printed(), (Lines{{QStringLiteral("と"), QColor(0x40, 0x40, 0x40), 0}}));

    QList<Panel> panels;
    // The pacer calls this inside each pause, while the panel for the answer just judged still
    // shows.
    env.pacer.during = [&](int) { panels.append(panel_of(screen)); };
    Lines expected_panels[10];
    int right = 0;
    for (int n = 0; n < problems.size(); ++n) {
        const Problem problem = problems[n];
        // pic1 prints the problem number after a leading space.
        QCOMPARE(screen->pic1->printed().value(0).text, QLatin1Char(' ') + QString::number(n + 1));
        QCOMPARE(screen->la1->text(), QString::number(problem.first + problem.second));
        QCOMPARE(box_text(screen, 0), QString());
        QCOMPARE(box_text(screen, 1), QString());
        // Problems 2, 5 and 8 are answered wrong, so seven of the ten are right.
        const bool answer_right = n % 3 != 1;
        // Adding 1 modulo 10 always changes a second part of at most 9, so a wrong answer is never
        // right by chance.
        const int typed_second = answer_right ? problem.second : (problem.second + 1) % 10;
        type(QString::number(problem.first) + QString::number(typed_second));
        QCOMPARE(box_text(screen, 0), QString::number(problem.first));
        QCOMPARE(box_text(screen, 1), QString::number(typed_second));
        if (answer_right)
            ++right;
        expected_panels[n] = answer_right ? praise_lines(10 * right)
                                          : wrong_lines(QString::number(problem.first) + QStringLiteral(" と ") +
                                                        QString::number(problem.second));
        // The next problem is drawn as this answer is judged, so its draws go in before Return;
        // the tenth answer ends the drill and draws none.
        if (n + 1 < problems.size())
            random.add(problem_draws(problems[n + 1]));
        press_key(Qt::Key_Return);
        // After Return is handled the pause is over and the panel hidden, except after the last
        // answer, when the drill ends.
        QVERIFY(!screen->picten->isVisible() || n + 1 == problems.size());
    }
    settle();

    QCOMPARE(random.left(), 0);
    // One pause for each answer, each called with 2.
    QCOMPARE(env.pacer.pauses, QList<int>(10, 2));
    QCOMPARE(panels.size(), 10);
    for (int n = 0; n < panels.size(); ++n) {
        const bool was_right = n % 3 != 1;
        QVERIFY(panels[n].visible);
        QCOMPARE(panels[n].lines, expected_panels[n]);  // the points run with the drill: 10, 20, 20, 30 ...
        // Right answers show on yellow and wrong ones on cyan.
        const QColor background = was_right ? QColor(0xFF, 0xFF, 0x00) : QColor(0x00, 0xFF, 0xFF);
        QCOMPARE(panels[n].background, background);
        QVERIFY(panels[n].pictured > 1000);  // the picture, drawn from the top-left corner
        // Each answer plays its own cue once, in async mode.
        QCOMPARE(player.calls[n].cue, was_right ? Cue::correct : Cue::wrong);
        QCOMPARE(player.calls[n].mode, PlayMode::async);
    }
    QCOMPARE(player.calls.size(), 10);
    // The tenth answer is the seventh right one, so the last panel shows 70.
    QCOMPARE(expected_panels[9], praise_lines(70));  // the final points on the last panel
    // The drill's end unloads the screen and shows the score screen with 70 points for 7 right
    // answers.
    QVERIFY(!screens().loaded(frmikutu::name));
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score && score->isVisible());
    QCOMPARE(score->Label2->text(), QStringLiteral("70"));
    QCOMPARE(score->outcome().right_answers, 7);
}

void PairsScreenTest::wrong_panel_shows_the_split_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("split");
    QTest::newRow("swapped") << 3 << 4 << "43" << "3 と 4";
    // An empty split marks a row answered right, where the praise panel shows instead.
    QTest::newRow("second part 0") << 6 << 0 << "60" << "";  // right: no wrong panel
    QTest::newRow("second part 0 missed") << 6 << 0 << "51" << "6 と 0";
    QTest::newRow("whole of 10") << 9 << 1 << "91" << "";
    // 4 と 6 also makes 10, but it is not the drawn split, so it is wrong.
    QTest::newRow("10 as 5 and 5") << 5 << 5 << "46" << "5 と 5";
}

void PairsScreenTest::wrong_panel_shows_the_split()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, typed);
    QFETCH(QString, split);
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {2, first, second});
    QVERIFY(screen);
    QList<Panel> panels;
    env.pacer.during = [&](int) { panels.append(panel_of(screen)); };
    // Draws for problem 2, whole 2, which is drawn when this answer is judged.
    draws.random.add(problem_draws({1, 1, 1}));
    type(typed);
    press_key(Qt::Key_Return);

    QCOMPARE(panels.size(), 1);
    const bool right = split.isEmpty();
    QCOMPARE(panels[0].lines, right ? praise_lines(10) : wrong_lines(split));
    QCOMPARE(panels[0].background, right ? QColor(0xFF, 0xFF, 0x00) : QColor(0x00, 0xFF, 0xFF));
    QCOMPARE(player.calls.size(), 1);
    QCOMPARE(player.calls[0].cue, right ? Cue::correct : Cue::wrong);
    QCOMPARE(screen->engine().counter().right_answers(), right ? 1 : 0);
    // the next problem follows, the panel gone
    QVERIFY(!screen->picten->isVisible());
    // The panel's printed lines are cleared as well as hidden.
    QVERIFY(screen->picten->printed().isEmpty());
    QCOMPARE(screen->engine().counter().problem_number(), 2);
    QCOMPARE(screen->la1->text(), QStringLiteral("2"));
    QCOMPARE(screen->pic4->printed().size(), 1);  // the joiners drawn again
}

void PairsScreenTest::empty_box_message_keeps_the_digit()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {0, 3, 4});
    QVERIFY(screen);
    // with nothing entered, then with one digit
    env.answer(MessageAnswer::ok);
    press_key(Qt::Key_Return);
    type(QStringLiteral("3"));
    env.answer(MessageAnswer::ok);
    // たしかめ with one box filled raises the same message as Return with none.
    click(screen->cmdtasikame);

    QCOMPARE(env.boxes.size(), 2);
    for (const MessageRequest &box : env.boxes) {
        QCOMPARE(box.text, QStringLiteral("こたえをいれてね"));
        QCOMPARE(box.title, QStringLiteral("やりなおし"));
        QCOMPARE(box.buttons, MessageButtons::ok);
    }
    QCOMPARE(box_text(screen, 0), QStringLiteral("3"));
    QCOMPARE(box_text(screen, 1), QString());
    // An empty box is not an answer, so nothing is judged, paused, played or counted.
    QVERIFY(!screen->judging());
    QVERIFY(env.pacer.pauses.isEmpty());
    QVERIFY(player.calls.isEmpty());
    QCOMPARE(screen->engine().counter().problem_number(), 1);

    // not an answer: the next digit fills the other box and the problem is judged as usual
    draws.random.add(problem_draws({0, 1, 1}));
    type(QStringLiteral("4"));
    QCOMPARE(box_text(screen, 1), QStringLiteral("4"));
    press_key(Qt::Key_Return);
    QCOMPARE(screen->engine().counter().right_answers(), 1);
    QCOMPARE(screen->engine().counter().problem_number(), 2);
}

void PairsScreenTest::digit_typed_during_a_panel_lands_in_the_entry_box()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {0, 3, 4});
    QVERIFY(screen);
    // 3 と 4 is typed right; its judging's pause follows the Return below.
    type(QStringLiteral("34"));
    draws.random.add(problem_draws({1, 2, 5}));
    env.pacer.during = [&](int) {
        // During the pause the boxes still hold 3 and 4. A typed digit goes in all the same,
        // replacing box 0's 3 and moving the entry box to 1.
        type(QStringLiteral("5"));
        QCOMPARE(screen->engine().box(0), QStringLiteral("5"));
        QCOMPARE(screen->engine().entry_box(), 1);
        // the buttons and たしかめ wait while the answer is judged
        click(screen->cmd1[8]);
        click(screen->cmdnaosi);
        press_key(Qt::Key_Return);
        // Box 1 still holds the 4 from before, so the clicks and Return changed nothing.
        QCOMPARE(screen->engine().box(0), QStringLiteral("5"));
        QCOMPARE(screen->engine().box(1), QStringLiteral("4"));
    };
    press_key(Qt::Key_Return);
    env.pacer.during = nullptr;

    // The pause was taken once, with 2.
    QCOMPARE(env.pacer.pauses, QList<int>{2});
    QCOMPARE(screen->engine().counter().problem_number(), 2);
    // The new problem empties both boxes, but the entry box stays at 1, where the digit typed in
    // the pause left it.
    QCOMPARE(box_text(screen, 0), QString());
    QCOMPARE(box_text(screen, 1), QString());
    // the next problem's first digit goes into box 1
    type(QStringLiteral("2"));
    QCOMPARE(box_text(screen, 0), QString());
    QCOMPARE(box_text(screen, 1), QStringLiteral("2"));
}

void PairsScreenTest::buttons_and_keys_fill_the_boxes()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {0, 3, 4});
    QVERIFY(screen);
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);

    click(screen->cmd1[3]);
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);
    QCOMPARE(box_text(screen, 0), QStringLiteral("3"));
    click(screen->cmdnaosi);
    QCOMPARE(box_text(screen, 0), QString());
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);

    // a letter moves on a box; Tab moves only the focus; Backspace takes back
    type(QStringLiteral("3a4"));
    QCOMPARE(box_text(screen, 0), QStringLiteral("4"));
    QCOMPARE(box_text(screen, 1), QString());
    press_key(Qt::Key_Tab);
    QCOMPARE(screen->engine().entry_box(), 1);
    QVERIFY(QApplication::focusWidget() != screen->cmdtasikame);
    press_key(Qt::Key_Backspace);
    QCOMPARE(box_text(screen, 0), QString());
    QCOMPARE(screen->engine().entry_box(), 0);

    // clicking 3, 4 and たしかめ is the same as typing them
    click(screen->cmd1[3]);
    click(screen->cmd1[4]);
    draws.random.add(problem_draws({0, 1, 1}));
    click(screen->cmdtasikame);
    QCOMPARE(screen->engine().counter().right_answers(), 1);
    QCOMPARE(player.calls.size(), 1);
    QCOMPARE(player.calls[0].cue, Cue::correct);
}

void PairsScreenTest::again_starts_the_drill_from_problem_1()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    ScriptedRandom &random = draws.random;
    frmikutu *screen = start_pairs(random, {0, 2, 2});
    QVERIFY(screen);
    // Problems 1 to 5 are all answered 2 と 2, each queuing the draws of the problem after it;
    // problem 6 is kind 5.
    for (int n = 1; n <= 5; ++n) {
        random.add(problem_draws({n, 2, 2}));
        type(QStringLiteral("22"));
        press_key(Qt::Key_Return);
    }
    QCOMPARE(screen->engine().counter().problem_number(), 6);
    QCOMPARE(screen->engine().counter().right_answers(), 5);

    // もういちど during the panel of problem 6: that answer's remaining steps are dropped
    type(QStringLiteral("5"));  // box 0; the entry box is 1 from here on
    type(QStringLiteral("2"));
    type(QStringLiteral("7"));  // box 0 again
    random.add(problem_draws({9, 1, 0}));  // drawn by もういちど, and nothing after it
    // The menu action fires inside the pause, before the answer's handler resumes.
    env.pacer.during = [&](int) { screen->mnumoitido->trigger(); };
    press_key(Qt::Key_Return);  // wrong: 7 と 2
    env.pacer.during = nullptr;
    // The resumed handler drew nothing: the only queued draw went to もういちど.
    QCOMPARE(random.left(), 0);
    // Five pauses came from the earlier answers and one from this one.
    QCOMPARE(env.pacer.pauses.size(), 6);
    QCOMPARE(screen->engine().counter().problem_number(), 1);
    QCOMPARE(screen->engine().counter().right_answers(), 0);
    QVERIFY(!screen->judging());
    QVERIFY(!screen->picten->isVisible());
    // The screen is back at problem 1, with the whole 1 from the もういちど draw.
    QCOMPARE(screen->pic1->printed().value(0).text, QStringLiteral(" 1"));
    QCOMPARE(screen->la1->text(), QStringLiteral("1"));
    QCOMPARE(screen->pic4->printed().size(), 1);
    QCOMPARE(screen->engine().entry_box(), 1);  // unchanged

    // a whole drill of ten follows, its points counted afresh
    type(QStringLiteral("x"));  // back to box 0
    // The first problem here is the 1 と 0 drawn by もういちど, and nine more are queued; the tenth
    // answer ends the drill and draws none.
    for (int n = 0; n < 10; ++n) {
        if (n < 9)
            random.add(problem_draws({0, 1, 0}));
        type(QStringLiteral("10"));
        press_key(Qt::Key_Return);
    }
    settle();
    QVERIFY(!screens().loaded(frmikutu::name));
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score);
    // All ten are right; the five right answers before もういちど did not carry over.
    QCOMPARE(score->outcome().right_answers, 10);

    // and もういちど between answers
    screens().reset();
    // Opening the screen draws problem 1, 2 と 2.
    random.add(problem_draws({0, 2, 2}));
    frmikutu *again = open_screen<frmikutu>(frmikutu::name);
    random.add(problem_draws({1, 2, 2}));
    type(QStringLiteral("22"));
    press_key(Qt::Key_Return);
    // もういちど draws a new problem 1 with whole 9 and resets both counts.
    random.add(problem_draws({3, 4, 5}));
    again->mnumoitido->trigger();
    QCOMPARE(again->engine().counter().problem_number(), 1);
    QCOMPARE(again->engine().counter().right_answers(), 0);
    QCOMPARE(again->la1->text(), QStringLiteral("9"));
}

void PairsScreenTest::leaving_during_a_panel_touches_nothing_closed_data()
{
    QTest::addColumn<bool>("end");
    QTest::newRow("ほかのもんだい") << false;
    QTest::newRow("おわり") << true;
}

void PairsScreenTest::leaving_during_a_panel_touches_nothing_closed()
{
    QFETCH(bool, end);
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {0, 3, 4});
    QVERIFY(screen);
    // A QPointer turns null once the screen is deleted, which shows that it was closed.
    const QPointer<frmikutu> watched(screen);
    type(QStringLiteral("34"));
    env.pacer.during = [&](int) { (end ? screen->mnuend : screen->mnuhoka)->trigger(); };
    // the resumed handler would draw the next problem: the script has no draw for it
    press_key(Qt::Key_Return);
    env.pacer.during = nullptr;
    settle();
    QVERIFY(!watched);
    // No draw was taken, so the resumed handler did not go on to a next problem.
    QCOMPARE(draws.random.left(), 0);
    QVERIFY(!screens().loaded(ScreenName::score));
    // おわり ends the program once; ほかのもんだい goes back to the title screen instead.
    QCOMPARE(env.ends, end ? 1 : 0);
    QCOMPARE(screens().loaded(ScreenName::title) != nullptr, !end);
}

void PairsScreenTest::close_box_ends_the_program()
{
    ScreenTestEnv env;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {0, 3, 4});
    QVERIFY(screen);
    screen->close();
    settle();
    // Closing the window ends the program once and unloads the screen.
    QCOMPARE(env.ends, 1);
    QVERIFY(!screens().loaded(frmikutu::name));
}

void PairsScreenTest::f10_opens_the_menu()
{
    ScreenTestEnv env;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {0, 3, 4});
    QVERIFY(screen);
    press_key(Qt::Key_F10);
    QMenu *file = screen->findChild<QMenu *>(QStringLiteral("mnufile"));
    QVERIFY(file);
    // The menu appears only after events run, so the test waits up to 2000 ms.
    QVERIFY(QTest::qWaitFor([&] { return file->isVisible(); }, 2000));
    QCOMPARE(screen->menuBar()->activeAction(), file->menuAction());
    QVERIFY(file->actions().contains(screen->mnumoitido));
    file->close();
    QCOMPARE(screen->engine().entry_box(), 0);  // not a key that skips a box
}

void PairsScreenTest::problem_shows_groups_and_fruit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("fruit");
    QTest::newRow("strawberry 1 と 0") << 0 << 1 << 0 << "strawberry";
    QTest::newRow("mandarin 6 と 0") << 3 << 6 << 0 << "mandarin";
    QTest::newRow("pear 3 と 4") << 6 << 3 << 4 << "pear";
    QTest::newRow("melon 9 と 1") << 9 << 9 << 1 << "melon";
}

void PairsScreenTest::problem_shows_groups_and_fruit()
{
    QFETCH(int, kind);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, fruit);
    ScreenTestEnv env;
    ScreenDraws draws;
    frmikutu *screen = start_pairs(draws.random, {kind, first, second});
    QVERIFY(screen);
    QCOMPARE(screen->la1->text(), QString::number(first + second));
    // imgmoto shows one copy for each unit of the whole, imgikutu1 one for each unit of the first
    // part, and imgikutu2 one for each unit of the second.
    QCOMPARE(visible_copies(screen->imgmoto), first + second);
    QCOMPARE(visible_copies(screen->imgikutu1), first);
    QCOMPARE(visible_copies(screen->imgikutu2), second);
    // The first copy of each group shows in the window itself, not only to its parent.
    QVERIFY(screen->imgmoto[0]->isVisible() && screen->imgikutu1[0]->isVisible());
    QCOMPARE(screen->pic1->printed(), (Lines{{QStringLiteral(" 1"), screen->palette().color(QPalette::Text), 0}}));

    // every copy shows the drawn fruit, stretched to its size
    QSvgWidget *copy = screen->imgikutu1[0];
    QImage expected(copy->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(screen->palette().color(QPalette::Base));  // grabbed on the window colour
    {
        QPainter painter(&expected);
        QSvgRenderer(QStringLiteral(":/pictures/pairs/") + fruit + QStringLiteral(".svg")).render(&painter);
    }
    // Every copy in all three groups, shown or not, must match the same rendering.
    for (const auto *copies : {&screen->imgmoto, &screen->imgikutu1, &screen->imgikutu2})
        for (QSvgWidget *each : *copies)
            QCOMPARE(each->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

void PairsScreenTest::each_copy_is_one_fruit_with_a_gap_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fruit");
    const std::array<const char *, 10> fruits{"strawberry", "watermelon", "banana",    "mandarin", "peach",
                                              "chestnut",   "pear",       "pineapple", "apple",    "melon"};
    // One row for each kind from 0 to 9, named by its fruit's picture file.
    for (int kind = 0; kind < int(fruits.size()); ++kind)
        QTest::newRow(fruits[std::size_t(kind)]) << kind << QString::fromLatin1(fruits[std::size_t(kind)]);
}

// A pupil counts copies: each copy is one fruit, not a bunch or two slices (one large outlined part, its leaf or
// stalk small beside it), and it keeps a twentieth of its cell clear on every side, at every display size.
void PairsScreenTest::each_copy_is_one_fruit_with_a_gap()
{
    QFETCH(int, kind);
    QFETCH(QString, fruit);
    // Each display size from copy_displays gets a fresh environment and screen.
    for (const QRect &display : copy_displays()) {
        ScreenTestEnv env(display);
        // 5 と 5 makes a whole of 10.
        ScreenDraws draws(problem_draws({kind, 5, 5}));
        auto *screen = open_screen<frmikutu>(frmikutu::name);
        QSvgWidget *copy = screen->imgmoto[0];
        const QImage drawn = drawn_copy(copy);
        QImage expected(copy->size(), QImage::Format_ARGB32);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            QSvgRenderer(QStringLiteral(":/pictures/pairs/") + fruit + QStringLiteral(".svg")).render(&painter);
        }
        // The copy as drawn must equal the picture rendered onto a transparent image of the copy's
        // size.
        QCOMPARE(drawn, expected);

        const QString size = QStringLiteral("%1×%2: ").arg(display.width()).arg(display.height());
        // 0.05 is the twentieth of the cell that must stay clear on each side.
        const QString fault = too_close_to_edges(drawn, 0.05);
        QVERIFY2(fault.isEmpty(), qPrintable(size + fault));
        const QList<double> parts = outlined_parts(drawn);
        QVERIFY(!parts.isEmpty());
        // The drawing passes with one outlined part, or when its second part covers under 0.12 of
        // it, so a leaf or stalk may sit beside the fruit but a second fruit may not.
        QVERIFY2(parts.size() == 1 || parts[1] < 0.12,
                 qPrintable(size + QStringLiteral("the two largest parts cover %1 and %2 of the drawing")
                                       .arg(parts[0], 0, 'f', 2)
                                       .arg(parts[1], 0, 'f', 2)));
    }
}

namespace {

// Pixels of the label's own colour, as the screen draws it.
int drawn_in_own_colour(QLabel *label)
{
    const QImage shot = label->grab().toImage();
    const QColor own = label->palette().color(QPalette::WindowText);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixelColor(x, y) == own ? 1 : 0;
    return count;
}

} // namespace

// Before a digit is typed, both answer places after は and と are drawn in their colours; the one the next digit
// goes into is drawn solid, the other dashed, and a typed digit moves that on.
void PairsScreenTest::empty_places_show_where_the_digits_go()
{
    ScreenTestEnv env;
    ScreenDraws draws(problem_draws({0, 1, 1}));
    auto *screen = open_screen<frmikutu>(frmikutu::name);
    // Each empty place must show more than 100 pixels of its own colour.
    for (AnswerPlaceLabel *place : screen->la2) {
        QVERIFY(place->text().isEmpty());
        QVERIFY2(drawn_in_own_colour(place) > 100, qPrintable(place->objectName()));
    }
    QVERIFY(screen->la2[0]->is_next());
    QVERIFY(!screen->la2[1]->is_next());
    // Counted while la2[1] is not yet next, and so dashed.
    const int dashed = drawn_in_own_colour(screen->la2[1]);
    type(QStringLiteral("3"));
    QCOMPARE(screen->la2[0]->text(), QStringLiteral("3"));
    QVERIFY(screen->la2[1]->is_next());
    QVERIFY(drawn_in_own_colour(screen->la2[1]) > dashed);  // solid now: more of it drawn
}

void PairsScreenTest::layout_at_reference_height()
{
    // The display is 1000 wide and gives this screen a client height of 579, the height the point
    // sizes below are given for.
    ScreenTestEnv env(display_for_client_height(frmikutu::name, 1000, 579));
    ScreenDraws draws(problem_draws({0, 1, 1}));
    auto *screen = open_screen<frmikutu>(frmikutu::name);
    // a = 115, s = 69, F(k) = k; p = 49.83; w = 814, the stage: 800 design units at 579 ÷ 569, centred
    QCOMPARE(screen->stage()->geometry(), QRect(93, 0, 814, 579));
    // Each control's place on the stage and its bold point size; -1 marks the fruit copies, whose
    // font is not checked.
    const QList<std::tuple<QWidget *, QRect, int>> controls{
        {screen->pic1, QRect(0, 0, 407, 150), 24},       {screen->pic4, QRect(0, 127, 407, 59), 40},
        {screen->pic2, QRect(0, 207, 204, 207), 12},     {screen->pic3, QRect(204, 207, 204, 207), 12},
        {screen->pic5, QRect(179, 253, 58, 58), 30},     {screen->la1, QRect(407, 0, 285, 207), 120},
        {screen->Label1, QRect(586, 115, 115, 115), 40}, {screen->la2[0], QRect(407, 207, 163, 207), 120},
        {screen->Label2, QRect(570, 322, 115, 115), 30}, {screen->la2[1], QRect(610, 207, 163, 207), 120},
        {screen->cmd1[0], QRect(69, 414, 69, 69), 30},   {screen->cmd1[9], QRect(690, 414, 69, 69), 30},
        {screen->cmdnaosi, QRect(69, 483, 207, 69), 30}, {screen->cmdtasikame, QRect(276, 483, 483, 69), 30},
        {screen->picten, QRect(0, 0, 814, 579), 120},     {screen->imgmoto[0], QRect(50, 25, 50, 50), -1},
        {screen->imgmoto[6], QRect(105, 77, 50, 50), -1}, {screen->imgikutu1[9], QRect(10, 156, 50, 50), -1},
        {screen->imgikutu2[5], QRect(145, 52, 50, 50), -1}};
    for (const auto &[control, place, points] : controls) {
        QCOMPARE(control->geometry(), place);
        if (points > 0) {
            QCOMPARE(control->font().pointSize(), points);
            QVERIFY(control->font().bold());
        }
    }
    // stacking from the bottom: labels, buttons, pic1 .. pic5, picten
    const QObjectList order = screen->stage()->children();
    const QList<QObject *> bottom_up{screen->la2[1], screen->cmdtasikame, screen->pic1, screen->pic2,
                                     screen->pic3,   screen->pic4,        screen->pic5, screen->picten};
    // Later children of the stage paint above earlier ones, so a larger index means higher in the
    // stack.
    for (int k = 1; k < bottom_up.size(); ++k)
        QVERIFY(order.indexOf(bottom_up[k - 1]) < order.indexOf(bottom_up[k]));

    const QColor window = screen->palette().color(QPalette::Base);
    QCOMPARE(screen->centralWidget()->palette().color(QPalette::Window), window);
    QCOMPARE(screen->pic2->palette().color(QPalette::Window), window);
    QCOMPARE(screen->la1->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(screen->la2[0]->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
    QCOMPARE(screen->la2[1]->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0xFF));
    QVERIFY(screen->la2[0]->alignment() & Qt::AlignRight);
    const QList<std::pair<QPushButton *, QColor>> faces{{screen->cmd1[4], QColor(0xFF, 0xFF, 0x00)},
                                                        {screen->cmdnaosi, QColor(0x00, 0xFF, 0xFF)},
                                                        {screen->cmdtasikame, QColor(0x00, 0xFF, 0x00)}};
    // A pixel 8 from the left at mid-height lies on the button's face, clear of its text.
    for (const auto &[button, face] : faces)
        QCOMPARE(button->grab().toImage().pixelColor(8, button->height() / 2), face);
    QCOMPARE(screen->cmd1[7]->text(), QStringLiteral("7"));
    QCOMPARE(screen->cmdnaosi->text(), QStringLiteral("なおす"));
    QCOMPARE(screen->cmdtasikame->text(), QStringLiteral("たしかめ"));
    // Equal minimum and maximum sizes fix the window's size.
    QCOMPARE(screen->minimumSize(), screen->maximumSize());
    QVERIFY(!(screen->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(screen->windowFlags() & Qt::WindowMinimizeButtonHint));
}

void PairsScreenTest::whole_and_problem_number_scale_with_the_display_data()
{
    QTest::addColumn<QSize>("display");
    // Rows run from 1024 × 768 up to 3840 × 2160.
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080), QSize(3840, 2160)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// The widest whole, 10, stands clear of "は" beside it, shrinking only a little for it; the problem number in
// pic1's corner grows with the height like every other text.
void PairsScreenTest::whole_and_problem_number_scale_with_the_display()
{
    QFETCH(QSize, display);
    ScreenTestEnv env(QRect(QPoint(0, 0), display));
    ScreenDraws draws;
    // 6 と 4 gives the widest whole, 10.
    frmikutu *screen = start_pairs(draws.random, {0, 6, 4});
    QVERIFY(screen);
    QCOMPARE(screen->la1->text(), QStringLiteral("10"));
    // text_rects lie within the label, so they are moved by its position to compare with は.
    const QRect whole = text_rects(screen->la1).value(0).translated(screen->la1->pos());
    const QRect wa = text_rects(screen->Label1).value(0).translated(screen->Label1->pos());
    QVERIFY2(whole.right() < wa.left(), qPrintable(QStringLiteral("10 ends at %1, は starts at %2")
                                                      .arg(whole.right()).arg(wa.left())));
    const int h = screen->centralWidget()->height();
    // The reference is 120 points at a height of 579, scaled with integer division; at 579 the
    // whole must keep at least 90 points.
    QVERIFY2(screen->la1->font().pointSizeF() >= 0.75 * (h * 120 / 579),
             qPrintable(QStringLiteral("%1 of %2 points, 10 %3 は %4").arg(screen->la1->font().pointSizeF()).arg(h * 120 / 579).arg(whole.right()).arg(wa.left())));
    // pic1 gets exactly 24 points scaled the same way: 24 at a height of 579, and 41 at 1000.
    QCOMPARE(screen->pic1->font().pointSize(), h * 24 / 579);
}

void PairsScreenTest::caption_data()
{
    QTest::addColumn<bool>("records");
    QTest::addColumn<QString>("learner");
    QTest::addColumn<QString>("caption");
    QTest::newRow("records off") << false << "たろう" << "いくつといくつ";
    // Full-width spaces separate the exercise name from the learner part.
    QTest::newRow("everybody") << true << "" << "いくつといくつ　　みんなでがくしゅう";
    QTest::newRow("one learner") << true << "たろう" << "いくつといくつ　　たろうさんががくしゅう";
}

void PairsScreenTest::caption()
{
    QFETCH(bool, records);
    QFETCH(QString, learner);
    QFETCH(QString, caption);
    ScreenTestEnv env;
    ScreenDraws draws(problem_draws({0, 1, 1}));
    // Set before the screen opens, so that the caption read right after opening reflects it.
    app_state().records_enabled = records;
    QCOMPARE(open_exercise<frmikutu>(entry_of(frmikutu::name), Learner::named(learner))->windowTitle(), caption);
}

QTEST_MAIN(PairsScreenTest)
#include "pairsscreen_test.moc"
