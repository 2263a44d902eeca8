#include "look/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTest>

namespace {

// The face a machine should show for `face`: its own, else the universal-design face, else the IPA face.
QString expected_family(const QString &face, const QString &alias, const QString &universal, const QString &fallback)
{
    if (QFontDatabase::hasFamily(face))
        return face;
    if (QFontDatabase::hasFamily(alias))
        return alias;
    return QFontDatabase::hasFamily(universal) ? universal : fallback;
}

// "0" drawn large in black on white.
QImage zero_glyph(const QFont &font)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("0"));
    return image;
}

QRect ink_bounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class FontsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { map_font_faces(); }
    void faces_are_mapped_data();
    void faces_are_mapped();
    void letters_stay_apart_data() { faces_are_mapped_data(); }
    void letters_stay_apart();
    void zero_is_plain();
    void bold_is_a_real_bold_face();
};

void FontsTest::faces_are_mapped_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("expected");
    QTest::newRow("gothic") << gothic(20)
                            << expected_family(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                               QStringLiteral("BIZ UDGothic"), QStringLiteral("IPAGothic"));
    QTest::newRow("proportional gothic")
        << pgothic(20)
        << expected_family(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("BIZ UDPGothic"),
                           QStringLiteral("IPAPGothic"));
    QTest::newRow("mincho") << mincho(20)
                            << expected_family(QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"),
                                               QStringLiteral("BIZ UDMincho"), QStringLiteral("IPAMincho"));
    QTest::newRow("menus and message boxes")
        << QApplication::font()
        << expected_family(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("BIZ UDGothic"),
                           QStringLiteral("IPAGothic"));
}

// The font names the face drawn, not a face the machine lacks: that would send every text through fontconfig's
// search for substitutes.
void FontsTest::faces_are_mapped()
{
    QFETCH(QFont, font);
    QFETCH(QString, expected);
    QCOMPARE(QFontInfo(font).family(), expected);
    QCOMPARE(font.family(), expected);
}

// Text goes without the OpenType shaper (kana, kanji, digits and names need none, and paging in its code costs
// some 0.6 MiB): one glyph a letter, so a name with "fi" keeps both letters.
void FontsTest::letters_stay_apart()
{
    QFETCH(QFont, font);
    QTextLayout layout(QStringLiteral("fi ffl が"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += int(run.glyphIndexes().size());
    QCOMPARE(glyphs, 8);
}

// Six-year-olds know the zero as a plain ring: the middle of the game's big bold digit stays empty.
void FontsTest::zero_is_plain()
{
    for (const bool bold : {false, true}) {
        const QImage image = zero_glyph(gothic(150, bold));
        const QRect ring = ink_bounds(image);
        QVERIFY(ring.width() > 40 && ring.height() > 80);
        const QPoint middle = ring.center();
        const QRect counter(middle.x() - ring.width() / 8, middle.y() - ring.height() / 8, ring.width() / 4,
                            ring.height() / 4);
        for (int y = counter.top(); y <= counter.bottom(); ++y)
            for (int x = counter.left(); x <= counter.right(); ++x)
                QVERIFY2(qGray(image.pixel(x, y)) >= 128,
                         qPrintable(QStringLiteral("ink at %1,%2 inside the zero (bold %3)").arg(x).arg(y).arg(bold)));
    }
}

// Synthetic emboldening does not reach large sizes; a real bold face draws thicker strokes at every size.
void FontsTest::bold_is_a_real_bold_face()
{
    for (const QFont &font : {gothic(120, true), pgothic(120, true)}) {
        const QFontInfo info(font);
        QVERIFY2(QFontDatabase::styles(info.family()).contains(QStringLiteral("Bold")), qPrintable(info.family()));
        QCOMPARE(info.styleName(), QStringLiteral("Bold"));
        QFont regular = font;
        regular.setBold(false);
        auto ink = [](const QImage &image) {
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            return dark;
        };
        QVERIFY(ink(zero_glyph(font)) > ink(zero_glyph(regular)) * 5 / 4);
    }
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
