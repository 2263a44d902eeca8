/*
 * Tests for the title screen, where an exercise, a learner and sound on or off are chosen. Before
 * each test, init clears the stored settings. Most tests then open the screen directly.
 * start_afresh resets the app state and loads settings first, as a program start does.
 * back_from_a_drill goes into an exercise and back. The message boxes a test expects are answered
 * ahead of time through env.answer and recorded in env.boxes. The tests cover the records setting
 * and its saving, starting drills, the sound buttons and a typed credit sequence. They also cover
 * the reset on return, geometry at two scales and the tab order, as well as the data folder's
 * state at start-up and the warning line it leaves on the screen.
 */
#include "app/appstate.h"
#include "app/drill.h"
#include "app/foldercheck.h"
#include "app/screenops.h"
#include "app/settings.h"
#include "app/startup.h"
#include "exercises/carry/carryscreen.h"
#include "exercises/counting/countingscreen.h"
#include "exercises/within10/within10screen.h"
#include "look/fonts.h"
#include "look/preparedpicture.h"
#include "look/screenlayout.h"
#include "program/screenregistry.h"
#include "screens/title/frmhyosi.h"
#include "support/contrast.h"
#include "support/learnerscreen.h"
#include "support/readonlyfolder.h"
#include "support/screentest.h"
#include "support/testservices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <semaphore>

namespace {

frmhyosi *open_title()
{
    // Opens the screen directly, without loading settings or checking the data folder.
    return open_screen<frmhyosi>(ScreenName::title);
}

void clear_settings()
{
    // Clears every value saved under the program's settings scope, so no test inherits the records
    // choice of the one before.
    QSettings(QStringLiteral("pelmarapri"), QStringLiteral("pelmarapri")).clear();
}

QString stored_setting()
{
    // Returns the stored records choice: "True" or "False" once written, or empty if it was never
    // saved.
    return QSettings(QStringLiteral("pelmarapri"), QStringLiteral("pelmarapri"))
        .value(QStringLiteral("password/seiseki_siyou"))
        .toString();
}

// What a program start does, short of the event loop.
frmhyosi *start_afresh()
{
    // The state is replaced by a default-built one before settings are read, so only the stored
    // values survive from earlier steps.
    app_state() = AppState{};
    load_settings(app_state());
    return open_title();
}

// Back from a drill, as a pupil comes: the title screen is made anew.
frmhyosi *back_from_a_drill()
{
    // Starts list entry 0. A null result means nothing started, and the caller's QVERIFY fails on
    // the null returned.
    Screen *exercise = start_from_title(0);
    if (!exercise)
        return nullptr;
    // The title screen is rebuilt by this return, so it is looked up again rather than reused.
    back_to_title(exercise->screen_name());
    settle();
    return static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
}

// What a pupil of six reads: hiragana, the wide space between phrases, and the full stop and comma.
bool hiragana_only(const QString &text)
{
    // The accepted ranges are the hiragana block, the ideographic space, and the ideographic comma
    // and full stop. An empty text passes, since all_of holds over no characters.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QChar(0x3041) && c <= QChar(0x309F)) || c == QChar(0x3000) || c == QChar(0x3002)
               || c == QChar(0x3001);
    });
}

bool has_folder_line(const frmhyosi *title)
{
    // The folder line is looked up by object name, and hidden or absent both count as no line.
    const auto *line = title->findChild<QLabel *>(QStringLiteral("lblkiroku"));
    return line && line->isVisible();
}

// The current focus widget is read before each Tab, so focus must be set when this is called;
// steps names are returned.
QStringList visible_tab_chain(int steps)
{
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        names << QApplication::focusWidget()->objectName();
        press_key(Qt::Key_Tab);
    }
    return names;
}

} // namespace

class TitleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function, so each starts with no stored settings.
    void init() { clear_settings(); }
    void first_start_without_the_setting();
    void records_question_no_then_yes();
    void records_off_needs_no_question();
    void unwritable_setting_is_told();
    void enter_starts_the_first_entry();
    void double_click_starts_subtraction();
    void sound_buttons();
    void credit_box_data();
    void credit_box();
    void returning_resets_the_screen();
    void geometry_at_reference_height();
    void double_height_doubles_fonts();
    void every_control_inside_the_window_on_a_5_4_display();
    void tab_order_and_focus();
    void menu_end_and_close_box_end_the_program();
    void data_folder_at_start_data();
    void data_folder_at_start();
    void folder_line_goes_when_the_folder_is_mended();
    void folder_line_covers_nothing_data();
    void folder_line_covers_nothing();
};

void TitleTest::first_start_without_the_setting()
{
    ScreenTestEnv env;
    frmhyosi *title = start_afresh();
    QCOMPARE(title->windowTitle(), QStringLiteral("トルポ　１年生  Ver 2.21"));
    QCOMPARE(title->centralWidget()->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
    // With no stored setting, records start off, so both records buttons are hidden and only the
    // menu item to turn them on is enabled.
    QVERIFY(!title->cmdseiseki->isVisible());
    QVERIFY(!title->cmdgakusyusya->isVisible());
    QVERIFY(title->mnuonsiyou->isEnabled());
    QVERIFY(!title->mnunosiyou->isEnabled());
    // Eight entries, in the order list rows map to exercises; row 0 is the one selected at start.
    const QStringList expected{QStringLiteral("いくつかな"),          QStringLiteral("いくつといくつ"),
                               QStringLiteral("たしざん"),            QStringLiteral("ひきざん"),
                               QStringLiteral("くりあがりのあるたしざん"), QStringLiteral("くりざがりのあるひきざん"),
                               QStringLiteral("100までのたしざん"),     QStringLiteral("100までのひきざん")};
    QStringList listed;
    for (int i = 0; i < title->List1->count(); ++i)
        listed << title->List1->item(i)->text();
    QCOMPARE(listed, expected);
    QCOMPARE(title->List1->currentRow(), 0);
    QVERIFY(title->learner().is_everybody());
    QVERIFY(title->op1->isChecked());
    QCOMPARE(title->lbl1->text(), QStringLiteral("がくしゅうすることをえらんでね"));
    QCOMPARE(title->lbl1->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    QCOMPARE(title->cmdseiseki->toolTip(), QStringLiteral("今までの成績を見られるよ"));
    QCOMPARE(title->menuBar()->actions().at(0)->text(), QStringLiteral("えらぶ(&F)"));
    QCOMPARE(title->mnuend->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    // the panda fills its control: drawn in the middle, the window's pink in the corner
    const QImage panda = title->centralWidget()->grab(title->imghyosi->geometry()).toImage();
    QCOMPARE(panda.pixelColor(0, 0), QColor(0xFF, 0x80, 0x80));
    QVERIFY(panda.pixelColor(panda.width() / 2, panda.height() / 2) != QColor(0xFF, 0x80, 0x80));
    QVERIFY(!title->windowIcon().isNull());
}

void TitleTest::records_question_no_then_yes()
{
    ScreenTestEnv env;
    frmhyosi *title = start_afresh();
    // The answer is queued before the menu item is triggered, because the question is asked during
    // the trigger.
    env.answer(MessageAnswer::no);
    title->mnuonsiyou->trigger();
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].title, QStringLiteral("成績表について"));
    // the question names no file of another platform
    QCOMPARE(env.boxes[0].text, QStringLiteral("成績表を使用しますか。"));
    QCOMPARE(env.boxes[0].buttons, MessageButtons::yes_no);
    QVERIFY(!title->cmdseiseki->isVisible());
    QVERIFY(title->mnuonsiyou->isEnabled());
    QVERIFY(!app_state().records_enabled);
    // Answering no stores nothing at all, not even "False".
    QVERIFY(stored_setting().isEmpty());

    env.answer(MessageAnswer::yes);
    title->mnuonsiyou->trigger();
    QVERIFY(title->cmdseiseki->isVisible());
    QVERIFY(title->cmdgakusyusya->isVisible());
    QVERIFY(!title->mnuonsiyou->isEnabled());
    QVERIFY(title->mnunosiyou->isEnabled());
    QCOMPARE(stored_setting(), QStringLiteral("True"));
    // The captions are kept so they can be compared with those of a screen that starts with
    // records already on.
    const QStringList title_captions{title->cmdseiseki->text(), title->cmdgakusyusya->text()};

    // the next start remembers it without asking
    screens().reset();
    frmhyosi *next = start_afresh();
    QVERIFY(app_state().records_enabled);
    QVERIFY(next->cmdseiseki->isVisible());
    QVERIFY(next->cmdgakusyusya->isVisible());
    // Still two boxes, the no and the yes, because the restart asked nothing.
    QCOMPARE(env.boxes.size(), 2);
    // the buttons shown later, at the menu, are fitted just as at a start with records on
    QCOMPARE(next->cmdgakusyusya->text(), QStringLiteral("がくしゅう\nする人"));
    QCOMPARE(title_captions, (QStringList{next->cmdseiseki->text(), next->cmdgakusyusya->text()}));
}

// Turning records off asks nothing and stores "False".
void TitleTest::records_off_needs_no_question()
{
    ScreenTestEnv env;
    app_state().records_enabled = true;
    auto *title = open_title();
    // A learner and a pending result are set up first to show that switching records off touches
    // neither.
    choose_learner(title, QStringLiteral("たろう"));
    app_state().result_pending = true;
    title->mnunosiyou->trigger();
    QVERIFY(env.boxes.isEmpty());
    QVERIFY(!title->cmdseiseki->isVisible());
    QVERIFY(!title->cmdgakusyusya->isVisible());
    QVERIFY(title->mnuonsiyou->isEnabled());
    QVERIFY(!title->mnunosiyou->isEnabled());
    QCOMPARE(stored_setting(), QStringLiteral("False"));
    // the learner and the pending result stay as they were
    QCOMPARE(title->learner(), Learner::named(QStringLiteral("たろう")));
    QVERIFY(app_state().result_pending);
}

// A settings file that cannot be written (here a folder stands in its place): the teacher is told, and the
// menu and buttons show the records table as the next start will find it, off.
void TitleTest::unwritable_setting_is_told()
{
    ScreenTestEnv env;
    // This is the file QSettings writes under XDG_CONFIG_HOME for the program's scope.
    const QString conf = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/pelmarapri/pelmarapri.conf");
    QFile::remove(conf);
    // A directory is made at the file's path, so the write fails.
    QVERIFY(QDir().mkpath(conf));
    frmhyosi *title = start_afresh();
    env.answer(MessageAnswer::yes);
    // Two answers are queued: yes to the question, then ok to the failure message.
    env.answer(MessageAnswer::ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot write the setting to .*")));
    title->mnuonsiyou->trigger();
    // The blocking directory is removed right after the attempt, so it cannot affect later tests.
    QDir(conf).removeRecursively();

    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes[1].buttons, MessageButtons::ok);
    QCOMPARE(env.boxes[1].title, QStringLiteral("成績表について"));
    QCOMPARE(env.boxes[1].text, QStringLiteral("設定を保存できませんでした。\r設定のフォルダーかファイルに書きこむことが"
                                               "できません。\r成績表の使用は変わっていません。"));
    // Records stay off, and the buttons and menu match, because nothing was saved.
    QVERIFY(!app_state().records_enabled);
    QVERIFY(!title->cmdseiseki->isVisible());
    QVERIFY(!title->cmdgakusyusya->isVisible());
    QVERIFY(title->mnuonsiyou->isEnabled());
    QVERIFY(!title->mnunosiyou->isEnabled());
}

void TitleTest::enter_starts_the_first_entry()
{
    ScreenTestEnv env;
    frmhyosi *title = open_title();
    // The guarded pointer turns null once the title screen is deleted, which shows that Return
    // closed it.
    const QPointer<frmhyosi> watched(title);
    QCOMPARE(QApplication::focusWidget(), title->List1);
    press_key(Qt::Key_Return);
    settle();
    QVERIFY(!watched);
    QVERIFY(!screens().loaded(ScreenName::title));
    auto *exercise = static_cast<frmren1 *>(screens().loaded(frmren1::name));
    QVERIFY(exercise);
    QVERIFY(exercise->isVisible());
    // Starting a drill sets the pending result.
    QVERIFY(app_state().result_pending);
    QCOMPARE(exercise->drill().index, 0);
    QCOMPARE(exercise->drill().exercise, QStringLiteral("いくつかな"));
    QVERIFY(exercise->drill().sign.isEmpty());  // entries 0 and 1 have no sign
    QVERIFY(exercise->drill().learner.is_everybody());
    QCOMPARE(env.ends, 0);
}

void TitleTest::double_click_starts_subtraction()
{
    ScreenTestEnv env;
    frmhyosi *title = open_title();
    QListWidget *list = title->List1;
    const QRect row = list->visualItemRect(list->item(3));
    // A single click selects row 3 before the double-click, which the check below confirms.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(list->currentRow(), 3);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    settle();
    QVERIFY(!screens().loaded(ScreenName::title));
    auto *exercise = static_cast<frm1nentasu *>(screens().loaded(frm1nentasu::name));
    QVERIFY(exercise);
    QCOMPARE(exercise->drill().index, 3);
    // The sign is the full-width minus.
    QCOMPARE(exercise->drill().sign, QStringLiteral("－"));
    QCOMPARE(exercise->drill().exercise, QStringLiteral("ひきざん"));
    QCOMPARE(env.ends, 0);
}

void TitleTest::sound_buttons()
{
    ScreenTestEnv env;
    frmhyosi *title = open_title();
    QTest::mouseClick(title->op2, Qt::LeftButton);
    // The second radio button turns sound off by setting sound_off to 1.
    QCOMPARE(app_state().sound_off, qint16(1));
    QVERIFY(title->op2->isChecked());
    QVERIFY(!title->op1->isChecked());
    QTest::mouseClick(title->op2, Qt::LeftButton);  // clicking the selected one keeps it selected
    QVERIFY(title->op2->isChecked());
    QTest::mouseClick(title->op1, Qt::LeftButton);
    QCOMPARE(app_state().sound_off, qint16(0));
    QVERIFY(title->op1->isChecked());
    QVERIFY(!title->op2->isChecked());
}

void TitleTest::credit_box_data()
{
    // Each row lists key codes, some with Shift folded into the int, and how many credit boxes
    // they must bring up.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("boxes");
    const QList<int> woltan{Qt::Key_W, Qt::Key_O, Qt::Key_L, Qt::Key_T, Qt::Key_A, Qt::Key_N};
    QTest::newRow("woltan") << woltan << 1;
    // A leading extra W still ends in the six letters, so one box shows.
    QTest::newRow("wwoltan, the last six count") << (QList<int>{Qt::Key_W} + woltan) << 1;
    QTest::newRow("another letter between") << QList<int>{Qt::Key_W, Qt::Key_O, Qt::Key_L, Qt::Key_X, Qt::Key_T,
                                                         Qt::Key_A, Qt::Key_N} << 0;
    // Shift pressed as a key of its own between the letters breaks the sequence.
    QTest::newRow("shift between") << QList<int>{Qt::Key_W, Qt::Key_O, Qt::Key_L, Qt::Key_Shift, Qt::Key_T,
                                                Qt::Key_A, Qt::Key_N} << 0;
    QTest::newRow("digit before the last letter") << QList<int>{Qt::Key_W, Qt::Key_O, Qt::Key_L, Qt::Key_T,
                                                               Qt::Key_A, Qt::Key_1, Qt::Key_N} << 0;
    // Twelve keys, the six letters twice, bring up two boxes.
    QTest::newRow("woltan twice") << (woltan + woltan) << 2;
    // Shift held down over the letters (capitals) counts like plain letters
    QList<int> capitals;
    for (const int key : woltan)
        capitals << (key | Qt::ShiftModifier);
    QTest::newRow("WOLTAN with shift held") << capitals << 1;
}

void TitleTest::credit_box()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, boxes);
    ScreenTestEnv env;
    // credit_keys() belongs to the class, not to one screen, so it is emptied to keep keys from an
    // earlier row out of this one.
    frmhyosi::credit_keys().clear();
    open_title();
    // One ok answer is queued for each box the row expects.
    for (int i = 0; i < boxes; ++i)
        env.answer(MessageAnswer::ok);
    for (const int key : keys) {
        // a raw key event: QTest would press Shift itself before each shifted letter
        const auto modifiers = Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask);
        QKeyEvent press(QEvent::KeyPress, key & ~Qt::KeyboardModifierMask, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QCOMPARE(env.boxes.size(), boxes);
    for (const MessageRequest &box : env.boxes) {
        QCOMPARE(box.buttons, MessageButtons::ok);
        QVERIFY(box.text.contains(QStringLiteral("トルポ　１年生")));
        QVERIFY(box.text.contains(QStringLiteral("Ver 2.21")));
    }
}

