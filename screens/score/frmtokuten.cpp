#include "screens/score/frmtokuten.h"

#include "app/appstate.h"
#include "app/drill.h"
#include "app/screenops.h"
#include "look/design.h"
#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/outlinedtext.h"
#include "look/picturearea.h"
#include "look/screenlayout.h"
#include "records/recordssession.h"
#include "screens/score/scoretexts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

frmtokuten::frmtokuten(std::shared_ptr<RecordsSession> records, const Handoff &handoff)
    : Screen(ScreenName::score), records_(std::move(records)), outcome_(handoff.outcome.value_or(DrillOutcome{}))
{
    setWindowTitle(score_texts::caption());
    setWindowFlags(fixed_border_window);
    make_controls();
    place_controls();
    show_result();
}

void frmtokuten::make_controls()
{
    // the duck from the top-left corner, under the controls, drawn in design units
    auto *background = new PictureArea(QStringLiteral(":/pictures/duck.svg"), this);
    fill_background(background, window_colour());
    // sky and water run on to the right edge: the duck's left half stays at the left, the right half's five
    // wave lengths follow in turn
    background->set_continuation({320, 640, 64});
    QWidget *area = set_stage_area(background);
    cmdkekka = named(new QPushButton(score_texts::view_records(), area), QStringLiteral("cmdkekka"));
    Command3 = named(new QPushButton(score_texts::finish(), area), QStringLiteral("Command3"));
    Command2 = named(new QPushButton(score_texts::other_exercise(), area), QStringLiteral("Command2"));
    Command1 = named(new QPushButton(score_texts::again(), area), QStringLiteral("Command1"));
    // "てん" in its light green keeps its colour with a dark rim: green on white alone reads at 1.4:1
    auto *points_word = new OutlinedLabel(area);
    points_word->set_background(window_colour());
    Label3 = named(points_word, QStringLiteral("Label3"));
    Label2 = named(new QLabel(area), QStringLiteral("Label2"));
    Label1 = named(new QLabel(area), QStringLiteral("Label1"));

    colour_button(cmdkekka, QColor(0x00, 0xFF, 0xFF));
    colour_button(Command3, QColor(0xFF, 0x00, 0xFF));
    colour_button(Command2, QColor(0x00, 0xFF, 0x00));
    colour_button(Command1, QColor(0xFF, 0xFF, 0x00));
    cmdkekka->setFont(gothic(13.5, true));
    for (QPushButton *button : {Command1, Command2, Command3})
        button->setFont(gothic(14));
    colour_label(Label3, QColor(0x00, 0xFF, 0x00));
    colour_label(Label2, QColor(0xFF, 0x00, 0x00));
    colour_label(Label1, QColor(0x00, 0x00, 0xFF));
    Label3->setFont(gothic(12));
    Label2->setFont(gothic(12, true));
    Label1->setFont(gothic(12));
    for (QLabel *label : {Label1, Label2, Label3})
        label->setAlignment(Qt::AlignCenter);

    setTabOrder(cmdkekka, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    set_default_button(cmdkekka);

    connect(Command1, &QPushButton::clicked, this, [this] {
        start_exercise(outcome_.drill);
        leave();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        back_to_title(ScreenName::score);
        leave();
    });
    connect(Command3, &QPushButton::clicked, this, [] { screens().end_program(); });
    connect(cmdkekka, &QPushButton::clicked, this,
            [this] { screens().open_modal(ScreenName::records, for_learner(outcome_.drill.learner)); });
}

void frmtokuten::store_result()
{
    // a records screen that is loaded already has its table: it is left alone, and nothing is stored
    if (!app_state().result_pending || screens().loaded(ScreenName::records))
        return;
    // the records screen, loaded next, shows what was stored
    const Learner &learner = outcome_.drill.learner;
    records_->store(learner.name(), result_row(learner.name(), outcome_.drill.exercise, outcome_.points()));
}

void frmtokuten::leave()
{
    screens().close(ScreenName::score);
    screens().close(ScreenName::records);
}

void frmtokuten::place_controls()
{
    fill_screen(this, [this] { place_controls(); });
    const QSize client = place_stage();
    setFixedSize(size());  // fixed border
    const int h = client.height();
    const double w = client.width();
    const double u = height_unit(h);
    const double a = small_unit(height_unit(h));
    // The picture is composed around the heading and the points, which grow with the height: so does it.
    // Its own size is its size at 1024×768, where it was composed.
    constexpr float duck_share = 0.75F;
    static_cast<PictureArea *>(centralWidget())->set_design_scale(layout_scale(h) * duck_share);
    place_fractional(Label1, 0, 0, w, 2 * u);
    place_fractional(Label2, 2 * u, 2 * u, 2 * u, 2 * u);
    place_fractional(Label3, 4 * u, 3 * u, u, 3 * a);
    place_fractional(Command1, w - 2 * u, 4 * u, 2 * u, 0.25 * u);
    place_fractional(cmdkekka, w - 2 * u, 3.75 * u, 2 * u, 0.25 * u);
    place_fractional(Command2, Command1->x(), 4.25 * u, 2 * u, 0.25 * u);
    place_fractional(Command3, Command1->x(), 4.5 * u, 2 * u, 0.25 * u);
    // せいせきを見る as large as the ways on beside it: a pupil reads it too
    for (QPushButton *button : {cmdkekka, Command1, Command2, Command3})
        set_point_size(button, pupil_text_points(h));
    set_point_size(Label1, fifths_font(h, 60, 579));
    set_point_size(Label2, fifths_font(h, 120, 579));
    set_point_size(Label3, fifths_font(h, 40, 579));
    fit_points();
    for (QPushButton *button : {cmdkekka, Command1, Command2, Command3})
        wrap_caption(button);
}

void frmtokuten::show_heading(const QString &learner)
{
    Label1->setText(score_texts::heading_for(learner));
    if (learner.isEmpty()) {
        wrap_to_fit(Label1);  // a narrow display: the heading takes two lines rather than losing its ends
        return;
    }
    // too wide for one line: the break comes after さんの, never inside the name
    if (QFontMetrics(Label1->font()).horizontalAdvance(Label1->text()) > Label1->contentsRect().width())
        Label1->setText(score_texts::heading_lines_for(learner));
    shrink_to_fit(Label1);
}

void frmtokuten::fit_points()
{
    // "100" is wider than its place: it keeps a gap before てん, smaller if it must
    if (!Label2->text().isEmpty())
        fit_font(Label2, fifths_font(client_size(this).height(), 120, 579), INT_MIN,
                 text_ink(Label3).left() - Label3->height() / 8);
}

void frmtokuten::show_result()
{
    show_heading(outcome_.drill.learner.name());
    Label2->setText(QString::number(outcome_.points()));
    Label3->setText(score_texts::points_word());
    fit_points();
    cmdkekka->hide();
    if (app_state().records_enabled) {
        // The result is stored now, whether or not anybody looks at it; the records screen, loaded hidden,
        // shows what was stored and tells how the save went.
        store_result();
        screens().load(ScreenName::records, for_learner(outcome_.drill.learner));
        cmdkekka->show();
        cmdkekka->setFocus();
    } else {
        Command1->setFocus();
    }
}
