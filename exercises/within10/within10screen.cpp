/*
 * Builds the within-10 window and runs one problem at a time. Header labels show the problem
 * number, both numbers, the sign and the points. A sunken frame holds the play area with the ten
 * digit labels. A wrong-answer box and five praise pictures take the frame's place during
 * feedback. timer1 asks the engine for one motion tick every 100 ms and then moves the widgets to
 * match. Timer2 reshuffles the directions every 3 s. A left press on a digit goes through
 * eventFilter and digit_at to answer(), which judges the digit, shows feedback, pauses, advances
 * the drill and draws the next problem.
 */
#include "exercises/within10/within10screen.h"

#include "app/screenops.h"
#include "exercises/within10/within10texts.h"
#include "kit/exercisemenu.h"
#include "look/design.h"
#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/outlinedtext.h"
#include "look/picturebox.h"
#include "look/screenlayout.h"
#include "look/spacewraplabel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSvgWidget>
#include <QTimer>

namespace {

// Indexed by digit: the colour of im(i).
constexpr std::array<QRgb, Within10Engine::label_count> digit_colours{
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0x808080, 0x0000FF};

// Five pictures, matching praise_picture_count and the size of imgyattane; draw_praise_picture's
// result selects one.
constexpr std::array<const char *, 5> praise_pictures{":/pictures/tiger.svg", ":/pictures/monkey.svg",
                                                      ":/pictures/panda.svg", ":/pictures/squirrel.svg",
                                                      ":/pictures/rabbit.svg"};

} // namespace

void register_within10_exercise(const DrillServices &services)
{
    // Two catalogue entries, adding and subtracting, each paired with its sign. The factory builds
    // a new screen for either one.
    register_exercise(services, frm1nentasu::name,
                      [](const DrillStart &drill, const DrillServices &with) { return new frm1nentasu(drill, with); },
                      {{within10_texts::adding_list_text(), plus_sign()},
                       {within10_texts::subtracting_list_text(), minus_sign()}});
}

// The order matters. place_controls needs the controls, and it runs after declare_maximised so
// that it measures the final frame.
frm1nentasu::frm1nentasu(const DrillStart &drill, const DrillServices &services)
    : ExerciseScreen(name, drill, services), engine_(random())
{
    setWindowFlags(no_min_max_window);
    make_controls();
    make_menus();
    declare_maximised(this);  // before placing: a maximised window has a frame of its own
    place_controls();
    opening_texts();
    // Both timers start here, so the labels already move and shuffle before any problem is drawn.
    timer1->start();
    Timer2->start();
}

void frm1nentasu::make_controls()
{
    // the window's persistent image: the gradient is painted into it at activation and stays under the controls
    auto *area = new PictureBox(this);
    fill_background(area, window_colour());
    area->clear();
    QWidget *stage = set_stage_area(area);
    const QColor text = palette().color(QPalette::WindowText);
    lblkai = transparent_label(stage, QStringLiteral("lblkai"), QColor(0, 0, 0xFF), true);
    lblmon1 = transparent_label(stage, QStringLiteral("lblmon1"), text, false);
    lblkeisan = transparent_label(stage, QStringLiteral("lblkeisan"), text, false);
    lblmon2 = transparent_label(stage, QStringLiteral("lblmon2"), text, false);
    // the points' red on the green part of the gradient reads only with a rim; its colour there is set as it is placed
    lblten = outlined_label(stage, QStringLiteral("lblten"), QColor(0xFF, 0, 0), false, QColor(0, 0xFF, 0x80));
    lblten2 = transparent_label(stage, QStringLiteral("lblten2"), QColor(0, 0, 0xFF), false);

    pic1 = named(new QFrame(stage), QStringLiteral("pic1"));
    pic1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pic1->setLineWidth(2);
    fill_background(pic1, window_colour());
    // The play area is a child of pic1, so the labels are clipped inside the frame's border.
    play_area_ = new QWidget(pic1);
    make_array(im, QStringLiteral("im"), [this](int i) {
        // the light digits (silver 7) read on the white play area only with a rim
        auto *label = new OutlinedLabel(play_area_);
        make_transparent(label, QColor::fromRgb(digit_colours[static_cast<std::size_t>(i)]), true);
        label->set_background(window_colour());
        label->setCursor(Qt::PointingHandCursor);
        // Presses on each digit go to this screen's eventFilter and not to the label.
        label->installEventFilter(this);
        return label;
    });

    lblyattane = named(new SpaceWrapLabel(stage), QStringLiteral("lblyattane"));
    lblyattane->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblyattane->setLineWidth(1);
    lblyattane->setFont(gothic(12, true));
    lblyattane->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblyattane->hide();
    make_array(imgyattane, QStringLiteral("imgyattane"), [stage](int k) {
        auto *picture = new QSvgWidget(QLatin1String(praise_pictures[static_cast<std::size_t>(k)]), stage);
        picture->hide();
        return picture;
    });

    timer1 = named(new QTimer(this), QStringLiteral("timer1"));
    // At the default speed of 5 this makes 50 pixels per second.
    timer1->setInterval(100);
    connect(timer1, &QTimer::timeout, this, [this] { move_labels(); });
    Timer2 = named(new QTimer(this), QStringLiteral("Timer2"));
    Timer2->setInterval(3000);
    connect(Timer2, &QTimer::timeout, this, [this] { engine_.shuffle_directions(); });
}