void TitleTest::returning_resets_the_screen()
{
    ScreenTestEnv env;
    app_state().records_enabled = true;
    frmhyosi *title = open_title();
    const QPointer<frmhyosi> first(title);
    // Row 5, sound off and a learner are all set before starting. The return must undo each of
    // them.
    title->List1->setCurrentRow(5);
    QTest::mouseClick(title->op2, Qt::LeftButton);
    choose_learner(title, QStringLiteral("さくら"));
    QTest::mouseClick(title->cmdok, Qt::LeftButton);
    settle();
    QCOMPARE(app_state().sound_off, qint16(1));
    auto *exercise = static_cast<frmtasu3 *>(screens().loaded(frmtasu3::name));
    QVERIFY(exercise);
    QCOMPARE(exercise->drill().exercise, QStringLiteral("くりざがりのあるひきざん"));
    QCOMPARE(exercise->drill().learner, Learner::named(QStringLiteral("さくら")));
    // The exercise's menu action leads back to the title screen.
    control<QAction>(exercise, "mnuhoka")->trigger();  // ほかのもんだい
    settle();
    auto *again = static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
    QVERIFY(again);
    QVERIFY(!first);  // closed when the exercise started: a new screen, whatever address it got
    QCOMPARE(again->List1->currentRow(), 0);
    QCOMPARE(app_state().sound_off, qint16(0));
    QVERIFY(again->op1->isChecked());
    QVERIFY(again->learner().is_everybody());
    // The pending result set when the drill started is cleared on the return.
    QVERIFY(!app_state().result_pending);
    QCOMPARE(env.ends, 0);
}

