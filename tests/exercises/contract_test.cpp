// What every exercise screen promises, checked for every catalogue entry alike: the caption names the
// learner, controls and texts fit the window on common displays, F10 opens the menu, the close box ends the
// program, leaving during the feedback leaves nothing running, the score is 10 points per right answer, the
// rest of the click or key press that opened the screen answers nothing, and every answer is a line of the history.
// How to answer differs per exercise and lives in one driver each, beside the exercise
// (exercises/<name>/<name>driver.cpp); every check is shared, and an entry whose exercise has no driver fails.
#include "app/appstate.h"
#include "app/catalogue.h"
#include "app/drill.h"
#include "app/screen.h"
#include "app/screenops.h"
#include "kit/exercisescreen.h"
#include "kit/exercisetexts.h"
#include "kit/settleguard.h"
#include "look/layout.h"
#include "look/screenlayout.h"
#include "records/historywriter.h"
#include "records/progress.h"
#include "screens/title/frmhyosi.h"
#include "support/exercisedriver.h"
#include "support/exercisedrivers.h"
#include "support/contrast.h"
#include "support/layoutfaults.h"
#include "support/learnerscreen.h"
#include "support/scriptedclock.h"
#include "support/testservices.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <functional>

namespace {

// Faults the checks have found and that wait for their fix in the screen: check name, data row, why.
struct KnownFault
{
    const char *check;
    const char *row;
    const char *reason;
};

const QList<KnownFault> known_faults{};

// The reason when this check of the current row is a known fault, else nullptr.
const char *known_fault(const char *check)
{
    for (const KnownFault &fault : known_faults)
        if (qstrcmp(fault.check, check) == 0 && qstrcmp(fault.row, QTest::currentDataTag()) == 0)
            return fault.reason;
    return nullptr;
}

QString entry_tag(int entry)
{
    return QString::number(entry) + QLatin1Char(' ') + catalogue_entry(entry).list_text;
}

// One data row per catalogue entry ("entry"); with `variants` (tag and value, "variant"), one per entry and
// variant.
void add_entry_rows(const QList<QPair<QString, QVariant>> &variants = {})
{
    QTest::addColumn<int>("entry");
    if (variants.isEmpty()) {
        for (int entry = 0; entry < catalogue_size(); ++entry)
            QTest::newRow(qPrintable(entry_tag(entry))) << entry;
        return;
    }
    QTest::addColumn<QVariant>("variant");
    for (int entry = 0; entry < catalogue_size(); ++entry)
        for (const auto &[suffix, value] : variants)
            QTest::newRow(qPrintable(entry_tag(entry) + QLatin1Char(' ') + suffix)) << entry << value;
}

QString no_driver(int entry)
{
    return entry_tag(entry) + QStringLiteral(": its exercise registers no driver (exercises/<name>/<name>driver.cpp)");
}

// The entry's driver; without one the test fails, and the entry is not started.
const ExerciseDriver &driver_of(int entry)
{
    if (const ExerciseDriver *driver = exercise_driver(catalogue_entry(entry).screen))
        return *driver;
    QTest::qFail(qPrintable(no_driver(entry)), __FILE__, __LINE__);
    static const ExerciseDriver none{};
    return none;
}

// The title screen again, with `learner` chosen on the learner screen as a pupil chooses her; then the records
// table on or off for the exercise to come.
std::function<void()> chosen_learner(const QString &learner, bool records)
{
    return [learner, records] {
        app_state().records_enabled = true;  // the learner button shows only then
        screens().close(ScreenName::title);
        choose_learner(open_screen<frmhyosi>(ScreenName::title), learner);
        app_state().records_enabled = records;
    };
}

// An entry started as a pupil starts it, worked by its exercise's driver.
struct Started : DrivenEntry
{
    explicit Started(int index, QRect display = QRect(0, 0, 1024, 768), const std::function<void()> &on_title = {})
        : DrivenEntry(index, driver_of(index), display, on_title)
    {
    }
};

// How a quick hand goes on after the press that opens an exercise: the second click of a double-click, more
// clicks, or the same key again.
enum class Hand { double_click, quick_clicks, key };

// What a pupil sees change when a press takes effect: texts, cues, pauses, message boxes and the focus.
QStringList seen(const DrivenEntry &started, const QWidget *screen)
{
    const QWidget *focus = QApplication::focusWidget();
    QStringList out{QString::number(started.player.calls.size()), QString::number(started.env.pacer.pauses.size()),
                    QString::number(started.env.boxes.size()), focus ? focus->objectName() : QString()};
    for (const QWidget *widget : screen->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            out << widget->objectName() + QLatin1Char('=') + label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            out << widget->objectName() + QLatin1Char('=') + button->text();
    }
    return out;
}

// The hand's presses on a freshly shown exercise screen, where a right answer starts.
void press_on(Screen *screen, const DrivenEntry &started, Hand hand, int times)
{
    QWidget *landing = screen->findChild<QWidget *>(started.driver.first_press(started.adding));
    QVERIFY(landing);
    const QPoint at = started.driver.first_press_at.isNull() ? landing->rect().center() : started.driver.first_press_at;
    for (int i = 0; i < times; ++i) {
        switch (hand) {
        case Hand::double_click:  // the second click of a double-click: a press, then the double-click itself
            QTest::mousePress(landing, Qt::LeftButton, {}, at);
            QTest::mouseDClick(landing, Qt::LeftButton, {}, at);
            QTest::mouseRelease(landing, Qt::LeftButton, {}, at);
            break;
        case Hand::quick_clicks:
            QTest::mouseClick(landing, Qt::LeftButton, {}, at);
            break;
        case Hand::key:
            press_key(started.driver.key);
            break;
        }
    }
    settle();
}

// Answers right, then wrong, and runs `look` in every pause and at every message box of the feedback.
void answer_right_and_wrong(Started &started, const std::function<void()> &look)
{
    started.env.pacer.during = [&](int) { look(); };
    started.env.on_box = [&](const MessageRequest &) { look(); };
    started.answer(true);
    started.answer(false);
    started.env.pacer.during = nullptr;
    started.env.on_box = nullptr;
}

QString joined(QStringList faults)
{
    faults.removeDuplicates();
    return faults.join(QStringLiteral("\n  "));
}

} // namespace

