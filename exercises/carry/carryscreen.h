#pragma once

#include "exercises/carry/carryengine.h"
#include "kit/exercisescreen.h"

#include <array>

class QAction;
class QFrame;
class PictureArea;
class QLabel;
class QPushButton;

// Addition with carrying and subtraction with borrowing: twenty number buttons, and a hint panel of circles.
class frmtasu3 : public ExerciseScreen
{
    Q_OBJECT

public:
    static constexpr ScreenName name{"frmtasu3"};

    frmtasu3(const DrillStart &drill, const DrillServices &services);

    const CarryEngine &engine() const { return engine_; }
    float scale() const { return scale_; }

    QLabel *lblmondaisu = nullptr;
    QLabel *lblmon1 = nullptr;
    QLabel *lbltasu = nullptr;
    QLabel *lblmon2 = nullptr;
    QLabel *lblha = nullptr;
    QLabel *lblkotae = nullptr;
    QLabel *lbltokuten = nullptr;
    std::array<QPushButton *, CarryEngine::button_count> cmd1{};
    QFrame *pichinto = nullptr;
    QLabel *lblmon3 = nullptr;
    QLabel *lblkotae2 = nullptr;
    std::array<QLabel *, CarryEngine::circle_count> lblhinto{};
    QLabel *lblsetumei = nullptr;
    QPushButton *cmdmodoru = nullptr;
    QAction *mnuhoka = nullptr;
    QAction *mnuend = nullptr;

protected:
    void activate_actions() override;

private:
    void make_controls();
    void make_menus();
    void place_controls();
    void show_answer(const QString &answer);
    void click_number(int clicked);
    bool answer_right(const ColouredText &praise);
    void answer_wrong();
    void show_hint();
    void judge_hint();
    // Leaves the problem: after the tenth the drill ends, otherwise the next one shows with the same sign.
    void next_problem();
    void show_problem();
    DrillEngine &drill_engine() override { return engine_; }

    CarryEngine engine_;
    QWidget *hint_area_ = nullptr;  // pichinto's client area
    float scale_ = 1.0f;
    PictureArea *banner_ = nullptr;
    double line_squeeze_ = 1;  // below 1 where the problem line narrows to fit
    int clicked_ = 0;
};

// Catalogue entries くりあがりのあるたしざん and くりざがりのあるひきざん and the screen frmtasu3.
void register_carry_exercise(const DrillServices &services);
