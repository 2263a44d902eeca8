/*
 * Qt Test cases that drive the screen for sums and differences up to 100, frm1nentasu2, the way a
 * pupil would: through the title list, the keyboard, the digit buttons and the menu. Each test
 * builds a ScreenTestEnv, a RecordingPlayer and a ScreenDraws whose ScriptedRandom is fed exactly
 * the draws that make chosen problems. The helpers at the top turn a Problem into those draws.
 * Because judging an answer moves on and draws the next problem, each test queues the next
 * problem's draws before the key or click that judges. Code placed in `env.pacer.during` runs
 * inside the screen's pause after a judgement, and `env.answer` or `set_message_responder` close
 * the message boxes the screen raises.
 */
#include "app/appstate.h"
#include "app/screenops.h"
#include "exercises/to100/to100screen.h"
#include "kit/randomsource.h"
#include "platform/cueplayer.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/recordingplayer.h"
#include "support/screentest.h"
#include "support/scriptedrandom.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Rows of the title screen's catalogue list: the keyboard drill presses Down this many times and
// then checks that List1's current row equals the index.
constexpr int adding_entry = 6;
constexpr int subtracting_entry = 7;

// One problem as the screen shows it, first in lblmon1 and second in lblmon2; the entry decides
// whether second is added or taken away.
struct Problem
{
    int first;
    int second;
};

// The draw that floors to n out of range values.
double at(int n, int range)
{
    // The midpoint of the n-th slot, so flooring is not upset by rounding. For example, at(3, 10)
    // = 3.5 / 10 = 0.35, and 0.35 × 10 = 3.5 floors to 3.
    return (n + 0.5) / range;
}

// Draws that make first ＋ second: the ten from 10 to 19 or the wider range, then the second number
// (two zero draws for 0; above 90 a nonzero draw that the cap then replaces).
QList<double> plus_draws(Problem p)
{
    // Example {15, 2} gives {1/6, 0.55, 0.25}, and {57, 0} gives {0.5, 47.5/90, 0.0, 0.0}; the
    // first draw picks slot 0 or 1 of three.
    QList<double> draws = p.first < 20 ? QList<double>{at(0, 3), at(p.first - 10, 10)}
                                       : QList<double>{at(1, 3), at(p.first - 10, 90)};
    // Example {91, 8} gives {0.5, 81.5/90, 0.55, 8.5/9}, where the last draw chooses among the 100
    // − 91 = 9 values that keep the sum at 100 or below.
    if (p.first > 90)
        draws << at(5, 10) << at(p.second, 100 - p.first);
    else if (p.second == 0)
        draws << 0.0 << 0.0;
    else
        draws << at(p.second, 10);
    return draws;
}

// Draws that make first － second, second a whole number of tens.
QList<double> minus_draws(Problem p)
{
    // The first draw covers 10 to 99 and the second picks a count of tens from 0 to first/10, so
    // second never exceeds first. Example {57, 50} gives {47.5/90, 5.5/6}, which is slot 5 of the
    // six tens 0 to 50.
    return {at(p.first - 10, 90), at(p.second / 10, p.first / 10 + 1)};
}

// Picks the draw recipe for the sign of the catalogue entry under test.
QList<double> draws_for(bool adding, Problem p)
{
    return adding ? plus_draws(p) : minus_draws(p);
}

// Types the text where the keyboard focus is, one key per character.
void type(const QString &text)
{
    // Only digits and the point are mapped; a digit key is found by offset from Qt::Key_0.
    for (const QChar ch : text)
        press_key(ch == QLatin1Char('.') ? Qt::Key_Period : Qt::Key(Qt::Key_0 + (ch.unicode() - u'0')));
}

// Opens the screen as the title screen does for catalogue entry `index`: the sign is stored after opening.
frm1nentasu2 *open_to100(int index, const Learner &learner = {})
{
    // The default Learner carries no name; the caption test shows such a learner as みんなで once
    // records are on.
    return open_exercise<frm1nentasu2>(index, learner);
}