Q_DECLARE_METATYPE(Hand)

class ContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The exercises register themselves with the screens: the data rows below read the catalogue.
    void initTestCase() { ScreenTestEnv registered; }
    void every_entry_has_a_driver();
    void caption_names_the_learner_data();
    void caption_names_the_learner();
    void controls_and_texts_fit_the_window_data();
    void controls_and_texts_fit_the_window();
    void pictures_scale_with_the_display_data() { add_entry_rows(); }
    void pictures_scale_with_the_display();
    void f10_opens_the_menu_data() { add_entry_rows(); }
    void f10_opens_the_menu();
    void close_box_ends_the_program_data() { add_entry_rows(); }
    void close_box_ends_the_program();
    void leaving_during_the_feedback_touches_nothing_closed_data();
    void leaving_during_the_feedback_touches_nothing_closed();
    void score_is_ten_points_per_right_answer_data() { add_entry_rows(); }
    void score_is_ten_points_per_right_answer();
    void opening_press_answers_nothing_data();
    void opening_press_answers_nothing();
    void every_answer_goes_to_the_history_data();
    void every_answer_goes_to_the_history();
    void drill_reaches_the_teachers_view_data() { add_entry_rows(); }
    void drill_reaches_the_teachers_view();
};

// Every catalogue entry's exercise brings a driver that knows the entry; each one missing is named.
void ContractTest::every_entry_has_a_driver()
{
    QStringList missing;
    for (int entry = 0; entry < catalogue_size(); ++entry) {
        const ExerciseDriver *driver = exercise_driver(catalogue_entry(entry).screen);
        if (!driver)
            missing << no_driver(entry);
        else if (!driven_entry(*driver, catalogue_entry(entry).list_text))
            missing << entry_tag(entry) + QStringLiteral(": its exercise's driver names no such entry");
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void ContractTest::caption_names_the_learner_data()
{
    add_entry_rows({{QStringLiteral("records on"), true}, {QStringLiteral("records off"), false}});
}

// With records on the caption says who learns; with them off it names nobody.
void ContractTest::caption_names_the_learner()
{
    QFETCH(int, entry);
    QFETCH(QVariant, variant);
    const bool records = variant.toBool();
    const QString learner = QStringLiteral("さくら");
    Started started(entry, QRect(0, 0, 1024, 768), chosen_learner(learner, records));
    QVERIFY(started.screen);
    const QString caption = started.screen->windowTitle();
    QCOMPARE(caption.contains(exercise_texts::learner_learns(learner)), records);
    QVERIFY2(!caption.contains(exercise_texts::everybody_learns()), qPrintable(caption));
}

void ContractTest::controls_and_texts_fit_the_window_data()
{
    QList<QPair<QString, QVariant>> displays;
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768), QSize(1920, 1080),
                             QSize(3840, 2160)})
        displays.append({QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), size});
    add_entry_rows(displays);
}

