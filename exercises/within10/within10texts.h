/*
 * Holds the Japanese texts of the within-10 screen: the two list entries, the opening caption, one
 * caption for each sign, the placeholder number shown before the first problem, the pieces of the
 * wrong-answer message and the menu items.
 */
#pragma once

#include <QString>

namespace within10_texts {

// The wrong-answer message reads answer_is(), the digit between single spaces, then da_yo().
inline QString answer_is() { return QStringLiteral("こたえは  "); }
// This closes the wrong-answer message after the digit.
inline QString da_yo() { return QStringLiteral("だよ"); }

// The title screen's list
inline QString adding_list_text() { return QStringLiteral("たしざん"); }
inline QString subtracting_list_text() { return QStringLiteral("ひきざん"); }

// Shown until activation replaces it with one of the two captions below, chosen by the sign.
inline QString opening_caption() { return QStringLiteral("たしざんとひきざん"); }
inline QString adding_caption() { return QStringLiteral("くりあがりのないたしざん"); }
inline QString subtracting_caption() { return QStringLiteral("くりさがりのないひきざん"); }
// Fills both number labels before the first problem is drawn.
inline QString placeholder_number() { return QStringLiteral("88"); }
inline QString points_word() { return QStringLiteral("てん"); }
inline QString file_menu() { return QStringLiteral("えらぶ"); }
inline QString again_item() { return QStringLiteral("もういちど"); }
inline QString other_item() { return QStringLiteral("ちがうもんだい"); }
inline QString end_item() { return QStringLiteral("おわり"); }
// The three items under this menu set the speed to 10, 5 and 2.
inline QString speed_menu() { return QStringLiteral("はやさ"); }
inline QString fast_item() { return QStringLiteral("はやい"); }
inline QString normal_item() { return QStringLiteral("ふつう"); }
inline QString slow_item() { return QStringLiteral("おそい"); }

} // namespace within10_texts