void click(QWidget *widget)
{
    // A left click at the widget's centre, which is QTest's default position.
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name.
class To100ScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whole_drill_by_keyboard_from_the_title_data();
    void whole_drill_by_keyboard_from_the_title();
    void enter_judges_once();
    void keys_edit_the_answer();
    void digit_buttons_and_correction();
    void too_large_answer_is_sent_back();
    void feedback_of_right_and_wrong_answers();
    void again_during_praise_drops_the_paused_steps();
    void other_exercise_during_praise_touches_nothing_closed();
    void layout_at_reference_height();
    void controls_stay_inside_the_window_data();
    void controls_stay_inside_the_window();
    void background_pictures();
    void caption_with_records_on_and_off();
};

// Each row is an entry index and ten problems. The adding list includes firsts above 90 and zero
// seconds; every subtracting second is a whole number of tens no larger than first.
void To100ScreenTest::whole_drill_by_keyboard_from_the_title_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<Problem>>("problems");
    QTest::newRow("100までのたしざん") << adding_entry
                                       << QList<Problem>{{15, 2}, {91, 8}, {57, 0}, {99, 0}, {10, 9},
                                                         {38, 4}, {60, 0}, {19, 1}, {83, 6}, {45, 5}};
    QTest::newRow("100までのひきざん") << subtracting_entry
                                       << QList<Problem>{{57, 50}, {10, 10}, {90, 90}, {20, 20}, {99, 0},
                                                         {43, 20}, {68, 30}, {15, 10}, {71, 70}, {30, 0}};
}

// A pupil with the keyboard alone: the list and Enter on the title screen, then digits and Enter for ten
// problems, some wrong (their boxes closed with OK), ending on the score screen with the right points.
void To100ScreenTest::whole_drill_by_keyboard_from_the_title()
{
    QFETCH(int, index);
    QFETCH(QList<Problem>, problems);
    // The sign is taken from the row's index, and it picks both the draw recipe and the expected
    // answer.
    const bool adding = index == adding_entry;
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws;
    ScriptedRandom &random = draws.random;

    // The title screen opens with List1 focused, which is why the Down keys below move its current
    // row.
    auto *title = open_screen<frmhyosi>(ScreenName::title);
    QCOMPARE(QApplication::focusWidget(), title->List1);
    for (int i = 0; i < index; ++i)
        press_key(Qt::Key_Down);
    QCOMPARE(title->List1->currentRow(), index);
    // Opening the exercise draws the first problem, so its draws must be queued before Return
    // opens the screen.
    random.add(draws_for(adding, problems[0]));
    press_key(Qt::Key_Return);
    // The screen is looked up among the loaded screens, and the QVERIFY that follows stops the
    // test if the lookup gave null.
    auto *screen = static_cast<frm1nentasu2 *>(screens().loaded(frm1nentasu2::name));
    QVERIFY(screen);
    QVERIFY(activate(screen));
    QCOMPARE(screen->lbltasu->text(), adding ? QStringLiteral("＋") : QStringLiteral("－"));
    QCOMPARE(screen->windowTitle(), QStringLiteral("１００までのたしざん、ひきざん"));

    int right = 0;
    QList<QString> wrong_boxes;
    for (int n = 0; n < problems.size(); ++n) {
        const Problem p = problems[n];
        QCOMPARE(screen->lblkai->text(), QString::number(n + 1));
        QCOMPARE(screen->lblmon1->text(), QString::number(p.first));
        QCOMPARE(screen->lblmon2->text(), QString::number(p.second));
        QCOMPARE(screen->lblkotae->text(), QString());
        const int answer = adding ? p.first + p.second : p.first - p.second;
        // n % 3 == 1 makes problems 2, 5 and 8 wrong, so 7 are right and the score screen must
        // show 70.
        const bool type_right = n % 3 != 1;
        // A wrong answer is the right one plus one, which can never be right by chance.
        type(QString::number(type_right ? answer : answer + 1));
        QCOMPARE(screen->lblkotae->text(), QString::number(type_right ? answer : answer + 1));
        if (type_right) {
            ++right;
        } else {
            // The OK is queued before Return because the "wrong" box opens during the judgement.
            env.answer(MessageAnswer::ok);
            wrong_boxes << QStringLiteral("せいかいは ") + QString::number(answer);
        }
        // The tenth judgement ends the drill on the score screen, so nothing more is queued after
        // it; any extra draw would leave random.left() above zero.
        if (n + 1 < problems.size())
            random.add(draws_for(adding, problems[n + 1]));
        press_key(Qt::Key_Return);
        // Lets events queued by the judgement run before the next problem's labels are checked.
        settle();
    }

    // Zero left proves each problem was drawn exactly once, with none skipped and no extra draw.
    QCOMPARE(random.left(), 0);
    QVERIFY(!screens().loaded(frm1nentasu2::name));
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score && score->isVisible());
    // Ten points for each right answer: with 7 right the label reads 70.
    QCOMPARE(score->Label2->text(), QString::number(10 * right));
    QCOMPARE(score->outcome().right_answers, right);
    QCOMPARE(env.pacer.pauses, QList<int>(10, 1));  // praise after a right answer, the right sum after a wrong one
    QCOMPARE(env.boxes.size(), wrong_boxes.size());
    for (int i = 0; i < env.boxes.size(); ++i) {
        QCOMPARE(env.boxes[i].text, wrong_boxes[i]);
        QCOMPARE(env.boxes[i].title, QStringLiteral("まちがい"));
        QCOMPARE(env.boxes[i].buttons, MessageButtons::ok);
    }
    // One cue per judgement, right or wrong.
    QCOMPARE(player.calls.size(), 10);
}

