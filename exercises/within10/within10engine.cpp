/*
 * Draws within-10 problems, judges a clicked digit and moves the ten number labels in a bounce.
 * Problems are drawn so that no sum carries and no difference borrows. The sign is stored with
 * each problem, so answer(), is_right() and judge_answer() all work on the problem drawn last.
 * Each label's direction, last step and position sit in parallel arrays indexed by the label's
 * digit. place_start, move_labels, shuffle_directions and set_label change those arrays, and the
 * screen reads the positions back after each call. The file also computes the bands of the
 * background gradient.
 */
#include "exercises/within10/within10engine.h"

#include "exercises/within10/within10texts.h"
#include "kit/randomsource.h"
#include "look/layout.h"

#include <algorithm>

namespace {

// Each label's direction before any shuffle, one entry per label, in the codes that step_table
// uses.
constexpr std::array<qint16, Within10Engine::label_count> start_directions{1, 2, 0, 1, 3, 3, 0, 1, 3, 2};

struct Step
{
    int x;
    int y;
};

// Multiples of speed_step per direction: 0 right and down, 1 right, 2 left and up, 3 left.
constexpr std::array<Step, 4> step_table{{{1, 1}, {1, 0}, {-1, -1}, {-1, 0}}};

} // namespace

// All ten labels share the start point until place_start spreads them into the grid.
Within10Engine::Within10Engine(RandomSource &random)
    : random_(random), direction_(start_directions)
{
    left_.fill(start_point);
    top_.fill(start_point);
}

void Within10Engine::new_problem(bool adding)
{
    adding_ = adding;
    // One is added to the draw, and the header gives 1..9 as the range of first_number.
    first_number_ = static_cast<qint16>(draw_below(random_, 9) + 1);
    // The ranges keep sums at most 9 and differences at least 0: nothing carries or borrows.
    const int range = adding ? 10 - first_number_ : first_number_ + 1;
    // For example, 6 + x gets a range of 4, so x is 0..3 and the sum is at most 9; 6 − x gets a
    // range of 7, so x is 0..6 and the difference is at least 0.
    second_number_ = static_cast<qint16>(draw_below(random_, range));
}

int Within10Engine::answer() const
{
    return adding_ ? first_number_ + second_number_ : first_number_ - second_number_;
}

bool Within10Engine::is_right(int digit) const
{
    return digit == answer();
}

bool Within10Engine::judge_answer(int digit)
{
    // The problem text, the digit as text and the verdict all go to the DrillEngine base's
    // judged(), and its result is returned.
    return judged(arithmetic_problem(first_number_, adding_, second_number_), QString::number(digit),
                  is_right(digit));
}

int Within10Engine::draw_praise_picture()
{
    // Reseeding changes the shared source, so every problem drawn afterwards also follows the new
    // seed.
    random_.reseed();
    return draw_below(random_, praise_picture_count);
}

void Within10Engine::set_speed(int speed_step)
{
    Q_ASSERT(speed_step == 2 || speed_step == 5 || speed_step == 10);
    speed_step_ = static_cast<qint16>(speed_step);
}

void Within10Engine::place_start(double label_size)
{
    // The grid spacing is whole pixels even when the label size is not.
    const int l = to_pixels(label_size);
    // Label 0 is skipped and keeps its current place. Label i goes to column i % 3 and row i / 3.
    // With l = 50, label 5 lands at (124, 74).
    for (int i = 1; i < label_count; ++i)
        set_label(i, start_point + l * (i % 3), start_point + l * (i / 3), direction_[index(i)]);
}

// Example with label size 50, area width 350 and speed 5: a label at left 302 reaches 352, which
// is past 350. It turns to direction 3 and moves to 297.
void Within10Engine::move_labels(double area_width, double area_height, double label_size)
{
    for (std::size_t i = 0; i < label_count; ++i) {
        const double left = left_[i];
        const double top = top_[i];
        // Every test looks at the same position and the later one wins, so a corner
        // overshoot ends on the vertical turn. Touching an edge is not beyond it.
        if (left < 0)
            direction_[i] = 1;
        if (left + label_size > area_width)
            direction_[i] = 3;
        if (top < 0)
            direction_[i] = 0;
        if (top + label_size > area_height)
            direction_[i] = 2;

        // The step is stored so that step_x() and step_y() can report this tick.
        const Step step = step_table[static_cast<std::size_t>(direction_[i])];
        step_x_[i] = static_cast<qint16>(step.x * speed_step_);
        step_y_[i] = static_cast<qint16>(step.y * speed_step_);
        left_[i] += step_x_[i];
        top_[i] += step_y_[i];
    }
}

void Within10Engine::shuffle_directions()
{
    // Only the directions change; positions stay, and a label past an edge still turns back on the
    // next tick.
    for (qint16 &direction : direction_)
        direction = static_cast<qint16>(draw_below(random_, 4));
}

void Within10Engine::set_label(int i, int left, int top, int direction)
{
    Q_ASSERT(direction >= 0 && direction < 4);
    left_[index(i)] = left;
    top_[index(i)] = top;
    direction_[index(i)] = static_cast<qint16>(direction);
}

// answer_is() already ends in blanks, so one more space comes before the digit.
QString Within10Engine::wrong_message(int answer)
{
    return within10_texts::answer_is() + QLatin1Char(' ') + QString::number(answer) + QLatin1Char(' ')
        + within10_texts::da_yo();
}

std::size_t Within10Engine::index(int i)
{
    Q_ASSERT(i >= 0 && i < label_count);
    return static_cast<std::size_t>(i);
}

int gradient_blue(int y, int client_height)
{
    // The qint64 product keeps 255 × y from overflowing, and the max(1, …) avoids dividing by
    // zero. For h = 569 and y = 284: 255 − 127 = 128.
    return 255 - static_cast<int>(static_cast<qint64>(255) * y / std::max(1, client_height));
}

std::vector<GradientBand> gradient_bands(int client_width, int client_height)
{
    // With h = 569 the band is 35 pixels and y runs 0, 35 … 560, which gives 17 bands. Each
    // rectangle spans y − 1 to y + 35, so it overlaps its neighbours, and the last one reaches
    // past the bottom.
    const int band = client_height / 16;
    if (band == 0)
        return {{QRect(QPoint(-1, -1), QPoint(client_width, client_height)), 255}};
    std::vector<GradientBand> bands;
    for (int y = 0; y <= client_height; y += band) {
        bands.push_back({QRect(QPoint(-1, y - 1), QPoint(client_width, y + band)), gradient_blue(y, client_height)});
    }
    return bands;
}
