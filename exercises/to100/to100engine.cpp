#include "exercises/to100/to100engine.h"

#include "exercises/to100/to100texts.h"
#include "kit/randomsource.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool is_answer_char(QChar ch)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.');
}

QString spaced(const QString &before, qint64 number, const QString &after)
{
    return before + QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') + after;
}

} // namespace

To100Engine::To100Engine(RandomSource &random) : random_(random) {}

void To100Engine::new_problem(bool adding)
{
    random_.reseed();
    adding_ = adding;
    if (adding) {
        // One draw in three takes the first number from 10..19, so that ten comes up in 11 problems of 27.
        const int r3 = draw_below(random_, 3);
        first_number_ = static_cast<qint16>(r3 == 0 ? draw_below(random_, 10) + 10 : draw_below(random_, 90) + 10);
        // A second 0 needs two zero draws in a row, so + 0 is rarer than the other numbers.
        second_number_ = static_cast<qint16>(draw_below(random_, 10));
        if (second_number_ == 0)
            second_number_ = static_cast<qint16>(draw_below(random_, 10));
        // Above 90 the second number is drawn again so the sum stays at most 99.
        if (first_number_ > 90)
            second_number_ = static_cast<qint16>(draw_below(random_, 100 - first_number_));
    } else {
        first_number_ = static_cast<qint16>(draw_below(random_, 90) + 10);
        // Whole tens up to the tens of the first number: no borrowing, never below 0.
        const int k = first_number_ / 10 + 1;
        second_number_ = static_cast<qint16>(10 * draw_below(random_, k));
    }
    answer_text_.clear();
}

qint16 To100Engine::right_answer() const
{
    return static_cast<qint16>(adding_ ? first_number_ + second_number_ : first_number_ - second_number_);
}

bool To100Engine::append_to_answer(QChar ch)
{
    if (!is_answer_char(ch))
        return false;
    answer_text_ += ch;
    return true;
}

To100Engine::Verdict To100Engine::judge_answer()
{
    if (answer_too_large())
        return Verdict::too_large;
    const bool right = round_half_even(read_number(answer_text_)) == right_answer();
    // the answer as typed, "17.0" or nothing at all
    return judged(arithmetic_problem(first_number_, adding_, second_number_), answer_text_, right) ? Verdict::right
                                                                                                  : Verdict::wrong;
}

QString To100Engine::praise_line() const
{
    return spaced(to100_texts::praise_word(), counter().points(), to100_texts::points_word());
}

QString To100Engine::correction_line() const
{
    return spaced(to100_texts::answer_is(), right_answer(), to100_texts::da_yo());
}

QString To100Engine::wrong_box_text() const
{
    return to100_texts::right_answer_is() + QString::number(right_answer());
}

double To100Engine::read_number(const QString &text)
{
    std::string number;
    bool point_seen = false;
    bool nonzero_digit = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('.')) {
            if (point_seen)
                break;
            point_seen = true;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            nonzero_digit = nonzero_digit || ch != QLatin1Char('0');
        } else {
            break;
        }
        number += static_cast<char>(ch.unicode());
    }
    if (!nonzero_digit)
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large for a double, or so many zeros after the point that it is nearly 0.
        const auto point = number.find('.');
        const std::string whole = number.substr(0, point);
        return whole.find_first_not_of('0') == std::string::npos ? 0.0 : std::numeric_limits<double>::infinity();
    }
    Q_ASSERT(error == std::errc() && end == number.data() + number.size());
    return value;
}

qint64 To100Engine::round_half_even(double value)
{
    Q_ASSERT(std::isfinite(value) && std::fabs(value) <= largest_answer);
    const double below = std::floor(value);
    const double rest = value - below;
    auto result = static_cast<qint64>(below);
    if (rest > 0.5 || (rest == 0.5 && result % 2 != 0))
        ++result;
    return result;
}