// Enter during the praise pause, a held Enter's repeats and the focused check button's own keys each judge
// at most once: every judgement moves on exactly one problem.
void To100ScreenTest::enter_judges_once()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    // The first problem is 57 − 20, so "37" below is right.
    ScreenDraws draws(minus_draws({57, 20}));
    ScriptedRandom &random = draws.random;
    frm1nentasu2 *screen = open_to100(subtracting_entry);
    // The check button starts with the focus, so Return, Enter and Space all reach it.
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);

    type(QStringLiteral("37"));
    random.add(minus_draws({68, 30}));
    int presses = 0;
    // Runs inside the praise pause. Return and Enter pressed here must not judge again: the single
    // pause and the single new problem drawn prove it.
    env.pacer.during = [&](int) {
        press_key(Qt::Key_Return);
        press_key(Qt::Key_Enter);
        ++presses;
    };
    press_key(Qt::Key_Return);
    env.pacer.during = nullptr;
    QCOMPARE(presses, 1);
    QCOMPARE(random.left(), 0);
    QCOMPARE(screen->lblkai->text(), QStringLiteral("2"));
    QCOMPARE(screen->engine().counter().right_answers(), 1);
    QCOMPARE(env.pacer.pauses, QList<int>{1});

    // a held Enter: only the first press judges
    type(QStringLiteral("38"));
    random.add(minus_draws({15, 10}));
    press_key(Qt::Key_Return);
    QCOMPARE(screen->lblkai->text(), QStringLiteral("3"));
    type(QStringLiteral("5"));
    // The last argument marks this as an auto-repeat, as a held key would send.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    // Sent straight to the focused check button; the problem number and the typed "5" must both
    // stay as they were.
    QApplication::sendEvent(screen->cmdtasikame, &repeat);
    QCOMPARE(screen->lblkai->text(), QStringLiteral("3"));
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("5"));

    // the space bar presses the focused check button, once
    random.add(minus_draws({30, 0}));
    press_key(Qt::Key_Space);
    QCOMPARE(screen->lblkai->text(), QStringLiteral("4"));
    QCOMPARE(screen->engine().counter().right_answers(), 3);
    QCOMPARE(random.left(), 0);
}

