#pragma once

#include "records/datafile.h"
#include "records/filetexts.h"

#include <QString>
#include <QStringList>

namespace records_texts {

inline QString caption() { return QStringLiteral("トルポ　１年　せいせきだよ"); }
inline QString learner_caption(const QString &learner) { return learner + QStringLiteral("さんのせいせきだよ。"); }
inline QString name_prompt() { return QStringLiteral("あなたの名前をかいてね。"); }
inline QString erase_button() { return QStringLiteral("消す"); }
inline QString ok_button() { return QStringLiteral("OK"); }
inline QString file_menu() { return QStringLiteral("えらぶ(&F)"); }
inline QString erase_item() { return QStringLiteral("せいせきをけす(&K)"); }
inline QString end_item() { return QStringLiteral("おわる(&X)"); }
// the teacher's progress screen
inline QString progress_item() { return QStringLiteral("せいせきのようす(&Y)"); }
inline QString help_menu() { return QStringLiteral("つかいかた(&H)"); }
// "|" separates the columns; the first character of each is its alignment, "^" centred, ">" right.
inline QString grid_format()
{
    return QStringLiteral("^回　数　|^　　名　　　　前　　　|^学習した日 |^学  年  |^    学 習 し た 内 容 　　   |>得　点   ");
}
inline QString row_label(int row) { return QString::number(row) + QStringLiteral("回目"); }
// A pupil meets this, save_failed and reread after a drill: hiragana, shown by message_for_pupil.
inline QString full_text()
{
    return QStringLiteral("これいじょう　せいせきを　のこせないよ。\rせんせいに　いままでの　せいせきを　けして　もらってね。");
}
inline QString full_title() { return QStringLiteral("いっぱいだよ"); }
inline QString help_text() { return QStringLiteral("成績は１００回まで記録できます\r成績を部分的に消すことはできません。"); }
inline QString help_title() { return QStringLiteral("成績について"); }
inline QString erase_question() { return QStringLiteral("せいせきをけしていいですか。"); }
inline QString erase_title() { return QStringLiteral("とるぽ１ねん"); }
inline QString refused_character() { return QStringLiteral("この文字はつかえません"); }
// for the teacher: where to find the files to back them up
inline QString folder_note(const QString &folder) { return QStringLiteral("成績の保存先：") + folder; }

// Why, in words a pupil reads out to the teacher; a busy file is saved with the next save, so that needs nobody.
inline QString pupil_file_problem(FileProblem problem)
{
    switch (problem) {
    case FileProblem::busy:
        return QStringLiteral("ほかの　ひとが　つかって　いたからだよ。\rつぎに　のこす　ときに　いっしょに　のこすね。");
    case FileProblem::disk_full:
        return QStringLiteral("きろくする　ところが　いっぱいだよ。\rせんせいに　おしえてね。");
    case FileProblem::not_permitted:
        return QStringLiteral("せいせきの　ばしょに　かきこめないよ。\rせんせいに　おしえてね。");
    case FileProblem::no_converter:
        return QStringLiteral("ここでは　せいせきの　もじが　かけないよ。\rせんせいに　おしえてね。");
    case FileProblem::none:
    case FileProblem::other:
        break;
    }
    return QStringLiteral("せんせいに　おしえてね。");
}
// `spooled`: the result waits on this PC and is saved later by itself; only what a busy file is not needs the
// teacher then.
inline QString save_failed(FileProblem problem, bool spooled = false)
{
    if (!spooled)
        return QStringLiteral("せいせきを　のこせなかったよ。\r") + pupil_file_problem(problem);
    return QStringLiteral("いまは　せいせきを　のこせなかったよ。\rこの　パソコンに　とって　おいて、あとで　のこすね。")
         + (problem == FileProblem::busy ? QString() : QStringLiteral("\rせんせいに　おしえてね。"));
}
inline QString erase_failed(FileProblem problem)
{
    return QStringLiteral("成績を消すことができませんでした。\r") + file_texts::file_problem(problem);
}
// `copies`: the names of the files kept, in the data folder shown at the screen's foot
inline QString kept_copies(const QStringList &copies)
{
    return QStringLiteral("成績のファイルに、表に出ていない行がありました（１行目の数より多い行や、こわれた部分）。\r"
                          "書きかえる前に、元のファイルをそのまま同じフォルダーに残しました。\r")
           + copies.join(QStringLiteral("\r"));
}
inline QString reread(bool name_dropped)
{
    return QStringLiteral("べつの　ところで　せいせきが　かきかえられたので、よみなおしたよ。")
           + (name_dropped ? QStringLiteral("\rかいた　なまえは　のこせなかったよ。") : QString());
}

} // namespace records_texts