void TitleTest::geometry_at_reference_height()
{
    // The display is made so that the title screen's client area comes out 800 wide and 569 high.
    ScreenTestEnv env(display_for_client_height(ScreenName::title, 800, 569));
    app_state().records_enabled = true;
    frmhyosi *title = open_title();
    QCOMPARE(client_size(title).height(), 569);
    QCOMPARE(title->centralWidget()->height(), 569);  // what the window really shows
    QCOMPARE(title->layout_scale(), 1.0f);
    QCOMPARE(title->frameGeometry().topLeft(), QPoint(0, 0));
    // design holds the rect expected at scale 1, and a font size of 0 marks the picture controls,
    // whose font is not checked.
    struct Row { QWidget *control; QRect design; double font; };
    const Row rows[] = {
        {title->lbl1, {100, 40, 600, 40}, 24},        {title->List1, {50, 100, 300, 250}, 18},
        {title->cmdok, {250, 450, 300, 50}, 20},      {title->cmdseiseki, {600, 450, 150, 50}, 20},
        {title->imghyosi, {400, 100, 350, 350}, 0},   {title->picerabu, {50, 360, 180, 75}, 0},
        {title->cmdgakusyusya, {50, 450, 150, 50}, 16}, {title->op1, {10, 5, 160, 30}, 13},
        {title->op2, {10, 37, 160, 30}, 13},
    };
    for (const Row &row : rows) {
        QCOMPARE(row.control->geometry(), row.design);
        if (row.font > 0)
            QCOMPARE(row.control->font().pointSizeF(), row.font);
    }
    // op1 and op2 sit inside picerabu, so their rects are measured from its corner.
    QCOMPARE(title->op1->parentWidget(), title->picerabu);
    QVERIFY(title->cmdok->font().bold());
    QVERIFY(!title->List1->font().bold());

    // enlarging the window by hand moves nothing
    title->resize(title->width() + 200, title->height() + 100);
    settle();
    QCOMPARE(title->List1->geometry(), QRect(50, 100, 300, 250));
}