void frm1nentasu::make_menus()
{
    const ExerciseMenu file = add_exercise_menu(this,
                                                {within10_texts::file_menu(),
                                                 MenuItem{QStringLiteral("mnumoitido"), within10_texts::again_item()},
                                                 {QStringLiteral("mnutigau"), within10_texts::other_item()},
                                                 {QStringLiteral("mnuend"), within10_texts::end_item()}},
                                                [this] { restart(); });
    mnumoitido = file.again;
    mnutigau = file.other;
    mnuend = file.end;
    QMenu *mnuhayasa = named(menuBar()->addMenu(within10_texts::speed_menu()), QStringLiteral("mnuhayasa"));
    mnuhai = named(mnuhayasa->addAction(within10_texts::fast_item()), QStringLiteral("mnuhai"));
    mnufutuu = named(mnuhayasa->addAction(within10_texts::normal_item()), QStringLiteral("mnufutuu"));
    mnuslow = named(mnuhayasa->addAction(within10_texts::slow_item()), QStringLiteral("mnuslow"));

    // These three values are the only ones set_speed accepts.
    connect(mnuhai, &QAction::triggered, this, [this] { engine_.set_speed(10); });
    connect(mnufutuu, &QAction::triggered, this, [this] { engine_.set_speed(5); });
    connect(mnuslow, &QAction::triggered, this, [this] { engine_.set_speed(2); });
}

