#pragma once

#include "kit/drillengine.h"

#include <QList>
#include <QtGlobal>

#include <array>

class RandomSource;

// Counting pictures without a window: the problem (how many copies of which picture, in which slots),
// judging and the drill. The grid has 20 slots in reading order, 5 to a row and 4 rows.
class CountingEngine : public DrillEngine
{
public:
    enum class Difficulty { easy, hard };        // easy fills the grid in reading order, hard scatters
    enum class PictureGroup { animals, other };

    static constexpr int slot_count = 20;
    static constexpr int columns = 5;
    static constexpr int kind_count = 10;        // pictures in each group

    // The opening state: easy, animals, problem index 0. No problem is drawn yet.
    explicit CountingEngine(RandomSource &random);

    Difficulty difficulty() const { return difficulty_; }
    PictureGroup picture_group() const { return picture_group_; }
    qint16 picture_count() const { return picture_count_; }  // 1..20 once a problem is drawn; the right answer
    qint16 picture_kind() const { return picture_kind_; }    // 0..9
    const std::array<qint16, slot_count> &slot_order() const { return slot_order_; }
    qint16 problem_index() const { return static_cast<qint16>(counter().problem_number() - 1); }  // 0 for the first

    // The only function that draws: reseeds, then the slot order, the count and the kind.
    // The settings and the problem index stay as they are.
    void new_problem();

    // The picture_count slots that show the picture: the first ones in reading order when easy,
    // the start of slot_order when hard.
    QList<int> visible_slots() const;

    // n: the clicked number 1..20. Changes nothing.
    bool is_right(int n) const { return n == picture_count_; }
    // The answer to the problem: a right one counts.
    bool judge_answer(int n);
    // The problem in words for the history: the picture's name and the count, "いぬ 7", with "（ばらばら）"
    // after it when hard.
    QString problem_text() const;

    // Store the setting only; the screen draws the new problem.
    void choose_difficulty(Difficulty difficulty) { difficulty_ = difficulty; }
    void choose_picture_group(PictureGroup group) { picture_group_ = group; }

private:
    RandomSource &random_;
    Difficulty difficulty_ = Difficulty::easy;
    PictureGroup picture_group_ = PictureGroup::animals;
    qint16 picture_count_ = 0;
    qint16 picture_kind_ = 0;
    std::array<qint16, slot_count> slot_order_{};
};
