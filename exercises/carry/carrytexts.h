/*
 * Holds the carry exercise's shown texts as inline functions that build their QString on each
 * call, so the engine and the screen take every wording from one place.
 */
#pragma once

#include <QString>

namespace carry_texts {

// The title screen's list
inline QString adding_list_text() { return QStringLiteral("くりあがりのあるたしざん"); }
inline QString subtracting_list_text() { return QStringLiteral("くりざがりのあるひきざん"); }

// Used when records are off. It differs from records_caption only in punctuation.
inline QString caption() { return QStringLiteral("くりあがり、くりさがりのあるたしざんとひきざん"); }
// With records on the caption is this, then the learner part.
inline QString records_caption() { return QStringLiteral("くりあがり，くりさがりのある，たしざんとひきざん"); }

// "だい 2 もん"
inline QString problem_counter(int problem_number)
{
    return QStringLiteral("だい ") + QString::number(problem_number) + QStringLiteral(" もん");
}

inline QString equals() { return QStringLiteral("＝"); }
inline QString right_mark() { return QStringLiteral("○"); }
inline QString wrong_mark() { return QStringLiteral("×"); }
// This is the same glyph as right_mark but a separate function: the hint circles use this one and
// the answer label uses the other.
inline QString circle() { return QStringLiteral("○"); }
// The leading space keeps it apart from the points number, which the praise places just before it.
inline QString points_word() { return QStringLiteral(" てん"); }

inline QString back_button() { return QStringLiteral("もどる"); }
inline QString back_tooltip() { return QStringLiteral("つぎのもんだいにもどります"); }

// Qt takes the character after & as the menu's keyboard mnemonic.
inline QString file_menu() { return QStringLiteral("えらぶ(&F)"); }
inline QString other_item() { return QStringLiteral("ほかのもんだい(&H)"); }
inline QString end_item() { return QStringLiteral("おわる(&X)"); }

inline QString hint_question() { return QStringLiteral("ヒントをだしますか。"); }
inline QString hint_question_title() { return QStringLiteral("まちがいだよ"); }
// Same text as hint_question_title; here it is the message, and hint_wrong_title is its title.
inline QString hint_wrong() { return QStringLiteral("まちがいだよ"); }
inline QString hint_wrong_title() { return QStringLiteral("がんばれ"); }

inline QString add_explanation() { return QStringLiteral("あわせていくつかな。"); }
inline QString subtract_explanation() { return QStringLiteral("○がひくかずだよ。"); }
inline QString add_wrong_explanation() { return QStringLiteral("○はぜんぶでいくつ？"); }
inline QString subtract_wrong_explanation() { return QStringLiteral("○をかぞえて"); }
inline QString right_explanation() { return QStringLiteral("よくできました。"); }

} // namespace carry_texts
