#include "app/appstate.h"
#include "app/drill.h"
#include "app/screenops.h"
#include "app/startup.h"
#include "exercises/counting/countingscreen.h"
#include "records/cp932.h"
#include "records/recordsfile.h"
#include "records/recordsfixtures.h"
#include "records/recordsformat.h"
#include "records/recordstable.h"
#include "screens/records/frmkekka.h"
#include "screens/records/recordstexts.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/screentest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString shared_file = QStringLiteral("s1seiseki.dat");

RecordRow row(const QString &name, const QString &content, int points)
{
    return {name, QStringLiteral("26/12/01"), QStringLiteral("１年"), content, QString::number(points) + QStringLiteral("点")};
}

QList<RecordRow> rows(int count)
{
    QList<RecordRow> made;
    for (int i = 1; i <= count; ++i)
        made << row(i == count ? QStringLiteral("はなこ") : QStringLiteral("たろう"), QStringLiteral("たしざん"), 10 * (i % 11));
    return made;
}

QByteArray file_bytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_file(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QList<RecordRow> rows_in(const QString &name)
{
    return parse_records(file_bytes(name), RecordsTable::row_capacity).rows;
}

// The text the grid shows in table row `row` (from 0), column `column` (from 0, the name).
QString cell(const frmkekka *screen, int row, int column)
{
    const QAbstractItemModel *model = screen->Grid1->model();
    return model->data(model->index(row, column)).toString();
}

QString row_label(const frmkekka *screen, int row)
{
    return screen->Grid1->model()->headerData(row, Qt::Vertical).toString();
}

frmkekka *records_screen()
{
    return static_cast<frmkekka *>(screens().loaded(ScreenName::records));
}

// Runs `act` once the modal records screen is up, then presses `opener`: open_modal returns when `act` leaves it.
void while_shown(QAbstractButton *opener, std::function<void(frmkekka *)> act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        frmkekka *screen = records_screen();
        QVERIFY(screen && screen->isVisible());
        QVERIFY(screen->isModal());
        activate(screen);
        act(screen);
        acted = true;
        if (screen->isVisible() && !QTest::currentTestFailed())
            QFAIL("the records screen is still shown");
        if (screen->isVisible())
            screen->hide();  // a failed check must not leave the modal loop waiting
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    QVERIFY(acted);
}

// A drill's end as the exercises see it: the score screen opens with the records table on.
frmtokuten *end_drill_with_records(const QString &exercise, int correct, const Learner &learner = {})
{
    app_state().records_enabled = true;
    const std::vector<CatalogueEntry> &catalogue = exercise_catalogue();
    const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                    [&exercise](const CatalogueEntry &e) { return e.list_text == exercise; });
    const int index = static_cast<int>(entry - catalogue.begin());
    return open_screen<frmtokuten>(ScreenName::score, drill_ended(correct, learner, index));
}

// The title screen with the records table on, its せいせき button ready.
frmhyosi *open_title_with_records()
{
    app_state().records_enabled = true;
    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    activate(title);
    return title;
}

} // namespace

class RecordsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void grid_is_set_up_from_the_format();
    void grows_on_a_tall_display_data();
    void grows_on_a_tall_display();
    void ok_with_the_name_unchanged_rewrites_the_same_bytes();
    void drill_for_everybody_appends_and_ok_names_it();
    void erasing_asks_closes_and_drops_the_pending_result();
    void two_drills_give_two_rows();
    void viewing_twice_stores_once();
    void records_off_touches_no_file();
    void loaded_records_screen_is_left_alone();
    void full_table_shows_the_101st_row_and_keeps_the_file();
    void learner_mode_caption_name_and_file();
    void name_box_refuses_what_the_file_cannot_keep();
    void ok_keeps_a_long_name_whole_unless_edited();
    void huge_field_is_shown_short_and_kept_whole();
    void menu_shortcuts_win_over_the_name_box();
    void ok_keeps_a_row_another_copy_added();
    void ok_after_another_copy_erased_reads_again_and_says_so();
    void failed_save_is_reported_and_keeps_the_file();
    void failed_save_is_told_at_the_screens_size_data();
    void failed_save_is_told_at_the_screens_size();
    void rows_beyond_the_count_are_kept_and_told_data();
    void rows_beyond_the_count_are_kept_and_told();
    void disk_full_is_told_as_such();
    void title_button_only_reads();
    void foot_shows_the_data_folder_data();
    void foot_shows_the_data_folder();

