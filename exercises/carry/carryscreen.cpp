#include "exercises/carry/carryscreen.h"

#include "app/catalogue.h"
#include "app/screenops.h"
#include "exercises/carry/carrytexts.h"
#include "kit/exercisemenu.h"
#include "look/design.h"
#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/outlinedtext.h"
#include "look/picturearea.h"
#include "look/screenlayout.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

// Design units of a client area 569 pixels high; font figures in points.
constexpr Design lblmondaisu_design{50, 10, 300, 37, 24};
constexpr Design lblmon1_design{50, 50, 150, 150, 100};
constexpr Design lbltasu_design{200, 70, 150, 150, 80};
constexpr Design lblmon2_design{320, 50, 150, 150, 100};
constexpr Design lblha_design{470, 70, 150, 150, 80};
constexpr Design lblkotae_design{600, 50, 150, 150, 100};
constexpr Design lbltokuten_design{100, 250, 600, 80, 50};
constexpr Design cmd1_design{50, 350, 70, 70, 40};
constexpr Design pichinto_design{50, 50, 700, 250, 0};
constexpr Design lblmon3_design{50, 10, 100, 30, 20};
constexpr Design lblkotae2_design{150, 10, 30, 30, 20};
constexpr Design lblhinto_design{50, 50, 60, 60, 40};
constexpr Design lblsetumei_design{50, 180, 450, 50, 30};
constexpr Design cmdmodoru_design{550, 180, 100, 50, 18};

constexpr double problem_line_right = 760;  // the answer's right edge and a little air

constexpr QRgb background_white = 0xFFFFFF;
constexpr QRgb blue = 0x0000FF;
constexpr QRgb number_yellow = 0xFFFF00;
constexpr QRgb hint_yellow = 0xFFFFC0;
constexpr QRgb back_green = 0x00FF00;
constexpr QRgb wrong_magenta = 0xFF00FF;

QColor colour(Rgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

void show_coloured(QLabel *label, const ColouredText &text)
{
    label->setText(text.text);
    colour_label(label, colour(text.colour));
}

QPushButton *bold_button(QWidget *parent, const QString &text, QRgb fill)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(gothic(12, true));
    colour_button(button, QColor::fromRgb(fill));
    return button;
}

// The panel's circles and explanation: light green on the cream panel reads only with a rim.
QLabel *hint_label(QWidget *parent, QColor colour)
{
    auto *label = new OutlinedLabel(parent);
    make_transparent(label, colour, true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->set_background(QColor::fromRgb(hint_yellow));
    return label;
}

// A copy of an array's element 0 at a place computed without rounding, the copy keeping element 0's size.
void place_copy(QWidget *copy, const QWidget *first, double left, double top)
{
    copy->setGeometry(to_pixels(left), to_pixels(top), first->width(), first->height());
}

} // namespace

void register_carry_exercise(const DrillServices &services)
{
    register_exercise(services, frmtasu3::name,
                      [](const DrillStart &drill, const DrillServices &with) { return new frmtasu3(drill, with); },
                      {{carry_texts::adding_list_text(), plus_sign()},
                       {carry_texts::subtracting_list_text(), minus_sign()}});
}

frmtasu3::frmtasu3(const DrillStart &drill, const DrillServices &services)
    : ExerciseScreen(name, drill, services), engine_(random(), run_answer_colours())
{
    make_controls();
    make_menus();
    place_controls();
    set_caption(records_on() ? carry_texts::records_caption() : carry_texts::caption());
    lblmondaisu->setText(carry_texts::problem_counter(engine_.counter().problem_number()));
}