// Digits and the point add to the answer, Backspace empties it whole, every other key leaves it alone;
// the keys still edit the answer during the praise pause, while the buttons then do nothing.
void To100ScreenTest::keys_edit_the_answer()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(plus_draws({45, 5}));
    ScriptedRandom &random = draws.random;
    frm1nentasu2 *screen = open_to100(adding_entry);

    // Letters, signs and the slash that follow must leave "57" untouched.
    type(QStringLiteral("57"));
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Minus, Qt::Key_Plus, Qt::Key_Comma, Qt::Key_Slash})
        press_key(key);
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("57"));
    // The point is accepted anywhere and more than once; nothing checks the answer's form while
    // typing.
    type(QStringLiteral(".5."));
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("57.5."));
    // Backspace clears the whole answer rather than just its last character.
    press_key(Qt::Key_Backspace);
    QCOMPARE(screen->lblkotae->text(), QString());
    QCOMPARE(screen->lblkai->text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);  // keys never move the focus

    type(QStringLiteral("50"));
    // 45 + 5 = 50 is right, and the pause that follows is where the keys are tried.
    random.add(plus_draws({12, 3}));
    QStringList seen;
    // Inside the pause the buttons are dead: the digit 4 and なおす leave "50" as it was, while typed
    // 9 still appends and Backspace still clears.
    env.pacer.during = [&](int) {
        QVERIFY(screen->judging());
        QVERIFY(!screen->cmdtasikame->isEnabled());
        click(screen->cmd1[4]);
        click(screen->cmdnaosi);
        seen << screen->lblkotae->text();
        type(QStringLiteral("9"));
        seen << screen->lblkotae->text();
        press_key(Qt::Key_Backspace);
        seen << screen->lblkotae->text();
    };
    press_key(Qt::Key_Return);
    // The three snapshots are "50" after the dead buttons, "509" after the key, and empty after
    // Backspace.
    QCOMPARE(seen, (QStringList{QStringLiteral("50"), QStringLiteral("509"), QString()}));
    QCOMPARE(screen->lblkai->text(), QStringLiteral("2"));
    // Problem 2 starts with an empty answer and the check button enabled again.
    QCOMPARE(screen->lblkotae->text(), QString());
    QVERIFY(screen->cmdtasikame->isEnabled());
    QVERIFY(!screen->judging());
}

void To100ScreenTest::digit_buttons_and_correction()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(plus_draws({50, 7}));
    ScriptedRandom &random = draws.random;
    frm1nentasu2 *screen = open_to100(adding_entry);

    // Clicking a digit button leaves the focus on the check button, so Return still judges
    // afterwards.
    click(screen->cmd1[5]);
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);
    click(screen->cmd1[7]);
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("57"));
    click(screen->cmdnaosi);
    QCOMPARE(screen->lblkotae->text(), QString());
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);
    // cmd1 is indexed by digit, and each click appends that digit at the end of the answer.
    for (int digit = 0; digit < frm1nentasu2::digit_count; ++digit) {
        click(screen->cmd1[static_cast<std::size_t>(digit)]);
        QCOMPARE(screen->lblkotae->text().back(), QChar(u'0' + digit));
    }
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("0123456789"));
    // Clears and enters 57, the right answer to 50 + 7, then judges by clicking the check button
    // instead of using a key.
    click(screen->cmdnaosi);
    click(screen->cmd1[5]);
    click(screen->cmd1[7]);
    random.add(plus_draws({20, 1}));
    click(screen->cmdtasikame);
    QCOMPARE(screen->lblkai->text(), QStringLiteral("2"));
    QCOMPARE(screen->engine().counter().right_answers(), 1);
}

// Above 100000 the answer goes back to the pupil: one box, and nothing else changes.
void To100ScreenTest::too_large_answer_is_sent_back()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(minus_draws({99, 0}));
    ScriptedRandom &random = draws.random;
    frm1nentasu2 *screen = open_to100(subtracting_entry);

    // 100001 is just over the 100000 limit.
    type(QStringLiteral("100001"));
    // The OK for the "やりなおし" box is queued before Return, because the box opens during the press.
    env.answer(MessageAnswer::ok);
    press_key(Qt::Key_Return);
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].text, QStringLiteral("こたえをなおしましょう。"));
    QCOMPARE(env.boxes[0].title, QStringLiteral("やりなおし"));
    QCOMPARE(env.boxes[0].buttons, MessageButtons::ok);
    // Neither the answer nor the problem changes; no cue is played and no pause starts, so the
    // pupil simply edits and tries again.
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("100001"));
    QCOMPARE(screen->lblkai->text(), QStringLiteral("1"));
    QCOMPARE(screen->lblmon1->text(), QStringLiteral("99"));
    QVERIFY(!screen->judging());
    QVERIFY(screen->cmdtasikame->isEnabled());
    QVERIFY(!screen->lblyattane->isVisible());
    QVERIFY(player.calls.isEmpty());
    QVERIFY(env.pacer.pauses.isEmpty());

    // After clearing, 99 − 0 = 99 is judged as usual and draws the queued 40 − 40.
    press_key(Qt::Key_Backspace);
    type(QStringLiteral("99"));
    random.add(minus_draws({40, 40}));
    press_key(Qt::Key_Return);
    QCOMPARE(screen->lblkai->text(), QStringLiteral("2"));
    QCOMPARE(screen->engine().counter().right_answers(), 1);
}

