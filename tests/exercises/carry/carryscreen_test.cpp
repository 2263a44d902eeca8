#include "app/appstate.h"
#include "app/cues.h"
#include "app/messagebox.h"
#include "app/screenops.h"
#include "exercises/carry/carryscreen.h"
#include "look/screenlayout.h"
#include "screens/score/frmtokuten.h"
#include "support/contrast.h"
#include "support/screentest.h"
#include "support/scriptedrandom.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

namespace {

constexpr int adding_row = 4;       // くりあがりのあるたしざん
constexpr int subtracting_row = 5;  // くりざがりのあるひきざん

// Draws that make the problem first ＋ second: ⌊8r⌋ + 2 = first, ⌊(first − 1)r⌋ + 11 − first = second.
QList<double> adding(int first, int second)
{
    return {(first - 2 + 0.5) / 8.0, (second - (11 - first) + 0.5) / (first - 1)};
}

// first － second: ⌊8r⌋ + 11 = first, 9 − ⌊(19 − first)r⌋ = second.
QList<double> subtracting(int first, int second)
{
    return {(first - 11 + 0.5) / 8.0, (9 - second + 0.5) / (19 - first)};
}

// The draw that picks praise word k.
QList<double> praise(int k)
{
    return {(k + 0.5) / 10.0};
}

struct CueCall
{
    Cue cue;
    PlayMode mode;
};

class RecordingPlayer final : public CuePlayer
{
public:
    RecordingPlayer() { test_services().cues = this; }
    ~RecordingPlayer() override { unrecord_cues(); }
    void play(Cue cue, PlayMode mode) override { calls.append({cue, mode}); }
    QList<CueCall> calls;
};

frmtasu3 *carry_screen()
{
    return static_cast<frmtasu3 *>(screens().loaded(frmtasu3::name));
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

QPushButton *number(frmtasu3 *screen, int n)
{
    return screen->cmd1[static_cast<std::size_t>(n)];
}

QColor text_colour(const QWidget *label)
{
    return label->palette().color(QPalette::WindowText);
}

QColor answer_colour(int index)
{
    return QColor::fromRgb(CarryEngine::answer_colours()[static_cast<std::size_t>(index % 8)]);
}

// Where a colour stands in the cycle of answer colours; -1 if it is none of them.
int colour_index(const QColor &colour)
{
    for (int i = 0; i < 8; ++i)
        if (answer_colour(i) == colour)
            return i;
    return -1;
}

// The circles as the panel shows them, one character each: R red, B blue, G light green, . hidden.
QString circle_pattern(const frmtasu3 *screen)
{
    QString pattern;
    for (const QLabel *circle : screen->lblhinto) {
        const QColor c = text_colour(circle);
        if (circle->isHidden())
            pattern += u'.';
        else if (c == QColor(0xFF, 0, 0))
            pattern += u'R';
        else if (c == QColor(0, 0, 0xFF))
            pattern += u'B';
        else if (c == QColor(0, 0xFF, 0))
            pattern += u'G';
        else
            pattern += u'?';
    }
    return pattern;
}

// How a problem of the drill is answered.
enum class Way { right, wrong_no_hint, hint_wrong_then_right, hint_back };

struct Step
{
    int first;
    int second;
    Way way;
};

// To the nearest integer, an exact half to the even neighbour.
int nearest_even(double value)
{
    const double below = std::floor(value);
    const double rest = value - below;
    const int whole = static_cast<int>(below);
    return rest > 0.5 || (rest == 0.5 && whole % 2 != 0) ? whole + 1 : whole;
}

MessageRequest hint_question_box()
{
    return {QStringLiteral("ヒントをだしますか。"), QStringLiteral("まちがいだよ"), MessageButtons::yes_no};
}

} // namespace

class CarryScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whole_drill_from_the_title_screen();
    void hint_panel_data();
    void hint_panel();
    void right_answer_shows_mark_and_praise();
    void clicks_while_judging_are_lost();
    void ending_and_leaving();
    void answer_colours_go_on_after_reopening();
    void layout_scales_design_values_data();
    void layout_scales_design_values();
    void every_button_inside_the_window_on_a_5_4_display();
    void caption_data();
    void caption();
    void white_on_a_dark_desktop();
};