void frmtasu3::make_controls()
{
    auto *background = new QWidget(this);
    fill_background(background, QColor::fromRgb(background_white));  // white on a dark desktop too
    QWidget *area = set_stage_area(background);
    // the banner belongs to the design: on the stage, under everything made after it
    banner_ = named(new PictureArea(QStringLiteral(":/pictures/carry/banner.svg"), area), QStringLiteral("banner"));
    const QColor black(Qt::black);
    lblmondaisu = transparent_label(area, QStringLiteral("lblmondaisu"), QColor::fromRgb(blue), true);
    lblmon1 = transparent_label(area, QStringLiteral("lblmon1"), black, true);
    lbltasu = transparent_label(area, QStringLiteral("lbltasu"), black, true);
    lblmon2 = transparent_label(area, QStringLiteral("lblmon2"), black, true);
    lblha = transparent_label(area, QStringLiteral("lblha"), black, true);
    lblha->setText(carry_texts::equals());
    // the answer's colours come round in turn; silver on white reads only with a rim
    lblkotae = outlined_label(area, QStringLiteral("lblkotae"), black, true, QColor::fromRgb(background_white));
    lbltokuten = transparent_label(area, QStringLiteral("lbltokuten"), black, false);
    lbltokuten->hide();
    make_array(cmd1, QStringLiteral("cmd1"), [&](int i) {
        QPushButton *button = bold_button(area, QString::number(i), number_yellow);
        connect(button, &QPushButton::clicked, this, [this, i] { click_number(i); });
        return button;
    });

    // Made after the problem line, so the open panel lies over it.
    pichinto = named(new QFrame(area), QStringLiteral("pichinto"));
    pichinto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pichinto->setLineWidth(1);
    fill_background(pichinto, QColor::fromRgb(hint_yellow));
    hint_area_ = new QWidget(pichinto);
    const QColor text = palette().color(QPalette::WindowText);
    lblmon3 = transparent_label(hint_area_, QStringLiteral("lblmon3"), text, true);
    lblkotae2 = transparent_label(hint_area_, QStringLiteral("lblkotae2"), text, true);
    make_array(lblhinto, QStringLiteral("lblhinto"), [&](int) {
        QLabel *circle = hint_label(hint_area_, text);
        circle->setText(carry_texts::circle());
        return circle;
    });
    lblsetumei = named(hint_label(hint_area_, text), QStringLiteral("lblsetumei"));
    cmdmodoru = named(bold_button(hint_area_, carry_texts::back_button(), back_green), QStringLiteral("cmdmodoru"));
    cmdmodoru->setToolTip(carry_texts::back_tooltip());
    connect(cmdmodoru, &QPushButton::clicked, this, [this] {
        // A pending answer would otherwise be judged against the next problem.
        if (!judging())
            next_problem();
    });
}

void frmtasu3::make_menus()
{
    const ExerciseMenu file = add_exercise_menu(
        this,
        {carry_texts::file_menu(), std::nullopt,
         {QStringLiteral("mnuhoka"), carry_texts::other_item(), QKeySequence(Qt::CTRL | Qt::Key_H)},
         {QStringLiteral("mnuend"), carry_texts::end_item(), QKeySequence(Qt::CTRL | Qt::Key_X)}},
        {}, [this] { return !judging(); });
    mnuhoka = file.other;
    mnuend = file.end;
}

void frmtasu3::place_controls()
{
    fill_screen(this, [this] { place_controls(); });
    const QSize room = place_stage();
    scale_ = layout_scale(room.height());
    const float s = scale_;
    // the banner is drawn in design units, so it lies behind the counter at every size
    banner_->setGeometry(QRect(QPoint(0, 0), room));
    banner_->set_design_scale(s);
    for (const auto &[control, design] : std::initializer_list<std::pair<QWidget *, Design>>{
             {lblmondaisu, lblmondaisu_design}, {lblmon1, lblmon1_design},     {lbltasu, lbltasu_design},
             {lblmon2, lblmon2_design},         {lblha, lblha_design},         {lblkotae, lblkotae_design},
             {lbltokuten, lbltokuten_design},   {cmd1[0], cmd1_design},        {pichinto, pichinto_design},
             {lblmon3, lblmon3_design},         {lblkotae2, lblkotae2_design}, {lblhinto[0], lblhinto_design},
             {lblsetumei, lblsetumei_design},   {cmdmodoru, cmdmodoru_design}}) {
        place(control, design, s);
        if (design.font > 0)
            size_font(control, design, s);
    }
    hint_area_->setGeometry(pichinto->contentsRect());

    // The problem line reaches 760 units across: on a display narrower than that (5:4) it narrows as a whole, in
    // smaller digits, so that "＝" and the answer keep their order and the answer its size beside the others.
    line_squeeze_ = std::min(1.0, room.width() / (problem_line_right * double(s)));
    if (line_squeeze_ < 1) {
        for (const auto &[label, design] : std::initializer_list<std::pair<QLabel *, Design>>{
                 {lblmon1, lblmon1_design},
                 {lbltasu, lbltasu_design},
                 {lblmon2, lblmon2_design},
                 {lblha, lblha_design},
                 {lblkotae, lblkotae_design}}) {
            place_fractional(label, line_squeeze_ * design.left * s, design.top * s, line_squeeze_ * design.width * s,
                             design.height * s);
            size_font(label, design, float(line_squeeze_) * s);
        }
    }

    // Two rows of ten, the copies at unrounded multiples of the scale.
    for (int i = 1; i < CarryEngine::circle_count; ++i) {
        place_copy(lblhinto[static_cast<std::size_t>(i)], lblhinto[0], 50.0 * s + 60.0 * s * (i % 10),
                   50.0 * s + 60.0 * s * (i / 10));
        size_font(lblhinto[static_cast<std::size_t>(i)], lblhinto_design, s);
    }
    for (int i = 1; i < CarryEngine::button_count; ++i) {
        place_copy(cmd1[static_cast<std::size_t>(i)], cmd1[0], 50.0 * s + 70.0 * s * (i % 10),
                   350.0 * s + 70.0 * s * (i / 10));
        size_font(cmd1[static_cast<std::size_t>(i)], cmd1_design, s);
    }
    // on a 5:4 display the design reaches past the right edge: what would leave the window moves back in,
    // the button rows as one
    for (QWidget *control : std::initializer_list<QWidget *>{lblmondaisu, lblmon1, lbltasu, lblmon2, lblha, lblkotae,
                                                               lbltokuten})
        keep_inside(control, room);
    // the hint panel and the button rows keep their borders off the window's edge
    keep_inside(QList<QWidget *>{pichinto}, room, scaled(s, 10));
    keep_inside(QList<QWidget *>(cmd1.begin(), cmd1.end()), room, scaled(s, 10));
    pichinto->hide();
}

