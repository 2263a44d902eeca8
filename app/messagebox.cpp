#include "app/messagebox.h"

#include "look/fonts.h"
#include "look/layout.h"
#include "look/look.h"
#include "look/screenlayout.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

MessageResponder &responder()
{
    static MessageResponder installed;
    return installed;
}

// The lines of a pupil's text, each broken where it is wider than `room` at the wide spaces between its phrases
// only: a word cut in two is hard to read at six. A phrase wider than the room stays whole.
QString break_between_phrases(const QString &text, const QFontMetrics &metrics, int room)
{
    const QChar gap(0x3000);
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\r'))) {
        QString shown;
        for (const QString &phrase : line.split(gap)) {
            const QString longer = shown.isEmpty() ? phrase : shown + gap + phrase;
            if (!shown.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                lines << shown;
                shown = phrase;
            } else {
                shown = longer;
            }
        }
        lines << shown;
    }
    return lines.join(QLatin1Char('\n'));
}

QPushButton *pupil_button(QDialog *box, const QString &name, const QString &text, int points, QColor colour)
{
    auto *button = named(new QPushButton(text, box), name);
    button->setFont(gothic(points, true));
    const QFontMetrics metrics(button->font());
    button->setMinimumSize(4 * metrics.height(), metrics.height() * 3 / 2);
    colour_button(button, colour);
    return button;
}

// The pupil's box: QMessageBox keeps itself under 1000 pixels wide whatever its font, so a large text would stand
// in a narrow column, cut anywhere. It is at least as wide as its title needs in the window manager's bar, beside
// the bar's buttons: a child's box titled がんばれ must not read "が… れ".
MessageAnswer show_pupil_box(QWidget *parent, const MessageRequest &request)
{
    QDialog box(parent);
    box.setWindowTitle(request.title);
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fill_background(&box, QColor(0xFF, 0xFF, 0xE0));
    const QFont font = gothic(request.points);
    const QFontMetrics metrics(font);
    auto *text = named(new QLabel(&box), QStringLiteral("lblmessage"));
    text->setFont(font);
    text->setTextFormat(Qt::PlainText);
    text->setText(break_between_phrases(request.text, metrics, display_geometry().width() * 3 / 4));
    auto *column = new QVBoxLayout(&box);
    const int room = metrics.height();
    column->setContentsMargins(room, room, room, room);
    column->setSpacing(room);
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    row->setSpacing(room);
    row->addStretch();
    column->addLayout(row);
    if (request.buttons == MessageButtons::ok) {
        QPushButton *ok = pupil_button(&box, QStringLiteral("cmdok"), QStringLiteral("OK"), request.points,
                                       QColor(0x00, 0xFF, 0x00));
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        row->addWidget(ok);
        row->addStretch();
    } else {
        QPushButton *yes = pupil_button(&box, QStringLiteral("cmdhai"), QStringLiteral("はい"), request.points,
                                        QColor(0x00, 0xFF, 0x00));
        QPushButton *no = pupil_button(&box, QStringLiteral("cmdiie"), QStringLiteral("いいえ"), request.points,
                                       QColor(0xFF, 0xFF, 0x00));
        (request.default_answer == MessageAnswer::no ? no : yes)->setDefault(true);
        (request.default_answer == MessageAnswer::no ? no : yes)->setFocus();
        QObject::connect(yes, &QPushButton::clicked, &box, &QDialog::accept);
        QObject::connect(no, &QPushButton::clicked, &box, &QDialog::reject);  // as Esc and the close box
        row->addWidget(yes);
        row->addWidget(no);
        row->addStretch();
    }
    // the window manager's bar: the title in the desktop's font, and room for its buttons and icon
    const QFontMetrics bar(QApplication::font());
    text->setMinimumWidth(bar.horizontalAdvance(request.title) * 3 / 2 + 8 * bar.height() - 2 * room);
    column->setSizeConstraint(QLayout::SetFixedSize);
    place_low_over(&box, parent);
    const bool accepted = box.exec() == QDialog::Accepted;
    if (request.buttons == MessageButtons::ok)
        return MessageAnswer::ok;
    return accepted ? MessageAnswer::yes : MessageAnswer::no;
}

MessageAnswer show_box(QWidget *parent, const MessageRequest &request)
{
    if (responder())
        return responder()(request);
    if (request.points > 0)
        return show_pupil_box(parent, request);
    QMessageBox box(parent);
    box.setWindowTitle(request.title);
    // the teacher's boxes keep the desktop's size, grown on a tall display (4K) as the menus are
    if (const double grown = desktop_scale(display_geometry().height()); grown > 1 && box.font().pointSizeF() > 0) {
        QFont font = box.font();
        font.setPointSizeF(font.pointSizeF() * grown);
        box.setFont(font);
    }
    QString text = request.text;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    if (request.buttons == MessageButtons::ok) {
        box.setIcon(QMessageBox::Information);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return MessageAnswer::ok;
    }
    box.setIcon(QMessageBox::Question);
    QPushButton *yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(request.default_answer == MessageAnswer::no ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MessageAnswer::yes : MessageAnswer::no;
}

} // namespace

void message_ok(QWidget *parent, const QString &text, const QString &title)
{
    show_box(parent, {text, title, MessageButtons::ok});
}

void message_for_pupil(QWidget *parent, const QString &text, const QString &title)
{
    // the display's height, not a client area's: at least the size of any screen's button texts
    show_box(parent, {text, title, MessageButtons::ok, MessageAnswer::ok,
                      pupil_text_points(display_geometry().height())});
}

bool ask_pupil(QWidget *parent, const QString &text, const QString &title)
{
    return show_box(parent, {text, title, MessageButtons::yes_no, MessageAnswer::yes,
                             pupil_text_points(display_geometry().height())}) == MessageAnswer::yes;
}

bool ask_yes_no(QWidget *parent, const QString &text, const QString &title)
{
    return show_box(parent, {text, title, MessageButtons::yes_no, MessageAnswer::yes}) == MessageAnswer::yes;
}

bool ask_before_destroying(QWidget *parent, const QString &text, const QString &title)
{
    return show_box(parent, {text, title, MessageButtons::yes_no, MessageAnswer::no}) == MessageAnswer::yes;
}

void set_message_responder(MessageResponder installed)
{
    responder() = std::move(installed);
}
