#include "exercises/to100/to100screen.h"

#include "app/screenops.h"
#include "exercises/to100/to100texts.h"
#include "kit/exercisemenu.h"
#include "kit/randomsource.h"
#include "look/design.h"
#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/picturearea.h"
#include "look/screenlayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int adding_entry = 6;  // the catalogue entry with the snow-crystal look

const QColor black(0, 0, 0);
const QColor red(0xFF, 0, 0);
const QColor dark_green(0, 0x80, 0);
const QColor struck_grey(0x70, 0x70, 0x70);  // 4.9:1 on white: still read, but plainly not the answer

constexpr double snow_pitch = 776.0 / 12;  // the snowflakes' spacing along the frame
constexpr int frame_clearance = 28;  // design units: the frames' sides (pencils, snowflakes) reach in so far
constexpr int frame_border = 50;  // design units: how far the background pictures' borders reach in

QString snow_picture() { return QStringLiteral(":/pictures/to100/snowframe.svg"); }
QString pencils_picture() { return QStringLiteral(":/pictures/to100/pencils.svg"); }

bool is_answer_key(const QString &text)
{
    return text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.')) && text[0].unicode() < 0x80;
}

} // namespace

void register_to100_exercise(const DrillServices &services)
{
    register_exercise(services, frm1nentasu2::name,
                      [](const DrillStart &drill, const DrillServices &with) { return new frm1nentasu2(drill, with); },
                      {{to100_texts::adding_list_text(), plus_sign()},
                       {to100_texts::subtracting_list_text(), minus_sign()}});
}

frm1nentasu2::frm1nentasu2(const DrillStart &drill, const DrillServices &services)
    : ExerciseScreen(name, drill, services), engine_(random())
{
    setWindowFlags(no_min_max_window);
    make_controls();
    make_menus();
    place_controls();
    set_caption(records_on() ? to100_texts::learner_title() : to100_texts::plain_caption());
}

void frm1nentasu2::make_controls()
{
    area_ = new PictureArea(QString(), this);
    fill_background(area_, window_colour());
    QWidget *stage = set_stage_area(area_);
    lblmon1 = transparent_label(stage, QStringLiteral("lblmon1"), black, true);
    lbltasu = transparent_label(stage, QStringLiteral("lbltasu"), black, true);
    lblmon2 = transparent_label(stage, QStringLiteral("lblmon2"), black, true);
    lblha = transparent_label(stage, QStringLiteral("lblha"), black, true);
    lblkotae = transparent_label(stage, QStringLiteral("lblkotae"), black, true);
    lblyattane = transparent_label(stage, QStringLiteral("lblyattane"), red, true);
    QFont italic = lblyattane->font();
    italic.setItalic(true);
    lblyattane->setFont(italic);
    lblyattane->hide();
    lblkai = transparent_label(stage, QStringLiteral("lblkai"), QColor(0xFF, 0, 0xFF), false);
    lbltasu->setText(to100_texts::load_sign());
    lblha->setText(to100_texts::equals_sign());
    lblkai->setText(QStringLiteral("1"));

    // First in the focus chain, so it holds the focus from the start, as after every digit.
    cmdtasikame = named(new QPushButton(to100_texts::check_button(), stage), QStringLiteral("cmdtasikame"));
    colour_button(cmdtasikame, QColor(0, 0xFF, 0xFF));
    cmdtasikame->setToolTip(to100_texts::check_tooltip());
    set_default_button(cmdtasikame);
    connect(cmdtasikame, &QPushButton::clicked, this, [this] { judge_answer(); });

    // cmd1(1) to cmd1(9) are made like cmd1(0): the same colour and font, their digit as caption.
    make_array(cmd1, QStringLiteral("cmd1"), [this, stage](int digit) {
        auto *button = new QPushButton(QString::number(digit), stage);
        colour_button(button, QColor(0, 0xFF, 0));
        connect(button, &QPushButton::clicked, this, [this, digit] {
            if (judging())
                return;
            append_to_answer(QChar(u'0' + digit));
            cmdtasikame->setFocus();
        });
        return button;
    });
    cmdnaosi = named(new QPushButton(to100_texts::correct_button(), stage), QStringLiteral("cmdnaosi"));
    colour_button(cmdnaosi, QColor(0xFF, 0xFF, 0));
    cmdnaosi->setToolTip(to100_texts::correct_tooltip());
    connect(cmdnaosi, &QPushButton::clicked, this, [this] {
        if (judging())
            return;
        clear_answer();
        cmdtasikame->setFocus();
    });
}