private:
    QTemporaryDir folder_;
};

void RecordsScreenTest::init()
{
    QVERIFY(folder_.isValid());
    QDir(folder_.path()).removeRecursively();
    QDir().mkpath(folder_.path());
    use_data_folder(folder_.path());
    QDir::setCurrent(folder_.path());  // the checks below name the files by bare name
}

void RecordsScreenTest::cleanup()
{
    use_data_folder(QString());
}

void RecordsScreenTest::grows_on_a_tall_display_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<double>("factor");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.0;
    QTest::newRow("2560x1440") << QSize(2560, 1440) << 4.0 / 3;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 2.0;
}

// Above 1080 pixels high the window, its controls, their texts and the grid's grow with the display's height.
void RecordsScreenTest::grows_on_a_tall_display()
{
    QFETCH(QSize, display);
    QFETCH(double, factor);
    ScreenTestEnv env(QRect(QPoint(0, 0), display));
    auto *screen = static_cast<frmkekka *>(screens().open(ScreenName::records));
    auto grown = [factor](int value) { return qRound(value * factor); };
    QCOMPARE(screen->size(), QSize(grown(640), grown(480)));
    QCOMPARE(screen->txtnamae->geometry(), QRect(grown(300), grown(20), grown(150), grown(20)));
    QCOMPARE(screen->cmdok->geometry(), QRect(grown(400), grown(360), grown(100), grown(40)));
    QCOMPARE(screen->lblnamae->font().pointSizeF(), 9 * factor);
    QCOMPARE(screen->cmdok->font().pointSizeF(), 9 * factor);
    QCOMPARE(screen->Grid1->font().pointSizeF(), 9 * factor);
    // the prompt a pupil reads is whole in its grown place
    const QFontMetrics metrics(screen->lblnamae->font());
    QVERIFY(metrics.horizontalAdvance(screen->lblnamae->text()) <= screen->lblnamae->width());
}

