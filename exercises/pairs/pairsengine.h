#pragma once

#include "kit/drillengine.h"

#include <QString>
#include <QtGlobal>

#include <array>

class RandomSource;

// Number pairs without a window: a whole up to 10 split into two parts, the two answer boxes the pupil
// fills digit by digit, judging and the drill.
class PairsEngine : public DrillEngine
{
public:
    static constexpr int picture_kinds = 10;
    static constexpr int box_count = 2;

    enum class Check { empty_box, both_right, not_right };

    // Problem 1, both boxes empty, the next digit goes into box 0. The screen draws the first problem.
    explicit PairsEngine(RandomSource &random);

    // Empties both boxes, then draws picture_kind, first_part and second_part in that order.
    // entry_box and the problem number stay as they are; restart() leaves entry_box alone too.
    void new_problem();

    qint16 first_part() const { return first_part_; }    // 1..9 once drawn
    qint16 second_part() const { return second_part_; }  // 0..10 − first_part
    qint16 whole() const { return static_cast<qint16>(first_part_ + second_part_); }
    qint16 picture_kind() const { return picture_kind_; }  // 0..9

    // Box 0 holds the first part, box 1 the second; each is empty or one digit.
    const QString &box(int index) const;
    int entry_box() const { return entry_box_; }

    // The digit replaces what box entry_box held, and the next digit goes into the other box.
    void enter_digit(int digit);
    // Takes back the last digit: the box before entry_box is emptied and becomes the entry box.
    void undo_digit();
    // The next digit goes into the other box; no box changes.
    void skip_box();

    // Changes nothing.
    Check check_answer() const;
    // The answer to the problem (たしかめ): both_right counts.
    Check judge_answer();

    // "3 と 4" for first part 3 and second part 4
    QString split_text() const;
    // The problem for the history: the whole and the parts its pictures show, "7は3と4"; an answer reads "3と4".
    QString problem_text() const;

private:
    static std::size_t index(int box);

    RandomSource &random_;
    qint16 first_part_ = 0;
    qint16 second_part_ = 0;
    qint16 picture_kind_ = 0;
    std::array<QString, box_count> boxes_;
    int entry_box_ = 0;
};
