#include "app/fonts.h"

#include <QFontDatabase>

namespace {

void substitute(const QString &face, const QString &stand_in)
{
    // a machine that has the real face keeps it
    if (!QFontDatabase::hasFamily(face))
        QFont::insertSubstitution(face, stand_in);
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
    substitute(gothic_face(), QStringLiteral("IPAGothic"));
    substitute(QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"));
    substitute(pgothic_face(), QStringLiteral("IPAPGothic"));
    substitute(QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"));
    substitute(mincho_face(), QStringLiteral("IPAMincho"));
    substitute(QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho"));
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