void RecordsScreenTest::grid_is_set_up_from_the_format()
{
    ScreenTestEnv env;
    auto *screen = static_cast<frmkekka *>(screens().open(ScreenName::records));
    QTableView *grid = screen->Grid1;
    QCOMPARE(screen->size(), QSize(640, 480));
    QCOMPARE(screen->pos(), QPoint((1024 - 640) / 2, (768 - 480) / 2));
    QCOMPARE(grid->geometry(), QRect(30, 60, 580, 280));
    QCOMPARE(screen->lblnamae->geometry(), QRect(50, 20, 200, 20));
    QCOMPARE(screen->txtnamae->geometry(), QRect(300, 20, 150, 20));
    QCOMPARE(screen->cmdkesu->geometry(), QRect(250, 360, 100, 40));
    QCOMPARE(screen->cmdok->geometry(), QRect(400, 360, 100, 40));
    QCOMPARE(screen->windowTitle(), QStringLiteral("トルポ　１年　せいせきだよ"));
    QCOMPARE(screen->centralWidget()->palette().color(QPalette::Window), screen->palette().color(QPalette::Base));
    QCOMPARE(screen->lblnamae->text(), QStringLiteral("あなたの名前をかいてね。"));

    const QList<GridColumn> columns = parse_grid_format(QStringLiteral(
        "^回　数　|^　　名　　　　前　　　|^学習した日 |^学  年  |^    学 習 し た 内 容 　　   |>得　点   "));
    QCOMPARE(columns.size(), 6);
    const QStringList headings{QStringLiteral("回\u3000数\u3000"),
                               QStringLiteral("\u3000\u3000名\u3000\u3000\u3000\u3000前\u3000\u3000\u3000"),
                               QStringLiteral("学習した日 "),
                               QStringLiteral("学  年  "),
                               QStringLiteral("    学 習 し た 内 容 \u3000\u3000   "),
                               QStringLiteral("得\u3000点   ")};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(columns[c].heading, headings[c]);
    QCOMPARE(columns[5].alignment, Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(columns[1].alignment, Qt::Alignment(Qt::AlignCenter));

    // 103 table rows under one heading row, 5 table columns beside one heading column
    const QAbstractItemModel *model = grid->model();
    QCOMPARE(model->rowCount(), 103);
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(control<QLabel>(screen, "Grid1_corner")->text(), headings[0]);
    const QFontMetrics metrics(grid->font());
    for (int c = 1; c < 6; ++c) {
        QCOMPARE(model->headerData(c - 1, Qt::Horizontal).toString(), headings[c]);
        const int width = grid->horizontalHeader()->sectionSize(c - 1);
        const int needed = metrics.horizontalAdvance(headings[c]);
        QVERIFY2(width >= needed && width <= needed + 8, qPrintable(headings[c]));
        QCOMPARE(model->data(model->index(0, c - 1), Qt::TextAlignmentRole).toInt(), int(columns[c].alignment));
    }
    QCOMPARE(row_label(screen, 0), QStringLiteral("1回目"));
    QCOMPARE(row_label(screen, 100), QStringLiteral("101回目"));
    QVERIFY(row_label(screen, 101).isEmpty());
    QVERIFY(row_label(screen, 102).isEmpty());
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(grid->styleSheet().contains(QStringLiteral("#808080")));
    QVERIFY(grid->styleSheet().contains(QStringLiteral("#00FFFF")));
    QVERIFY(grid->styleSheet().contains(QStringLiteral("gridline-color: #C0C0C0")));

    QCOMPARE(screen->mnukesu->text(), QStringLiteral("せいせきをけす(&K)"));
    QCOMPARE(screen->mnukesu->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    QCOMPARE(screen->mnuend->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    env.answer(MessageAnswer::ok);
    screen->mnuhelp->trigger();
    QCOMPARE(env.boxes.last().text, QStringLiteral("成績は１００回まで記録できます\r成績を部分的に消すことはできません。"));
    QCOMPARE(env.boxes.last().title, QStringLiteral("成績について"));
}

void RecordsScreenTest::ok_with_the_name_unchanged_rewrites_the_same_bytes()
{
    ScreenTestEnv env;
    const QByteArray before = *format_records(rows(3));
    write_file(shared_file, before);
    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    app_state().records_enabled = true;
    title->cmdseiseki->show();
    activate(title);
    while_shown(title->cmdseiseki, [](frmkekka *screen) {
        QCOMPARE(screen->txtnamae->text(), QStringLiteral("はなこ"));
        QCOMPARE(screen->record_count(), 3);
        QCOMPARE(cell(screen, 2, 3), QStringLiteral("たしざん"));
        QTest::mouseClick(screen->cmdok, Qt::LeftButton);
    });
    settle();
    QCOMPARE(file_bytes(shared_file), before);
    QVERIFY(!records_screen());
    QVERIFY(screens().loaded(ScreenName::title));
}

void RecordsScreenTest::drill_for_everybody_appends_and_ok_names_it()
{
    ScreenTestEnv env;
    write_file(shared_file, *format_records(rows(2)));
    app_state().result_pending = true;
    frmtokuten *score = end_drill_with_records(QStringLiteral("たしざん"), 7);
    // stored before anybody looks
    QList<RecordRow> stored = rows_in(shared_file);
    QCOMPARE(stored.size(), 3);
    QVERIFY(stored[2].name.isEmpty());
    QCOMPARE(stored[2].content, QStringLiteral("たしざん"));
    QCOMPARE(stored[2].score, QStringLiteral("70点"));
    QCOMPARE(stored[2].grade, QStringLiteral("１年"));
    QCOMPARE(stored[2].date, QDate::currentDate().toString(QStringLiteral("yy/MM/dd")));
    QVERIFY(!records_screen()->isVisible());
    QCOMPARE(QApplication::focusWidget(), score->cmdkekka);

    while_shown(score->cmdkekka, [](frmkekka *screen) {
        QVERIFY(cell(screen, 2, 0).isEmpty());
        QCOMPARE(cell(screen, 2, 4), QStringLiteral("70点"));
        QCOMPARE(screen->txtnamae->text(), QStringLiteral("はなこ"));  // the row before the new one
        press_key(Qt::Key_Return);                                     // OK is the default button
    });
    stored = rows_in(shared_file);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[2].name, QStringLiteral("はなこ"));
    QVERIFY(records_screen());  // hidden, still loaded: the result is pending
    QVERIFY(!records_screen()->isVisible());
}

void RecordsScreenTest::erasing_asks_closes_and_drops_the_pending_result()
{
    ScreenTestEnv env;
    write_file(shared_file, *format_records(rows(4)));
    app_state().result_pending = true;
    frmtokuten *score = end_drill_with_records(QStringLiteral("ひきざん"), 3);
    const QByteArray with_five = file_bytes(shared_file);
    while_shown(score->cmdkekka, [&env](frmkekka *screen) {
        env.answer(MessageAnswer::no);
        QTest::mouseClick(screen->cmdkesu, Qt::LeftButton);
        QVERIFY(screen->isVisible());
        env.answer(MessageAnswer::yes);
        screen->mnukesu->trigger();
    });
    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes[0].text, QStringLiteral("せいせきをけしていいですか。"));
    QCOMPARE(env.boxes[0].title, QStringLiteral("とるぽ１ねん"));
    QCOMPARE(env.boxes[0].buttons, MessageButtons::yes_no);
    QCOMPARE(env.boxes[0].default_answer, MessageAnswer::no);  // Enter does not erase
    QVERIFY(with_five != file_bytes(shared_file));
    QCOMPARE(file_bytes(shared_file), QByteArray("0\r\n"));
    QVERIFY(!app_state().result_pending);
    settle();
    QVERIFY(!records_screen());

    // せいせきを見る now makes a new screen that only reads the emptied file
    while_shown(score->cmdkekka, [](frmkekka *screen) {
        QVERIFY(cell(screen, 0, 0).isEmpty());
        QVERIFY(screen->txtnamae->text().isEmpty());
        screen->mnuend->trigger();
    });
    settle();
    QCOMPARE(file_bytes(shared_file), QByteArray("0\r\n"));
    // and the next drill of もういちどする is not recorded
    QTest::mouseClick(score->Command1, Qt::LeftButton);
    settle();
    end_drill_with_records(QStringLiteral("ひきざん"), 5);
    QCOMPARE(file_bytes(shared_file), QByteArray("0\r\n"));
}

void RecordsScreenTest::two_drills_give_two_rows()
{
    ScreenTestEnv env;
    app_state().result_pending = true;
    frmtokuten *score = end_drill_with_records(QStringLiteral("いくつかな"), 4);
    QCOMPARE(rows_in(shared_file).size(), 1);
    QTest::mouseClick(score->Command1, Qt::LeftButton);  // もういちどする
    settle();
    QVERIFY(!records_screen());
    auto *again = static_cast<frmren1 *>(screens().loaded(frmren1::name));
    QVERIFY(again);
    end_drill(frmren1::name, {again->drill(), 9});  // the drill ends, as every exercise ends it
    settle();
    const QList<RecordRow> stored = rows_in(shared_file);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].score, QStringLiteral("40点"));
    QCOMPARE(stored[1].score, QStringLiteral("90点"));
}