void TitleTest::double_height_doubles_fonts()
{
    // Twice the reference client height gives scale 2, which doubles rects and fonts alike.
    ScreenTestEnv env(display_for_client_height(ScreenName::title, 1600, 1138));
    frmhyosi *title = open_title();
    QCOMPARE(title->layout_scale(), 2.0f);
    QCOMPARE(title->op1->font().pointSizeF(), 26.0);
    // op2's (10, 37, 160, 30) doubles to (20, 74, 320, 60), and imghyosi's 400, 100, 350 square
    // doubles to 800, 200, 700.
    QCOMPARE(title->op2->geometry(), QRect(20, 74, 320, 60));
    QCOMPARE(title->imghyosi->geometry(), QRect(800, 200, 700, 700));
}

void TitleTest::tab_order_and_focus()
{
    ScreenTestEnv env;
    app_state().records_enabled = true;
    frmhyosi *title = open_title();
    QCOMPARE(QApplication::focusWidget(), title->List1);
    // the two sound buttons are one group: Tab enters it at the selected one
    QCOMPARE(visible_tab_chain(6), (QStringList{QStringLiteral("List1"), QStringLiteral("cmdok"),
                                                       QStringLiteral("op1"), QStringLiteral("cmdseiseki"),
                                                       QStringLiteral("cmdgakusyusya"), QStringLiteral("List1")}));
    // Once op2 is selected, Tab from cmdok enters the group at op2.
    QTest::mouseClick(title->op2, Qt::LeftButton);
    title->cmdok->setFocus();
    press_key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), title->op2);
}

