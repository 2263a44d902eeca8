#include "app/look.h"

#include "app/fonts.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

void set_point_size(QWidget *control, int points)
{
    QFont font = control->font();
    font.setPointSize(points > 0 ? points : 1);
    control->setFont(font);
}

void colour_button(QAbstractButton *button, QColor fill)
{
    const QString base = fill.name();
    const QString pressed = fill.darker(115).name();
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: %1; color: #000000; border: 3px outset %2; border-radius: 4px; padding: 2px; }"
        "QPushButton:focus { border-color: #404040; }"
        "QPushButton:pressed, QPushButton:checked { background-color: %3; border-style: inset; }")
                              .arg(base, fill.lighter(105).name(), pressed));
}

void wrap_caption(QAbstractButton *button)
{
    const QFontMetrics metrics(button->font());
    const int room = button->width() - 12;  // border and padding
    QString text = button->text().remove(QLatin1Char('\n'));
    QString wrapped;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > room) {
            wrapped += line + QLatin1Char('\n');
            line.clear();
        }
        line += c;
    }
    button->setText(wrapped + line);
}

void colour_label(QLabel *label, QColor text)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
}

QLabel *transparent_label(QWidget *parent, const QString &name, QColor colour, bool bold)
{
    auto *label = named(new QLabel(parent), name);
    label->setFont(gothic(12, bold));
    label->setAlignment(Qt::AlignCenter);
    colour_label(label, colour);
    return label;
}

void fill_background(QWidget *widget, QColor fill)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, fill);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