// Ten problems answered every way there is; only right first answers count.
void CarryScreenTest::whole_drill_from_the_title_screen()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(adding(8, 5));
    ScriptedRandom &random = draws.random;
    const QList<Step> drill{{8, 5, Way::right},     {9, 3, Way::wrong_no_hint}, {7, 6, Way::hint_wrong_then_right},
                            {2, 9, Way::hint_back}, {6, 6, Way::right},         {5, 7, Way::wrong_no_hint},
                            {9, 9, Way::right},     {4, 8, Way::right},         {3, 8, Way::hint_wrong_then_right},
                            {7, 4, Way::right}};
    frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);
    QVERIFY(screen);
    QCOMPARE(screen->lbltasu->text(), QStringLiteral("＋"));
    QCOMPARE(screen->lblha->text(), QStringLiteral("＝"));
    const int first_colour = colour_index(text_colour(screen->lblkotae));
    QVERIFY(first_colour >= 0);

    QList<MessageRequest> expected_boxes;
    QList<int> expected_pauses;
    QList<Cue> expected_cues;
    int right = 0;
    for (int n = 0; n < drill.size(); ++n) {
        const Step &step = drill[n];
        const int answer = step.first + step.second;
        QCOMPARE(screen->lblmondaisu->text(), QStringLiteral("だい %1 もん").arg(n + 1));
        QCOMPARE(screen->lblmon1->text(), QString::number(step.first));
        QCOMPARE(screen->lblmon2->text(), QString::number(step.second));
        QCOMPARE(screen->lblkotae->text(), QString());
        QCOMPARE(text_colour(screen->lblkotae), answer_colour(first_colour + n));
        const QList<double> next =
            n + 1 < drill.size() ? adding(drill[n + 1].first, drill[n + 1].second) : QList<double>{};
        switch (step.way) {
        case Way::right:
            ++right;
            random.add(praise(n) + next);
            click(number(screen, answer));
            expected_pauses << 1 << 1;
            expected_cues << Cue::correct;
            break;
        case Way::wrong_no_hint:
            random.add(next);
            env.answer(MessageAnswer::no);
            click(number(screen, n % 2 ? 0 : 19));
            expected_pauses << 1;
            expected_cues << Cue::wrong;
            expected_boxes << hint_question_box();
            break;
        case Way::hint_wrong_then_right:
            env.answer(MessageAnswer::yes);
            click(number(screen, answer - 1));
            QVERIFY(screen->pichinto->isVisible());
            env.answer(MessageAnswer::ok);
            click(number(screen, answer + 1));
            QVERIFY(screen->pichinto->isVisible());
            random.add(next);
            click(number(screen, answer));
            expected_pauses << 1 << 1 << 1 << 1;
            expected_cues << Cue::wrong << Cue::wrong << Cue::correct;
            expected_boxes << hint_question_box()
                           << MessageRequest{QStringLiteral("まちがいだよ"), QStringLiteral("がんばれ"),
                                             MessageButtons::ok};
            break;
        case Way::hint_back:
            env.answer(MessageAnswer::yes);
            click(number(screen, 10));
            QVERIFY(screen->pichinto->isVisible());
            random.add(next);
            click(screen->cmdmodoru);
            expected_pauses << 1;
            expected_cues << Cue::wrong;
            expected_boxes << hint_question_box();
            break;
        }
        settle();
        if (n + 1 < drill.size()) {
            QVERIFY(!screen->pichinto->isVisible());
            QCOMPARE(screen->engine().counter().right_answers(), right);
            QVERIFY(!screen->judging());
        }
    }
    QCOMPARE(random.left(), 0);
    QVERIFY(!carry_screen());
    auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(score && score->isVisible());
    QCOMPARE(right, 5);
    QCOMPARE(score->Label2->text(), QStringLiteral("50"));
    QCOMPARE(score->outcome().right_answers, 5);
    QCOMPARE(env.pacer.pauses, expected_pauses);
    QCOMPARE(env.boxes.size(), expected_boxes.size());
    for (int i = 0; i < expected_boxes.size(); ++i) {
        QCOMPARE(env.boxes[i].text, expected_boxes[i].text);
        QCOMPARE(env.boxes[i].title, expected_boxes[i].title);
        QCOMPARE(env.boxes[i].buttons, expected_boxes[i].buttons);
    }
    QCOMPARE(player.calls.size(), expected_cues.size());
    for (int i = 0; i < expected_cues.size(); ++i) {
        QCOMPARE(player.calls[i].cue, expected_cues[i]);
        QCOMPARE(player.calls[i].mode, expected_cues[i] == Cue::correct ? PlayMode::async : PlayMode::wait);
    }
}

