#pragma once

#include "kit/drillengine.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

class RandomSource;

// A colour as 0xRRGGBB; the engine has no GUI types.
using Rgb = quint32;

// Where the answer-colour cycle stands. One lives for the whole run, so a drill opened again
// carries on the cycle instead of starting at black.
struct AnswerColourCycle
{
    static constexpr qint16 colour_count = 8;
    qint16 next = 0;  // 0..7, the index of the next problem's colour
};

// The run's one cycle, shared by every opening of the screen.
AnswerColourCycle &run_answer_colours();

// A text with the colour it is drawn in.
struct ColouredText
{
    QString text;
    Rgb colour;
};

struct HintCircle
{
    bool shown;
    Rgb colour;
};

// Crossing ten without a window: problems, judging, the praise, the hint's circles and the drill.
class CarryEngine : public DrillEngine
{
public:
    static constexpr int button_count = 20;  // number buttons 0..19
    static constexpr int circle_count = 20;  // hint circles, two rows of ten

    static constexpr Rgb red = 0xFF0000;
    static constexpr Rgb blue = 0x0000FF;
    static constexpr Rgb light_green = 0x00FF00;
    static constexpr Rgb magenta = 0xFF00FF;

    CarryEngine(RandomSource &random, AnswerColourCycle &colours);

    // Draws a problem. adding: the sign is "＋"; any other sign subtracts. The problem
    // takes its answer colour from the cycle and moves the cycle on; the hint is closed.
    // The screen draws the next problem with the same sign once advance() says the drill goes on.
    void new_problem(bool adding);
    qint16 first_number() const { return first_number_; }
    qint16 second_number() const { return second_number_; }
    bool adding() const { return adding_; }
    int answer() const;
    bool is_right(int clicked) const { return clicked == answer(); }
    Rgb answer_colour() const { return answer_colour_; }  // this problem's answer digits

    // The first answer to the problem. A right one counts and draws the praise, whose points
    // include this answer; a wrong one gives nothing.
    std::optional<ColouredText> judge_answer(int clicked);

    // The hint for the current problem. An answer in it (judge_hint) never counts.
    void show_hint() { hint_shown_ = true; }
    bool hint_shown() const { return hint_shown_; }
    bool judge_hint(int clicked);
    std::array<HintCircle, circle_count> hint_circles() const;
    ColouredText hint_explanation() const;        // as the panel opens
    ColouredText hint_wrong_explanation() const;  // after a wrong hint answer
    static ColouredText hint_right_explanation();
    QString hint_problem(const QString &sign) const;  // "8＋5＝"

    static const std::array<Rgb, AnswerColourCycle::colour_count> &answer_colours();
    static const std::array<ColouredText, 10> &praise_words();

private:
    RandomSource &random_;
    AnswerColourCycle &colours_;
    qint16 first_number_ = 0;
    qint16 second_number_ = 0;
    bool adding_ = true;
    bool hint_shown_ = false;
    Rgb answer_colour_ = 0;
};