void frm1nentasu2::make_menus()
{
    const ExerciseMenu file = add_exercise_menu(this,
                                                {to100_texts::file_menu(),
                                                 MenuItem{QStringLiteral("mnuyarinaosi"), to100_texts::again_item()},
                                                 {QStringLiteral("mnutigau"), to100_texts::other_item()},
                                                 {QStringLiteral("mnuend"), to100_texts::end_item()}},
                                                [this] { restart(); });
    mnuyarinaosi = file.again;
    mnutigau = file.other;
    mnuend = file.end;
}

void frm1nentasu2::place_controls()
{
    fill_screen(this, [this] { place_controls(); });
    const QSize client = place_stage();
    const int h = client.height();
    client_ = client;
    const double u = height_unit(h);
    const double s = small_unit(height_unit(h));
    const double side = 3 * s;     // a digit button
    const double margin = 0.2 * s;
    const double buttons_top = 3.6 * u;

    // The problem line is 7 units wide and keeps clear of the frame's sides, which run along the client area's
    // edges: on a display narrower than that (5:4, 4:3) it moves in as a whole, narrower and in smaller digits, so
    // "=" and the answer keep their order.
    const QRect inside = stage_inside_frame(scaled(layout_scale(h), frame_clearance));
    const double inset = inside.left();
    const double squeeze = std::min(1.0, inside.width() / (7 * u + 2 * margin));
    place_fractional(lblmon1, inset + squeeze * margin, u / 2, squeeze * 1.9 * u, 1.5 * u);
    place_fractional(lbltasu, inset + squeeze * (1.9 * u + margin), 0.7 * u, squeeze * 0.7 * u, 1.3 * u);
    place_fractional(lblmon2, inset + squeeze * (2.6 * u + margin), u / 2, squeeze * 1.9 * u, 1.5 * u);
    place_fractional(lblha, inset + squeeze * (4.5 * u + margin), u / 2, squeeze * 0.5 * u, 1.5 * u);
    place_fractional(lblkotae, inset + squeeze * (5 * u + margin), u / 2, squeeze * 2 * u, 1.5 * u);
    place_fractional(lblyattane, 0, 2.5 * u, client.width(), 1.1 * u);
    place_fractional(lblkai, 0.2 * u, 0.2 * u, 0.5 * u, 0.5 * u);
    for (int i = 0; i < digit_count; ++i)
        place_fractional(cmd1[static_cast<std::size_t>(i)], side * (i + 1), buttons_top, side, side);
    place_fractional(cmdnaosi, side, buttons_top + side, 3 * side, side);
    place_fractional(cmdtasikame, 4 * side, buttons_top + side, 7 * side, side);

    answer_points_ = int(squeeze * fifths_font(h, 120, reference_client_height));
    for (QLabel *label : {lblmon1, lblmon2, lblha, lblkotae})
        set_point_size(label, int(answer_points_));
    set_point_size(lbltasu, int(squeeze * fifths_font(h, 90, reference_client_height)));
    feedback_points_ = fifths_font(h, 60, reference_client_height);
    set_point_size(lblyattane, int(feedback_points_));
    lblyattane_limits_ = {0, client.width() - 1};
    set_point_size(lblkai, fifths_font(h, 36, reference_client_height));
    const QFont button_font = gothic(fifths_font(h, 30, reference_client_height), true);
    for (QPushButton *button : cmd1)
        button->setFont(button_font);
    cmdnaosi->setFont(button_font);
    cmdtasikame->setFont(button_font);

    // The buttons are wider than a 5:4 client area: they move in as one block, keeping their spacing and
    // as far from the right edge as from the left where there is room.
    QList<QWidget *> buttons(cmd1.begin(), cmd1.end());
    buttons << cmdnaosi << cmdtasikame;
    for (QWidget *control : stage()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!buttons.contains(control))
            keep_inside(control, client);
    keep_inside(buttons, client, to_pixels(side));
}

void frm1nentasu2::show_picture(const QString &picture)
{
    picture_ = picture;
    area_->set_picture(picture);
    // Drawn in design units like the controls, so it frames them at every height, and continued across the whole
    // client area: the snowflakes stand 64⅔ units apart, the paper between the pencils is the same all along.
    const float scale = layout_scale(client_.height());
    area_->set_design_scale(scale);
    if (picture == snow_picture())
        area_->set_continuation({12 + snow_pitch / 2, 12 + snow_pitch * 10.5, snow_pitch});
    else
        area_->set_continuation({300, 500, 200});
    // The feedback line is centred on the stage, which is centred in the frame, and keeps clear of the frame's
    // border, which runs along the client area's edges.
    const QRect inside = stage_inside_frame(to_pixels(double(frame_border) * scale));
    lblyattane->setGeometry(0, lblyattane->y(), client_.width(), lblyattane->height());
    lblyattane_limits_ = {inside.left(), inside.left() + inside.width() - 1};
}

