#include "exercises/counting/countingscreen.h"

#include "app/screenops.h"
#include "exercises/counting/countingtexts.h"
#include "kit/exercisemenu.h"
#include "look/design.h"
#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/picturearea.h"
#include "look/screenlayout.h"

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

using Difficulty = CountingEngine::Difficulty;
using PictureGroup = CountingEngine::PictureGroup;

constexpr std::array<const char *, CountingEngine::kind_count> animal_pictures{
    "chick", "bearcub", "elephant", "dog", "cat", "lion", "panda", "pig", "bird", "mouse"};
constexpr std::array<const char *, CountingEngine::kind_count> other_pictures{
    "goldfish", "octopus", "frog", "turtle", "shoe", "umbrella", "bulb", "butterfly", "ladybird", "tulip"};

const QColor background_colour(0xFF, 0xFF, 0xC0);
const QColor number_colour(0xFF, 0x00, 0xFF);
const QColor right_colour(0xFF, 0x00, 0x00);
const QColor wrong_colour(0x00, 0x80, 0x00);
const QColor button_colour(0x00, 0xFF, 0x00);

// The heart frame's hearts stand 31⅓ units apart, the first and last columns' centres 24 units from the sides.
constexpr double heart_pitch = 752.0 / 24;
constexpr double heart_cut_left = 24 + heart_pitch / 2;
constexpr double heart_cut_right = 776 - heart_pitch / 2;
constexpr int heart_border = 36;  // from the edge to the inner side of the side columns, with a little air

// Design units of a client area 569 pixels high; the slots inside picmon's client area.
// the problem number sits between the top row of hearts (down to 21) and the box, its text clear of both
constexpr Design lblmondaisu_design{50, 20, 300, 30, 24};
constexpr Design picmon_design{50, 50, 300, 250, 0};
constexpr Design imgmon_design{25, 25, 50, 50, 0};
constexpr Design lblkotae_design{450, 50, 250, 250, 160};
constexpr Design cmd1_design{50, 350, 70, 70, 40};

// The further copies of a control array take element 0's size and sit at scale × their own design position.
void place_copy(QWidget *copy, const QWidget *first, float scale, int left, int top)
{
    place_control(copy, static_cast<qint16>(first->width()), static_cast<qint16>(first->height()),
                  scaled(scale, left), scaled(scale, top));
}

} // namespace

void SlotPicture::show_picture(const QString &file)
{
    if (file == picture_)
        return;
    picture_ = file;
    load(file);
}

void register_counting_exercise(const DrillServices &services)
{
    register_exercise(services, frmren1::name,
                      [](const DrillStart &drill, const DrillServices &with) { return new frmren1(drill, with); },
                      {{counting_texts::list_text(), QString()}});
}

frmren1::frmren1(const DrillStart &drill, const DrillServices &services)
    : ExerciseScreen(name, drill, services), engine_(random())
{
    make_controls();
    make_menus();
    place_controls();
    setWindowTitle(caption_with_learner(counting_texts::caption()));
    new_problem();
    show_problem();
    show_problem_number();
}

QString frmren1::picture_file(PictureGroup group, int kind)
{
    const auto &names = group == PictureGroup::animals ? animal_pictures : other_pictures;
    return QStringLiteral(":/pictures/counting/%1.svg").arg(QLatin1String(names[static_cast<std::size_t>(kind)]));
}

void frmren1::make_controls()
{
    auto *background = new PictureArea(QStringLiteral(":/pictures/counting/heartframe.svg"), this);
    fill_background(background, background_colour);
    // the ring of hearts runs round the whole client area: more hearts along a wider one, each heart whole
    background->set_continuation({heart_cut_left, heart_cut_right, heart_pitch});
    QWidget *area = set_stage_area(background);

    lblmondaisu = transparent_label(area, QStringLiteral("lblmondaisu"), QColor(0x00, 0x00, 0xFF), true);
    picmon = named(new QFrame(area), QStringLiteral("picmon"));
    picmon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picmon->setLineWidth(2);
    fill_background(picmon, Qt::white);
    grid_ = new QWidget(picmon);
    make_array(imgmon, QStringLiteral("imgmon"), [this](int) {
        auto *slot = new SlotPicture(grid_);
        slot->hide();
        return slot;
    });
    lblkotae = transparent_label(area, QStringLiteral("lblkotae"), number_colour, true);
    make_array(cmd1, QStringLiteral("cmd1"), [this, area](int i) {
        auto *button = new QPushButton(QString::number(i + 1), area);
        button->setFont(gothic(12, true));
        colour_button(button, button_colour);
        connect(button, &QPushButton::clicked, this, [this, i] { answer(i + 1); });
        return button;
    });
}