void CarryScreenTest::hint_panel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("circles");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QColor>("explanation_colour");
    QTest::addColumn<QString>("wrong_explanation");
    QTest::addColumn<QColor>("wrong_colour");
    QTest::newRow("8 + 5") << adding_row << adding(8, 5) << QStringLiteral("8＋5＝") << 13
                           << QStringLiteral("RRRRRRRRBB" "BBB.......") << QStringLiteral("あわせていくつかな。")
                           << QColor(0, 0xFF, 0) << QStringLiteral("○はぜんぶでいくつ？") << QColor(0xFF, 0, 0xFF);
    QTest::newRow("13 - 5") << subtracting_row << subtracting(13, 5) << QStringLiteral("13－5＝") << 8
                            << QStringLiteral("GGGGGGGGRR" "RRR.......") << QStringLiteral("○がひくかずだよ。")
                            << QColor(0xFF, 0, 0) << QStringLiteral("○をかぞえて") << QColor(0, 0xFF, 0);
}

// The panel lays the problem out; a wrong hint answer keeps it open and empties the answer; a right one
// says よくできました。 for a second before the next problem, and gives no point.
void CarryScreenTest::hint_panel()
{
    QFETCH(int, row);
    QFETCH(QList<double>, draws);
    QFETCH(QString, problem);
    QFETCH(int, answer);
    QFETCH(QString, circles);
    QFETCH(QString, explanation);
    QFETCH(QColor, explanation_colour);
    QFETCH(QString, wrong_explanation);
    QFETCH(QColor, wrong_colour);
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws screen_draws(draws);
    ScriptedRandom &random = screen_draws.random;
    frmtasu3 *screen = start_from_title<frmtasu3>(row);
    QVERIFY(!screen->pichinto->isVisible());

    env.answer(MessageAnswer::yes);
    click(number(screen, 1));
    QVERIFY(screen->pichinto->isVisible());
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("×"));
    QCOMPARE(text_colour(screen->lblkotae), QColor(0xFF, 0, 0xFF));
    QCOMPARE(screen->lblmon3->text(), problem);
    QCOMPARE(screen->lblkotae2->text(), QString());
    QCOMPARE(circle_pattern(screen), circles);
    QCOMPARE(screen->lblsetumei->text(), explanation);
    QCOMPARE(text_colour(screen->lblsetumei), explanation_colour);
    QCOMPARE(screen->cmdmodoru->text(), QStringLiteral("もどる"));
    QCOMPARE(screen->cmdmodoru->toolTip(), QStringLiteral("つぎのもんだいにもどります"));
    // light green (and red) on the cream panel read by their dark rims
    QList<QWidget *> inks{screen->lblsetumei};
    for (QLabel *circle : screen->lblhinto)
        if (circle->isVisible())
            inks << circle;
    for (const QWidget *ink : inks)
        QVERIFY2(readable_share(shown_under(ink), QColor(0xFF, 0xFF, 0xC0)) >= 0.1, qPrintable(ink->objectName()));
    // two rows of ten circles; the panel lies over the problem line, the number buttons below it
    QCOMPARE(screen->lblhinto[10]->x(), screen->lblhinto[0]->x());
    QCOMPARE(screen->lblhinto[9]->y(), screen->lblhinto[0]->y());
    QVERIFY(screen->lblhinto[10]->y() > screen->lblhinto[9]->y());
    QVERIFY(screen->pichinto->geometry().contains(screen->lblmon1->geometry().center()));
    QVERIFY(screen->cmd1[0]->isVisible() && screen->cmd1[0]->y() > screen->pichinto->geometry().bottom());

    QString shown_during_pause;
    env.pacer.during = [&](int) { shown_during_pause = screen->lblkotae2->text(); };
    env.answer(MessageAnswer::ok);
    click(number(screen, answer + 1));
    QCOMPARE(shown_during_pause, QString::number(answer + 1));
    QVERIFY(screen->pichinto->isVisible());
    QCOMPARE(screen->lblkotae2->text(), QString());
    QCOMPARE(screen->lblsetumei->text(), wrong_explanation);
    QCOMPARE(text_colour(screen->lblsetumei), wrong_colour);
    QCOMPARE(circle_pattern(screen), circles);
    QCOMPARE(screen->lblmon3->text(), problem);
    QCOMPARE(env.boxes.last().text, QStringLiteral("まちがいだよ"));
    QCOMPARE(env.boxes.last().title, QStringLiteral("がんばれ"));

    QStringList seen;
    env.pacer.during = [&](int) {
        seen << screen->lblsetumei->text() + u'/' + text_colour(screen->lblsetumei).name() + u'/'
                    + (screen->pichinto->isVisible() ? u'o' : u'x');
    };
    random.add(adding(9, 9));  // the sign stays; these draws suit either sign's formula
    click(number(screen, answer));
    QCOMPARE(seen, (QStringList{wrong_explanation + u'/' + wrong_colour.name() + QStringLiteral("/o"),
                                QStringLiteral("よくできました。/#0000ff/o")}));
    QVERIFY(!screen->pichinto->isVisible());
    QCOMPARE(screen->lblmondaisu->text(), QStringLiteral("だい 2 もん"));
    QCOMPARE(screen->engine().counter().right_answers(), 0);
    QCOMPARE(random.left(), 0);
    QCOMPARE(player.calls.size(), 3);
    QCOMPARE(player.calls.last().cue, Cue::correct);
}

