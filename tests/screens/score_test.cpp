/*
 * Tests for the score screen shown after a drill ends. Each test first builds a ScreenTestEnv,
 * opens the score screen through open_score with a handoff from drill_ended, and then checks the
 * results. The handoff carries the right answers, the learner and the exercise index. The checks
 * cover the points and heading texts, what each button leads to (the same exercise again, a reset
 * title screen, or the program's end), and the records screen that is loaded hidden when records
 * are on. Later tests grab the drawn screen to check the layout at a fixed height, the picture
 * behind the controls, and that the heading never covers the duck.
 */
#include "app/appstate.h"
#include "app/screenops.h"
#include "exercises/to100/to100screen.h"
#include "look/design.h"
#include "look/picturearea.h"
#include "look/screenlayout.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/contrast.h"
#include "support/screentest.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>

namespace {

// With no handoff given, the screen opens for a drill that ended with zero right answers.
frmtokuten *open_score(const Handoff &handoff = drill_ended(0))
{
    return open_screen<frmtokuten>(ScreenName::score, handoff);
}

} // namespace

class ScoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void points_data();
    void points();
    void heading_data();
    void heading();
    void enter_starts_the_same_exercise_again();
    void other_exercise_shows_the_title_screen_reset();
    void finish_ends_with_records_screen_loaded();
    void records_on_loads_records_screen_hidden();
    void geometry_at_reference_height();
    void duck_is_drawn_under_the_controls();
    void heading_is_whole_and_clear_of_the_duck_data();
    void heading_is_whole_and_clear_of_the_duck();
};

// Each right answer is worth ten points, so 7 gives "70" and 10 gives the three digits "100"; zero
// shows as "0", not as an empty label.
void ScoreTest::points_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no right answer") << 0 << QStringLiteral("0");
    QTest::newRow("seven") << 7 << QStringLiteral("70");
    QTest::newRow("all ten") << 10 << QStringLiteral("100");
}

