/*
 * Holds one number-pairs problem and its two answer boxes: new_problem draws a fruit kind, a first
 * part and a second part from random_, the pupil's digits fill the boxes through enter_digit,
 * undo_digit and skip_box, which all steer entry_box_, and judge_answer compares the boxes with
 * the parts and passes each finished answer to the drill's history. The order of the three draws
 * is fixed, because callers that feed the random source chosen values rely on it.
 */
#include "exercises/pairs/pairsengine.h"

#include "exercises/pairs/pairstexts.h"
#include "kit/randomsource.h"

PairsEngine::PairsEngine(RandomSource &random) : random_(random) {}

void PairsEngine::new_problem()
{
    for (QString &box : boxes_)
        box.clear();
    picture_kind_ = static_cast<qint16>(draw_below(random_, picture_kinds));
    // draw_below(9) gives 0..8, so the first part is 1..9 and never zero.
    first_part_ = static_cast<qint16>(1 + draw_below(random_, 9));
    // the whole never passes 10, so each part is one digit
    second_part_ = static_cast<qint16>(draw_below(random_, 11 - first_part_));
}

const QString &PairsEngine::box(int index) const
{
    return boxes_[PairsEngine::index(index)];
}

void PairsEngine::enter_digit(int digit)
{
    Q_ASSERT(digit >= 0 && digit <= 9);
    // The old content of the box is overwritten, not appended to, so a box never holds more than
    // one digit.
    boxes_[index(entry_box_)] = QString::number(digit);
    // With two boxes, 0 goes to 1 and 1 wraps to 0, so a third digit overwrites box 0.
    entry_box_ = (entry_box_ + 1) % box_count;
}

void PairsEngine::undo_digit()
{
    // With two boxes the box before entry_box is simply the other one: 0 and 1 swap.
    entry_box_ = 1 - entry_box_;
    boxes_[index(entry_box_)].clear();
}

void PairsEngine::skip_box()
{
    entry_box_ = (entry_box_ + 1) % box_count;
}

PairsEngine::Check PairsEngine::check_answer() const
{
    // Either box empty is enough, whatever the other holds.
    if (boxes_[0].isEmpty() || boxes_[1].isEmpty())
        return Check::empty_box;
    // Boxes "3" and "4" against parts 3 and 4 give both_right; "4" and "3" give not_right.
    return boxes_[0].toInt() == first_part_ && boxes_[1].toInt() == second_part_ ? Check::both_right
                                                                                 : Check::not_right;
}

PairsEngine::Check PairsEngine::judge_answer()
{
    const Check check = check_answer();
    // an empty box is sent back, not judged
    if (check != Check::empty_box)
        judged(problem_text(), boxes_[0] + pairs_texts::to() + boxes_[1], check == Check::both_right);
    return check;
}

QString PairsEngine::split_text() const
{
    // Unlike problem_text, this puts spaces around "と" for the feedback panel.
    return QString::number(first_part_) + QLatin1Char(' ') + pairs_texts::to() + QLatin1Char(' ') +
           QString::number(second_part_);
}

QString PairsEngine::problem_text() const
{
    return QString::number(whole()) + pairs_texts::wa() + QString::number(first_part_) + pairs_texts::to() +
           QString::number(second_part_);
}

std::size_t PairsEngine::index(int box)
{
    // Q_ASSERT checks the range only in debug builds; a release build trusts the caller.
    Q_ASSERT(box >= 0 && box < box_count);
    return static_cast<std::size_t>(box);
}
