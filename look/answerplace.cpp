// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/answerplace.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

void AnswerPlaceLabel::set_next(bool next)
{
    if (next == next_)
        return;
    next_ = next;
    update();
}

void AnswerPlaceLabel::paintEvent(QPaintEvent *event)
{
    if (!text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // where a digit stands in this label: its width, the height of its figures, aligned as the text would be
    const QFontMetricsF metrics(font());
    const double width = metrics.horizontalAdvance(QLatin1Char('0'));
    const double height = metrics.capHeight() * 1.3;
    const QRectF inside = contentsRect();
    const double left = alignment() & Qt::AlignRight     ? inside.right() - width
                        : alignment() & Qt::AlignHCenter ? inside.center().x() - width / 2
                                                         : inside.left();
    const QRectF place(left, inside.center().y() - height / 2, width, height);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::WindowText), std::max(2.0, width / 14));
    pen.setStyle(next_ ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    const double inset = pen.widthF() / 2;
    painter.drawRoundedRect(place.adjusted(inset, inset, -inset, -inset), width / 8, width / 8);
}
