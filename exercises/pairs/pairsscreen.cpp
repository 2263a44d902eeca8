/*
 * Shows a number-pairs problem from a PairsEngine: a block of up to ten copies of one fruit for
 * the whole, two smaller groups for the parts, the whole beside "は", two answer places joined by
 * "と", digit buttons, an undo button and a check button. Digits from buttons or keys go into the
 * engine, and show_boxes copies the engine's boxes back onto the answer places. check judges the
 * answer, covers the window with the panel picten for feedback_seconds, then either the drill
 * advances or a new problem is drawn and shown. The constructor builds the controls before placing
 * them, because place_controls sizes and positions the widgets make_controls created.
 */
#include "exercises/pairs/pairsscreen.h"

#include "app/screenops.h"
#include "exercises/pairs/pairstexts.h"
#include "kit/exercisemenu.h"
#include "look/design.h"
#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/picturebox.h"
#include "look/screenlayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSvgWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// By picture_kind.
constexpr std::array<const char *, PairsEngine::picture_kinds> fruit_pictures{
    ":/pictures/pairs/strawberry.svg", ":/pictures/pairs/watermelon.svg", ":/pictures/pairs/banana.svg",
    ":/pictures/pairs/mandarin.svg",   ":/pictures/pairs/peach.svg",      ":/pictures/pairs/chestnut.svg",
    ":/pictures/pairs/pear.svg",       ":/pictures/pairs/pineapple.svg",  ":/pictures/pairs/apple.svg",
    ":/pictures/pairs/melon.svg"};

// The pictures on the feedback panel: one after a right answer, one after a wrong one.
const QString praise_picture = QStringLiteral(":/pictures/pairs/cheering.svg");
const QString wrong_picture = QStringLiteral(":/pictures/pairs/tyrannosaurus.svg");

// Yellow is the digit buttons' face and the right panel's background; cyan is the undo button's
// face and the wrong panel's background.
constexpr QRgb yellow = 0xFFFF00;
constexpr QRgb cyan = 0x00FFFF;

