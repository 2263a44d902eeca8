#pragma once

#include <QString>

namespace to100_texts {

// The title screen's list, with half-width digits
inline QString adding_list_text() { return QStringLiteral("100までのたしざん"); }
inline QString subtracting_list_text() { return QStringLiteral("100までのひきざん"); }

inline QString plain_caption() { return QStringLiteral("１００までのたしざん、ひきざん"); }
// The learner line spells the title with と where the plain caption has the comma.
inline QString learner_title() { return QStringLiteral("１００までのたしざんとひきざん"); }

inline QString load_sign() { return QStringLiteral("+"); }
inline QString equals_sign() { return QStringLiteral("="); }

// "やったね 30 てん" and "こたえは 57 だよ": the number between single blanks.
inline QString praise_word() { return QStringLiteral("やったね"); }
inline QString points_word() { return QStringLiteral("てん"); }
inline QString answer_is() { return QStringLiteral("こたえは"); }
inline QString da_yo() { return QStringLiteral("だよ"); }

// The wrong-answer box: "せいかいは " and the right answer.
inline QString right_answer_is() { return QStringLiteral("せいかいは "); }
inline QString wrong_title() { return QStringLiteral("まちがい"); }

// An answer above 100000.
inline QString too_large_text() { return QStringLiteral("こたえをなおしましょう。"); }
inline QString too_large_title() { return QStringLiteral("やりなおし"); }

inline QString correct_button() { return QStringLiteral("なおす"); }
inline QString correct_tooltip() { return QStringLiteral("こたえをなおすことができるよ"); }
inline QString check_button() { return QStringLiteral("たしかめ"); }
inline QString check_tooltip() { return QStringLiteral("こたえをかいたらおしてね"); }

inline QString file_menu() { return QStringLiteral("えらぶ"); }
inline QString again_item() { return QStringLiteral("やりなおし"); }
inline QString other_item() { return QStringLiteral("ちがうもんだい"); }
inline QString end_item() { return QStringLiteral("おわり"); }

} // namespace to100_texts