void frm1nentasu::place_controls()
{
    fill_screen(this, [this] { place_controls(); });
    const QSize room = place_stage();
    const int h = room.height();
    client_height_ = h;
    const double a = height_unit(h);
    // Example: a = 90 gives b = 9, so lblkai takes (9, 9) at 36×36 and lblmon1 starts at x = 54.
    const double b = std::floor(a / 10);
    place_fractional(lblkai, b, b, 4 * b, 4 * b);
    place_fractional(lblmon1, 6 * b, b, 1.5 * a, 1.5 * a);
    place_fractional(lblkeisan, 6 * b + 1.5 * a, 2 * b, a, 1.5 * a - b);
    place_fractional(lblmon2, 6 * b + 2.5 * a, b, 1.5 * a, 1.5 * a);
    place_fractional(lblten, 10 * b + 4 * a, 2 * b + 1.5 * a, 2 * a, 1.5 * a);
    const int points_middle = lblten->y() + lblten->height() / 2;
    // The rim matches the gradient at the label's vertical middle. With h = 569 and a middle of
    // 284, the rim is blue 128.
    static_cast<OutlinedLabel *>(lblten)->set_background(QColor(0, 0xFF, gradient_blue(points_middle, h)));
    place_fractional(lblten2, 10 * b + 4 * a, 2 * b + 3 * a, 2 * a, 4 * b);
    place_fractional(pic1, b, 2 * b + 1.5 * a, 5 * a - 2 * b, 3 * a);
    // The wrong-answer box covers exactly pic1's rectangle, so it takes the frame's place.
    place_fractional(lblyattane, b, 2 * b + 1.5 * a, 5 * a - 2 * b, 3 * a);
    for (QSvgWidget *picture : imgyattane)
        place_fractional(picture, b, 2 * b + 1.5 * a, 3 * a, 3 * a);
    for (QWidget *control : std::initializer_list<QWidget *>{lblkai, lblmon1, lblkeisan, lblmon2, lblten, lblten2})
        keep_inside(control, room);
    set_point_size(lblkai, fifths_font(h, 30, 579));
    set_point_size(lblmon1, fifths_font(h, 120, 579));
    set_point_size(lblkeisan, fifths_font(h, 100, 579));
    set_point_size(lblmon2, fifths_font(h, 120, 579));
    set_point_size(lblten, fifths_font(h, 120, 579));
    set_point_size(lblten2, fifths_font(h, 30, 579));
    set_point_size(lblyattane, fifths_font(h, 100, 569));

    play_area_->setGeometry(pic1->contentsRect());
    // Labels are a seventh of the play area's width; for example, 350 pixels gives 50.
    label_size_ = play_area_->width() / 7.0;
    // This must follow the play area's geometry, because the grid spacing comes from the label
    // size.
    engine_.place_start(label_size_);
    const qint16 side = to_pixels(label_size_);
    for (QLabel *label : im) {
        set_point_size(label, fifths_font(h, 60, 569));
        label->resize(side, side);
    }
    show_label_positions();
}

void frm1nentasu::opening_texts()
{
    // The placeholder fills both numbers until activation draws the first problem.
    lblmon1->setText(within10_texts::placeholder_number());
    lblmon2->setText(within10_texts::placeholder_number());
    lblkeisan->setText(plus_sign());
    lblkai->setText(QStringLiteral("1"));
    lblten->setText(QStringLiteral("0"));
    lblten2->setText(within10_texts::points_word());
    for (int i = 0; i < Within10Engine::label_count; ++i)
        im[static_cast<std::size_t>(i)]->setText(QString::number(i));
    set_caption(within10_texts::opening_caption());
}

void frm1nentasu::activate_actions()
{
    const QString sign = this->sign();
    auto *area = static_cast<PictureBox *>(centralWidget());
    // Bands are painted in order, so each one overwrites the row it shares with the previous band.
    for (const GradientBand &band : gradient_bands(area->width(), area->height()))
        area->fill_rect(band.area, QColor(0, 255, band.blue));
    lblkeisan->setText(sign);
    // The caption is chosen by comparing the sign with plus_sign(); any other sign gets the
    // subtracting caption.
    set_caption(sign == plus_sign() ? within10_texts::adding_caption() : within10_texts::subtracting_caption());
    new_problem();
}

void frm1nentasu::new_problem()
{
    engine_.new_problem(adding());
    lblmon1->setText(QString::number(engine_.first_number()));
    lblmon2->setText(QString::number(engine_.second_number()));
}

bool frm1nentasu::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press answers; other events go on to the base filter.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < im.size(); ++i)
            if (watched == im[i]) {
                // The press is mapped into play-area pixels, the space in which digit_at and
                // on_glyph compare glyphs.
                const QPoint pointer = im[i]->mapTo(play_area_, static_cast<QMouseEvent *>(event)->position().toPoint());
                const int glyph = digit_at(pointer);
                // When no glyph lies under the pointer, the pressed label's own digit answers. The
                // event is consumed either way.
                answer(glyph >= 0 ? glyph : static_cast<int>(i));
                return true;
            }
    }
    return Screen::eventFilter(watched, event);
}