void RecordsScreenTest::viewing_twice_stores_once()
{
    ScreenTestEnv env;
    app_state().result_pending = true;
    frmtokuten *score = end_drill_with_records(QStringLiteral("たしざん"), 6);
    for (int look = 0; look < 2; ++look)
        while_shown(score->cmdkekka, [](frmkekka *screen) {
            QCOMPARE(cell(screen, 0, 4), QStringLiteral("60点"));
            QVERIFY(cell(screen, 1, 4).isEmpty());
            screen->mnuend->trigger();
        });
    // the close box while pending hides too, so no second row
    while_shown(score->cmdkekka, [](frmkekka *screen) { screen->close(); });
    QVERIFY(records_screen());
    while_shown(score->cmdkekka, [](frmkekka *screen) {
        QVERIFY(cell(screen, 1, 4).isEmpty());
        screen->mnuend->trigger();
    });
    QCOMPARE(rows_in(shared_file).size(), 1);
}

void RecordsScreenTest::records_off_touches_no_file()
{
    ScreenTestEnv env;
    app_state().result_pending = true;
    screens().open(ScreenName::score, drill_ended(5));
    settle();
    QVERIFY(!records_screen());
    QVERIFY(QDir(folder_.path()).entryList(QDir::Files).isEmpty());
}

// A records screen that is loaded already keeps the table of its creation: the score screen stores nothing.
void RecordsScreenTest::loaded_records_screen_is_left_alone()
{
    ScreenTestEnv env;
    const QByteArray before = *format_records(rows(2));
    write_file(shared_file, before);
    Screen *loaded = screens().load(ScreenName::records);
    app_state().result_pending = true;
    end_drill_with_records(QStringLiteral("たしざん"), 5);
    QCOMPARE(records_screen(), loaded);
    QVERIFY(cell(records_screen(), 2, 4).isEmpty());
    QCOMPARE(records_screen()->record_count(), 2);
    QCOMPARE(file_bytes(shared_file), before);
}

