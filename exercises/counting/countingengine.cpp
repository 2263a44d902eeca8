/*
 * Draws a counting problem, then reports which grid slots show the picture and whether a clicked
 * number is right. new_problem does all the drawing; visible_slots, is_right and problem_text only
 * read what it left. Before the first draw the count is 0 and the slot order is the identity.
 */
#include "exercises/counting/countingengine.h"

#include "exercises/counting/countingtexts.h"
#include "kit/randomsource.h"

#include <numeric>
#include <utility>

CountingEngine::CountingEngine(RandomSource &random)
    : random_(random)
{
    std::iota(slot_order_.begin(), slot_order_.end(), qint16(0));
}

void CountingEngine::new_problem()
{
    random_.reseed();
    // The order restarts from the identity each time, so a shuffle never builds on the last
    // problem's order.
    std::iota(slot_order_.begin(), slot_order_.end(), qint16(0));
    // j is always below i, so no slot keeps its place: the order is one single cycle.
    for (int i = slot_count - 1; i >= 1; --i)
        std::swap(slot_order_[std::size_t(i)], slot_order_[std::size_t(draw_below(random_, i))]);
    picture_count_ = static_cast<qint16>(1 + draw_below(random_, slot_count));
    picture_kind_ = static_cast<qint16>(draw_below(random_, kind_count));
}

QList<int> CountingEngine::visible_slots() const
{
    QList<int> slots;
    slots.reserve(picture_count_);
    for (int k = 0; k < picture_count_; ++k)
        slots.append(difficulty_ == Difficulty::easy ? k : slot_order_[std::size_t(k)]);
    return slots;
}

bool CountingEngine::judge_answer(int n)
{
    return judged(problem_text(), QString::number(n), is_right(n));
}

QString CountingEngine::problem_text() const
{
    const QString text = counting_texts::picture_name(picture_group_ == PictureGroup::animals, picture_kind_) +
                         QLatin1Char(' ') + QString::number(picture_count_);
    return difficulty_ == Difficulty::hard ? text + counting_texts::scattered() : text;
}
