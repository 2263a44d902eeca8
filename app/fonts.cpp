#include "app/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// The universal-design faces draw a plain zero and have a real bold; the IPA faces serve where they are missing.
void substitute(const QString &face, const QString &universal, const QString &fallback)
{
    // a machine that has the real face keeps it
    if (!QFontDatabase::hasFamily(face))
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
}

QFont gothic(double points, bool bold)
{
    return face(gothic_face(), points, bold);
}

QFont pgothic(double points, bool bold)
{
    return face(pgothic_face(), points, bold);
}
