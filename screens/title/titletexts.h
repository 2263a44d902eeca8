#pragma once

#include <QString>

namespace title_texts {

inline QString caption() { return QStringLiteral("トルポ　１年生  Ver 2.21"); }
inline QString learner_button() { return QStringLiteral("がくしゅうする人"); }
inline int learner_button_break() { return 5; }  // after "がくしゅう", where the caption reads well in two lines
inline QString records_button() { return QStringLiteral("せいせき"); }
inline QString records_tooltip() { return QStringLiteral("今までの成績を見られるよ"); }
inline QString sound_off() { return QStringLiteral("おとがならない"); }
inline QString sound_on() { return QStringLiteral("おとがなる"); }
inline QString start() { return QStringLiteral("がくしゅうをはじめる"); }
inline QString choose() { return QStringLiteral("がくしゅうすることをえらんでね"); }
// while the data folder cannot take the records
inline QString records_not_kept() { return QStringLiteral("せいせきを　のこす　ばしょが　つかえないよ。せんせいに　おしえてね。"); }
inline QString file_menu() { return QStringLiteral("えらぶ(&F)"); }
inline QString end_item() { return QStringLiteral("おわる(&X)"); }
inline QString records_menu() { return QStringLiteral("成績表の使用"); }
inline QString records_on_item() { return QStringLiteral("使用する"); }
inline QString records_off_item() { return QStringLiteral("使用しない"); }
// the teacher's progress screen, while records are on
inline QString progress_item() { return QStringLiteral("せいせきのようす(&Y)"); }
inline QString records_question_title() { return QStringLiteral("成績表について"); }
inline QString records_question()
{
    return QStringLiteral("成績表を使用しますか。");
}
inline QString setting_not_saved()
{
    return QStringLiteral("設定を保存できませんでした。\r設定のフォルダーかファイルに書きこむことができません。\r成績表の使用は変わっていません。");
}
inline QString credit_title() { return QStringLiteral("トルポ　１年生"); }
inline QString credit_text() { return QStringLiteral("トルポ　１年生\rVer 2.21\rたのしく　けいさんしようね。"); }
inline QString credit_word() { return QStringLiteral("woltan"); }

} // namespace title_texts