// At the problem, every control and text lies inside the client area, no text or button under another control,
// every picture copy inside its box, the design centred and the background drawn out to both side edges, every
// text readable against what is behind it and on no drawing (a frame, a banner) unless made to stand there; while the feedback of a right and of a wrong answer shows, everything shown still
// lies inside, the answer stands right of "=" and printed lines fall on their box's background, not its picture.
// A long answer typed in still stands right of "=" and inside the window. Every box the pupil meets answering is
// at a pupil's size on this display, not the desktop's.
void ContractTest::controls_and_texts_fit_the_window()
{
    QFETCH(int, entry);
    QFETCH(QVariant, variant);
    Started started(entry, QRect(QPoint(0, 0), variant.toSize()));
    QVERIFY(started.screen);
    QStringList at_problem = outside_client_area(started.screen) +
                             covered_texts(started.screen, started.driver.moving) +
                             covered_buttons(started.screen) + copies_outside_their_box(started.screen) +
                             off_centre_or_bare_sides(started.screen) + unreadable_texts(started.screen) +
                             texts_over_drawings(started.screen, started.driver.on_picture);

    QStringList in_feedback;
    answer_right_and_wrong(started, [&] {
        in_feedback += outside_client_area(started.screen) + answer_over_equals(started.screen) +
                       prints_over_pictures(started.screen) + unreadable_texts(started.screen) +
                       texts_over_drawings(started.screen, started.driver.on_picture);
    });

    if (!started.driver.long_answer.isEmpty()) {
        QTest::keyClicks(started.screen, started.driver.long_answer);
        at_problem += outside_client_area(started.screen) + answer_over_equals(started.screen);
    }
    QStringList small_boxes;
    for (const MessageRequest &box : started.env.boxes)
        if (box.points < pupil_text_points(variant.toSize().height()))
            small_boxes << box.title;
    QVERIFY2(small_boxes.isEmpty(), qPrintable(small_boxes.join(QLatin1Char(' '))));

    if (const char *reason = known_fault("problem"))
        QEXPECT_FAIL("", reason, Continue);
    QVERIFY2(at_problem.isEmpty(), qPrintable(joined(at_problem)));
    if (const char *reason = known_fault("feedback"))
        QEXPECT_FAIL("", reason, Continue);
    QVERIFY2(in_feedback.isEmpty(), qPrintable(joined(in_feedback)));
}

namespace {

// The pictures drawn at the problem and in the feedback of a right and of a wrong answer, on a display of `size`;
// `client_height` is that of the screen's client area.
QMap<QString, QRectF> pictures_shown(int entry, QSize size, int &client_height)
{
    Started started(entry, QRect(QPoint(0, 0), size));
    if (!started.screen)
        return {};
    client_height = client_size(started.screen).height();
    QMap<QString, QRectF> shown = drawn_pictures(started.screen);
    answer_right_and_wrong(started, [&] { shown.insert(drawn_pictures(started.screen)); });
    return shown;
}

} // namespace

// Pictures are drawn in design units, as the controls are placed: from 1024×768 to 3840×2160 each grows as
// the client area's height does (a picture squeezed to a narrow window's width keeps its height).
void ContractTest::pictures_scale_with_the_display()
{
    QFETCH(int, entry);
    int small_height = 0;
    int large_height = 0;
    const QMap<QString, QRectF> small = pictures_shown(entry, QSize(1024, 768), small_height);
    const QMap<QString, QRectF> large = pictures_shown(entry, QSize(3840, 2160), large_height);
    if (small.isEmpty() && large.isEmpty())
        QSKIP("no picture drawn under the controls");
    QCOMPARE(large.keys(), small.keys());
    const double scale = double(large_height) / small_height;
    for (auto it = small.cbegin(); it != small.cend(); ++it) {
        const double grown = large[it.key()].height() / it.value().height();
        QVERIFY2(qAbs(grown / scale - 1) < 0.02,
                 qPrintable(QStringLiteral("%1 grows %2 times, the layout %3 times").arg(it.key()).arg(grown).arg(scale)));
    }
}

