#pragma once

#include <QtGlobal>

// Where a drill of ten problems stands: the problem number and the right answers so far.
// Every engine keeps one (DrillEngine); the exercise screen hands right_answers() to the end of the drill.
class DrillCounter
{
public:
    static constexpr qint16 drill_length = 10;

    qint16 problem_number() const { return problem_number_; }  // 1..10 while the drill runs, 11 once it is over
    qint16 right_answers() const { return right_answers_; }    // 0..10
    bool finished() const { return problem_number_ > drill_length; }
    qint16 points() const { return static_cast<qint16>(10 * right_answers_); }  // 10 for each right answer

    void count_right()
    {
        if (right_answers_ < drill_length)
            ++right_answers_;
    }

    // Next problem; true when the drill is over (the tenth problem is done).
    bool advance()
    {
        if (!finished())
            ++problem_number_;
        return finished();
    }

    // A new drill: problem 1, no right answers.
    void restart()
    {
        problem_number_ = 1;
        right_answers_ = 0;
    }

private:
    qint16 problem_number_ = 1;
    qint16 right_answers_ = 0;
};