// The answer stands in the problem's colour for a second, then the red circle and the praise, with the
// points including this answer, for a second.
void CarryScreenTest::right_answer_shows_mark_and_praise()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(adding(6, 7));
    ScriptedRandom &random = draws.random;
    frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);
    const QColor problem_colour = text_colour(screen->lblkotae);
    QVERIFY(!screen->lbltokuten->font().bold());
    QVERIFY(screen->lblmon1->font().bold());

    struct Seen
    {
        QString answer;
        QColor answer_colour;
        bool praise_shown;
        QString praise;
        QColor praise_colour;
    };
    QList<Seen> seen;
    env.pacer.during = [&](int) {
        seen.append({screen->lblkotae->text(), text_colour(screen->lblkotae), screen->lbltokuten->isVisible(),
                     screen->lbltokuten->text(), text_colour(screen->lbltokuten)});
    };
    const int reseeds = random.reseeds();
    random.add(praise(4) + adding(3, 9));
    click(number(screen, 13));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].answer, QStringLiteral("13"));
    QCOMPARE(seen[0].answer_colour, problem_colour);
    QVERIFY(!seen[0].praise_shown);
    QCOMPARE(seen[1].answer, QStringLiteral("○"));
    QCOMPARE(seen[1].answer_colour, QColor(0xFF, 0, 0));
    QVERIFY(seen[1].praise_shown);
    QCOMPARE(seen[1].praise, QStringLiteral("すごいぞ。10 てん"));
    QCOMPARE(seen[1].praise_colour, QColor(0x80, 0, 0));
    QCOMPARE(random.reseeds(), reseeds + 1);  // the praise draw is seeded afresh
    QVERIFY(!screen->lbltokuten->isVisible());

    seen.clear();
    random.add(praise(9) + adding(5, 6));
    click(number(screen, 12));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].praise, QStringLiteral("ピンポン。20 てん"));
    QCOMPARE(seen[1].praise_colour, QColor(0, 0, 0xFF));
    QCOMPARE(screen->engine().counter().right_answers(), 2);
    QCOMPARE(random.left(), 0);
}

