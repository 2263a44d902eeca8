#pragma once

#include "kit/drillengine.h"

#include <QRect>
#include <QString>

#include <QtGlobal>

#include <array>
#include <vector>

class RandomSource;

// The within-10 game without a window: problems, judging, the drill and the motion of the
// ten number labels im(0) to im(9). Label i shows the digit i. Positions are in the play
// area's inner pixels; the screen moves its labels to them after each call.
class Within10Engine : public DrillEngine
{
public:
    static constexpr int label_count = 10;
    static constexpr int drill_length = DrillCounter::drill_length;
    static constexpr int praise_picture_count = 5;
    static constexpr int start_point = 24;  // im(0)'s place in the play area, the grid's corner

    // The opening state: problem 1, speed 5, start directions, every label at the start point.
    // No problem is drawn yet: the sign is known only at activation.
    explicit Within10Engine(RandomSource &random);

    // The only function that draws for problems. adding: the sign is "＋"; anything else subtracts.
    // The sign is kept with the problem, so answer() and is_right() judge the problem last drawn.
    void new_problem(bool adding);
    qint16 first_number() const { return first_number_; }    // 1..9 once a problem is drawn
    qint16 second_number() const { return second_number_; }  // 0..9
    bool adding() const { return adding_; }
    int answer() const;                  // 0..9
    bool is_right(int digit) const;      // digit: the clicked label's index
    // The click on im(digit): a right answer counts. restart() leaves speed and labels as they are.
    bool judge_answer(int digit);

    // After a right answer: which of the praise pictures shows, from a freshly seeded draw.
    int draw_praise_picture();

    qint16 speed_step() const { return speed_step_; }
    void set_speed(int speed_step);      // 10, 5 or 2 pixels per tick; takes effect at the next tick

    // Lays out the start grid 0 1 2 / 3 4 5 / 6 7 8 / 9 once the label size is known.
    // im(0) stays at the start point.
    void place_start(double label_size);

    // One motion tick: each label first turns at an edge it lies beyond, then takes its step.
    // area_width and area_height are the play area's inner size.
    void move_labels(double area_width, double area_height, double label_size);

    // A new random direction for every label, ten draws.
    void shuffle_directions();

    // 0 <= i < label_count
    int label_left(int i) const { return left_[index(i)]; }
    int label_top(int i) const { return top_[index(i)]; }
    qint16 direction(int i) const { return direction_[index(i)]; }  // 0..3
    qint16 step_x(int i) const { return step_x_[index(i)]; }        // of the last tick
    qint16 step_y(int i) const { return step_y_[index(i)]; }
    void set_label(int i, int left, int top, int direction);

    // "こたえは   7 だよ" for 7
    static QString wrong_message(int answer);

private:
    static std::size_t index(int i);

    RandomSource &random_;
    qint16 first_number_ = 0;
    qint16 second_number_ = 0;
    bool adding_ = true;
    qint16 speed_step_ = 5;
    std::array<qint16, label_count> direction_{};
    std::array<qint16, label_count> step_x_{};
    std::array<qint16, label_count> step_y_{};
    std::array<int, label_count> left_{};
    std::array<int, label_count> top_{};
};

// One band of the background: the rectangle, corners included, and its colour's blue part (red 0, green 255).
struct GradientBand
{
    QRect area;
    int blue;
};

// Bands of H div 16 pixels from cyan at the top towards green at the bottom, each overlapping the next.
// A client area under 16 pixels high, where the bands would have no height, gets one band over all of it.
std::vector<GradientBand> gradient_bands(int client_width, int client_height);
// The blue part of the gradient at height y of the client area, as its bands start (a text's rim judges against it).
int gradient_blue(int y, int client_height);