void frm1nentasu2::activate_actions()
{
    const bool adding_look = drill().index == adding_entry;
    show_picture(adding_look ? snow_picture() : pencils_picture());
    answer_colour_ = adding_look ? black : red;
    set_answer_look(false);
    lbltasu->setText(sign());
    new_problem();
    // As after every digit: Enter and the space bar judge from the start.
    cmdtasikame->setFocus();
}

void frm1nentasu2::new_problem()
{
    engine_.new_problem(adding());
    lblmon1->setText(QString::number(engine_.first_number()));
    lblmon2->setText(QString::number(engine_.second_number()));
    show_answer();
}

void frm1nentasu2::append_to_answer(QChar ch)
{
    engine_.append_to_answer(ch);
    show_answer();
}

void frm1nentasu2::clear_answer()
{
    engine_.clear_answer();
    show_answer();
}

void frm1nentasu2::show_answer()
{
    set_answer_look(false);
    lblkotae->setText(engine_.answer_text());
    // A long answer shrinks to stay right of "=" and inside the window.
    fit_answer(lblkotae, answer_points_, lblha, client_.width());
}

void frm1nentasu2::show_answer_wrong()
{
    set_answer_look(true);
}

void frm1nentasu2::show_right_answer()
{
    set_answer_look(false);
    lblkotae->setText(QString::number(engine_.right_answer()));
    fit_answer(lblkotae, answer_points_, lblha, client_.width());
}

void frm1nentasu2::set_answer_look(bool wrong)
{
    QFont font = lblkotae->font();
    font.setStrikeOut(wrong);
    lblkotae->setFont(font);
    colour_label(lblkotae, wrong ? struck_grey : answer_colour_);
}

bool frm1nentasu2::preview_key(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        clear_answer();  // the whole answer, not one character
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here so the default button never judges the same press a second time; a held Enter
        // judges once, not the next problem's empty answer as well.
        if (!event->isAutoRepeat())
            judge_answer();
        return true;
    default:
        break;
    }
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0
        && is_answer_key(event->text())) {
        append_to_answer(event->text()[0]);
        return true;
    }
    // Anything else goes on to the focused control: the space bar presses it, Tab and F10 work as usual.
    return ExerciseScreen::preview_key(event);
}

void frm1nentasu2::judge_answer()
{
    if (judging())
        return;
    if (engine_.answer_too_large()) {
        tell(to100_texts::too_large_text(), to100_texts::too_large_title());
        return;
    }
    if (!begin_judging())
        return;
    cmdtasikame->setEnabled(false);
    const bool right = engine_.judge_answer() == To100Engine::Verdict::right;
    if (right) {
        lblyattane->setText(engine_.praise_line());
        colour_label(lblyattane, red);
        play(Cue::correct, PlayMode::async);
    } else {
        show_answer_wrong();
        lblyattane->setText(engine_.correction_line());
        colour_label(lblyattane, dark_green);
        play(Cue::wrong, PlayMode::wait);  // the line is still hidden while the cue plays
    }
    fit_font(lblyattane, feedback_points_, lblyattane_limits_.first, lblyattane_limits_.second);
    lblyattane->show();
    if (right) {
        if (!answer_pause(praise_seconds))
            return;  // closed, or やりなおし took over meanwhile
    } else {
        tell(engine_.wrong_box_text(), to100_texts::wrong_title());
        if (is_closed())
            return;
        // the box is closed: the sum stands right before the next problem comes
        lblyattane->hide();
        show_right_answer();
        if (!answer_pause(correction_seconds))
            return;
    }
    lblyattane->hide();
    next_problem();
}

void frm1nentasu2::next_problem()
{
    if (advance_drill())
        return;
    new_problem();
    lblkai->setText(QString::number(engine_.counter().problem_number()));
    cmdtasikame->setEnabled(true);
    end_judging();
    cmdtasikame->setFocus();
}

void frm1nentasu2::restart()
{
    // An answer under way (its praise pause) drops its remaining steps.
    take_over();
    lblyattane->hide();
    cmdtasikame->setEnabled(true);
    restart_drill();
    new_problem();
    lblkai->setText(QStringLiteral("1"));
    // The check button lost the focus when it was disabled for the judgement that was dropped.
    cmdtasikame->setFocus();
}
