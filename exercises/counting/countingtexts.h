#pragma once

#include <QString>

#include <array>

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

// The pictures' names in the answer history, by kind (0..9), in the order of the screen's picture files.
inline QString picture_name(bool animal, int kind)
{
    static const std::array<QString, 10> animals{
        QStringLiteral("ひよこ"), QStringLiteral("こぐま"), QStringLiteral("ぞう"), QStringLiteral("いぬ"),
        QStringLiteral("ねこ"), QStringLiteral("ライオン"), QStringLiteral("パンダ"), QStringLiteral("ぶた"),
        QStringLiteral("ことり"), QStringLiteral("ねずみ")};
    static const std::array<QString, 10> others{
        QStringLiteral("きんぎょ"), QStringLiteral("たこ"), QStringLiteral("かえる"), QStringLiteral("かめ"),
        QStringLiteral("くつ"), QStringLiteral("かさ"), QStringLiteral("でんきゅう"), QStringLiteral("ちょうちょ"),
        QStringLiteral("てんとうむし"), QStringLiteral("チューリップ")};
    return (animal ? animals : others)[static_cast<std::size_t>(kind)];
}
// after the name and count of a hard problem, whose pictures are scattered
inline QString scattered() { return QStringLiteral("（ばらばら）"); }

} // namespace counting_texts
