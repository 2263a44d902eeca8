/*
 * Supplies the score screen's fixed texts as inline functions. The heading is built from a learner
 * part and a points part, so its one-line and two-line forms share the same wording.
 */
#pragma once

#include <QString>

namespace score_texts {

inline QString caption() { return QStringLiteral("とくてん"); }
inline QString view_records() { return QStringLiteral("せいせきを見る"); }
inline QString finish() { return QStringLiteral("おわりにする"); }
inline QString other_exercise() { return QStringLiteral("ちがうもんだいをする"); }
inline QString again() { return QStringLiteral("もういちどする"); }
inline QString points_word() { return QStringLiteral("てん"); }
inline QString heading_for_everybody() { return QStringLiteral("あなたのとくてんは"); }
inline QString learner_part(const QString &learner) { return learner + QStringLiteral("さんの"); }
inline QString points_part() { return QStringLiteral("とくてんは"); }
inline QString heading_for(const QString &learner)
{
    // An empty name, as for everybody, gives the general heading; a name N gives "Nさんの" joined
    // directly to "とくてんは" on one line.
    return learner.isEmpty() ? heading_for_everybody() : learner_part(learner) + points_part();
}
// The same in two lines, for a display too narrow for one.
inline QString heading_lines_for(const QString &learner)
{
    return learner_part(learner) + QLatin1Char('\n') + points_part();
}

} // namespace score_texts