QLabel *make_label(QWidget *parent, const QString &name, QRgb colour, Qt::Alignment alignment)
{
    QLabel *label = transparent_label(parent, name, QColor::fromRgb(colour), true);
    // Vertical centring is always added to whatever horizontal alignment the caller gives.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

AnswerPlaceLabel *make_answer_place(QWidget *parent, int index, QRgb colour)
{
    // Named like array elements, la2(0) and la2(1), in the same way as the digit buttons.
    auto *label = named(new AnswerPlaceLabel(parent), array_name(QStringLiteral("la2"), index));
    make_transparent(label, QColor::fromRgb(colour), true);
    // Right alignment puts the first digit against "と", which sits just past la2[0]'s right edge
    // at 0.7 of the width.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

PictureBox *make_box(QWidget *parent, const QString &name, QColor background)
{
    auto *box = named(new PictureBox(parent), name);
    fill_background(box, background);
    box->setFont(gothic(12, true));
    // Starts empty; text and pictures are drawn into it later.
    box->clear();
    return box;
}

QPushButton *make_button(QWidget *parent, const QString &name, const QString &text, QRgb face)
{
    auto *button = named(new QPushButton(text, parent), name);
    button->setFont(gothic(12, true));
    colour_button(button, QColor::fromRgb(face));
    return button;
}

template <std::size_t N>
void make_copies(std::array<QSvgWidget *, N> &copies, const QString &base, QWidget *box)
{
    // Each copy is a child of its box, so it is placed in the box's own coordinates.
    make_array(copies, base, [box](int) { return new QSvgWidget(box); });
}

// Shows the first `count` copies.
template <std::size_t N>
void show_first(const std::array<QSvgWidget *, N> &copies, int count)
{
    // Copies past `count` are hidden, so a count of 0, which a second part can be, hides the whole
    // group.
    for (std::size_t j = 0; j < N; ++j)
        copies[j]->setVisible(static_cast<int>(j) < count);
}

} // namespace

void register_pairs_exercise(const DrillServices &services)
{
    register_exercise(services, frmikutu::name,
                      [](const DrillStart &drill, const DrillServices &with) { return new frmikutu(drill, with); },
                      {{pairs_texts::list_text(), QString()}});
}

frmikutu::frmikutu(const DrillStart &drill, const DrillServices &services)
    : ExerciseScreen(name, drill, services), engine_(random())
{
    // The steps run in this order because menus and placing work on the widgets make_controls
    // creates, and the first problem can only be shown once they are placed.
    setWindowFlags(fixed_border_window);
    make_controls();
    make_menus();
    place_controls();
    set_caption(pairs_texts::caption());
    // The engine's constructor draws nothing, so the first problem is drawn here.
    engine_.new_problem();
    show_problem();
}

void frmikutu::make_controls()
{
    auto *background = new QWidget(this);
    const QColor window = window_colour();
    fill_background(background, window);
    // Every control below is a child of this stage area rather than of the window.
    QWidget *area = set_stage_area(background);

    // Made from the bottom of the stack up: labels, buttons, then the picture boxes.
    la1 = make_label(area, QStringLiteral("la1"), 0xFF0000, Qt::AlignHCenter);
    // Colours: the whole red, "は" blue, the first answer green, "と" dark grey, the second answer
    // magenta.
    Label1 = make_label(area, QStringLiteral("Label1"), 0x0000FF, Qt::AlignHCenter);
    la2[0] = make_answer_place(area, 0, 0x008000);
    Label2 = make_label(area, QStringLiteral("Label2"), 0x404040, Qt::AlignHCenter);
    la2[1] = make_answer_place(area, 1, 0xFF00FF);
    Label1->setText(pairs_texts::wa());
    Label2->setText(pairs_texts::to());

    for (std::size_t i = 0; i < cmd1.size(); ++i) {
        const int digit = static_cast<int>(i);
        cmd1[i] = make_button(area, array_name(QStringLiteral("cmd1"), digit), QString::number(digit), yellow);
        // The digit is captured by value, so each button enters its own digit.
        connect(cmd1[i], &QPushButton::clicked, this, [this, digit] { click_digit(digit); });
    }
    cmdnaosi = make_button(area, QStringLiteral("cmdnaosi"), pairs_texts::undo_button(), cyan);
    cmdtasikame = make_button(area, QStringLiteral("cmdtasikame"), pairs_texts::check_button(), 0x00FF00);
    connect(cmdnaosi, &QPushButton::clicked, this, [this] { click_undo(); });
    connect(cmdtasikame, &QPushButton::clicked, this, [this] { check(); });
    // Pressing Enter anywhere on the screen runs the check.
    set_default_button(cmdtasikame);

    pic1 = make_box(area, QStringLiteral("pic1"), window);
    pic2 = make_box(area, QStringLiteral("pic2"), window);
    pic3 = make_box(area, QStringLiteral("pic3"), window);
    pic4 = make_box(area, QStringLiteral("pic4"), window);
    pic5 = make_box(area, QStringLiteral("pic5"), window);
    // Created last so it lies above every other control; raise() is still called again when it is
    // shown.
    picten = make_box(area, QStringLiteral("picten"), window);
    // Shown only while a feedback panel is up.
    picten->hide();
    // The whole's copies go into pic1, the first part's into pic2 and the second part's into pic3.
    make_copies(imgmoto, QStringLiteral("imgmoto"), pic1);
    make_copies(imgikutu1, QStringLiteral("imgikutu1"), pic2);
    make_copies(imgikutu2, QStringLiteral("imgikutu2"), pic3);

    // Enter checks the answer from the start, not the first digit button.
    cmdtasikame->setFocus();
}

void frmikutu::make_menus()
{
    const ExerciseMenu file = add_exercise_menu(this,
                                                {pairs_texts::file_menu(),
                                                 MenuItem{QStringLiteral("mnumoitido"), pairs_texts::again_item()},
                                                 {QStringLiteral("mnuhoka"), pairs_texts::other_item()},
                                                 {QStringLiteral("mnuend"), pairs_texts::end_item()}},
                                                [this] { restart(); });
    mnumoitido = file.again;
    mnuhoka = file.other;
    mnuend = file.end;
}

void frmikutu::place_controls()
{
    fill_screen(this, [this] { place_controls(); });
    const QSize client = place_stage();
    // Freezes the window at the size fill_screen gave it, so it cannot be resized.
    setFixedSize(size());  // fixed border
    const int h = client.height();
    const double w = client.width();
    const double a = height_unit(h);
    // For a = 100, s = 3 × floor(20) = 60: the buttons are 60 pixels square and start one button
    // width in from the left.
    const double s = 3 * std::floor(a / 5);  // the button size
    auto font = [h](int figure) { return fifths_font(h, figure, 579); };

    // A copy's side: a third of pic1's height, or less where a quarter of a narrow (5:4) window cannot hold
    // three columns and "と" beside them; "と" then moves left, between the two groups.
    const double p = std::min({1.3 * a / 3, (0.25 * w - 10) / 3.7, (0.25 * w - 0.5 * a - 14) / 2.5});
    const double buttons_top = 3.6 * a;
    // The groups' boxes end where the digit buttons begin, never over their top edge.
    const double groups_height = to_pixels(buttons_top) - to_pixels(1.8 * a);

    place_fractional(pic1, 0, 0, 0.5 * w, 1.3 * a);
    // pic4 overlaps the bottom of pic1 and holds "は" under the row of fruit.
    place_fractional(pic4, 0, 1.1 * a, 0.5 * w, 0.51 * a);
    place_fractional(pic2, 0, 1.8 * a, 0.25 * w, groups_height);
    place_fractional(pic3, 0.25 * w, 1.8 * a, 0.25 * w, groups_height);
    // "と" sits at 0.22 of the width unless a narrow window's small copies leave the gap between
    // the groups further left.
    place_fractional(pic5, std::min(0.22 * w, 0.25 * w + 0.7 * p - 0.5 * a - 2), 2.2 * a, 0.5 * a, 0.5 * a);
    place_fractional(la1, 0.5 * w, 0, 0.35 * w, 1.8 * a);
    place_fractional(Label1, 0.72 * w, a, a, a);
    place_fractional(la2[0], 0.5 * w, 1.8 * a, 0.2 * w, 1.8 * a);
    place_fractional(Label2, 0.7 * w, 2.8 * a, a, a);
    place_fractional(la2[1], 0.75 * w, 1.8 * a, 0.2 * w, 1.8 * a);
    for (std::size_t i = 0; i < cmd1.size(); ++i)
        place_fractional(cmd1[i], s * static_cast<double>(i + 1), buttons_top, s, s);
    place_fractional(cmdnaosi, s, buttons_top + s, 3 * s, s);
    place_fractional(cmdtasikame, 4 * s, buttons_top + s, 7 * s, s);
    // The panel covers the whole client area.
    place_fractional(picten, 0, 0, w, h);

    set_point_size(pic4, font(40));
    set_point_size(pic5, font(30));
    // Kept as the largest size, because fit_font shrinks the panel's text for each set of lines.
    panel_points_ = font(120);
    set_point_size(picten, font(120));
    // The problem number grows with the display like every other text.
    set_point_size(pic1, font(24));
    for (QLabel *label : std::initializer_list<QLabel *>{la1, la2[0], la2[1]})
        set_point_size(label, font(120));
    set_point_size(Label1, font(40));
    set_point_size(Label2, font(30));
    for (QPushButton *button : cmd1)
        set_point_size(button, font(30));
    set_point_size(cmdnaosi, font(30));
    set_point_size(cmdtasikame, font(30));
    // The base size for la1, which show_problem puts back before each problem's fitting.
    whole_points_ = font(120);
    // show_problem moves la1, so it starts again from this place each time.
    la1_place_ = la1->geometry();
    // Used when the panel's picture is drawn.
    scale_ = layout_scale(h);

    for (int j = 0; j < copy_count; ++j) {
        const auto k = static_cast<std::size_t>(j);
        // Five copies per row: j = 7 lands in column 2 of row 1, and ten copies fill two rows.
        place_fractional(imgmoto[k], p + (p + 5) * (j % 5), 0.5 * p + (p + 2) * (j / 5), p, p);
        // The groups have three columns; the second group starts further in, at 0.7 × p instead of
        // 0.2 × p.
        place_fractional(imgikutu1[k], 0.2 * p + (p + 5) * (j % 3), (p + 2) * (j / 3), p, p);
        place_fractional(imgikutu2[k], 0.7 * p + (p + 5) * (j % 3), (p + 2) * (j / 3), p, p);
    }

    // The formulas are wider than a 5:4 client area: the buttons move in as one block, as far from the
    // right edge as from the left where there is room.
    QList<QWidget *> buttons(cmd1.begin(), cmd1.end());
    buttons << cmdnaosi << cmdtasikame;
    // Every button moves by the same amount, with a margin of one button width kept to the client
    // area's edge.
    keep_inside(buttons, client, to_pixels(s));
}

void frmikutu::show_problem()
{
    la1->setText(QString::number(engine_.whole()));
    // "10" is the widest whole: it moves left, towards the pictures, rather than touch "は", and shrinks only
    // where that is not room enough.
    la1->setGeometry(la1_place_);
    set_point_size(la1, whole_points_);
    const int gap = Label1->height() / 10;
    // la1 may move left by a tenth of pic1's width, and must stay a tenth of "は"'s height clear of
    // its ink.
    const int left_limit = la1_place_.left() - pic1->width() / 10;
    const int right_limit = text_ink(Label1).left() - gap;
    shift_text_inside(la1, left_limit, right_limit);
    fit_font(la1, whole_points_, left_limit, right_limit);
    show_boxes();
    pic1->clear();
    // pic1 keeps the problem number, in the palette's text colour, above its copies.
    pic1->print_line(PictureBox::number_text(engine_.counter().problem_number()), palette().color(QPalette::Text));
    const QString fruit = QLatin1String(fruit_pictures[static_cast<std::size_t>(engine_.picture_kind())]);
    // Every copy loads the same fruit, hidden ones too, so they are ready for the next count.
    for (const auto *copies : {&imgmoto, &imgikutu1, &imgikutu2})
        for (QSvgWidget *copy : *copies)
            copy->load(fruit);
    show_first(imgmoto, engine_.whole());
    show_first(imgikutu1, engine_.first_part());
    show_first(imgikutu2, engine_.second_part());
}

void frmikutu::show_boxes()
{
    for (int i = 0; i < PairsEngine::box_count; ++i) {
        la2[static_cast<std::size_t>(i)]->setText(engine_.box(i));
        // Marks the box the next digit goes into.
        la2[static_cast<std::size_t>(i)]->set_next(i == engine_.entry_box());
    }
}

void frmikutu::draw_joiners()
{
    pic4->clear();
    pic5->clear();
    // "は" is printed with an indent of 7 so it sits under the row of fruit.
    pic4->print_line(pairs_texts::wa(), QColor(0x00, 0x00, 0xFF), 7);
    pic5->print_line(pairs_texts::to(), QColor(0x40, 0x40, 0x40));
}

void frmikutu::activate_actions()
{
    draw_joiners();
}

void frmikutu::close_box()
{
    // no other screen is visible: closing this one ends the program, as おわり does
    screens().end_program();
}

bool frmikutu::preview_key(QKeyEvent *event)
{
    // Not guarded by judging: a digit typed during a feedback panel still lands in the current box.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return Screen::preview_key(event);
    const int key = event->key();
    // Enter and tab keys keep their usual jobs: the default check button and moving focus.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return Screen::preview_key(event);
    if (key == Qt::Key_Backspace) {
        engine_.undo_digit();
        show_boxes();
        return true;
    }
    const QString text = event->text();
    // Keys without one printable character, such as arrows, are not taken.
    if (text.size() != 1 || !text.front().isPrint())
        return Screen::preview_key(event);
    if (const QChar typed = text.front(); typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) {
        engine_.enter_digit(typed.unicode() - '0');
        show_boxes();
    } else {
        engine_.skip_box();
    }
    // Every key handled here is consumed.
    return true;
}

void frmikutu::click_digit(int digit)
{
    // While an answer is being judged, button clicks are ignored; typed digits are not.
    if (judging())
        return;
    engine_.enter_digit(digit);
    show_boxes();
    // Focus goes back to the check button so Enter checks straight after a click.
    cmdtasikame->setFocus();
}

void frmikutu::click_undo()
{
    if (judging())
        return;
    engine_.undo_digit();
    show_boxes();
    cmdtasikame->setFocus();
}

void frmikutu::check()
{
    // A second check while one is under way does nothing.
    if (!begin_judging())
        return;
    switch (engine_.judge_answer()) {
    // An empty box gets a message and keeps the same problem; judge_answer wrote nothing to the
    // history and there is no pause.
    case PairsEngine::Check::empty_box:
        tell(pairs_texts::empty_box_message(), pairs_texts::empty_box_title());
        end_judging();
        return;
    case PairsEngine::Check::both_right:
        // The sound plays asynchronously, so the panel appears while it is still playing.
        play(Cue::correct, PlayMode::async);
        show_feedback(true);
        break;
    case PairsEngine::Check::not_right:
        play(Cue::wrong, PlayMode::async);
        show_feedback(false);
        break;
    }
    if (!answer_pause(feedback_seconds))
        return;  // closed, or もういちど took over meanwhile
    // The panel comes down before the drill advances, so neither the next problem nor the end of
    // the drill is shown under it.
    hide_feedback();
    end_judging();
    if (advance_drill())
        return;
    // A false advance_drill means the drill goes on, so the next problem is drawn here.
    engine_.new_problem();
    show_problem();
    draw_joiners();
}

void frmikutu::show_feedback(bool right)
{
    fill_background(picten, QColor::fromRgb(right ? yellow : cyan));
    // show_feedback changes the central widget's colour and hide_feedback puts back the window
    // colour.
    fill_background(centralWidget(), QColor::fromRgb(right ? yellow : cyan));  // the panel's colour to both edges
    picten->clear();
    // In design units, like the panel's lines, which fall on its background only at every size.
    picten->draw_picture(right ? praise_picture : wrong_picture, QPoint(), scale_);
    picten->show();
    picten->raise();
    // A right answer prints the praise, the points and the points word at indents 0, 4 and 5; a
    // wrong one prints the answer text, then the parts such as "3 と 4", at indents 0 and 3.
    const QList<PictureBox::PrintedLine> lines =
        right ? QList<PictureBox::PrintedLine>{{pairs_texts::well_done(), QColor(0x00, 0x00, 0x80), 0},
                                               {PictureBox::number_text(engine_.counter().points()),
                                                QColor(0xFF, 0x00, 0x00), 4},
                                               {pairs_texts::points_word(), QColor(0x00, 0xFF, 0x00), 5}}
              : QList<PictureBox::PrintedLine>{{pairs_texts::answer_is(), QColor(0xFF, 0x00, 0x00), 0},
                                               {engine_.split_text(), QColor::fromRgb(yellow), 3}};
    // A narrow window takes the lines smaller rather than losing their ends.
    picten->fit_font(panel_points_, lines);
    for (const PictureBox::PrintedLine &line : lines)
        picten->print_line(line.text, line.colour, line.indent);
}

void frmikutu::hide_feedback()
{
    picten->hide();
    picten->clear();
    // Undoes the colour that show_feedback gave the central widget.
    fill_background(centralWidget(), window_colour());
}

void frmikutu::restart()
{
    // Chosen during a feedback panel: the answer under way drops its remaining steps, so the new drill
    // starts at problem 1 rather than going on from the next.
    if (picten->isVisible()) {
        // take_over makes the pending answer_pause in check return false, so that answer ends
        // without advancing or drawing its own next problem.
        take_over();
        hide_feedback();
        draw_joiners();
    }
    // The drill restarts and a fresh problem is drawn; the entry box stays wherever it was.
    restart_drill();
    engine_.new_problem();
    show_problem();
}
