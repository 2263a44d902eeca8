/*
 * Builds the title screen, where a pupil picks an exercise from the catalogue list, chooses sound
 * on or off and, while records are on, opens the records or chooses a learner. The constructor
 * makes the controls and menus, lays them out at a scale taken from the client height, then fills
 * the list and resets the sound choice and the pending-result flag. Starting an exercise marks a
 * result as pending, hands the chosen row and learner to the drill, and closes this screen.
 * Turning records on or off needs teacher_allows and is written through the saved settings.
 * Letters typed on any title screen gather in one static buffer, and spelling the credit word
 * shows a message.
 */
#include "screens/title/frmhyosi.h"

#include "app/appstate.h"
#include "app/catalogue.h"
#include "app/drill.h"
#include "app/messagebox.h"
#include "app/screenops.h"
#include "app/settings.h"
#include "look/design.h"
#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/preparedpicture.h"
#include "look/screenlayout.h"
#include "screens/title/titletexts.h"
#include "teacher/teacherguard.h"

#include <QAction>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Design units of a client area 569 pixels high.
constexpr Design lbl1_design{100, 40, 600, 40, 24};
constexpr Design list_design{50, 100, 300, 250, 18};
constexpr Design cmdok_design{250, 450, 300, 50, 20};
constexpr Design cmdseiseki_design{600, 450, 150, 50, 20};
constexpr Design imghyosi_design{400, 100, 350, 350, 0};
constexpr Design picerabu_design{50, 360, 180, 75, 0};
constexpr Design cmdgakusyusya_design{50, 450, 150, 50, 16};
constexpr Design op1_design{10, 5, 160, 30, 13};
constexpr Design op2_design{10, 37, 160, 30, 13};
// the free band under the buttons, across their width
constexpr Design lblkiroku_design{50, 512, 700, 44, 14};

} // namespace

// A function-local static, so the typed letters outlive a closed title screen and are shared by
// every instance.
QString &frmhyosi::credit_keys()
{
    static QString keys;
    return keys;
}

frmhyosi::frmhyosi(FolderState data_folder) : Screen(ScreenName::title)
{
    setWindowTitle(title_texts::caption());
    make_controls();
    make_menus();
    place_controls();
    // This must follow place_controls, because add_folder_note places its label with the
    // layout_scale_ that place_controls stores.
    if (data_folder != FolderState::usable)
        add_folder_note();
    fill_list();
    AppState &state = app_state();
    // setChecked does not emit clicked, so the state is set directly to match the checked button.
    op1->setChecked(true);
    state.sound_off = 0;
    show_records_state();
    // No drill has started from this screen yet; start_exercise sets the flag again, and the score
    // screen stores a result only while it is set.
    state.result_pending = false;
    List1->setFocus();
}