void TitleTest::menu_end_and_close_box_end_the_program()
{
    {
        // Each case has its own environment in its own scope, so each end is counted from zero.
        ScreenTestEnv env;
        frmhyosi *title = open_title();
        title->mnuend->trigger();
        QCOMPARE(env.ends, 1);
        QVERIFY(!screens().loaded(ScreenName::title));
    }
    {
        ScreenTestEnv env;
        frmhyosi *title = open_title();
        // Closing the window with the close box ends the program once settle() lets the close
        // finish.
        title->close();
        settle();
        QCOMPARE(env.ends, 1);
    }
}

void TitleTest::every_control_inside_the_window_on_a_5_4_display()
{
    ScreenTestEnv env(QRect(0, 0, 1280, 1024));
    app_state().records_enabled = true;
    frmhyosi *title = open_title();
    // On a 1280×1024 display every listed control must fit inside the client area.
    verify_inside_client_area(title, {title->cmdseiseki, title->cmdok, title->imghyosi, title->cmdgakusyusya,
                                      title->List1, title->lbl1});
    const QRect client(QPoint(0, 0), client_size(title));
    // the records button keeps its formula's size and top; only its left edge moves in
    QCOMPARE(title->cmdseiseki->geometry().right(), client.right());
    QCOMPARE(title->cmdseiseki->y(), title->cmdok->y());
}