void ContractTest::f10_opens_the_menu()
{
    QFETCH(int, entry);
    Started started(entry);
    QVERIFY(started.screen);
    auto *bar = qobject_cast<QMenuBar *>(started.screen->menuWidget());
    QVERIFY(bar && !bar->actions().isEmpty());
    QAction *first = bar->actions().constFirst();
    QVERIFY(first->menu());
    press_key(Qt::Key_F10);
    QVERIFY(QTest::qWaitFor([&] { return first->menu()->isVisible(); }, 2000));
    QCOMPARE(bar->activeAction(), first);
    first->menu()->close();
}

// As the window manager closes a window: a close event.
void ContractTest::close_box_ends_the_program()
{
    QFETCH(int, entry);
    Started started(entry);
    QVERIFY(started.screen);
    started.screen->close();
    settle();
    QCOMPARE(started.env.ends, 1);
    QVERIFY(!started.screen);
}

void ContractTest::leaving_during_the_feedback_touches_nothing_closed_data()
{
    add_entry_rows({{QStringLiteral("back to the title"), false}, {QStringLiteral("close box"), true}});
}

// In each pause of a right answer in turn: the title menu item or the close box. The paused answer must
// not go on with the closed screen: it would draw its next problem, and none is scripted.
void ContractTest::leaving_during_the_feedback_touches_nothing_closed()
{
    QFETCH(int, entry);
    QFETCH(QVariant, variant);
    const bool close_box = variant.toBool();
    qsizetype pauses = 1;
    for (qsizetype leave_at = 1; leave_at <= pauses; ++leave_at) {
        Started started(entry);
        QVERIFY(started.screen);
        started.answer(true);  // the first problem tells how many pauses a right answer holds
        pauses = started.env.pacer.pauses.size();
        QVERIFY(pauses > 0);

        const bool waits = !close_box && !started.driver.back_while_judging;
        int pause = 0;
        started.env.pacer.during = [&](int) {
            if (++pause != leave_at)
                return;
            if (close_box) {
                started.screen->close();
                return;
            }
            auto *item = started.screen->findChild<QAction *>(QLatin1String(started.driver.back_item));
            QVERIFY2(item, started.driver.back_item);
            item->trigger();
        };
        started.answer(true, waits);
        started.env.pacer.during = nullptr;
        settle();

        QCOMPARE(pause, int(waits ? pauses : leave_at));  // no pause after leaving
        QVERIFY(!screens().loaded(ScreenName::score));
        if (waits) {  // the answer under way ends first, then the pupil may choose again
            QVERIFY(started.screen);
            QVERIFY(!static_cast<ExerciseScreen *>(started.screen.data())->judging());
            QCOMPARE(started.env.ends, 0);
            continue;
        }
        QVERIFY(!started.screen);
        QCOMPARE(started.env.ends, close_box ? 1 : 0);
        if (!close_box) {
            Screen *title = screens().loaded(ScreenName::title);
            QVERIFY(title && title->isVisible());
        }
    }
}

// Seven right answers out of ten: 70 on the score screen.
void ContractTest::score_is_ten_points_per_right_answer()
{
    QFETCH(int, entry);
    Started started(entry);
    QVERIFY(started.screen);
    for (int n = 0; n < 10; ++n)
        started.answer(n % 3 != 1, n < 9);
    settle();
    QVERIFY(!started.screen);
    QCOMPARE(started.draws.random.left(), 0);
    Screen *score = screens().loaded(ScreenName::score);
    QVERIFY(score && score->isVisible());
    QLabel *points = control<QLabel>(score, "Label2");
    QVERIFY(points);
    QCOMPARE(points->text(), QStringLiteral("70"));
}

