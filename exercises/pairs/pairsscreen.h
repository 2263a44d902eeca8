#pragma once

#include "exercises/pairs/pairsengine.h"
#include "kit/exercisescreen.h"
#include "look/answerplace.h"

#include <QRect>

#include <array>

class PictureBox;
class QAction;
class QLabel;
class QPushButton;
class QSvgWidget;

// The number-pairs exercise: a whole up to 10 shown as fruit, which the pupil splits into two parts.
class frmikutu : public ExerciseScreen
{
    Q_OBJECT

public:
    static constexpr int copy_count = 10;
    static constexpr int feedback_seconds = 2;
    static constexpr ScreenName name{"frmikutu"};

    frmikutu(const DrillStart &drill, const DrillServices &services);

    const PairsEngine &engine() const { return engine_; }

    // Picture boxes, from the bottom of the stack up; picten is the feedback panel over the whole window.
    PictureBox *pic1 = nullptr;
    PictureBox *pic2 = nullptr;
    PictureBox *pic3 = nullptr;
    PictureBox *pic4 = nullptr;
    PictureBox *pic5 = nullptr;
    PictureBox *picten = nullptr;
    std::array<QSvgWidget *, copy_count> imgmoto{};
    std::array<QSvgWidget *, copy_count> imgikutu1{};
    std::array<QSvgWidget *, copy_count> imgikutu2{};
    QLabel *la1 = nullptr;
    QLabel *Label1 = nullptr;
    std::array<AnswerPlaceLabel *, PairsEngine::box_count> la2{};  // empty, each shows where its digit goes
    QLabel *Label2 = nullptr;
    std::array<QPushButton *, 10> cmd1{};
    QPushButton *cmdnaosi = nullptr;
    QPushButton *cmdtasikame = nullptr;
    QAction *mnumoitido = nullptr;
    QAction *mnuhoka = nullptr;
    QAction *mnuend = nullptr;

    // Digits, Backspace and other typing keys act here before any control sees them.
    bool preview_key(QKeyEvent *event) override;

protected:
    void activate_actions() override;
    void close_box() override;

private:
    void make_controls();
    void make_menus();
    void place_controls();
    void show_problem();
    void show_boxes();
    void draw_joiners();
    void click_digit(int digit);
    void click_undo();
    void check();
    void show_feedback(bool right);
    void hide_feedback();
    void restart();
    DrillEngine &drill_engine() override { return engine_; }

    PairsEngine engine_;
    float scale_ = 1;          // the layout's scale, for the panels' pictures
    int whole_points_ = 0;     // la1's size while the whole fits beside "は"
    QRect la1_place_;          // where the layout puts la1, before the whole moves clear of "は"
    double panel_points_ = 0;  // the panels' size while their lines fit the window
};

// Catalogue entry いくつといくつ and the screen frmikutu.
void register_pairs_exercise(const DrillServices &services);
