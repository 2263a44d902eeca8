/*
 * Holds the fixed Japanese texts of the number-pairs screen, each an inline function that returns
 * a QStringLiteral, so each call builds its QString from text fixed at compile time.
 */
#pragma once

#include <QString>

namespace pairs_texts {

// caption() and list_text() return the same text but stay separate functions, one for the window
// and one for the title screen's list.
inline QString caption() { return QStringLiteral("いくつといくつ"); }
inline QString list_text() { return QStringLiteral("いくつといくつ"); }  // the title screen's list
inline QString wa() { return QStringLiteral("は"); }
inline QString to() { return QStringLiteral("と"); }
inline QString undo_button() { return QStringLiteral("なおす"); }
inline QString check_button() { return QStringLiteral("たしかめ"); }
inline QString well_done() { return QStringLiteral("やったね。"); }
inline QString points_word() { return QStringLiteral("てん"); }
inline QString answer_is() { return QStringLiteral("こたえは"); }
inline QString empty_box_message() { return QStringLiteral("こたえをいれてね"); }
inline QString empty_box_title() { return QStringLiteral("やりなおし"); }
inline QString file_menu() { return QStringLiteral("えらぶ"); }
inline QString again_item() { return QStringLiteral("もういちど"); }
inline QString other_item() { return QStringLiteral("ほかのもんだい"); }
inline QString end_item() { return QStringLiteral("おわり"); }

} // namespace pairs_texts
