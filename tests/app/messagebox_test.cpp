#include "app/messagebox.h"
#include "look/layout.h"
#include "look/screenlayout.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Acts on the real box once it is up, instead of waiting for it to go away by itself.
void when_box_shows(std::function<void(QMessageBox *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        act(box);
    });
}

QStringList button_texts(const QMessageBox *box)
{
    QStringList texts;
    for (const QAbstractButton *button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

} // namespace

// The program's own boxes, as the user sees them: Japanese buttons, CR shown as a line break.
class MessageBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void yes_no_box_data();
    void yes_no_box();
    void ok_box();
    void keys_answer_the_default_data();
    void keys_answer_the_default();
    void pupil_box_grows_with_the_display();
    void pupil_box_leaves_the_problem_in_view();
    void teacher_box_grows_on_a_tall_display();
    void pupil_question_data();
    void pupil_question();
};

void MessageBoxTest::yes_no_box_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("yes");
    QTest::newRow("はい") << QStringLiteral("はい") << true;
    QTest::newRow("いいえ") << QStringLiteral("いいえ") << false;
}

void MessageBoxTest::yes_no_box()
{
    QFETCH(QString, press);
    QFETCH(bool, yes);
    QString shown;
    QString title;
    QStringList buttons;
    when_box_shows([&](QMessageBox *box) {
        shown = box->text();
        title = box->windowTitle();
        buttons = button_texts(box);
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                QTest::mouseClick(button, Qt::LeftButton);
    });
    QCOMPARE(ask_yes_no(nullptr, QStringLiteral("いちぎょうめ\rにぎょうめ"), QStringLiteral("しつもん")), yes);
    QCOMPARE(shown, QStringLiteral("いちぎょうめ\nにぎょうめ"));
    QCOMPARE(title, QStringLiteral("しつもん"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
}

void MessageBoxTest::ok_box()
{
    QStringList buttons;
    when_box_shows([&](QMessageBox *box) {
        buttons = button_texts(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    message_ok(nullptr, QStringLiteral("おしらせ"), QStringLiteral("だいめい"));
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
}

void MessageBoxTest::keys_answer_the_default_data()
{
    QTest::addColumn<bool>("destroys_data");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("plain question, Enter") << false << int(Qt::Key_Return) << true;
    QTest::newRow("plain question, Esc") << false << int(Qt::Key_Escape) << false;
    // a question whose はい destroys data: Enter must not destroy it
    QTest::newRow("destroying question, Enter") << true << int(Qt::Key_Return) << false;
    QTest::newRow("destroying question, Esc") << true << int(Qt::Key_Escape) << false;
}

void MessageBoxTest::keys_answer_the_default()
{
    QFETCH(bool, destroys_data);
    QFETCH(int, key);
    QFETCH(bool, yes);
    QString focused;
    when_box_shows([&](QMessageBox *box) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        focused = button ? button->text() : QString();
        QTest::keyClick(button ? static_cast<QWidget *>(button) : box, Qt::Key(key));
    });
    const QString text = QStringLiteral("けしていいですか。");
    const bool answer = destroys_data ? ask_before_destroying(nullptr, text, QStringLiteral("しつもん"))
                                      : ask_yes_no(nullptr, text, QStringLiteral("しつもん"));
    QCOMPARE(answer, yes);
    // the keyboard starts on the default button, so Enter on the focused button answers the same
    QCOMPARE(focused, destroys_data ? QStringLiteral("いいえ") : QStringLiteral("はい"));
}

// A pupil's box shows its text and its button at its size, which follows the display (the desktop's own size,
// made for adults, would be a speck on a large one), breaks its lines between phrases only, and stays on the display.
void MessageBoxTest::pupil_box_grows_with_the_display()
{
    const QChar gap(0x3000);
    const QString text = QStringLiteral("せいせきを　のこせなかったよ。\rほかの　ひとが　つかって　いたからだよ。\r"
                                        "つぎに　のこす　ときに　いっしょに　のこすね。");
    QList<int> text_points;
    for (const QRect display : {QRect(0, 0, 1024, 768), QRect(0, 0, 3840, 2160)}) {
        set_display_override(display);
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            const auto *shown = box->findChild<QLabel *>(QStringLiteral("lblmessage"));
            const auto *ok = box->findChild<QPushButton *>(QStringLiteral("cmdok"));
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(shown && ok);
            text_points << shown->font().pointSize();
            QCOMPARE(ok->font().pointSize(), shown->font().pointSize());
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            QVERIFY(!shown->wordWrap());
            QCOMPARE(shown->text().replace(QLatin1Char('\n'), gap), QString(text).replace(QLatin1Char('\r'), gap));
            QVERIFY2(display.contains(box->frameGeometry()),
                     qPrintable(QStringLiteral("%1x%2").arg(box->width()).arg(box->height())));
        });
        message_for_pupil(nullptr, text, QStringLiteral("とるぽ１ねん"));
        QVERIFY(!QApplication::activeModalWidget());  // Enter answered it
    }
    set_display_override(std::nullopt);
    QCOMPARE(text_points.size(), 2);
    QVERIFY2(text_points[0] > QApplication::font().pointSize(), qPrintable(QString::number(text_points[0])));
    QVERIFY2(text_points[1] >= text_points[0] * 2.5, qPrintable(QString::number(text_points[1])));
}

// Over a screen the pupil's box stands low, over the buttons, leaving the problem line and the feedback line (down
// to 72 % of the height in every exercise) in view; whole on the display.
void MessageBoxTest::pupil_box_leaves_the_problem_in_view()
{
    for (const QRect display : {QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 2160)}) {
        set_display_override(display);
        QWidget screen;
        screen.setGeometry(display);
        screen.show();
        QRect placed;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            placed = box->frameGeometry();
            QTest::keyClick(box, Qt::Key_Return);
        });
        message_for_pupil(&screen, QStringLiteral("まちがい。\rこたえは　10　だよ。"), QStringLiteral("ざんねん"));
        QVERIFY2(placed.top() >= display.height() * 72 / 100 && display.contains(placed),
                 qPrintable(QStringLiteral("%1 on %2").arg(placed.top()).arg(display.height())));
        QVERIFY(std::abs(placed.center().x() - display.center().x()) <= 8);  // centred across its window
    }
    set_display_override(std::nullopt);
}