void frmtasu3::activate_actions()
{
    const QString sign = this->sign();
    lbltasu->setText(sign);
    engine_.new_problem(sign == plus_sign());
    show_problem();
}

void frmtasu3::show_problem()
{
    colour_label(lblkotae, colour(engine_.answer_colour()));
    lblmon1->setText(QString::number(engine_.first_number()));
    lblmon2->setText(QString::number(engine_.second_number()));
    lblkotae->clear();
    lblmondaisu->setText(carry_texts::problem_counter(engine_.counter().problem_number()));
}

void frmtasu3::show_answer(const QString &answer)
{
    lblkotae->setText(answer);
    // A two-digit answer shrinks rather than run past "＝" or the window's edge (5:4 moves the label in).
    fit_answer(lblkotae, scaled_font(float(line_squeeze_) * scale_, lblkotae_design.font), lblha, stage()->width());
}

void frmtasu3::click_number(int clicked)
{
    if (!begin_judging())
        return;
    clicked_ = clicked;
    if (engine_.hint_shown()) {
        lblkotae2->setText(QString::number(clicked));
        judge_hint();
        return;
    }
    show_answer(QString::number(clicked));
    if (!answer_pause(1))
        return;
    if (const std::optional<ColouredText> praise = engine_.judge_answer(clicked)) {
        if (!answer_right(*praise))
            return;
    } else {
        answer_wrong();
        if (is_closed())
            return;
    }
    if (engine_.hint_shown()) {
        end_judging();  // the pupil goes on in the hint panel
        return;
    }
    next_problem();
}

bool frmtasu3::answer_right(const ColouredText &praise)
{
    show_answer(carry_texts::right_mark());
    colour_label(lblkotae, colour(CarryEngine::red));
    show_coloured(lbltokuten, praise);
    lbltokuten->show();
    play(Cue::correct, PlayMode::async);
    if (!answer_pause(1))
        return false;
    lbltokuten->hide();
    return true;
}

void frmtasu3::answer_wrong()
{
    show_answer(carry_texts::wrong_mark());
    colour_label(lblkotae, QColor::fromRgb(wrong_magenta));
    play(Cue::wrong, PlayMode::wait);
    if (ask(carry_texts::hint_question(), carry_texts::hint_question_title()))
        show_hint();
}

void frmtasu3::show_hint()
{
    engine_.show_hint();
    const std::array<HintCircle, CarryEngine::circle_count> circles = engine_.hint_circles();
    for (std::size_t i = 0; i < circles.size(); ++i) {
        colour_label(lblhinto[i], colour(circles[i].colour));
        lblhinto[i]->setVisible(circles[i].shown);
    }
    show_coloured(lblsetumei, engine_.hint_explanation());
    pichinto->show();
    lblkotae2->clear();
    lblmon3->setText(engine_.hint_problem(lbltasu->text()));
}

void frmtasu3::judge_hint()
{
    if (!answer_pause(1))
        return;
    if (engine_.judge_hint(clicked_)) {
        play(Cue::correct, PlayMode::async);
        show_coloured(lblsetumei, CarryEngine::hint_right_explanation());
        // Seen for a moment before the panel closes.
        if (!answer_pause(1))
            return;
        next_problem();
        return;
    }
    show_coloured(lblsetumei, engine_.hint_wrong_explanation());
    play(Cue::wrong, PlayMode::wait);
    tell(carry_texts::hint_wrong(), carry_texts::hint_wrong_title());
    if (is_closed())
        return;
    lblkotae2->clear();
    end_judging();
}

void frmtasu3::next_problem()
{
    if (advance_drill())
        return;
    engine_.new_problem(engine_.adding());  // the sign stays
    show_problem();
    end_judging();
    pichinto->hide();
}