// Right: the praise line in red during the one-second pause, the cue not waited for. Wrong: the cue waited
// for with the line still hidden, then the line in green beside the box, the pupil's answer struck through in
// grey; once the box is closed the right answer stands in its place for a second, in the answer's own look, so
// that no wrong sum is left standing. An empty answer to 20 − 20 is right.
void To100ScreenTest::feedback_of_right_and_wrong_answers()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    // The first problem is 20 − 20, whose right answer 0 is what an empty answer reads as.
    ScreenDraws draws(minus_draws({20, 20}));
    ScriptedRandom &random = draws.random;
    frm1nentasu2 *screen = open_to100(subtracting_entry);

    // The draws for the next problem, 57 − 50, are queued before the judgement that consumes them.
    random.add(minus_draws({57, 50}));
    QString praise;
    // Checks that the praise line is visible and red only while the pause is running.
    env.pacer.during = [&](int) {
        QVERIFY(screen->lblyattane->isVisible());
        praise = screen->lblyattane->text();
        QCOMPARE(screen->lblyattane->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    };
    press_key(Qt::Key_Return);  // the empty answer reads 0
    env.pacer.during = nullptr;
    QCOMPARE(praise, QStringLiteral("やったね 10 てん"));
    QVERIFY(!screen->lblyattane->isVisible());
    // The right-answer cue plays async, so the pause starts without waiting for it to finish.
    QCOMPARE(player.calls.size(), 1);
    QCOMPARE(player.calls[0].cue, Cue::correct);
    QCOMPARE(player.calls[0].mode, PlayMode::async);

    // Starts true so that the test fails if the wrong cue is never played.
    bool shown_during_cue = true;
    player.during = [&](Cue, PlayMode) { shown_during_cue = screen->lblyattane->isVisible(); };
    QString line;
    QColor colour;
    QString box;
    QString answer_in_box;
    bool struck_in_box = false;
    QColor answer_colour_in_box;
    // Captures the screen's state at the moment the box opens: the feedback line, its colour, and
    // how the pupil's answer looks.
    set_message_responder([&](const MessageRequest &request) {
        line = screen->lblyattane->isVisible() ? screen->lblyattane->text() : QString();
        colour = screen->lblyattane->palette().color(QPalette::WindowText);
        box = request.text;
        answer_in_box = screen->lblkotae->text();
        struck_in_box = screen->lblkotae->font().strikeOut();
        answer_colour_in_box = screen->lblkotae->palette().color(QPalette::WindowText);
        return MessageAnswer::ok;
    });
    QString answer_after_box;
    // Starts true, so a pause that never runs fails the strikeout check below.
    bool struck_after_box = true;
    QColor answer_colour_after_box;
    env.pacer.during = [&](int) {
        answer_after_box = screen->lblkotae->text();
        struck_after_box = screen->lblkotae->font().strikeOut();
        answer_colour_after_box = screen->lblkotae->palette().color(QPalette::WindowText);
        QVERIFY(!screen->lblyattane->isVisible());
    };
    // 57 − 50 = 7, so "8" is wrong; 33 − 30 is queued as the problem that follows.
    type(QStringLiteral("8"));
    random.add(minus_draws({33, 30}));
    press_key(Qt::Key_Return);
    env.pacer.during = nullptr;
    QCOMPARE(answer_in_box, QStringLiteral("8"));
    QVERIFY(struck_in_box);
    QCOMPARE(answer_colour_in_box, QColor(0x70, 0x70, 0x70));
    // After the box the pause shows the right answer 7, with no strikeout and in the subtracting
    // look's red.
    QCOMPARE(answer_after_box, QStringLiteral("7"));
    QVERIFY(!struck_after_box);
    QCOMPARE(answer_colour_after_box, QColor(0xFF, 0, 0));  // the subtracting look's answer colour
    // The line stays hidden while the waited-for wrong cue plays, and appears only with the box.
    QVERIFY(!shown_during_cue);
    QCOMPARE(player.calls.size(), 2);
    QCOMPARE(player.calls[1].cue, Cue::wrong);
    QCOMPARE(player.calls[1].mode, PlayMode::wait);
    QCOMPARE(line, QStringLiteral("こたえは 7 だよ"));
    QCOMPARE(colour, QColor(0, 0x80, 0));
    QCOMPARE(box, QStringLiteral("せいかいは 7"));
    QVERIFY(!screen->lblyattane->isVisible());
    QCOMPARE(screen->lblkai->text(), QStringLiteral("3"));
    QCOMPARE(screen->engine().counter().right_answers(), 1);
    // One pause for each of the two judgements, each of them one unit long.
    QCOMPARE(env.pacer.pauses, (QList<int>{1, 1}));
    QVERIFY(!screen->lblkotae->font().strikeOut());  // the next problem's answer in its own look
    QCOMPARE(screen->lblkotae->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
}

void To100ScreenTest::again_during_praise_drops_the_paused_steps()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(plus_draws({30, 4}));
    ScriptedRandom &random = draws.random;
    frm1nentasu2 *screen = open_to100(adding_entry);
    type(QStringLiteral("34"));
    // やりなおし is triggered inside the praise pause of a right answer to 30 + 4.
    random.add(plus_draws({71, 2}));  // drawn by やりなおし; the dropped steps draw nothing more
    env.pacer.during = [&](int) { screen->mnuyarinaosi->trigger(); };
    press_key(Qt::Key_Return);
    env.pacer.during = nullptr;
    QCOMPARE(random.left(), 0);
    // The restart discards the pending move on: the drill is back at problem 1, shows 71, and has
    // no right answers counted.
    QCOMPARE(screen->lblkai->text(), QStringLiteral("1"));
    QCOMPARE(screen->lblmon1->text(), QStringLiteral("71"));
    QCOMPARE(screen->engine().counter().right_answers(), 0);
    QVERIFY(!screen->judging());
    QVERIFY(screen->cmdtasikame->isEnabled());
    QCOMPARE(QApplication::focusWidget(), screen->cmdtasikame);
    QVERIFY(!screen->lblyattane->isVisible());
    QCOMPARE(screen->lbltasu->text(), QStringLiteral("＋"));
    // The sign, the picture, the focus and the enabled check button are all restored for the
    // adding look.
    QCOMPARE(screen->picture(), QStringLiteral(":/pictures/to100/snowframe.svg"));

    // the restarted drill goes on from problem 1 to 2
    type(QStringLiteral("73"));
    random.add(plus_draws({10, 0}));
    press_key(Qt::Key_Return);
    QCOMPARE(screen->lblkai->text(), QStringLiteral("2"));
    QCOMPARE(screen->engine().counter().right_answers(), 1);
}