// A teacher's box keeps the desktop's font up to 1080 pixels high, and doubles it at 3840×2160, as the menus.
void MessageBoxTest::teacher_box_grows_on_a_tall_display()
{
    QList<double> points;
    for (const QRect display : {QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 2160)}) {
        set_display_override(display);
        when_box_shows([&](QMessageBox *box) {
            points << box->font().pointSizeF();
            QTest::keyClick(box, Qt::Key_Return);
        });
        message_ok(nullptr, QStringLiteral("保存しました。"), QStringLiteral("成績"));
    }
    set_display_override(std::nullopt);
    QCOMPARE(points, (QList<double>{QApplication::font().pointSizeF(), 2 * QApplication::font().pointSizeF()}));
}

void MessageBoxTest::pupil_question_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter: はい") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc: いいえ") << int(Qt::Key_Escape) << false;
}

// A pupil's question: はい and いいえ at the text's size, はい the default, and wide enough for its whole title beside
// the window manager's buttons, however short its text.
void MessageBoxTest::pupil_question()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    set_display_override(QRect(0, 0, 3840, 2160));
    const QString title = QStringLiteral("がんばれ");
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        const auto *shown = box->findChild<QLabel *>(QStringLiteral("lblmessage"));
        const auto *hai = box->findChild<QPushButton *>(QStringLiteral("cmdhai"));
        const auto *iie = box->findChild<QPushButton *>(QStringLiteral("cmdiie"));
        QVERIFY(shown && hai && iie);
        QCOMPARE(hai->text(), QStringLiteral("はい"));
        QCOMPARE(iie->text(), QStringLiteral("いいえ"));
        QCOMPARE(hai->font().pointSize(), shown->font().pointSize());
        QCOMPARE(iie->font().pointSize(), shown->font().pointSize());
        QVERIFY(shown->font().pointSize() >= pupil_text_points(2160));
        QVERIFY(hai->isDefault());
        const QFontMetrics bar(QApplication::font());
        QVERIFY2(box->width() >= bar.horizontalAdvance(title) + 6 * bar.height(), qPrintable(QString::number(box->width())));
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(ask_pupil(nullptr, QStringLiteral("ヒントを　みる？"), title), yes);
    QVERIFY(!QApplication::activeModalWidget());
    set_display_override(std::nullopt);
}

QTEST_MAIN(MessageBoxTest)
#include "messagebox_test.moc"
