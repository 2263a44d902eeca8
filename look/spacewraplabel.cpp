/*
 * Breaks the label's text into lines only at runs of blanks, measuring each candidate line with
 * the label's font, and paints those lines itself, top to bottom, inside the contents rect less
 * the margin. paintEvent asks lines_for for the lines at that room's width on every paint, so the
 * breaks follow the current size and font, while the stored text is never changed.
 */
#include "look/spacewraplabel.h"

#include <QPainter>
#include <QStyle>

QStringList SpaceWrapLabel::lines_for(int width) const
{
    const QFontMetrics metrics(font());
    QStringList lines;
    QString line;
    const QString text = this->text();
    qsizetype at = 0;
    while (at < text.size()) {
        // the next blanks and the word after them
        qsizetype end = at;
        while (end < text.size() && text[end] == QLatin1Char(' '))
            ++end;
        while (end < text.size() && text[end] != QLatin1Char(' '))
            ++end;
        const QString piece = text.mid(at, end - at);
        // A piece, its leading blanks and the word after them, that would push a non-empty line
        // past the width starts a new line with its blanks trimmed; an empty line takes any piece,
        // so a word wider than the width still stands alone on its line.
        if (!line.isEmpty() && metrics.horizontalAdvance(line + piece) > width) {
            lines << line;
            line = piece.trimmed();
        } else {
            line += piece;
        }
        at = end;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

void SpaceWrapLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    int top = room.top();
    for (const QString &line : lines_for(room.width())) {
        painter.drawText(QRect(room.left(), top, room.width(), metrics.height()), Qt::AlignLeft | Qt::AlignTop, line);
        top += metrics.lineSpacing();
    }
}