bool frm1nentasu::on_glyph(int digit, QPointF point) const
{
    const QLabel *label = im[static_cast<std::size_t>(digit)];
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    // where the label draws its centred text: the digit's outline on that line's baseline
    const QRect line = metrics.boundingRect(label->contentsRect(), int(label->alignment()), text);
    QPainterPath shape;
    shape.addText(QPointF(line.left(), line.top() + metrics.ascent()) + QPointF(label->pos()), label->font(), text);
    // inside any contour counts, so the holes of 0, 6, 8 and 9 belong to their digit
    for (const QPolygonF &contour : shape.toSubpathPolygons())
        if (contour.containsPoint(point, Qt::OddEvenFill))
            return true;
    // and a little beyond the strokes: small fingers are not exact
    QPainterPathStroker margin;
    // The stroke is at least 4 pixels wide; with a line height of 60 it is 5, about 2.5 on each
    // side of the outline.
    margin.setWidth(std::max(4.0, metrics.height() / 12.0));
    return margin.createStroke(shape).contains(point);
}

int frm1nentasu::digit_at(QPoint pointer) const
{
    // A square label is about twice as wide as its digit and may cover a neighbour's digit: the child
    // meant the digit it points at. Later children are drawn on top, so they are asked first.
    const QObjectList stack = play_area_->children();
    // Only children that are im labels and visible are tested; any other child of the play area is
    // passed over.
    for (auto child = stack.crbegin(); child != stack.crend(); ++child)
        for (std::size_t i = 0; i < im.size(); ++i)
            if (*child == im[i] && im[i]->isVisible() && on_glyph(static_cast<int>(i), QPointF(pointer)))
                return static_cast<int>(i);
    return -1;
}

void frm1nentasu::answer(int digit)
{
    // The play area is hidden during feedback, which keeps a second answer out.
    if (!pic1->isVisible())
        return;
    // Stopping timer1 freezes the digits during feedback. Timer2 keeps shuffling their directions.
    timer1->stop();
    new_answer();
    if (engine_.judge_answer(digit))
        answer_right();
    else
        answer_wrong();
    if (!answer_pause(2))
        return;  // closed, or もういちど took over meanwhile
    hide_feedback();
    // When advance_drill returns true, play is not resumed and no new problem is drawn.
    if (advance_drill())
        return;
    resume_play();
    new_problem();
    // The problem number is read after the drill has advanced.
    lblkai->setText(QString::number(engine_.counter().problem_number()));
}

void frm1nentasu::answer_right()
{
    // The cue plays asynchronously, so the picture shows while it sounds. A wrong answer waits for
    // its cue before the box appears.
    play(Cue::correct, PlayMode::async);
    pic1->hide();
    // The engine's draw, 0..4, picks which praise picture shows.
    imgyattane[static_cast<std::size_t>(engine_.draw_praise_picture())]->show();
    lblten->setText(QString::number(engine_.counter().points()));
}

void frm1nentasu::answer_wrong()
{
    play(Cue::wrong, PlayMode::wait);
    lblyattane->setText(Within10Engine::wrong_message(engine_.answer()));
    QPalette colours = lblyattane->palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    lblyattane->setPalette(colours);
    // Without auto-fill the white Window colour set just above would not be painted.
    lblyattane->setAutoFillBackground(true);
    lblyattane->show();
    pic1->hide();
}

void frm1nentasu::hide_feedback()
{
    // Only the pictures are hidden here; resume_play hides the wrong-answer box.
    for (QSvgWidget *picture : imgyattane)
        picture->hide();
}

void frm1nentasu::resume_play()
{
    lblyattane->hide();
    pic1->show();
    // Passing 100 sets the tick interval again as the timer restarts.
    timer1->start(100);
}

void frm1nentasu::restart()
{
    // Chosen during the feedback of an answer: that answer's remaining steps are dropped, and play goes on.
    if (!pic1->isVisible()) {
        take_over();
        hide_feedback();
        resume_play();
    }
    restart_drill();
    // The displayed points and problem number go back to their opening values.
    lblten->setText(QStringLiteral("0"));
    lblkai->setText(QStringLiteral("1"));
    new_problem();
}

void frm1nentasu::move_labels()
{
    // One tick against the play area's current size; show_label_positions then moves the widgets
    // to the new places.
    engine_.move_labels(play_area_->width(), play_area_->height(), label_size_);
    show_label_positions();
}

void frm1nentasu::show_label_positions()
{
    for (int i = 0; i < Within10Engine::label_count; ++i)
        im[static_cast<std::size_t>(i)]->move(engine_.label_left(i), engine_.label_top(i));
}