// During pauses and message boxes number clicks are lost, and so are もどる and ほかのもんだい: a pending
// hint answer is judged against its own problem.
void CarryScreenTest::clicks_while_judging_are_lost()
{
    ScreenTestEnv env;
    RecordingPlayer player;
    ScreenDraws draws(adding(8, 5));
    ScriptedRandom &random = draws.random;
    frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);

    int box_clicks = 0;
    set_message_responder([&](const MessageRequest &request) {
        env.boxes.append(request);
        click(number(screen, 13));
        ++box_clicks;
        return request.buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::yes;
    });
    env.pacer.during = [&](int) {
        click(number(screen, 13));
        click(screen->cmdmodoru);
        screen->mnuhoka->trigger();
    };
    click(number(screen, 4));  // wrong, then the hint
    QCOMPARE(box_clicks, 1);
    QVERIFY(screen->pichinto->isVisible());
    QCOMPARE(screen->lblkotae->text(), QStringLiteral("×"));
    QCOMPARE(screen->lblmondaisu->text(), QStringLiteral("だい 1 もん"));

    click(number(screen, 12));  // a wrong hint answer, clicked at in its pause and its box
    QCOMPARE(box_clicks, 2);
    QVERIFY(screen->pichinto->isVisible());
    QCOMPARE(screen->lblkotae2->text(), QString());
    QCOMPARE(screen->lblmondaisu->text(), QStringLiteral("だい 1 もん"));
    QCOMPARE(screen->engine().counter().right_answers(), 0);
    QCOMPARE(random.left(), 0);
    QCOMPARE(carry_screen(), screen);
    QVERIFY(!screens().loaded(ScreenName::title));
    QCOMPARE(player.calls.size(), 2);

    // outside a pause もどる moves on
    env.pacer.during = nullptr;
    random.add(adding(9, 2));
    click(screen->cmdmodoru);
    QCOMPARE(screen->lblmondaisu->text(), QStringLiteral("だい 2 もん"));
    QVERIFY(!screen->pichinto->isVisible());
}

// おわる ends the program at once, also inside a pause; Ctrl+H leaves for the title screen.
void CarryScreenTest::ending_and_leaving()
{
    {
        ScreenTestEnv env;
        RecordingPlayer player;
        ScreenDraws draws(adding(8, 5));
        frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);
        const QPointer<frmtasu3> watched(screen);
        env.pacer.during = [&](int) { press_key(Qt::Key_X, Qt::ControlModifier); };
        click(number(screen, 13));
        settle();
        QCOMPARE(env.ends, 1);
        QVERIFY(!watched);
        QVERIFY(!screens().loaded(ScreenName::score));
        QCOMPARE(draws.random.left(), 0);  // the pending praise is never drawn
        QVERIFY(player.calls.isEmpty());
    }
    {
        ScreenTestEnv env;
        ScreenDraws draws(subtracting(12, 4));
        frmtasu3 *screen = start_from_title<frmtasu3>(subtracting_row);
        const QPointer<frmtasu3> watched(screen);
        press_key(Qt::Key_H, Qt::ControlModifier);
        settle();
        QVERIFY(!watched);
        QVERIFY(screens().loaded(ScreenName::title));
        QCOMPARE(env.ends, 0);
    }
}

