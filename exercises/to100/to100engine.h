#pragma once

#include "kit/drillengine.h"

#include <QString>
#include <QtGlobal>

class RandomSource;

// The up-to-100 drill without a window: problems, the answer text the pupil builds, judging and the drill.
class To100Engine : public DrillEngine
{
public:
    // A read answer above this is sent back to be put right, never judged.
    static constexpr double largest_answer = 100000.0;

    enum class Verdict { too_large, right, wrong };

    explicit To100Engine(RandomSource &random);

    // Reseeds from the clock, draws the problem and empties the answer. adding: the sign is "＋";
    // any other sign subtracts. The sign is kept with the problem for judging.
    void new_problem(bool adding);
    qint16 first_number() const { return first_number_; }    // 10..99 once a problem is drawn
    qint16 second_number() const { return second_number_; }  // 0..9 adding, 0, 10 .. 90 subtracting
    bool adding() const { return adding_; }
    qint16 right_answer() const;

    // Holds only "0" to "9" and ".".
    const QString &answer_text() const { return answer_text_; }
    // Appends a digit or a point; false (and nothing changes) for any other character.
    bool append_to_answer(QChar ch);
    void clear_answer() { answer_text_.clear(); }

    // The read answer is above largest_answer: it is sent back to be put right.
    bool answer_too_large() const { return read_number(answer_text_) > largest_answer; }
    // too_large leaves everything as it was; right counts the answer. The problem number stays:
    // advance() moves on once the feedback is over.
    Verdict judge_answer();

    // "やったね 30 てん" for the right answers so far
    QString praise_line() const;
    // "こたえは 57 だよ"
    QString correction_line() const;
    // "せいかいは 57"
    QString wrong_box_text() const;

    // The longest beginning that is a decimal number (digits, at most one point); none reads 0.
    // A beginning too long for a double reads as infinity, or 0 when it has no digit but 0.
    static double read_number(const QString &text);
    // The nearest integer, a half going to the even one. value is finite and at most largest_answer.
    static qint64 round_half_even(double value);

private:
    RandomSource &random_;
    qint16 first_number_ = 0;
    qint16 second_number_ = 0;
    bool adding_ = true;
    QString answer_text_;
};