void ScoreTest::points()
{
    QFETCH(int, correct);
    QFETCH(QString, shown);
    ScreenTestEnv env;
    frmtokuten *score = open_score(drill_ended(correct));
    // Label2 carries the points and Label3 the unit after them.
    QCOMPARE(score->Label2->text(), shown);
    QCOMPARE(score->Label3->text(), QStringLiteral("てん"));
    QCOMPARE(score->windowTitle(), QStringLiteral("とくてん"));
    QCOMPARE(score->Label2->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    QVERIFY(score->Label2->font().bold());
    // てん keeps its light green, and a dark rim makes it read on the white
    QCOMPARE(score->Label3->palette().color(QPalette::WindowText), QColor(0, 0xFF, 0));
    // At least a tenth of the pixels drawn under the unit must stand out from white.
    QVERIFY2(readable_share(shown_under(score->Label3), Qt::white) >= 0.1, "てん does not read");
    // the points stand clear of てん, 100 too
    QVERIFY(text_ink(score->Label2).right() < text_ink(score->Label3).left());
}

// An empty learner name stands for everybody.
void ScoreTest::heading_data()
{
    QTest::addColumn<QString>("learner");
    QTest::addColumn<QString>("heading");
    QTest::newRow("everybody") << QString() << QStringLiteral("あなたのとくてんは");
    // too wide for one line at 1024×768
    QTest::newRow("さくら") << QStringLiteral("さくら") << QStringLiteral("さくらさんの\nとくてんは");
}

void ScoreTest::heading()
{
    QFETCH(QString, learner);
    QFETCH(QString, heading);
    ScreenTestEnv env;
    // The learner reaches the screen only through the handoff, so the heading is checked straight
    // on the opened screen.
    QCOMPARE(open_score(drill_ended(0, Learner::named(learner)))->Label1->text(), heading);
}

// Return on the focused Command1 must reopen the exercise the drill came from, with the same
// learner.
void ScoreTest::enter_starts_the_same_exercise_again()
{
    ScreenTestEnv env;
    AppState &state = app_state();
    state.result_pending = true;
    const Learner sakura = Learner::named(QStringLiteral("さくら"));
    // Four right answers, and 6 as the exercise index, which the new screen reports as
    // drill().index below.
    frmtokuten *score = open_score(drill_ended(4, sakura, 6));
    // Records are off in a fresh environment, so the records button stays hidden and focus starts
    // on Command1.
    QVERIFY(!score->cmdkekka->isVisible());
    QCOMPARE(QApplication::focusWidget(), score->Command1);
    press_key(Qt::Key_Return);
    // The screens are checked only after settle(), as in every test here where a key or click
    // changes screens.
    settle();
    QVERIFY(!screens().loaded(ScreenName::score));
    auto *again = static_cast<frm1nentasu2 *>(screens().loaded(frm1nentasu2::name));
    QVERIFY(again);
    QCOMPARE(again->drill().index, 6);
    QCOMPARE(again->drill().exercise, QStringLiteral("100までのたしざん"));
    QCOMPARE(again->drill().sign, QStringLiteral("＋"));
    QCOMPARE(again->drill().learner, sakura);
    // The new drill starts counting from zero; the 4 from the handoff is not carried over.
    QCOMPARE(again->right_answers(), 0);
    // The pending result set before opening stays set across the restart.
    QVERIFY(state.result_pending);
    QCOMPARE(env.ends, 0);
}

// After another exercise, the title screen must come back in its starting state, whatever the
// drill carried.
void ScoreTest::other_exercise_shows_the_title_screen_reset()
{
    ScreenTestEnv env;
    AppState &state = app_state();
    state.sound_off = 1;
    // Learner たろう and exercise 3 are given, so the checks below show that neither survives the
    // return.
    frmtokuten *score = open_score(drill_ended(0, Learner::named(QStringLiteral("たろう")), 3));
    QTest::mouseClick(score->Command2, Qt::LeftButton);
    settle();
    auto *title = static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
    QVERIFY(title && title->isVisible());
    QVERIFY(!screens().loaded(ScreenName::score));
    QCOMPARE(title->List1->currentRow(), 0);
    // sound_off was set to 1 above and must be back at 0.
    QCOMPARE(state.sound_off, qint16(0));
    QVERIFY(title->learner().is_everybody());
    QCOMPARE(env.ends, 0);
}

// With records on, opening the score screen loads the records screen as well.
void ScoreTest::finish_ends_with_records_screen_loaded()
{
    ScreenTestEnv env;
    app_state().records_enabled = true;
    frmtokuten *score = open_score();
    QVERIFY(screens().loaded(ScreenName::records));
    QTest::mouseClick(score->Command3, Qt::LeftButton);
    // Command3 counts one program end and unloads both screens. No settle() is needed, since the
    // checks run right after the click.
    QCOMPARE(env.ends, 1);
    QVERIFY(!screens().loaded(ScreenName::records));
    QVERIFY(!screens().loaded(ScreenName::score));
}

// With records on, the records screen is loaded at once but stays hidden until asked for.
void ScoreTest::records_on_loads_records_screen_hidden()
{
    ScreenTestEnv env;
    app_state().records_enabled = true;
    frmtokuten *score = open_score();
    Screen *records = screens().loaded(ScreenName::records);
    QVERIFY(records);
    QVERIFY(!records->isVisible());
    QVERIFY(score->cmdkekka->isVisible());
    // With records on, focus starts on the records button, not on Command1.
    QCOMPARE(QApplication::focusWidget(), score->cmdkekka);
    // tab order: せいせきを見る, もういちどする, ちがうもんだいをする, おわりにする
    QStringList chain;
    // Four Tabs name each button in turn, so the chain shows the whole order once.
    for (int i = 0; i < 4; ++i) {
        chain << QApplication::focusWidget()->objectName();
        press_key(Qt::Key_Tab);
    }
    QCOMPARE(chain, (QStringList{QStringLiteral("cmdkekka"), QStringLiteral("Command1"), QStringLiteral("Command2"),
                                 QStringLiteral("Command3")}));
    // もういちどする closes the records screen too
    QTest::mouseClick(score->Command1, Qt::LeftButton);
    settle();
    QVERIFY(!screens().loaded(ScreenName::records));
    QCOMPARE(env.ends, 0);
}

void ScoreTest::geometry_at_reference_height()
{
    // A 1000×569 display gives a client area of the same size, which is the reference height the
    // numbers below assume.
    ScreenTestEnv env(QRect(0, 0, 1000, 569));
    app_state().records_enabled = true;
    frmtokuten *score = open_score();
    QCOMPARE(client_size(score), QSize(1000, 569));
    QCOMPARE(score->centralWidget()->height(), 569);
    // U = 113, a = 22; 3.75U = 423.75, 4.25U = 480.25, 4.5U = 508.5 (half to even), 0.25U = 28.25; the stage is
    // the design's 800 pixels, centred
    QCOMPARE(score->stage()->geometry(), QRect(100, 0, 800, 569));
    QCOMPARE(score->Label1->geometry(), QRect(0, 0, 800, 226));
    // Label2 starts at 2U in both directions and is 2U square; Label3 starts at 4U across and 3U
    // down and is one U wide.
    QCOMPARE(score->Label2->geometry(), QRect(226, 226, 226, 226));
    QCOMPARE(score->Label3->geometry(), QRect(452, 339, 113, 66));
    // The buttons are 2U wide and end at the stage's right edge: 800 − 226 = 574. Each stands 28
    // pixels below the one before.
    QCOMPARE(score->cmdkekka->geometry(), QRect(574, 424, 226, 28));
    QCOMPARE(score->Command1->geometry(), QRect(574, 452, 226, 28));
    QCOMPARE(score->Command2->geometry(), QRect(574, 480, 226, 28));
    QCOMPARE(score->Command3->geometry(), QRect(574, 508, 226, 28));
    QCOMPARE(score->Label1->font().pointSize(), 58);
    QCOMPARE(score->Label2->font().pointSize(), 117);
    QCOMPARE(score->Label3->font().pointSize(), 39);
    QCOMPARE(score->Command1->font().pointSize(), 14);
    QCOMPARE(score->cmdkekka->font().pointSize(), 14);  // as large as the ways on beside it, still bold
    QVERIFY(score->cmdkekka->font().bold());
    // The window has no maximize or minimize button, and its minimum and maximum sizes match, so
    // it cannot be resized.
    QVERIFY(!(score->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(score->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(score->minimumSize(), score->maximumSize());
}

// The picture is checked in a grab of the central widget, taken with every control on top of it.
void ScoreTest::duck_is_drawn_under_the_controls()
{
    ScreenTestEnv env(QRect(0, 0, 1024, 768));
    frmtokuten *score = open_score();
    const QImage shot = score->centralWidget()->grab().toImage();
    // Water must be clearly blue here: its blue exceeds its red by more than 20.
    const QColor water = shot.pixelColor(5, 530);  // near the bottom of the picture, at its left edge
    QVERIFY2(water.blue() > water.red() + 20, qPrintable(water.name()));
    // sky and water run on to the right edge, as at the picture's own right
    const auto *area = static_cast<const PictureArea *>(score->centralWidget());
    const QSizeF drawn = area->drawn_rect().size();
    // The drawn area is as wide as the whole grab, though the picture itself is narrower at this
    // height.
    QCOMPARE(drawn.width(), double(shot.width()));
    // inside the picture's own width, near its right side
    const int inside = int(area->picture_size().width() * drawn.height() / area->picture_size().height() * 0.9);
    for (const int y : {20, 530}) {
        const QColor left = shot.pixelColor(inside, y);
        const QColor right = shot.pixelColor(shot.width() - 5, y);
        // At a sky row (20) and a water row (530), the far right must match the inside column
        // within 24 in blue, and it must stay bluish.
        QVERIFY2(std::abs(left.blue() - right.blue()) < 24 && right.blue() > right.red(),
                 qPrintable(left.name() + QLatin1Char(' ') + right.name()));
    }
    // below the picture: the content colour, not dialog grey
    QCOMPARE(shot.pixelColor(shot.width() - 5, shot.height() - 2), score->palette().color(QPalette::Base));
}

namespace {

// The lines a label shows its text in, as it lays them out.
QStringList shown_lines(const QLabel *label)
{
    // Newlines become line separators so that QTextLayout breaks at the same place the label does.
    QString text = label->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    // Each line gets the label's contents width, so word wrap, when on, breaks where the label
    // would. The separators are dropped from each returned line.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    return lines;
}

} // namespace

// Five displays times four learner names give twenty rows, each named by its size and name.
void ScoreTest::heading_is_whole_and_clear_of_the_duck_data()
{
    QTest::addColumn<QRect>("display");
    QTest::addColumn<QString>("learner");
    for (const QRect display : {QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1024), QRect(0, 0, 1366, 768),
                                QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 2160)})
        for (const QString &learner : {QString(), QStringLiteral("さくら"), QStringLiteral("ながいなまえのこども"),
                                       QStringLiteral("さかもとりゅうのすけ")}) {
            const QString row = QStringLiteral("%1x%2 %3").arg(display.width()).arg(display.height()).arg(learner);
            QTest::newRow(qPrintable(row)) << display << learner;
        }
}

// The heading is never cut at the edges, and where its letters fall the picture shows only sky and water.
void ScoreTest::heading_is_whole_and_clear_of_the_duck()
{
    QFETCH(QRect, display);
    QFETCH(QString, learner);
    ScreenTestEnv env(display);
    frmtokuten *score = open_score(drill_ended(0, Learner::named(learner)));
    QLabel *heading = score->Label1;
    // Word wrap is added to the label's own alignment flags to measure the space the text takes
    // inside the contents rect.
    const QRect text = QFontMetrics(heading->font())
                           .boundingRect(heading->contentsRect(), int(heading->alignment()) | Qt::TextWordWrap,
                                         heading->text());
    // If the measured rect spills past the contents rect, the heading is cut at an edge.
    QVERIFY2(heading->contentsRect().contains(text), qPrintable(heading->text()));
    QVERIFY(heading->font().pointSize() >= 24);  // still large
    // one line, or two broken after さんの: never inside the name
    const QStringList lines = shown_lines(heading);
    // One line passes as it is. A named heading on two lines must break right after さんの.
    if (lines.size() > 1 && !learner.isEmpty())
        QCOMPARE(lines, (QStringList{learner + QStringLiteral("さんの"), QStringLiteral("とくてんは")}));

    // the heading's letters are where the picture changes when the heading shows
    for (QLabel *label : {score->Label2, score->Label3})
        label->hide();
    const QImage with_heading = score->centralWidget()->grab().toImage();
    heading->hide();
    const QImage picture = score->centralWidget()->grab().toImage();
    int letters = 0;
    // Every second pixel in each direction is sampled, a quarter of the screen.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            if (with_heading.pixel(x, y) == picture.pixel(x, y))
                continue;
            ++letters;
            const QColor pixel = picture.pixelColor(x, y);
            // the duck's grey outline, dark eye and orange beak and feet; sky, clouds and water are light and bluish
            const bool duck = qGray(pixel.rgb()) < 150 || pixel.red() > pixel.blue() + 20;
            QVERIFY2(!duck, qPrintable(QStringLiteral("duck at %1,%2: %3").arg(x).arg(y).arg(pixel.name())));
        }
    // At least one sampled pixel must change, so an invisible heading cannot pass.
    QVERIFY(letters > 0);
}

QTEST_MAIN(ScoreTest)
#include "score_test.moc"