// The cycle of answer colours belongs to the run: a new opening goes on from the last colour used.
void CarryScreenTest::answer_colours_go_on_after_reopening()
{
    ScreenTestEnv env;
    ScreenDraws draws(adding(8, 5) + adding(8, 5));
    frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);
    const int index = colour_index(text_colour(screen->lblkotae));
    QVERIFY(index >= 0);
    screen->mnuhoka->trigger();
    settle();
    QVERIFY(!carry_screen());
    screen = start_from_title<frmtasu3>(adding_row);
    QCOMPARE(text_colour(screen->lblkotae), answer_colour(index + 1));
    QCOMPARE(screen->lblmondaisu->text(), QStringLiteral("だい 1 もん"));
}

void CarryScreenTest::layout_scales_design_values_data()
{
    QTest::addColumn<int>("client_height");
    QTest::newRow("reference 569") << 569;
    QTest::newRow("double 1138") << 1138;
    QTest::newRow("720, products between pixels") << 720;  // 10 × 1.2654 = 12.65: 13, not 12
    QTest::newRow("454, smaller than the design") << 454;
}

// Every place and font follows from the client height alone: design value × (height ÷ 569), the product
// in 32-bit float taken to the nearest pixel, the copies at unrounded multiples of the scale.
void CarryScreenTest::layout_scales_design_values()
{
    QFETCH(int, client_height);
    ScreenTestEnv env(display_for_client_height(frmtasu3::name, 2000, client_height));
    ScreenDraws draws(adding(8, 5));
    frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);
    QCOMPARE(client_size(screen).height(), client_height);
    const float s = float(client_height) / 569.0f;
    const auto px = [s](int design) { return nearest_even(double(s * float(design))); };
    const auto at = [&px](int left, int top, int width, int height) {
        return QRect(px(left), px(top), px(width), px(height));
    };
    const auto points = [s](float design) { return double(s * design); };
    QCOMPARE(screen->lblmondaisu->geometry(), at(50, 10, 300, 37));
    QCOMPARE(screen->lblmon1->geometry(), at(50, 50, 150, 150));
    QCOMPARE(screen->lbltasu->geometry(), at(200, 70, 150, 150));
    QCOMPARE(screen->lblmon2->geometry(), at(320, 50, 150, 150));
    QCOMPARE(screen->lblha->geometry(), at(470, 70, 150, 150));
    QCOMPARE(screen->lblkotae->geometry(), at(600, 50, 150, 150));
    QCOMPARE(screen->lbltokuten->geometry(), at(100, 250, 600, 80));
    QCOMPARE(screen->pichinto->geometry(), at(50, 50, 700, 250));
    const QSize button = at(50, 350, 70, 70).size();
    const QSize circle = at(50, 50, 60, 60).size();
    for (int i = 0; i < 20; ++i) {
        const QLabel *each = screen->lblhinto[static_cast<std::size_t>(i)];
        const double column = i % 10;
        const double row = i / 10;
        const QPoint button_at(nearest_even(50.0 * s + 70.0 * s * column), nearest_even(350.0 * s + 70.0 * s * row));
        const QPoint circle_at(nearest_even(50.0 * s + 60.0 * s * column), nearest_even(50.0 * s + 60.0 * s * row));
        QCOMPARE(number(screen, i)->geometry(), QRect(button_at, button));
        QCOMPARE(number(screen, i)->text(), QString::number(i));
        QCOMPARE(number(screen, i)->font().pointSizeF(), points(40));
        QCOMPARE(each->geometry(), QRect(circle_at, circle));
        QCOMPARE(each->text(), QStringLiteral("○"));
        QCOMPARE(each->font().pointSizeF(), points(40));
    }
    // inside the panel's client area
    QCOMPARE(screen->lblmon3->geometry(), at(50, 10, 100, 30));
    QCOMPARE(screen->lblkotae2->geometry(), at(150, 10, 30, 30));
    QCOMPARE(screen->lblsetumei->geometry(), at(50, 180, 450, 50));
    QCOMPARE(screen->cmdmodoru->geometry(), at(550, 180, 100, 50));
    const QList<QPair<QWidget *, float>> fonts{
        {screen->lblmondaisu, 24}, {screen->lblmon1, 100},   {screen->lbltasu, 80},     {screen->lblmon2, 100},
        {screen->lblha, 80},       {screen->lblkotae, 100},  {screen->lbltokuten, 50},  {screen->lblmon3, 20},
        {screen->lblkotae2, 20},   {screen->lblsetumei, 30}, {screen->cmdmodoru, 18}};
    for (const auto &[control, design] : fonts)
        QCOMPARE(control->font().pointSizeF(), points(design));
    QVERIFY(screen->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(screen->windowFlags() & Qt::WindowMaximizeButtonHint);

    // white, with the banner in design units in the top-left corner, seen with the controls taken away
    for (QWidget *control : screen->stage()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control->objectName() != QLatin1String("banner"))
            control->hide();
    const QImage shot = screen->centralWidget()->grab().toImage();
    const int x0 = screen->stage()->x();  // the banner is on the stage
    QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(x0 + qRound(385 * s), qRound(30 * s)), QColor(Qt::white));
    const QColor outline = shot.pixelColor(x0 + qRound(191 * s), qRound(65 * s));
    QVERIFY2(outline.red() > 150 && outline.green() < 100, qPrintable(outline.name()));  // the banner's red rim
}

