#pragma once

#include "exercises/within10/within10engine.h"
#include "kit/exercisescreen.h"

#include <array>

class QAction;
class QFrame;
class QLabel;
class QSvgWidget;
class QTimer;
class SpaceWrapLabel;

// The within-10 game: ten coloured digits bounce about the play area and the pupil clicks the answer.
class frm1nentasu : public ExerciseScreen
{
    Q_OBJECT

public:
    static constexpr ScreenName name{"frm1nentasu"};

    frm1nentasu(const DrillStart &drill, const DrillServices &services);

    const Within10Engine &engine() const { return engine_; }
    int client_height() const { return client_height_; }

    QLabel *lblkai = nullptr;
    QLabel *lblmon1 = nullptr;
    QLabel *lblkeisan = nullptr;
    QLabel *lblmon2 = nullptr;
    QLabel *lblten = nullptr;
    QLabel *lblten2 = nullptr;
    QFrame *pic1 = nullptr;
    std::array<QLabel *, Within10Engine::label_count> im{};
    SpaceWrapLabel *lblyattane = nullptr;  // the answer after a wrong click
    std::array<QSvgWidget *, 5> imgyattane{};
    QTimer *timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QAction *mnumoitido = nullptr;
    QAction *mnutigau = nullptr;
    QAction *mnuend = nullptr;
    QAction *mnuhai = nullptr;
    QAction *mnufutuu = nullptr;
    QAction *mnuslow = nullptr;

    // One answer: the click on im(digit). Public so the play area's labels and tests share one path.
    void answer(int digit);

    // Whether `point` (play area pixels) lies on im(digit)'s drawn digit, its holes and a small margin included.
    bool on_glyph(int digit, QPointF point) const;
    // The digit whose drawn glyph is under `pointer` (play area pixels), the topmost where glyphs overlap; -1: none.
    int digit_at(QPoint pointer) const;

protected:
    void activate_actions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void make_controls();
    void make_menus();
    void place_controls();
    void opening_texts();
    void new_problem();
    void answer_right();
    void answer_wrong();
    void resume_play();
    void hide_feedback();
    void restart();
    void move_labels();
    void show_label_positions();
    DrillEngine &drill_engine() override { return engine_; }

    Within10Engine engine_;
    QWidget *play_area_ = nullptr;  // inside pic1's border: the labels' coordinates and clip
    double label_size_ = 0;
    int client_height_ = 0;
};

// Catalogue entries たしざん and ひきざん and the screen frm1nentasu.
void register_within10_exercise(const DrillServices &services);
