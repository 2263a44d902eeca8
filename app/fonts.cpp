#include "app/fonts.h"

#include <QApplication>
#include <QStringList>

namespace {

// The universal-design faces draw a plain zero and have a real bold; the IPA faces serve where they are missing.
// A machine that has the real face keeps it: a requested face is matched before its substitutes. Asking the font
// database whether the face exists would cost a fontconfig substitution pass per name at start-up.
void substitute(const QString &face, const QString &universal, const QString &fallback)
{
    QFont::insertSubstitutions(face, QStringList{universal, fallback});
}

QFont face(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points > 0 ? points : 1.0);
    font.setBold(bold);
    return font;
}

} // namespace

void map_font_faces()
{
    const QString gothic = QStringLiteral("BIZ UDGothic");
    const QString pgothic = QStringLiteral("BIZ UDPGothic");
    const QString mincho = QStringLiteral("BIZ UDMincho");
    substitute(gothic_face(), gothic, QStringLiteral("IPAGothic"));
    substitute(QStringLiteral("MS Gothic"), gothic, QStringLiteral("IPAGothic"));
    substitute(pgothic_face(), pgothic, QStringLiteral("IPAPGothic"));
    substitute(QStringLiteral("MS PGothic"), pgothic, QStringLiteral("IPAPGothic"));
    substitute(mincho_face(), mincho, QStringLiteral("IPAMincho"));
    substitute(QStringLiteral("MS Mincho"), mincho, QStringLiteral("IPAMincho"));
    // Menus and message boxes speak Japanese too: in the screens' own face, at the desktop's size, they need
    // no Latin face with a Japanese fallback beside it.
    QFont menus = QApplication::font();
    menus.setFamilies(QStringList{gothic_face()});
    QApplication::setFont(menus);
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
