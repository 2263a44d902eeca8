#pragma once

#include <QString>

namespace counting_texts {

inline QString caption() { return QStringLiteral("いくつかな"); }
inline QString list_text() { return QStringLiteral("いくつかな"); }  // the title screen's list
// The problem counter reads problem_before(), the number, then problem_after().
inline QString problem_before() { return QStringLiteral("だい "); }
inline QString problem_after() { return QStringLiteral(" もん"); }
inline QString right_mark() { return QStringLiteral("○"); }
inline QString wrong_mark() { return QStringLiteral("×"); }
inline QString file_menu() { return QStringLiteral("えらぶ(&F)"); }
inline QString other_item() { return QStringLiteral("ほかのもんだい(&H)"); }
inline QString end_item() { return QStringLiteral("おわる(&X)"); }
inline QString problem_menu() { return QStringLiteral("もんだい(&M)"); }
inline QString easy_item() { return QStringLiteral("かんたん(&K)"); }
inline QString hard_item() { return QStringLiteral("むずかしい(&N)"); }
inline QString animals_item() { return QStringLiteral("どうぶつ"); }
inline QString other_things_item() { return QStringLiteral("そのほか"); }

} // namespace counting_texts