void ContractTest::opening_press_answers_nothing_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("from_score");
    QTest::addColumn<Hand>("hand");
    for (int entry = 0; entry < catalogue_size(); ++entry) {
        const ExerciseDriver *driver = exercise_driver(catalogue_entry(entry).screen);
        for (const bool from_score : {false, true})
            for (const auto &[hand, name] : {std::pair{Hand::double_click, "double-click"},
                                             std::pair{Hand::quick_clicks, "quick clicks"}, std::pair{Hand::key, "key"}}) {
                if (hand == Hand::key && driver && driver->key == Qt::Key_unknown)
                    continue;
                QTest::newRow(qPrintable(entry_tag(entry) + (from_score ? QStringLiteral(" もういちどする ")
                                                                       : QStringLiteral(" はじめる ")) + QLatin1String(name)))
                    << entry << from_score << hand;
            }
    }
}

// がくしゅうをはじめる or もういちどする pressed with a quick hand: the presses that follow within the platform's
// double-click interval land on the new screen and answer nothing; once it has passed, the same press works.
void ContractTest::opening_press_answers_nothing()
{
    QFETCH(int, entry);
    QFETCH(bool, from_score);
    QFETCH(Hand, hand);
    qint64 now = 1000;  // the settle clock, outliving the screens that read it
    Started started(entry);
    QVERIFY(started.screen);
    const QPointer<Screen> first = started.screen;
    Screen *opener_screen = nullptr;
    if (from_score) {
        // as the tenth answer ends it
        end_drill(first->screen_name(), {static_cast<ExerciseScreen *>(first.data())->drill(), 0});
        opener_screen = screens().loaded(ScreenName::score);
    } else {
        auto *item = first->findChild<QAction *>(QLatin1String(started.driver.back_item));
        QVERIFY(item);
        item->trigger();
        settle();
        opener_screen = screens().loaded(ScreenName::title);
        QVERIFY(opener_screen);
        control<QListWidget>(opener_screen, "List1")->setCurrentRow(entry);
    }
    QVERIFY(activate(opener_screen));
    auto *opener = control<QPushButton>(opener_screen, from_score ? "Command1" : "cmdok");
    QVERIFY(opener);

    SettleGuard::set_clock([&now] { return now; });
    SettleGuard::set_settle_ms(std::nullopt);  // the platform's double-click interval
    started.draws.random.add(started.driver.problem(started.adding));
    if (hand == Hand::key) {
        opener->setFocus();
        press_key(Qt::Key_Return);
    } else {
        QTest::mouseClick(opener, Qt::LeftButton);
    }
    settle();
    auto *fresh = screens().loaded(catalogue_entry(entry).screen);
    QVERIFY(fresh && fresh != first);
    QVERIFY(activate(fresh));
    hold_still(fresh);

    const QStringList at_problem = seen(started, fresh);
    press_on(fresh, started, hand, 2);
    QCOMPARE(seen(started, fresh), at_problem);

    now += QGuiApplication::styleHints()->mouseDoubleClickInterval();
    started.draws.random.add(started.driver.praise);
    started.draws.random.add(started.driver.problem(started.adding));
    started.env.answer(MessageAnswer::no);  // a key may answer wrong: the hint question
    press_on(fresh, started, hand == Hand::key ? Hand::key : Hand::quick_clicks, 1);
    QVERIFY(seen(started, fresh) != at_problem);
}

void ContractTest::every_answer_goes_to_the_history_data()
{
    add_entry_rows({{QStringLiteral("records on"), true}, {QStringLiteral("records off"), false}});
}