void CarryScreenTest::caption_data()
{
    QTest::addColumn<bool>("records");
    QTest::addColumn<QString>("learner");
    QTest::addColumn<QString>("expected");
    QTest::newRow("records off") << false << QStringLiteral("たろう")
                                 << QStringLiteral("くりあがり、くりさがりのあるたしざんとひきざん");
    QTest::newRow("everybody") << true << QString()
                               << QStringLiteral("くりあがり，くりさがりのある，たしざんとひきざん　　みんなでがくしゅう");
    QTest::newRow("learner") << true << QStringLiteral("たろう")
                             << QStringLiteral("くりあがり，くりさがりのある，たしざんとひきざん　　たろうさんががくしゅう");
}

void CarryScreenTest::caption()
{
    QFETCH(bool, records);
    QFETCH(QString, learner);
    QFETCH(QString, expected);
    ScreenTestEnv env;
    ScreenDraws draws(subtracting(18, 9));
    app_state().records_enabled = records;
    Screen *screen = open_exercise<frmtasu3>(entry_of(frmtasu3::name, QStringLiteral("－")), Learner::named(learner));
    QCOMPARE(screen->windowTitle(), expected);
    QCOMPARE(static_cast<frmtasu3 *>(screen)->lblmon1->text(), QStringLiteral("18"));
}

// The background is white itself, not the desktop's colour for text boxes.
void CarryScreenTest::white_on_a_dark_desktop()
{
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    QPalette dark = desktop;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    QApplication::setPalette(dark);
    ScreenTestEnv env;
    ScreenDraws draws(adding(8, 5));
    frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);
    QVERIFY(screen);
    for (QWidget *control : screen->centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->hide();
    const QImage shot = screen->centralWidget()->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(Qt::white));
}

void CarryScreenTest::every_button_inside_the_window_on_a_5_4_display()
{
    ScreenTestEnv env(QRect(0, 0, 1280, 1024));
    ScreenDraws draws(adding(8, 5));
    frmtasu3 *screen = start_from_title<frmtasu3>(adding_row);
    QVERIFY(screen);
    verify_inside_client_area(screen, widgets(screen->cmd1) << screen->lblkotae);
    verify_rows_apart(widgets(screen->cmd1), 10);
}

QTEST_MAIN(CarryScreenTest)
#include "carryscreen_test.moc"