void RecordsScreenTest::full_table_shows_the_101st_row_and_keeps_the_file()
{
    ScreenTestEnv env;
    write_file(shared_file, *format_records(rows(100)));
    const QByteArray before = file_bytes(shared_file);
    app_state().result_pending = true;
    frmtokuten *score = end_drill_with_records(QStringLiteral("たしざん"), 10);
    QCOMPARE(records_screen()->record_count(), 101);
    QCOMPARE(file_bytes(shared_file), before);
    for (int look = 0; look < 2; ++look) {
        env.answer(MessageAnswer::ok);
        while_shown(score->cmdkekka, [&env, look](frmkekka *screen) {
            QVERIFY(QTest::qWaitFor([&] { return env.boxes.size() == look + 1; }, 2000));
            QCOMPARE(row_label(screen, 100), QStringLiteral("101回目"));
            QCOMPARE(cell(screen, 100, 4), QStringLiteral("100点"));
            QTest::mouseClick(screen->cmdok, Qt::LeftButton);
        });
    }
    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes[1].title, QStringLiteral("いっぱいだよ"));
    QCOMPARE(env.boxes[1].text, QStringLiteral("これいじょう　せいせきを　のこせないよ。\r"
                                               "せんせいに　いままでの　せいせきを　けして　もらってね。"));
    QCOMPARE(file_bytes(shared_file), before);
}

void RecordsScreenTest::learner_mode_caption_name_and_file()
{
    ScreenTestEnv env;
    app_state().result_pending = true;
    write_file(QStringLiteral("s1さくら.dat"), QByteArray(" 0 \r\n"));
    end_drill_with_records(QStringLiteral("100までのたしざん"), 8, Learner::named(QStringLiteral("さくら")));
    frmkekka *screen = records_screen();
    QCOMPARE(screen->windowTitle(), QStringLiteral("さくらさんのせいせきだよ。"));
    QCOMPARE(screen->txtnamae->text(), QStringLiteral("さくら"));
    const QList<RecordRow> stored = rows_in(QStringLiteral("s1さくら.dat"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].name, QStringLiteral("さくら"));
    QCOMPARE(stored[0].content, QStringLiteral("100までのたしざん"));
    QVERIFY(!QFile::exists(shared_file));
}

void RecordsScreenTest::name_box_refuses_what_the_file_cannot_keep()
{
    ScreenTestEnv env;
    auto *screen = static_cast<frmkekka *>(screens().open(ScreenName::records));
    activate(screen);
    screen->txtnamae->setFocus();
    auto type = [screen](const QString &typed) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(screen->txtnamae, &key);
    };
    QVERIFY(!screen->lblkotowari->isVisible());
    // refused: what the format cannot hold, what code page 932 lacks, and what it reads back as another character
    for (const QString &typed : {QStringLiteral("ゆ"), QStringLiteral("\""), QStringLiteral("き"), QStringLiteral("😀"),
                                 QStringLiteral(","), QStringLiteral("¥"), QStringLiteral("〜"), QStringLiteral("A")}) {
        const bool refused = !name_is_storable(typed);
        type(typed);
        // the reason is told under the box, without a message box
        QCOMPARE(screen->lblkotowari->isVisible(), refused);
    }
    QCOMPARE(screen->txtnamae->text(), QStringLiteral("ゆき,A"));
    QCOMPARE(screen->lblkotowari->text(), QStringLiteral("この文字はつかえません"));
    QVERIFY(screen->lblkotowari->geometry().top() >= screen->txtnamae->geometry().bottom());
    QVERIFY(screen->lblkotowari->geometry().bottom() < screen->Grid1->geometry().top());
    QVERIFY(env.boxes.isEmpty());
}

