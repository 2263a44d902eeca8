#include "look/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include <array>

namespace {

struct Face
{
    QString name;      // as the screens were designed
    QString alias;     // its English name
    QString universal;  // draws a plain zero and has a real bold
    QString fallback;
    QString in_use;    // the first of the four this machine has
};

std::array<Face, 3> &faces()
{
    static std::array<Face, 3> all{{
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("BIZ UDGothic"),
         QStringLiteral("IPAGothic"), {}},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("BIZ UDPGothic"),
         QStringLiteral("IPAPGothic"), {}},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"), QStringLiteral("BIZ UDMincho"),
         QStringLiteral("IPAMincho"), {}},
    }};
    return all;
}

QString in_use(const Face &face)
{
    return face.in_use.isEmpty() ? face.name : face.in_use;
}

// Kana, kanji, digits and names need no OpenType shaping (Qt still shapes the scripts that do); without it most
// of the shaping library's code is never paged in (some 0.6 MiB). Nor do the screens' large texts need hinting:
// with the desktop's usual slight hinting, FreeType's auto-hinter surveys every character of each face and then
// reworks each glyph's outline, over a tenth of the work before the title screen shows, with 2.5 MiB kept.
// Unhinted, the glyphs keep their drawn shapes; small texts such as the menus look a shade softer.
void quick_text(QFont &font)
{
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
}

QFont face(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points > 0 ? points : 1.0);
    font.setBold(bold);
    quick_text(font);
    return font;
}

} // namespace

// Fonts name the installed face itself: a face that is not installed sends Qt through fontconfig's search for
// its substitutes for every script it is drawn in. The list of families is what the font database holds
// anyway; asking it about each name (QFontDatabase::hasFamily) would cost a fontconfig pass per name.
void map_font_faces()
{
    const QStringList installed = QFontDatabase::families();
    for (Face &face : faces()) {
        face.in_use.clear();
        for (const QString &candidate : {face.name, face.alias, face.universal, face.fallback})
            if (installed.contains(candidate, Qt::CaseInsensitive)) {
                face.in_use = candidate;
                break;
            }
        // a name given elsewhere still finds the face in use
        QFont::insertSubstitutions(face.name, QStringList{face.universal, face.fallback});
        QFont::insertSubstitutions(face.alias, QStringList{face.universal, face.fallback});
    }
    // Menus and message boxes speak Japanese too: in the screens' own face, at the desktop's size, they need
    // no Latin face with a Japanese fallback beside it.
    QFont menus = QApplication::font();
    menus.setFamilies(QStringList{gothic_face()});
    quick_text(menus);
    QApplication::setFont(menus);
}

QString gothic_face()
{
    return in_use(faces()[0]);
}

QString pgothic_face()
{
    return in_use(faces()[1]);
}

QString mincho_face()
{
    return in_use(faces()[2]);
}

QFont gothic(double points, bool bold)
{
    return face(gothic_face(), points, bold);
}

QFont pgothic(double points, bool bold)
{
    return face(pgothic_face(), points, bold);
}

QFont mincho(double points, bool bold)
{
    return face(mincho_face(), points, bold);
}
