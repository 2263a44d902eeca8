#pragma once

#include <QString>

// The words of the teacher's CSV files: plain Japanese with kanji, for teachers and parents.
namespace export_texts {

inline QString everybody() { return QStringLiteral("みんな"); }  // the learner "everybody" in a name column
inline QString name() { return QStringLiteral("名前"); }

// Class overview: three columns for each exercise, its list text before each word.
inline QString latest_points() { return QStringLiteral(" 最新の点"); }
inline QString average_points() { return QStringLiteral(" 平均点"); }
inline QString drills() { return QStringLiteral(" 回数"); }

// One pupil's answers.
inline QString time() { return QStringLiteral("日時"); }
inline QString exercise() { return QStringLiteral("練習"); }
inline QString problem_number() { return QStringLiteral("問題番号"); }
inline QString problem() { return QStringLiteral("問題"); }
inline QString answer() { return QStringLiteral("答え"); }
inline QString right_or_wrong() { return QStringLiteral("正誤"); }
inline QString first_try() { return QStringLiteral("1回目"); }
inline QString seconds() { return QStringLiteral("秒"); }
inline QString points() { return QStringLiteral("点"); }
inline QString right_mark() { return QStringLiteral("○"); }
inline QString wrong_mark() { return QStringLiteral("×"); }

} // namespace export_texts