void RecordsScreenTest::ok_keeps_a_long_name_whole_unless_edited()
{
    ScreenTestEnv env;
    const QString long_name(40'000, QChar(u'あ'));
    QList<RecordRow> stored = rows(2);
    stored[1].name = long_name;
    write_file(shared_file, *format_records(stored));
    auto *title = open_title_with_records();
    while_shown(title->cmdseiseki, [](frmkekka *screen) {
        QCOMPARE(screen->txtnamae->text().size(), 32'767);  // all the box can hold
        QTest::mouseClick(screen->cmdok, Qt::LeftButton);
    });
    QCOMPARE(rows_in(shared_file)[1].name, long_name);

    // a name the teacher edits is the box's text
    while_shown(title->cmdseiseki, [](frmkekka *screen) {
        screen->txtnamae->setFocus();
        press_key(Qt::Key_End);
        press_key(Qt::Key_Backspace);
        QTest::mouseClick(screen->cmdok, Qt::LeftButton);
    });
    QCOMPARE(rows_in(shared_file)[1].name, QString(32'766, QChar(u'あ')));
}

// A field of megabytes (a damaged or foreign file): the grid lays out only its beginning, so the screen answers
// at once, and OK writes the field back whole.
void RecordsScreenTest::huge_field_is_shown_short_and_kept_whole()
{
    ScreenTestEnv env;
    QList<RecordRow> stored = rows(2);
    stored[0].content = QString(1'000'000, QChar(u'あ'));
    const QByteArray before = *format_records(stored);
    write_file(shared_file, before);
    frmhyosi *title = open_title_with_records();
    while_shown(title->cmdseiseki, [](frmkekka *screen) {
        const QString shown = cell(screen, 0, 3);
        QVERIFY(!shown.isEmpty() && shown.size() <= 200);
        QVERIFY(shown.startsWith(QStringLiteral("ああああ")));
        QCOMPARE(cell(screen, 1, 3), QStringLiteral("たしざん"));
        screen->grab();  // painted once, as the teacher sees it
        QTest::mouseClick(screen->cmdok, Qt::LeftButton);
    });
    settle();
    QCOMPARE(file_bytes(shared_file), before);
}

void RecordsScreenTest::menu_shortcuts_win_over_the_name_box()
{
    ScreenTestEnv env;
    write_file(shared_file, *format_records(rows(2)));
    auto *title = open_title_with_records();
    while_shown(title->cmdseiseki, [&env](frmkekka *screen) {
        screen->txtnamae->setFocus();
        screen->txtnamae->selectAll();
        env.answer(MessageAnswer::no);
        press_key(Qt::Key_K, Qt::ControlModifier);  // the erase question, not the box's "delete to the end"
        QCOMPARE(env.boxes.size(), 1);
        QCOMPARE(env.boxes[0].text, QStringLiteral("せいせきをけしていいですか。"));
        QCOMPARE(screen->txtnamae->text(), QStringLiteral("はなこ"));
        press_key(Qt::Key_X, Qt::ControlModifier);  // おわる, not cut
        QVERIFY(!screen->isVisible());
        QCOMPARE(screen->txtnamae->text(), QStringLiteral("はなこ"));
    });
    settle();
    QVERIFY(!records_screen());
}

// Another copy of the program on the same folder finishes a drill while this one shows the records.
void RecordsScreenTest::ok_keeps_a_row_another_copy_added()
{
    ScreenTestEnv env;
    write_file(shared_file, *format_records(rows(3)));
    auto *title = open_title_with_records();
    while_shown(title->cmdseiseki, [this](frmkekka *screen) {
        RecordsFile other(DataFolder{folder_.path()}, QString());
        other.read();
        QVERIFY(other.append(result_row(QString(), QStringLiteral("ひきざん"), 90)).file.ok);
        QTest::mouseClick(screen->cmdok, Qt::LeftButton);
    });
    const QList<RecordRow> stored = rows_in(shared_file);
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[2].name, QStringLiteral("はなこ"));
    QCOMPARE(stored[3].content, QStringLiteral("ひきざん"));
    QCOMPARE(stored[3].score, QStringLiteral("90点"));
    QVERIFY(env.boxes.isEmpty());
}

void RecordsScreenTest::ok_after_another_copy_erased_reads_again_and_says_so()
{
    ScreenTestEnv env;
    write_file(shared_file, *format_records(rows(3)));
    auto *title = open_title_with_records();
    env.answer(MessageAnswer::ok);
    while_shown(title->cmdseiseki, [this](frmkekka *screen) {
        QVERIFY(RecordsFile(DataFolder{folder_.path()}, QString()).erase().ok);
        screen->txtnamae->setText(QStringLiteral("ゆき"));
        QTest::mouseClick(screen->cmdok, Qt::LeftButton);
    });
    QCOMPARE(file_bytes(shared_file), QByteArray("0\r\n"));
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].text, QStringLiteral("べつの　ところで　せいせきが　かきかえられたので、よみなおしたよ。\r"
                                               "かいた　なまえは　のこせなかったよ。"));
}

void RecordsScreenTest::failed_save_is_reported_and_keeps_the_file()
{
    ScreenTestEnv env;
    QDir().mkdir(shared_file);  // a folder where the file should be: nothing can replace it
    app_state().result_pending = true;
    env.answer(MessageAnswer::ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot replace .* - Is a directory$")));
    end_drill_with_records(QStringLiteral("たしざん"), 1);
    QCOMPARE(env.boxes.size(), 1);
    // the pupil reads it in hiragana, that the result waits on this PC, and fetches the teacher; the system's words
    // went to the log
    QCOMPARE(env.boxes[0].text, QStringLiteral("いまは　せいせきを　のこせなかったよ。\r"
                                               "この　パソコンに　とって　おいて、あとで　のこすね。\r"
                                               "せんせいに　おしえてね。"));
    QVERIFY(QFileInfo(shared_file).isDir());

    // erasing fails the same way, is told, and the screen closes as after any erasing
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot replace .* - Is a directory$")));
    while_shown(score->cmdkekka, [&env](frmkekka *screen) {
        env.answer(MessageAnswer::yes);
        env.answer(MessageAnswer::ok);
        screen->mnukesu->trigger();
    });
    QCOMPARE(env.boxes.size(), 3);
    QCOMPARE(env.boxes[2].text,
             QStringLiteral("成績を消すことができませんでした。\r成績のファイルかフォルダーに書きこむことができません。"));
    QCOMPARE(env.boxes[2].points, 0);  // erasing is the teacher's: kanji, at the desktop's size
    QVERIFY(!app_state().result_pending);  // a failed erase still drops the pending result
    settle();
    QVERIFY(!records_screen());
}

void RecordsScreenTest::failed_save_is_told_at_the_screens_size_data()
{
    QTest::addColumn<QRect>("display");
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768);
    QTest::newRow("3840x2160") << QRect(0, 0, 3840, 2160);
}

// The box a pupil gets after a drill is no smaller than the score screen's buttons, on a small display and a large.
void RecordsScreenTest::failed_save_is_told_at_the_screens_size()
{
    QFETCH(QRect, display);
    ScreenTestEnv env(display);
    QDir().mkdir(shared_file);
    app_state().result_pending = true;
    env.answer(MessageAnswer::ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot replace .* - Is a directory$")));
    const frmtokuten *score = end_drill_with_records(QStringLiteral("たしざん"), 1);
    QCOMPARE(env.boxes.size(), 1);
    for (const QPushButton *button : {score->cmdkekka, score->Command1, score->Command2, score->Command3})
        QVERIFY2(env.boxes[0].points >= button->font().pointSizeF(),
                 qPrintable(QStringLiteral("%1 against %2 of %3")
                                .arg(env.boxes[0].points)
                                .arg(button->font().pointSizeF())
                                .arg(button->objectName())));
}

void RecordsScreenTest::rows_beyond_the_count_are_kept_and_told_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a drill stored, then shown") << QStringLiteral("drill");
    QTest::newRow("opened from the title, OK") << QStringLiteral("ok");
    QTest::newRow("opened from the title, erased") << QStringLiteral("erase");
}

// A file whose count says 3 but that holds 5 rows: the rewrite keeps it whole beside itself, and the teacher reads
// so in words on the records screen, once; a pupil at the score screen is told nothing.
void RecordsScreenTest::rows_beyond_the_count_are_kept_and_told()
{
    QFETCH(QString, how);
    ScreenTestEnv env;
    const QByteArray five_rows = "3" + format_records(rows(5))->mid(1);
    write_file(shared_file, five_rows);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept it as it was in .*\\.kept-")));
    const auto kept_files = [] {
        return QDir().entryList({shared_file + QStringLiteral(".kept-*")}, QDir::Files);
    };
    const auto told = [&env, &kept_files] {
        QVERIFY(QTest::qWaitFor([&] { return !env.boxes.isEmpty(); }, 2000));
        QCOMPARE(kept_files().size(), 1);
        QCOMPARE(env.boxes.last().text,
                 QStringLiteral("成績のファイルに、表に出ていない行がありました（１行目の数より多い行や、こわれた部分）。\r"
                                "書きかえる前に、元のファイルをそのまま同じフォルダーに残しました。\r")
                     + kept_files().constFirst());
    };

    if (how == QLatin1String("drill")) {
        app_state().result_pending = true;
        frmtokuten *score = end_drill_with_records(QStringLiteral("たしざん"), 7);
        QCOMPARE(rows_in(shared_file).size(), 4);
        QCOMPARE(kept_files().size(), 1);
        QVERIFY(env.boxes.isEmpty());
        env.answer(MessageAnswer::ok);
        while_shown(score->cmdkekka, [&](frmkekka *screen) {
            told();
            screen->mnuend->trigger();
        });
        while_shown(score->cmdkekka, [](frmkekka *screen) { screen->mnuend->trigger(); });
    } else {
        auto *title = open_title_with_records();
        while_shown(title->cmdseiseki, [&](frmkekka *screen) {
            QCOMPARE(screen->record_count(), 3);
            QVERIFY(env.boxes.isEmpty());  // read only: nothing kept yet
            if (how == QLatin1String("ok")) {
                env.answer(MessageAnswer::ok);
                QTest::mouseClick(screen->cmdok, Qt::LeftButton);
            } else {
                env.answer(MessageAnswer::yes);
                env.answer(MessageAnswer::ok);
                screen->mnukesu->trigger();
            }
            told();
        });
    }
    QCOMPARE(env.boxes.size(), how == QLatin1String("erase") ? 2 : 1);
    QCOMPARE(file_bytes(kept_files().constFirst()), five_rows);
}

void RecordsScreenTest::disk_full_is_told_as_such()
{
    ScreenTestEnv env;
    write_file(shared_file, *format_records(rows(99)));
    const QByteArray before = file_bytes(shared_file);
    app_state().result_pending = true;
    env.answer(MessageAnswer::ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot write .* - File too large$")));
    {
        const records_fixtures::FileSizeLimit room_for_the_lock_only(1024);
        end_drill_with_records(QStringLiteral("たしざん"), 4);
    }
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].text, QStringLiteral("いまは　せいせきを　のこせなかったよ。\r"
                                               "この　パソコンに　とって　おいて、あとで　のこすね。\r"
                                               "せんせいに　おしえてね。"));
    QCOMPARE(file_bytes(shared_file), before);
}

