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

// Design units of a client area 569 pixels high; the slots inside picmon's client area.
constexpr Design lblmondaisu_design{50, 10, 300, 37, 30};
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
    auto *area = new PictureArea(QStringLiteral(":/pictures/counting/heartframe.svg"), this);
    fill_background(area, background_colour);
    setCentralWidget(area);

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
    scale_ = layout_scale(client_size(this).height());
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
    place(cmd1[0], cmd1_design, scale_);
    for (int i = 1; i < CountingEngine::slot_count; ++i)
        place_copy(cmd1[std::size_t(i)], cmd1[0], scale_, cmd1_design.left + 70 * (i % 10),
                   cmd1_design.top + 70 * (i / 10));
    size_font(lblmondaisu, lblmondaisu_design, scale_);
    size_font(lblkotae, lblkotae_design, scale_);
    for (QPushButton *button : cmd1)
        size_font(button, cmd1_design, scale_);
    // on a 5:4 display the design reaches past the right edge: the answer and the button rows move back in
    keep_inside(lblkotae, client_size(this));
    keep_inside(QList<QWidget *>(cmd1.begin(), cmd1.end()), client_size(this));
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
