#pragma once

#include "records/datafile.h"
#include "records/filetexts.h"

#include <QString>

namespace learners_texts {

inline QString caption() { return QStringLiteral("学習者を決めよう"); }
inline QString everybody_option() { return QStringLiteral("みんなで学習する"); }
inline QString everybody_tooltip() { return QStringLiteral("いろいろな人が自由にするとき"); }
inline QString choose_option() { return QStringLiteral("学習者をえらぶ"); }
inline QString choose_tooltip() { return QStringLiteral("自分だけの学習の記録をつけるとき"); }
inline QString new_option() { return QStringLiteral("新しい学習者"); }
inline QString new_tooltip() { return QStringLiteral("学習者が新しくなるとき"); }
inline QString delete_button() { return QStringLiteral("学習者を消す"); }
inline QString delete_tooltip() { return QStringLiteral("学習者を消します。"); }
inline QString decide_button() { return QStringLiteral("決定"); }
inline QString decide_tooltip() { return QStringLiteral("学習を始めます。"); }
inline QString file_menu() { return QStringLiteral("えらぶ"); }
inline QString delete_all_item() { return QStringLiteral("学習者をすべて消す"); }
inline QString learn_item() { return QStringLiteral("学習をする"); }
inline QString end_item() { return QStringLiteral("おわり"); }

inline QString duplicate_text() { return QStringLiteral("同じ名前はだめです。"); }
inline QString refused_text() { return QStringLiteral("この名前はつかえません。"); }
inline QString change_name_title() { return QStringLiteral("名前を変える。"); }
inline QString delete_question() { return QStringLiteral("消していいですか。"); }
inline QString delete_learner_question(const QString &name) { return name + QStringLiteral("を") + delete_question(); }
inline QString delete_title() { return QStringLiteral("学習者の削除"); }
inline QString delete_all_title() { return QStringLiteral("学習者をすべて削除"); }

inline QString write_failed(FileProblem problem)
{
    return QStringLiteral("学習者のファイルを書きかえられませんでした。\r") + file_texts::file_problem(problem);
}
inline QString write_failed_title() { return QStringLiteral("学習者"); }

} // namespace learners_texts