void RecordsScreenTest::title_button_only_reads()
{
    ScreenTestEnv env;
    const QByteArray before = *format_records(rows(2));
    write_file(shared_file, before);
    app_state().records_enabled = true;
    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    activate(title);
    app_state().result_pending = true;  // as after a drill whose title screen came back in a test
    while_shown(title->cmdseiseki, [](frmkekka *screen) {
        QVERIFY(!app_state().result_pending);
        QCOMPARE(screen->record_count(), 2);
        screen->mnuend->trigger();  // without a pending result: closes
    });
    settle();
    QVERIFY(!records_screen());
    QCOMPARE(file_bytes(shared_file), before);
    QCOMPARE(env.ends, 0);
}

void RecordsScreenTest::foot_shows_the_data_folder_data()
{
    QTest::addColumn<QString>("subfolder");
    QTest::newRow("short") << QString();
    QTest::newRow("deeper than the window is wide")
        << QStringLiteral("学校/1年1組/").repeated(12) + QStringLiteral("せいせき");
}

// Where the records are kept, for the teacher who backs them up: small, under the buttons, the whole path at hand.
void RecordsScreenTest::foot_shows_the_data_folder()
{
    QFETCH(QString, subfolder);
    const QString folder = subfolder.isEmpty() ? folder_.path() : QDir(folder_.path()).filePath(subfolder);
    QVERIFY(QDir().mkpath(folder));
    use_data_folder(folder);
    ScreenTestEnv env;
    end_drill_with_records(QStringLiteral("たしざん"), 3);
    auto *screen = records_screen();
    QVERIFY(screen);
    const QString note = records_texts::folder_note(folder);
    QCOMPARE(screen->lblbasyo->toolTip(), note);
    const QString shown = screen->lblbasyo->text();
    QVERIFY(shown.startsWith(records_texts::folder_note(QString())));
    QVERIFY(shown.endsWith(folder.right(8)));  // the end of a deep path stays readable
    QVERIFY(QFontMetrics(screen->lblbasyo->font()).horizontalAdvance(shown) <= screen->lblbasyo->width());
    QVERIFY(screen->lblbasyo->geometry().top() >= screen->cmdok->geometry().bottom());
    QVERIFY(screen->lblbasyo->font().pointSize() < screen->cmdok->font().pointSize());
    verify_inside_client_area(screen, {screen->lblbasyo});
}

QTEST_MAIN(RecordsScreenTest)
#include "records_screen_test.moc"