void To100ScreenTest::other_exercise_during_praise_touches_nothing_closed()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(minus_draws({64, 60}));
    ScriptedRandom &random = draws.random;
    // A QPointer becomes null once the screen is deleted, which the QVERIFY below relies on.
    const QPointer<frm1nentasu2> screen(open_to100(subtracting_entry));
    type(QStringLiteral("4"));
    // ちがうもんだい is triggered in the praise pause of 64 − 60 = 4.
    env.pacer.during = [&](int) { screen->mnutigau->trigger(); };
    press_key(Qt::Key_Return);
    env.pacer.during = nullptr;
    // Lets the screen's pending deletion and the title screen's opening take place.
    settle();
    QVERIFY(!screen);
    QVERIFY(screens().loaded(ScreenName::title));
    QVERIFY(!screens().loaded(ScreenName::score));
    // Nothing is drawn after the switch, the score screen is never opened, and the application is
    // not ended.
    QCOMPARE(random.left(), 0);
    QCOMPARE(env.ends, 0);
}

void To100ScreenTest::layout_at_reference_height()
{
    // The display is chosen so that the client area is exactly 569 pixels high.
    ScreenTestEnv env(display_for_client_height(frm1nentasu2::name, 1000, 569));
    ScreenDraws draws(plus_draws({10, 1}));
    frm1nentasu2 *screen = open_to100(adding_entry);
    QCOMPARE(screen->centralWidget()->height(), 569);
    // U = 113, s = 22, S = 66, m = 4.4; halves go to the even neighbour (56.5 → 56, 169.5 → 170)
    QCOMPARE(screen->lblmon1->geometry(), QRect(4, 56, 215, 170));
    // The problem line runs without gaps: 4 + 215 = 219, then 219 + 79 = 298, 298 + 215 = 513, and
    // 513 + 56 = 569.
    QCOMPARE(screen->lbltasu->geometry(), QRect(219, 79, 79, 147));
    QCOMPARE(screen->lblmon2->geometry(), QRect(298, 56, 215, 170));
    QCOMPARE(screen->lblha->geometry(), QRect(513, 56, 56, 170));
    QCOMPARE(screen->lblkotae->geometry(), QRect(569, 56, 226, 170));
    // the feedback line spans the frame, 800 design units wide, not the bare window right of it
    QCOMPARE(screen->lblyattane->geometry(), QRect(0, 282, 800, 124));
    QCOMPARE(screen->lblkai->geometry(), QRect(23, 23, 56, 56));
    for (int i = 0; i < frm1nentasu2::digit_count; ++i) {
        QPushButton *button = screen->cmd1[static_cast<std::size_t>(i)];
        // Button i starts at 66 × (i + 1), so 0 sits at 66 and 9 ends at 660 + 66 = 726, the same
        // right edge as the check button (264 + 462).
        QCOMPARE(button->geometry(), QRect(66 * (i + 1), 407, 66, 66));
        QCOMPARE(button->text(), QString::number(i));
        // The object names keep the array form, from cmd1(0) up to cmd1(9).
        QCOMPARE(button->objectName(), QStringLiteral("cmd1(%1)").arg(i));
        QCOMPARE(button->font().pointSize(), 30);
        QVERIFY(button->font().bold());
    }
    QCOMPARE(screen->cmdnaosi->geometry(), QRect(66, 473, 198, 66));
    QCOMPARE(screen->cmdtasikame->geometry(), QRect(264, 473, 462, 66));

    for (QLabel *label : {screen->lblmon1, screen->lblmon2, screen->lblha, screen->lblkotae})
        QCOMPARE(label->font().pointSize(), 120);
    QCOMPARE(screen->lbltasu->font().pointSize(), 90);
    QCOMPARE(screen->lblyattane->font().pointSize(), 60);
    QVERIFY(screen->lblyattane->font().bold() && screen->lblyattane->font().italic());
    QCOMPARE(screen->lblkai->font().pointSize(), 36);
    QVERIFY(!screen->lblkai->font().bold());
    QCOMPARE(screen->lblkai->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0xFF));
    QCOMPARE(screen->lblha->text(), QStringLiteral("="));

    QCOMPARE(screen->cmdnaosi->text(), QStringLiteral("なおす"));
    QCOMPARE(screen->cmdnaosi->toolTip(), QStringLiteral("こたえをなおすことができるよ"));
    QCOMPARE(screen->cmdtasikame->text(), QStringLiteral("たしかめ"));
    QCOMPARE(screen->cmdtasikame->toolTip(), QStringLiteral("こたえをかいたらおしてね"));
    auto *mnufile = screen->menuBar()->findChild<QMenu *>(QStringLiteral("mnufile"));
    QVERIFY(mnufile);
    QCOMPARE(mnufile->title(), QStringLiteral("えらぶ"));
    QCOMPARE(mnufile->actions(), (QList<QAction *>{screen->mnuyarinaosi, screen->mnutigau, screen->mnuend}));
    QCOMPARE(screen->mnuyarinaosi->text(), QStringLiteral("やりなおし"));
    QCOMPARE(screen->mnutigau->text(), QStringLiteral("ちがうもんだい"));
    QCOMPARE(screen->mnuend->text(), QStringLiteral("おわり"));
    // No menu item has a keyboard shortcut.
    for (QAction *item : mnufile->actions())
        QVERIFY(item->shortcut().isEmpty());
    QVERIFY(!(screen->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(screen->windowFlags() & Qt::WindowMinimizeButtonHint));

    // おわり ends the application once, and the environment counts that end.
    screen->mnuend->trigger();
    QCOMPARE(env.ends, 1);
}

