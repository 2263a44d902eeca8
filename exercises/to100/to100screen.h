#pragma once

#include "exercises/to100/to100engine.h"
#include "kit/exercisescreen.h"

#include <array>
#include <utility>

class PictureArea;
class QAction;
class QLabel;
class QPushButton;

// The up-to-100 drill: a two-digit problem, the answer built with digit buttons or the keyboard, judged by たしかめ.
class frm1nentasu2 : public ExerciseScreen
{
    Q_OBJECT

public:
    static constexpr int digit_count = 10;
    static constexpr int praise_seconds = 1;
    // How long the right answer stands in the pupil's place after the box of a wrong one.
    static constexpr int correction_seconds = 1;
    static constexpr ScreenName name{"frm1nentasu2"};

    frm1nentasu2(const DrillStart &drill, const DrillServices &services);

    const To100Engine &engine() const { return engine_; }

    QLabel *lblmon1 = nullptr;
    QLabel *lbltasu = nullptr;
    QLabel *lblmon2 = nullptr;
    QLabel *lblha = nullptr;
    QLabel *lblkotae = nullptr;
    QLabel *lblyattane = nullptr;
    QLabel *lblkai = nullptr;
    std::array<QPushButton *, digit_count> cmd1{};
    QPushButton *cmdnaosi = nullptr;
    QPushButton *cmdtasikame = nullptr;
    QAction *mnuyarinaosi = nullptr;
    QAction *mnutigau = nullptr;
    QAction *mnuend = nullptr;

    // The background picture shown now (a resource path), empty before activation.
    QString picture() const { return picture_; }

    // Judges the answer once; an answer under way keeps a second one out.
    void judge_answer();

protected:
    void activate_actions() override;
    bool preview_key(QKeyEvent *event) override;

private:
    void make_controls();
    void make_menus();
    void place_controls();
    void new_problem();
    void append_to_answer(QChar ch);
    void clear_answer();
    void show_answer();
    // The pupil's wrong answer, struck through in grey: never read as a true sum.
    void show_answer_wrong();
    // The right answer in the pupil's place, in the answer's own colour.
    void show_right_answer();
    void set_answer_look(bool wrong);
    void next_problem();
    void restart();
    void show_picture(const QString &picture);
    DrillEngine &drill_engine() override { return engine_; }

    To100Engine engine_;
    PictureArea *area_ = nullptr;
    QString picture_;
    QSize client_;
    double answer_points_ = 0;    // the answer's size while it fits
    double feedback_points_ = 0;  // the feedback line's size while it fits
    std::pair<int, int> lblyattane_limits_;  // where the feedback line may reach, left and right
    QColor answer_colour_{0, 0, 0};  // black in the adding look, red in the subtracting one
};

// Catalogue entries 100までのたしざん and 100までのひきざん and the screen frm1nentasu2.
void register_to100_exercise(const DrillServices &services);