void frmhyosi::make_controls()
{
    auto *background = new QWidget(this);
    fill_background(background, QColor(0xFF, 0x80, 0x80));
    QWidget *area = set_stage_area(background);

    cmdgakusyusya = named(new QPushButton(title_texts::learner_button(), area), QStringLiteral("cmdgakusyusya"));
    colour_button(cmdgakusyusya, Qt::white);
    cmdgakusyusya->setFont(pgothic(16));
    cmdseiseki = named(new QPushButton(title_texts::records_button(), area), QStringLiteral("cmdseiseki"));
    colour_button(cmdseiseki, QColor(0xFF, 0xFF, 0x00));
    cmdseiseki->setToolTip(title_texts::records_tooltip());
    cmdseiseki->setFont(pgothic(20));

    picerabu = named(new QWidget(area), QStringLiteral("picerabu"));
    fill_background(picerabu, QColor(0xFF, 0xFF, 0xC0));
    op2 = named(new QPushButton(title_texts::sound_off(), picerabu), QStringLiteral("op2"));
    op1 = named(new QPushButton(title_texts::sound_on(), picerabu), QStringLiteral("op1"));
    // The exclusive group keeps exactly one of op1 and op2 checked once either has been checked.
    auto *sound = new QButtonGroup(this);
    for (QPushButton *option : {op1, op2}) {
        option->setCheckable(true);
        option->setFont(gothic(13, true));
        colour_button(option, QColor(0xFF, 0xFF, 0x00));
        sound->addButton(option);
    }
    sound->setExclusive(true);

    cmdok = named(new QPushButton(title_texts::start(), area), QStringLiteral("cmdok"));
    cmdok->setFont(gothic(20, true));
    colour_button(cmdok, QColor(0x00, 0xFF, 0x00));
    set_default_button(cmdok);

    List1 = named(new QListWidget(area), QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setUniformItemSizes(true);  // one line each in one font: only the first is measured
    List1->setFont(gothic(18));

    imghyosi = named(new PreparedPicture(QStringLiteral(":/pictures/panda.svg"), area), QStringLiteral("imghyosi"));
    lbl1 = named(new QLabel(title_texts::choose(), area), QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setFont(gothic(24, true));
    colour_label(lbl1, QColor(0x00, 0x00, 0xFF));

    setTabOrder(List1, cmdok);
    setTabOrder(cmdok, op1);
    setTabOrder(op1, op2);
    setTabOrder(op2, cmdseiseki);
    setTabOrder(cmdseiseki, cmdgakusyusya);

    // Both routes go through start_exercise, which does nothing while no row is current.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { start_exercise(); });
    connect(cmdok, &QPushButton::clicked, this, [this] { start_exercise(); });
    connect(op1, &QPushButton::clicked, this, [] { app_state().sound_off = 0; });
    connect(op2, &QPushButton::clicked, this, [] { app_state().sound_off = 1; });
    connect(cmdgakusyusya, &QPushButton::clicked, this, [this] { choose_learner(); });
    connect(cmdseiseki, &QPushButton::clicked, this, [this] {
        // Opening the records from here comes after no drill, so no result stays marked as
        // pending.
        app_state().result_pending = false;
        screens().open_modal(ScreenName::records, for_learner(learner_));
    });
}

void frmhyosi::make_menus()
{
    QMenu *mnufile = named(menuBar()->addMenu(title_texts::file_menu()), QStringLiteral("mnufile"));
    mnuend = named(mnufile->addAction(title_texts::end_item()), QStringLiteral("mnuend"));
    mnuend->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(mnuend, &QAction::triggered, this, [] { screens().end_program(); });

    QMenu *mnuseiseki = named(menuBar()->addMenu(title_texts::records_menu()), QStringLiteral("mnuseiseki"));
    mnuonsiyou = named(mnuseiseki->addAction(title_texts::records_on_item()), QStringLiteral("mnuonsiyou"));
    mnunosiyou = named(mnuseiseki->addAction(title_texts::records_off_item()), QStringLiteral("mnunosiyou"));
    mnuseiseki->addSeparator();
    mnuyousu = named(mnuseiseki->addAction(title_texts::progress_item()), QStringLiteral("mnuyousu"));
    connect(mnuyousu, &QAction::triggered, this, [this] {
        // The progress screen opens only when teacher_allows lets it; otherwise the item does
        // nothing.
        if (teacher_allows(this))
            screens().open_modal(ScreenName::progress, for_learner(learner_));
    });
    connect(mnuonsiyou, &QAction::triggered, this, [this] { records_on(); });
    connect(mnunosiyou, &QAction::triggered, this, [this] { records_off(); });
}

void frmhyosi::place_controls()
{
    fill_screen(this, [this] { place_controls(); });
    const QSize room = place_stage();
    // Kept in a member so that add_folder_note, which runs after layout, places its label at the
    // same scale.
    layout_scale_ = ::layout_scale(room.height());
    const float scale = layout_scale_;
    place(lbl1, lbl1_design, scale);
    place(List1, list_design, scale);
    place(cmdok, cmdok_design, scale);
    place(cmdseiseki, cmdseiseki_design, scale);
    place(imghyosi, imghyosi_design, scale);
    place(picerabu, picerabu_design, scale);
    place(cmdgakusyusya, cmdgakusyusya_design, scale);
    place(op1, op1_design, scale);
    place(op2, op2_design, scale);
    for (const auto &[control, design] : {std::pair<QWidget *, Design>{lbl1, lbl1_design},
                                          {List1, list_design},
                                          {cmdok, cmdok_design},
                                          {cmdseiseki, cmdseiseki_design},
                                          {cmdgakusyusya, cmdgakusyusya_design},
                                          {op1, op1_design},
                                          {op2, op2_design}})
        size_font(control, design, scale);
    // the records buttons' captions are fitted when they show (show_records_state)
    for (QPushButton *button : {cmdok, op1, op2})
        wrap_caption(button);
    // op1 and op2 are left out: they are children of picerabu, placed in its coordinates rather
    // than the stage's.
    for (QWidget *control :
         std::initializer_list<QWidget *>{lbl1, List1, cmdok, cmdseiseki, imghyosi, picerabu, cmdgakusyusya})
        keep_inside(control, room);
}

void frmhyosi::add_folder_note()
{
    // made only when needed: a start with a usable folder asks for no font size more. Navy, as the heading's blue
    // reads at only 3.5:1 on the pink.
    lblkiroku = transparent_label(stage(), QStringLiteral("lblkiroku"), QColor(0x00, 0x00, 0x80), true);
    lblkiroku->setText(title_texts::records_not_kept());
    place(lblkiroku, lblkiroku_design, layout_scale_);
    size_font(lblkiroku, lblkiroku_design, layout_scale_);
    keep_inside(lblkiroku, stage()->size());
    wrap_to_fit(lblkiroku);  // a narrow display: two lines rather than lost ends
}

void frmhyosi::fill_list()
{
    // Rows follow the catalogue's order, so the current row index is what drill_of_entry receives.
    for (const CatalogueEntry &entry : exercise_catalogue())
        List1->addItem(entry.list_text);
    // Selecting the first row lets OK start at once. On an empty catalogue no item becomes
    // current, and start_exercise then returns without starting anything.
    List1->setCurrentRow(0);
}

void frmhyosi::show_records_state()
{
    const bool on = app_state().records_enabled;
    // Only the item that would change the setting is enabled. For example, with records on, only
    // the item that turns them off can be chosen.
    mnuonsiyou->setEnabled(!on);
    mnunosiyou->setEnabled(on);
    mnuyousu->setVisible(on);
    cmdseiseki->setVisible(on);
    cmdgakusyusya->setVisible(on);
    // fitted only once shown: while records are off, their proportional face is never loaded
    if (on) {
        wrap_caption(cmdseiseki);
        wrap_caption(cmdgakusyusya, title_texts::learner_button_break());
    }
}

void frmhyosi::start_exercise()
{
    // With no selection, the pending flag is left untouched and the screen stays open.
    if (!List1->currentItem())
        return;
    // Set before the drill starts, so the score screen that follows stores the result.
    app_state().result_pending = true;
    ::start_exercise(drill_of_entry(List1->currentRow(), learner_));
    screens().close(ScreenName::title);
}

void frmhyosi::choose_learner()
{
    // the learner screen starts from everybody; only a learner decided on there comes back
    learner_ = Learner::everybody();
    Handoff handoff = for_learner(learner_);
    // The QPointer turns the callback into a no-op if this screen has been destroyed before the
    // learner screen answers.
    handoff.learner_chosen = [title = QPointer<frmhyosi>(this)](const Learner &learner) {
        if (title)
            title->learner_ = learner;
    };
    screens().open_modal(ScreenName::learners, handoff);
}


void frmhyosi::records_on()
{
    if (!teacher_allows(this))
        return;
    // The confirmation is asked only after the teacher check has passed; turning records off asks
    // no question.
    if (!ask_yes_no(this, title_texts::records_question(), title_texts::records_question_title()))
        return;
    switch_records(true);
}

void frmhyosi::records_off()
{
    if (teacher_allows(this))
        switch_records(false);
}

void frmhyosi::switch_records(bool on)
{
    AppState &state = app_state();
    state.records_enabled = on;
    if (!save_settings(state)) {
        // the menu and the buttons show what is really stored, as the next start will find it
        load_settings(state);
        message_ok(this, title_texts::setting_not_saved(), title_texts::records_question_title());
    }
    // Runs whether or not saving worked, so the controls show the state as it was stored or
    // reloaded.
    show_records_state();
}

bool frmhyosi::preview_key(QKeyEvent *event)
{
    // Every key is noted first and then passed on unchanged, so watching for the credit word never
    // consumes a key.
    note_credit_key(event->key());
    return Screen::preview_key(event);
}

void frmhyosi::note_credit_key(int key)
{
    QString &keys = credit_keys();
    const QString letters = title_texts::credit_word();
    // Only keys A to Z whose lowercase letter occurs in the credit word count; any other key
    // empties the buffer and starts the word over.
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z && letters.contains(QChar(u'a' + (key - Qt::Key_A)));
    if (!letter) {
        keys.clear();
        return;
    }
    keys.append(QChar(u'a' + (key - Qt::Key_A)));
    // Keeps at most the last six letters: after a seventh valid letter, the oldest one is dropped.
    if (keys.size() > 6)
        keys = keys.right(6);
    if (keys == letters)
        message_ok(this, title_texts::credit_text(), title_texts::credit_title());
}
