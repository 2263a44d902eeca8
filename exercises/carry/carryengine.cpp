/*
 * Draws crossing-ten problems, judges clicked answers and builds the praise and hint contents for
 * the carry screen. new_problem sets the numbers, the sign and the answer colour, and every other
 * method reads those fields, so it must run first. The colour cycle is held by reference, so one
 * cycle from run_answer_colours moves on across every engine built with it.
 */
#include "exercises/carry/carryengine.h"

#include "exercises/carry/carrytexts.h"
#include "kit/randomsource.h"

// A function-local static lives from its first call to the end of the program, so every caller
// shares one position.
AnswerColourCycle &run_answer_colours()
{
    static AnswerColourCycle cycle;
    return cycle;
}

// Both are kept as references, so the random source and the cycle must outlive the engine.
CarryEngine::CarryEngine(RandomSource &random, AnswerColourCycle &colours)
    : random_(random), colours_(colours)
{
}

const std::array<Rgb, AnswerColourCycle::colour_count> &CarryEngine::answer_colours()
{
    // black, navy, green, teal, maroon, purple, olive, silver
    static constexpr std::array<Rgb, AnswerColourCycle::colour_count> colours{
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0};
    return colours;
}

const std::array<ColouredText, 10> &CarryEngine::praise_words()
{
    static const std::array<ColouredText, 10> words{{
        {QStringLiteral("やったね"), 0x000000},
        {QStringLiteral("おめでとう"), 0x000080},
        {QStringLiteral("てんさい"), 0x008000},
        {QStringLiteral("よくできた"), 0x008080},
        {QStringLiteral("すごいぞ"), 0x800000},
        {QStringLiteral("やるね"), 0x800080},
        {QStringLiteral("せいかい"), 0x808000},
        {QStringLiteral("いいぞ"), 0x0000FF},
        {QStringLiteral("あってるよ"), 0xFF0000},
        {QStringLiteral("ピンポン"), 0x0000FF},
    }};
    return words;
}

void CarryEngine::new_problem(bool adding)
{
    adding_ = adding;
    // The colour is read before the cycle moves on below, so a run's first problem gets index 0.
    answer_colour_ = answer_colours()[static_cast<std::size_t>(colours_.next)];
    if (adding) {
        // The second number starts where the sum reaches 11, so every sum carries and none is 10.
        first_number_ = static_cast<qint16>(draw_below(random_, 8) + 2);
        // Example: first 5 and a draw of 0 give 0 + 11 − 5 = 6, sum 11; a draw of 3 gives 9, sum
        // 14.
        second_number_ = static_cast<qint16>(draw_below(random_, first_number_ - 1) + 11 - first_number_);
    } else {
        // The second number is larger than the first's ones digit, so every difference borrows.
        first_number_ = static_cast<qint16>(draw_below(random_, 8) + 11);
        // Example: first 13 passes 6 to draw_below; a draw of 0 gives 9 (answer 4), a draw of 5
        // gives 4 (answer 9).
        second_number_ = static_cast<qint16>(9 - draw_below(random_, 19 - first_number_));
    }
    colours_.next = static_cast<qint16>((colours_.next + 1) % AnswerColourCycle::colour_count);
    // Closing the hint here means click_number treats the next click as a first answer.
    hint_shown_ = false;
}

int CarryEngine::answer() const
{
    return adding_ ? first_number_ + second_number_ : first_number_ - second_number_;
}

std::optional<ColouredText> CarryEngine::judge_answer(int clicked)
{
    if (!judged(arithmetic_problem(first_number_, adding_, second_number_), QString::number(clicked),
                is_right(clicked)))
        return std::nullopt;
    random_.reseed();
    // A word is drawn only after a right answer, and it keeps its colour. The points are read
    // after judged has counted the answer, which gives "せいかい。3 てん".
    const ColouredText &word = praise_words()[static_cast<std::size_t>(draw_below(random_, 10))];
    return ColouredText{word.text + QStringLiteral("。") + QString::number(counter().points())
                            + carry_texts::points_word(),
                        word.colour};
}

bool CarryEngine::judge_hint(int clicked)
{
    return judged_uncounted(arithmetic_problem(first_number_, adding_, second_number_), QString::number(clicked),
                            is_right(clicked));
}

std::array<HintCircle, CarryEngine::circle_count> CarryEngine::hint_circles() const
{
    std::array<HintCircle, circle_count> circles{};
    // Example 8＋5: thirteen circles, 0..7 red and 8..12 blue, the last three on the second row.
    // Example 13−9: thirteen circles, 0..3 light green and 4..12 red.
    if (adding_) {
        // The first number's circles first, then the second's; the first row fills before the second.
        for (int i = 0; i < answer() && i < circle_count; ++i)
            circles[static_cast<std::size_t>(i)] = {true, i < first_number_ ? red : blue};
    } else {
        // The first number in circles; those left after taking away turn green, the red ones at
        // the end are taken away.
        for (int i = 0; i < first_number_ && i < circle_count; ++i)
            circles[static_cast<std::size_t>(i)] = {true, i < answer() ? light_green : red};
    }
    return circles;
}

ColouredText CarryEngine::hint_explanation() const
{
    return adding_ ? ColouredText{carry_texts::add_explanation(), light_green}
                   : ColouredText{carry_texts::subtract_explanation(), red};
}

ColouredText CarryEngine::hint_wrong_explanation() const
{
    return adding_ ? ColouredText{carry_texts::add_wrong_explanation(), magenta}
                   : ColouredText{carry_texts::subtract_wrong_explanation(), light_green};
}

ColouredText CarryEngine::hint_right_explanation()
{
    return {carry_texts::right_explanation(), blue};
}

QString CarryEngine::hint_problem(const QString &sign) const
{
    // The sign comes from the caller, not from adding_, so it matches whatever sign text the
    // screen shows.
    return QString::number(first_number_) + sign + QString::number(second_number_) + carry_texts::equals();
}