void TitleTest::data_folder_at_start_data()
{
    QTest::addColumn<QString>("made");  // what stands at the data folder's path
    QTest::addColumn<QString>("told");  // what the teacher's message says is wrong; empty: no message
    // The fine folder gives no message, so its expected text is empty.
    QTest::newRow("fine") << QStringLiteral("folder") << QString();
    QTest::newRow("missing") << QString() << QStringLiteral("記録のフォルダーが見つかりません。");
    QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("フォルダーではなくファイルです。");
    QTest::newRow("read-only") << QStringLiteral("read-only")
                               << QStringLiteral("記録のフォルダーに書きこむことができません。");
    // A server that does not answer is built as a real folder whose probe blocks.
    QTest::newRow("a server that does not answer") << QStringLiteral("hanging")
                                                   << QStringLiteral("記録のフォルダーから応答がありません。");
}

// Start-up as the program's main goes through it, on a class folder in each state: the teacher is told once, with
// the path and what to do, and the title screen carries the pupil's line, also when a pupil comes back to it.
void TitleTest::data_folder_at_start()
{
    QFETCH(QString, made);
    QFETCH(QString, told);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // The hanging case makes an ordinary folder and swaps the probe below.
    const bool hanging = made == QLatin1String("hanging");
    const MadeFolder made_folder =
        make_folder(QDir(base.path()).filePath(QStringLiteral("class1")), hanging ? QStringLiteral("folder") : made);
    QVERIFY(made_folder.made);
    // make_folder returns a reason to skip when it cannot make the state on this system.
    if (!made_folder.skip.isEmpty())
        QSKIP(qPrintable(made_folder.skip));
    const QString &path = made_folder.path;
    // a mount whose server is gone: every look into it hangs until the test ends
    auto server_back = std::make_shared<std::binary_semaphore>(0);
    const auto release = qScopeGuard([server_back] { server_back->release(); });
    FolderProbe probe = probe_by_writing;
    if (hanging)
        probe = [server_back](const QString &) { return server_back->try_acquire_for(std::chrono::seconds(30)); };

    ScreenTestEnv env;
    const DataFolder folder{path};
    // The check is given 100 milliseconds, far less than the probe's 30-second wait, so the
    // hanging case ends as no answer.
    auto check = std::make_shared<FolderCheck>(folder, probe, std::chrono::milliseconds(100));
    // The folder is checked once here, and that result is handed both to the screens and to the
    // teacher's message.
    const FolderState at_start = check->check();
    register_all_screens(test_services(), folder, account_spool_folder(), at_start, check);
    frmhyosi *title = open_title();
    // The ok answer and the expected warning are queued only when a message is due.
    if (!told.isEmpty()) {
        env.answer(MessageAnswer::ok);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^the data folder .*/class1 ")));
    }
    tell_folder_problem(folder, at_start);
    settle();

    if (told.isEmpty()) {
        QVERIFY(env.boxes.isEmpty());
        QVERIFY(!has_folder_line(title));
        return;
    }
    QCOMPARE(env.boxes.size(), 1);
    const MessageRequest &box = env.boxes[0];
    QCOMPARE(box.buttons, MessageButtons::ok);
    QCOMPARE(box.title, QStringLiteral("記録のフォルダーについて"));
    // The message's lines are split on carriage returns: the problem, the path, what to do, and
    // how the program goes on.
    const QStringList lines = box.text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].contains(told), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("フォルダー：") + path);
    QVERIFY2(lines[2].contains(QStringLiteral("管理者に相談してください。")), qPrintable(lines[2]));
    // the program goes on, and the records wait on this PC
    QVERIFY2(lines[3].contains(QStringLiteral("このまま使えます")) && lines[3].contains(QStringLiteral("このパソコン")),
             qPrintable(lines[3]));
    // polite: every sentence ends in the ます or です form
    const QString advice = lines[0] + lines[2] + lines[3];
    // Splitting on the full stop with SkipEmptyParts drops the empty piece after the last 。.
    for (const QString &sentence : advice.split(u'。', Qt::SkipEmptyParts))
        QVERIFY2(sentence.endsWith(QStringLiteral("ます")) || sentence.endsWith(QStringLiteral("ません"))
                     || sentence.endsWith(QStringLiteral("です")) || sentence.endsWith(QStringLiteral("ください")),
                 qPrintable(sentence));
    QVERIFY(has_folder_line(title));
    // The line on the screen is meant for pupils, so it must be hiragana only.
    QVERIFY2(hiragana_only(title->lblkiroku->text()), qPrintable(title->lblkiroku->text()));

    // Back from a drill, the rebuilt screen shows the line again, but no second box is shown.
    frmhyosi *again = back_from_a_drill();
    QVERIFY(again);
    QVERIFY(has_folder_line(again));
    QCOMPARE(env.boxes.size(), 1);  // the teacher heard it at the start
}