// A drill of ten answers, seven of them right, the pupil thinking 2, 3, 4 … seconds over each problem: each answer is
// one line of the history, whether or not records are on, with the learner in use, the entry's list text, the
// drill's id and the answer's place in it; a last line ends the drill with its 70 points, and the teacher's view
// shows that drill with them.
void ContractTest::every_answer_goes_to_the_history()
{
    QFETCH(int, entry);
    QFETCH(QVariant, variant);
    QTemporaryDir folder;
    use_data_folder(folder.path());
    const auto own_folder_ends = qScopeGuard([] { use_data_folder(QString()); });
    ScriptedClock clock;
    Started started(entry, QRect(0, 0, 1024, 768), chosen_learner(QStringLiteral("さくら"), variant.toBool()));
    QVERIFY(started.screen);
    const DrivenEntryTexts *texts = driven_entry(started.driver, catalogue_entry(entry).list_text);
    QVERIFY2(texts, "the driver names no such entry");
    QList<QByteArray> expected;
    int thinking = 0;
    const QByteArray exercise = catalogue_entry(entry).list_text.toUtf8();
    const auto time_text = [](int seconds) {
        return "2026-12-14T09:" + QByteArray::number(seconds / 60).rightJustified(2, '0') + ':'
             + QByteArray::number(seconds % 60).rightJustified(2, '0') + "+09:00";
    };
    for (int n = 1; n <= 10; ++n) {
        const bool right = n % 3 != 2;
        clock.advance_ms(1000 * (n + 1));
        thinking += n + 1;
        started.answer(right, n < 10);
        expected << time_text(thinking) + ",さくら," + exercise + ',' + QByteArray::number(n) + ',' + texts->problem + ','
                        + (right ? texts->right : texts->wrong) + (right ? ",1,1," : ",0,1,") + QByteArray::number(n + 1)
                        + ".0," + (right ? '1' : '0') + ",%1," + QByteArray::number(n) + ',';
    }
    expected << time_text(thinking) + ",さくら," + exercise + ",,,,,,,,%1,end,70";
    settle();
    QVERIFY(!started.screen);  // the drill is over
    test_services().history->wait_until_tried();
    QFile file(QDir(folder.path()).filePath(own_history_file_name()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.takeFirst(), QByteArray("\xEF\xBB\xBFtime,learner,exercise,problem_number,problem,answer,right,"
                                           "first_try,seconds,counted,drill,sequence,points\r"));
    QCOMPARE(lines.takeLast(), QByteArray());
    for (QByteArray &line : lines) {
        QVERIFY(line.endsWith('\r'));
        line.chop(1);
    }
    QVERIFY(!lines.isEmpty());
    const QByteArray drill = lines.first().split(',').value(10);
    QCOMPARE(drill.size(), 16);
    for (QByteArray &line : expected)
        line.replace("%1", drill);
    QCOMPARE(lines, expected);

    const PupilProgress progress = pupil_progress(read_history(DataFolder{folder.path()}).lines, QStringLiteral("さくら"));
    QCOMPARE(progress.drills.size(), 1);
    QCOMPARE(progress.drills[0].exercise, catalogue_entry(entry).list_text);
    QCOMPARE(progress.drills[0].points, 70);
}

// End to end: さくら plays a drill of ten through the screen, right on every second problem; the teacher's view of
// the history left in the data folder (the pupil's chart and the class overview, what the progress screen shows)
// holds that drill with the points the score screen showed.
void ContractTest::drill_reaches_the_teachers_view()
{
    QFETCH(int, entry);
    QTemporaryDir folder;
    use_data_folder(folder.path());
    const auto own_folder_ends = qScopeGuard([] { use_data_folder(QString()); });
    const QString learner = QStringLiteral("さくら");
    Started started(entry, QRect(0, 0, 1024, 768), chosen_learner(learner, true));
    QVERIFY(started.screen);
    for (int n = 1; n <= 10; ++n)
        started.answer(n % 2 == 0, n < 10);
    settle();
    QVERIFY(!started.screen);
    Screen *score = screens().loaded(ScreenName::score);
    QVERIFY(score && score->isVisible());
    const QLabel *label = control<QLabel>(score, "Label2");
    QVERIFY(label);
    bool number = false;
    const int shown = label->text().toInt(&number);
    QVERIFY2(number, qPrintable(label->text()));
    QCOMPARE(shown, 50);

    test_services().history->wait_until_tried();
    const HistoryRead read = read_history(DataFolder{folder.path()});
    QCOMPARE(read.skipped, 0);
    const QString exercise = catalogue_entry(entry).list_text;
    const PupilProgress progress = pupil_progress(read.lines, learner);
    QCOMPARE(progress.drills.size(), 1);
    QCOMPARE(progress.drills[0].exercise, exercise);
    QCOMPARE(progress.drills[0].points, shown);

    QStringList exercises;
    for (int i = 0; i < catalogue_size(); ++i)
        exercises << catalogue_entry(i).list_text;
    const ClassOverview overview = class_overview(read.lines, {learner}, exercises);
    QCOMPARE(overview.rows.size(), 1);
    QCOMPARE(overview.rows[0].learner, learner);
    QCOMPARE(overview.rows[0].cells.keys(), QStringList{exercise});
    const OverviewCell cell = overview.rows[0].cells.value(exercise);
    QCOMPARE(cell.drills, 1);
    QCOMPARE(cell.latest, shown);
}

QTEST_MAIN(ContractTest)
#include "contract_test.moc"
