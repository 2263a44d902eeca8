#include "look/fonts.h"
#include "look/look.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class LookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        map_font_faces();
        use_program_style();
    }
    void buttons_are_flat_and_show_their_focus();
    void a_caption_breaks_between_words();
    void a_text_too_long_for_its_label_wraps_then_shrinks();
    void svg_icons_look_as_qt_draws_them();
    void menus_grow_with_tall_displays();
};

void LookTest::buttons_are_flat_and_show_their_focus()
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("はい"), &window);
    auto *other = new QPushButton(QStringLiteral("いいえ"), &window);
    const QColor yellow(0xFF, 0xFF, 0x00);
    colour_button(button, yellow);
    colour_button(other, yellow);
    button->setGeometry(0, 0, 120, 50);
    other->setGeometry(0, 60, 120, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    QImage shown = button->grab().toImage();
    // square corners in one thin edge colour, the fill right inside it: no bevel, no rounding
    const QColor edge = shown.pixelColor(0, 0);
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 49), QPoint(119, 49)})
        QCOMPARE(shown.pixelColor(corner), edge);
    QVERIFY(edge != yellow);
    for (const QPoint inside : {QPoint(1, 1), QPoint(118, 48), QPoint(1, 25), QPoint(118, 25)})
        QCOMPARE(shown.pixelColor(inside), yellow);

    button->setFocus();
    shown = button->grab().toImage();
    QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(118, 25), QColor(Qt::black));

    // a chosen option is a shade darker, inside the same edge
    other->setCheckable(true);
    other->setChecked(true);
    shown = other->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), edge);
    QCOMPARE(shown.pixelColor(1, 1).rgb(), yellow.darker(115).rgb());
    QCOMPARE(button_fill(other), yellow);
    QVERIFY(!button_fill(new QPushButton(&window)).isValid());

    auto darkest = [](const QImage &image) {
        int least = 255;
        for (int y = 5; y < image.height() - 5; ++y)
            for (int x = 5; x < image.width() - 5; ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    QVERIFY(darkest(other->grab().toImage()) < 48);
    // a button that cannot be pressed says so: its caption turns grey and its fill is washed out nearly to grey
    button->setEnabled(false);
    other->setEnabled(false);
    QVERIFY(darkest(other->grab().toImage()) > 64);
    const QColor washed = button->grab().toImage().pixelColor(118, 25);
    QVERIFY2(washed.hsvSaturation() < 80 && washed != yellow, qPrintable(washed.name()));
}

void LookTest::a_caption_breaks_between_words()
{
    QPushButton button(QStringLiteral("がくしゅうする人"));
    button.setFont(pgothic(16));
    const QFontMetrics metrics(button.font());
    button.resize(metrics.horizontalAdvance(QStringLiteral("がくしゅうする")) + 14, 60);
    wrap_caption(&button, 5);
    QCOMPARE(button.text(), QStringLiteral("がくしゅう\nする人"));

    button.resize(metrics.horizontalAdvance(button.text().remove(QLatin1Char('\n'))) + 20, 60);
    wrap_caption(&button, 5);
    QCOMPARE(button.text(), QStringLiteral("がくしゅうする人"));  // fits: one line
}

void LookTest::a_text_too_long_for_its_label_wraps_then_shrinks()
{
    QLabel label(QStringLiteral("ながいなまえのこどもさんのとくてんは"));
    label.setFont(gothic(60));
    label.setAlignment(Qt::AlignCenter);
    label.resize(900, 150);
    wrap_to_fit(&label);
    const QFontMetrics metrics(label.font());
    const QRect needed = metrics.boundingRect(label.contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, label.text());
    QVERIFY(label.contentsRect().contains(needed));
    QVERIFY(label.wordWrap());
    QVERIFY(label.font().pointSizeF() < 60);  // two lines of 60 points are taller than the label

    QLabel roomy(QStringLiteral("あなた"));
    roomy.setFont(gothic(60));
    roomy.resize(900, 300);
    wrap_to_fit(&roomy);
    QCOMPARE(roomy.font().pointSizeF(), 60.0);
}

// The window manager asks for these sizes of a scalable icon; each must be what Qt's SVG icon engine draws.
void LookTest::svg_icons_look_as_qt_draws_them()
{
    for (const QString &file : {QStringLiteral(":/pictures/icon.svg"), QStringLiteral(":/pictures/learners/icon.svg")}) {
        const QIcon ours = svg_icon(file);
        const QIcon qts(file);
        QVERIFY(!ours.isNull());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            for (const int side : {16, 32, 64, 128}) {
                const QImage drawn = ours.pixmap(QSize(side, side), mode).toImage();
                QCOMPARE(drawn.size(), QSize(side, side));
                QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32),
                         qts.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32));
            }
    }
}

// Up to 1080 pixels high the desktop's menu size; a taller display scales it by its height, the menu bar and its
// menus alike, and back again. A screen is made after the call, and its menu bar takes the size when polished.
void LookTest::menus_grow_with_tall_displays()
{
    const double desktop = QApplication::font("QMenu").pointSizeF();
    const double desktop_bar = QApplication::font("QMenuBar").pointSizeF();
    QVERIFY(desktop > 0 && desktop_bar > 0);
    for (const auto &[height, factor] : {std::pair{768, 1.0}, std::pair{1080, 1.0}, std::pair{2160, 2.0},
                                         std::pair{768, 1.0}}) {
        scale_menus_to_display(height);
        QMenuBar bar;
        QMenu *menu = bar.addMenu(QStringLiteral("えらぶ"));
        bar.ensurePolished();
        menu->ensurePolished();
        QCOMPARE(bar.font().pointSizeF(), desktop_bar * factor);
        QCOMPARE(menu->font().pointSizeF(), desktop * factor);
    }
}

QTEST_MAIN(LookTest)
#include "look_test.moc"