void To100ScreenTest::controls_stay_inside_the_window_data()
{
    QTest::addColumn<QRect>("display");
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768);
    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080);
}

// Where the formulas reach past the right edge (4:3 and 5:4), the problem line moves in as a whole, its labels
// in their order and as high as ever; the other controls move back inside.
void To100ScreenTest::controls_stay_inside_the_window()
{
    QFETCH(QRect, display);
    ScreenTestEnv env(display);
    ScreenDraws draws(plus_draws({10, 1}));
    frm1nentasu2 *screen = open_to100(adding_entry);
    const QRect client = screen->centralWidget()->rect();
    // u is one fifth of the client height, the unit the answer label's size is checked against.
    const int u = client.height() / 5;
    for (QWidget *control : screen->centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
    const QList<QLabel *> line{screen->lblmon1, screen->lbltasu, screen->lblmon2, screen->lblha, screen->lblkotae};
    for (qsizetype i = 1; i < line.size(); ++i)
        QVERIFY2(line[i - 1]->x() + line[i - 1]->width() <= line[i]->x() + 1, qPrintable(line[i]->objectName()));
    QVERIFY(screen->lblkotae->width() > 1.5 * u);
    // The answer label stays 1.5 units high and wider than 1.5 units, even on narrow displays.
    QCOMPARE(screen->lblkotae->height(), qRound(1.5 * u));
}

// Each look draws its picture from the top-left corner in design units, never wider than the window,
// and leaves the middle empty; the subtraction look writes the answer in red.
void To100ScreenTest::background_pictures()
{
    for (const int index : {adding_entry, subtracting_entry}) {
        ScreenTestEnv env;
        // Both looks use the same problem, 55 ＋ or － 30, so only the entry changes between the two
        // passes.
        ScreenDraws draws(draws_for(index == adding_entry, {55, 30}));
        frm1nentasu2 *screen = open_to100(index);
        const QSize client = screen->centralWidget()->size();
        // The design is 800 × 569 units. Height sets the scale, and the width scale is capped by
        // it, so the picture never runs wider than the window.
        const double sy = client.height() / 569.0;
        const double sx = std::min(sy, client.width() / 800.0);
        const QImage shot = screen->centralWidget()->grab().toImage();
        // Maps a point in design units to a pixel of the grabbed widget image.
        const auto pixel = [&](double x, double y) { return shot.pixelColor(int(x * sx), int(y * sy)); };
        const QColor inside = pixel(400, 340);
        const QColor right_edge = pixel(788, 12 + 54.5 * 1.5);  // the frame's right side, between crystals
        if (index == adding_entry) {
            QCOMPARE(screen->picture(), QStringLiteral(":/pictures/to100/snowframe.svg"));
            QCOMPARE(screen->lblkotae->palette().color(QPalette::WindowText), QColor(0, 0, 0));
            // In the adding look the middle shows the screen's Base colour, and the frame edge is
            // bluer than it is red.
            QCOMPARE(inside, screen->palette().color(QPalette::Base));
            QVERIFY2(right_edge != inside && right_edge.blue() > right_edge.red(), qPrintable(right_edge.name()));
        } else {
            QCOMPARE(screen->picture(), QStringLiteral(":/pictures/to100/pencils.svg"));
            QCOMPARE(screen->lblkotae->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
            QCOMPARE(inside, QColor(0xFF, 0xFD, 0xF6));  // the paper
            // The left edge at design height 300 must be strongly red, with little green.
            const QColor red_pencil = pixel(12, 300);
            QVERIFY2(red_pencil.red() > 200 && red_pencil.green() < 100, qPrintable(red_pencil.name()));
            QVERIFY2(right_edge.blue() > 200 && right_edge.red() < 150, qPrintable(right_edge.name()));
        }
    }
}

void To100ScreenTest::caption_with_records_on_and_off()
{
    ScreenTestEnv env;
    // Three openings, each drawing one problem, so three problems' draws are queued up front.
    ScreenDraws draws(plus_draws({10, 1}) + plus_draws({10, 1}) + plus_draws({10, 1}));
    const Learner taro = Learner::named(QStringLiteral("たろう"));
    // With records off, the plain caption shows even for a named learner.
    QCOMPARE(open_to100(adding_entry, taro)->windowTitle(), QStringLiteral("１００までのたしざん、ひきざん"));
    // Closes the loaded screens so that the next opening builds a fresh one.
    screens().reset();
    // With records on, the caption names the learner: たろう here, and みんな when no learner is given.
    app_state().records_enabled = true;
    QCOMPARE(open_to100(adding_entry, taro)->windowTitle(),
             QStringLiteral("１００までのたしざんとひきざん　　たろうさんががくしゅう"));
    screens().reset();
    QCOMPARE(open_to100(adding_entry)->windowTitle(), QStringLiteral("１００までのたしざんとひきざん　　みんなでがくしゅう"));
}

// Creates the QApplication and runs every private slot in turn, once for each data row.
QTEST_MAIN(To100ScreenTest)
#include "to100screen_test.moc"