// Looked at again each time the title screen comes back: the line goes once the folder works, and comes back when
// it breaks again.
void TitleTest::folder_line_goes_when_the_folder_is_mended()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString path = QDir(base.path()).filePath(QStringLiteral("class1"));
    // The data folder is pinned to a path that does not exist yet. The guard unpins it to an empty
    // path when the test ends.
    use_data_folder(path);
    const auto unpin = qScopeGuard([] { use_data_folder(QString()); });
    ScreenTestEnv env;
    // The path is missing at first, so the line shows.
    QVERIFY(has_folder_line(open_title()));
    // Making the folder mends it, and the next return finds the line gone.
    QVERIFY(QDir().mkdir(path));
    frmhyosi *mended = back_from_a_drill();
    QVERIFY(mended);
    QVERIFY(!has_folder_line(mended));
    // Removing the folder breaks it again, and the line comes back.
    QVERIFY(QDir().rmdir(path));
    frmhyosi *broken = back_from_a_drill();
    QVERIFY(broken);
    QVERIFY(has_folder_line(broken));
    QVERIFY(env.boxes.isEmpty());  // the teacher's message belongs to the start alone
}

void TitleTest::folder_line_covers_nothing_data()
{
    QTest::addColumn<QRect>("display");
    // The same five displays as the heading test, one row each.
    for (const QRect display : {QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1024), QRect(0, 0, 1366, 768),
                                QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 2160)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(display.width()).arg(display.height()))) << display;
}

// Every button shown (records on): the line lies in the client area over no control, shows its whole text at the
// screen's scale, and reads well on the pink.
void TitleTest::folder_line_covers_nothing()
{
    QFETCH(QRect, display);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // This path is never created, so the line always shows.
    use_data_folder(QDir(base.path()).filePath(QStringLiteral("not mounted")));
    const auto unpin = qScopeGuard([] { use_data_folder(QString()); });
    ScreenTestEnv env(display);
    // Records on shows every button, leaving the line the least room.
    app_state().records_enabled = true;
    frmhyosi *title = open_title();
    QVERIFY(has_folder_line(title));
    const QLabel *line = title->lblkiroku;
    verify_inside_client_area(title, {title->lblkiroku});
    // Each visible direct child of the stage other than the line must stay clear of the line's
    // rect.
    for (const QWidget *control : title->stage()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != line && control->isVisible())
            QVERIFY2(!control->geometry().intersects(line->geometry()), qPrintable(control->objectName()));
    // The line's font is 14 points times the screen's layout scale.
    QCOMPARE(float(line->font().pointSizeF()), 14.0F * title->layout_scale());
    const QRect room = line->contentsRect();
    const QRect needed = QFontMetrics(line->font()).boundingRect(room, int(line->alignment()) | Qt::TextWordWrap,
                                                                 line->text());
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("%1 in %2").arg(needed.width()).arg(room.width())));
    // At least half of the line's drawn pixels must stand out from the window's pink.
    const double readable = readable_share(shown_under(line), QColor(0xFF, 0x80, 0x80));
    QVERIFY2(readable >= 0.5, qPrintable(QString::number(readable)));
}

QTEST_MAIN(TitleTest)
#include "title_test.moc"