void frmren1::make_menus()
{
    const ExerciseMenu file = add_exercise_menu(
        this, {counting_texts::file_menu(), std::nullopt,
               {QStringLiteral("mnuhoka"), counting_texts::other_item(), QKeySequence(Qt::CTRL | Qt::Key_H)},
               {QStringLiteral("mnuend"), counting_texts::end_item(), QKeySequence(Qt::CTRL | Qt::Key_X)}});
    mnuhoka = file.other;
    mnuend = file.end;
    QMenu *mnumondai = named(menuBar()->addMenu(counting_texts::problem_menu()), QStringLiteral("mnumondai"));
    mnukantan = named(mnumondai->addAction(counting_texts::easy_item()), QStringLiteral("mnukantan"));
    mnukantan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    mnumuzukasi = named(mnumondai->addAction(counting_texts::hard_item()), QStringLiteral("mnumuzukasi"));
    named(mnumondai->addSeparator(), QStringLiteral("mnubar1"));
    mnudoubutu = named(mnumondai->addAction(counting_texts::animals_item()), QStringLiteral("mnudoubutu"));
    mnutabemono = named(mnumondai->addAction(counting_texts::other_things_item()), QStringLiteral("mnutabemono"));

    connect(mnukantan, &QAction::triggered, this,
            [this] { change_problem(Difficulty::easy, engine_.picture_group()); });
    connect(mnumuzukasi, &QAction::triggered, this,
            [this] { change_problem(Difficulty::hard, engine_.picture_group()); });
    connect(mnudoubutu, &QAction::triggered, this,
            [this] { change_problem(engine_.difficulty(), PictureGroup::animals); });
    connect(mnutabemono, &QAction::triggered, this,
            [this] { change_problem(engine_.difficulty(), PictureGroup::other); });
}

void frmren1::place_controls()
{
    fill_screen(this, [this] { place_controls(); });
    const QSize room = place_stage();
    scale_ = layout_scale(room.height());
    // the heart frame is drawn in design units, so it frames the box and the answer at every size
    static_cast<PictureArea *>(centralWidget())->set_design_scale(scale_);
    place(lblmondaisu, lblmondaisu_design, scale_);
    place(picmon, picmon_design, scale_);
    grid_->setGeometry(picmon->contentsRect());
    place(imgmon[0], imgmon_design, scale_);
    for (int k = 1; k < CountingEngine::slot_count; ++k)
        place_copy(imgmon[std::size_t(k)], imgmon[0], scale_, imgmon_design.left + 50 * (k % CountingEngine::columns),
                   imgmon_design.top + 50 * (k / CountingEngine::columns));
    place(lblkotae, lblkotae_design, scale_);
    size_font(lblmondaisu, lblmondaisu_design, scale_);
    size_font(lblkotae, lblkotae_design, scale_);
    // The hearts run along the client area's edges. On a 5:4 display the design reaches past the right ones: the
    // answer moves back in, and the button rows narrow as a whole, so that neither covers a heart.
    const QRect inside = stage_inside_frame(scaled(scale_, heart_border));
    const int left_hearts = inside.left();
    const int right_hearts = inside.left() + inside.width();
    keep_inside(lblkotae, QSize(right_hearts, room.height()));
    const double narrowed =
        std::min(1.0, (right_hearts - left_hearts) / (10.0 * cmd1_design.width * double(scale_)));
    const double pitch = cmd1_design.width * double(scale_) * narrowed;
    const double side = narrowed < 1 ? pitch : scaled(scale_, cmd1_design.width);
    const double row_left = std::min(cmd1_design.left * double(scale_), right_hearts - 10 * pitch);
    for (int i = 0; i < CountingEngine::slot_count; ++i)
        place_fractional(cmd1[std::size_t(i)], row_left + pitch * (i % 10),
                         cmd1_design.top * double(scale_) + pitch * (i / 10), side, side);
    const float button_scale = scale_ * float(narrowed);
    for (QPushButton *button : cmd1)
        size_font(button, cmd1_design, button_scale);
}

void frmren1::clear_problem()
{
    lblkotae->clear();
    colour_label(lblkotae, number_colour);
    for (SlotPicture *slot : imgmon)
        slot->hide();
}

void frmren1::new_problem()
{
    engine_.new_problem();
}

void frmren1::show_problem()
{
    const QString file = picture_file(engine_.picture_group(), engine_.picture_kind());
    for (SlotPicture *slot : imgmon)
        slot->show_picture(file);
    for (const int k : engine_.visible_slots())
        imgmon[std::size_t(k)]->show();
}

void frmren1::show_problem_number()
{
    lblmondaisu->setText(counting_texts::problem_before() + QString::number(engine_.problem_index() + 1) +
                         counting_texts::problem_after());
}

void frmren1::answer(int n)
{
    if (!begin_judging())
        return;
    lblkotae->setText(QString::number(n));
    if (!answer_pause(1))
        return;
    show_mark(engine_.judge_answer(n));  // a right answer has counted, whether or not its cue is heard
    if (!answer_pause(1))
        return;
    if (advance_drill())
        return;
    clear_problem();
    new_problem();
    show_problem();
    show_problem_number();
    end_judging();
}

void frmren1::show_mark(bool right)
{
    colour_label(lblkotae, right ? right_colour : wrong_colour);
    lblkotae->setText(right ? counting_texts::right_mark() : counting_texts::wrong_mark());
    play(right ? Cue::correct : Cue::wrong, PlayMode::async);
}

void frmren1::change_problem(Difficulty difficulty, PictureGroup group)
{
    // Ignored while an answer is judged: that answer brings the next problem itself.
    if (judging())
        return;
    engine_.choose_difficulty(difficulty);
    engine_.choose_picture_group(group);
    clear_problem();
    new_problem();
    show_problem();
}

void frmren1::close_box()
{
    // No other screen is visible now: closing this window ends the program, as おわる does.
    screens().end_program();
}
