/*
 * Checks the conversion of design measures, made for a client area 569 pixels high, to the height
 * actually shown. layout_scale gives the factor, and scaled and scaled_font apply it to whole
 * pixels and point sizes. height_unit, small_unit and fifths_font derive unit sizes and fonts
 * straight from a height. Each slot compares these results with fixed numbers, most of them taken
 * from data tables.
 */
#include "look/layout.h"

#include <QTest>

class LayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scaled_values_data();
    void scaled_values();
    void units();
    void fifths_fonts_data();
    void fifths_fonts();
};

void LayoutTest::scaled_values_data()
{
    QTest::addColumn<int>("client_height");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("expected");
    QTest::newRow("reference height keeps 450") << 569 << 450 << 450;
    QTest::newRow("reference height keeps 37") << 569 << 37 << 37;
    QTest::newRow("double height doubles 350") << 1138 << 350 << 700;
    QTest::newRow("double height doubles 5") << 1138 << 5 << 10;
    QTest::newRow("1080 display, 600 wide") << 1057 << 600 << 1115;  // 1057 / 569 × 600 = 1114.58
    QTest::newRow("768 display, 250 high") << 745 << 250 << 327;     // 327.33
}

void LayoutTest::scaled_values()
{
    QFETCH(int, client_height);
    QFETCH(int, design);
    QFETCH(int, expected);
    QCOMPARE(scaled(layout_scale(client_height), design), expected);
}

void LayoutTest::units()
{
    QCOMPARE(layout_scale(569), 1.0f);
    QCOMPARE(layout_scale(1138), 2.0f);
    QCOMPARE(scaled_font(layout_scale(1138), 13.0f), 26.0f);
    QCOMPARE(scaled_font(layout_scale(569), 13.5f), 13.5f);
    // exact halves go to the even neighbour
    QCOMPARE(scaled(0.5f, 25), qint16(12));
    QCOMPARE(scaled(0.5f, 27), qint16(14));
    QCOMPARE(to_pixels(12.5), qint16(12));
    QCOMPARE(to_pixels(13.5), qint16(14));
    QCOMPARE(to_pixels(191.5), qint16(192));
    // The expected units drop the fraction of a fifth: 569 / 5 = 113.8 gives 113, 113 / 5 = 22.6
    // gives 22, and 4 / 5 gives 0.
    QCOMPARE(height_unit(569), 113);
    QCOMPARE(small_unit(height_unit(569)), 22);
    QCOMPARE(height_unit(4), 0);
}

void LayoutTest::fifths_fonts_data()
{
    QTest::addColumn<int>("client_height");
    QTest::addColumn<int>("figure");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("points");
    // Points here are figure × client height / divisor with the fraction dropped: 60 × 569 / 579 =
    // 58.96 gives 58, and 120 × 1057 / 579 = 219.07 gives 219.
    QTest::newRow("60 by 579") << 569 << 60 << 579 << 58;
    QTest::newRow("60 by 569") << 569 << 60 << 569 << 60;
    QTest::newRow("120 by 579") << 569 << 120 << 579 << 117;
    QTest::newRow("40 by 579") << 569 << 40 << 579 << 39;
    QTest::newRow("14 by 569") << 569 << 14 << 569 << 14;
    QTest::newRow("120 by 579 at 1057") << 1057 << 120 << 579 << 219;
}

void LayoutTest::fifths_fonts()
{
    QFETCH(int, client_height);
    QFETCH(int, figure);
    QFETCH(int, divisor);
    QFETCH(int, points);
    QCOMPARE(fifths_font(client_height, figure, divisor), points);
}

// Runs under a QCoreApplication, so nothing tested here may need a GUI.
QTEST_GUILESS_MAIN(LayoutTest)
#include "layout_test.moc"
