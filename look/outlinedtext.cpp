/*
 * Decides from their contrast ratio whether coloured text reads on a background. When it does not,
 * the text is drawn as a glyph path with a black stroke under its fill. OutlinedLabel applies this
 * to a plain one-line label: paint_text places the line where QLabel would put it, and paintEvent
 * keeps the result in a pixmap. The pixmap is redrawn only when the text, alignment, size or pixel
 * ratio differs from what was recorded, or after set_background or changeEvent has dropped it.
 * Labels with rich text, a frame, a margin, an indent, wrapping or a pixmap skip both the pixmap
 * and the rim.
 */
#include "look/outlinedtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr double readable_ratio = 4.5;

double relative_luminance(QColor colour)
{
    // Each 0..1 channel is made linear before the weighted sum: a straight division near black and
    // a power curve above it. White gives 1 and black gives 0.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double contrast_ratio(QColor a, QColor b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    // The 0.05 keeps black from dividing by zero. Black on white gives (1 + 0.05) / (0 + 0.05) =
    // 21, a colour on itself gives 1, and the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool needs_rim(QColor fill, QColor background)
{
    return contrast_ratio(fill, background) < readable_ratio;
}

void draw_outlined_text(QPainter &painter, QPointF baseline, const QString &text, QColor fill, QColor background)
{
    // A readable colour takes the ordinary drawText path with no rim.
    if (!needs_rim(fill, background)) {
        painter.setPen(fill);
        painter.drawText(baseline, text);
        return;
    }
    const QFont font = painter.font();
    QPainterPath glyphs;
    glyphs.addText(baseline, font, text);
    // a rim that grows with the letters, drawn under them so they keep their whole shape
    const double rim = std::max(1.5, QFontMetrics(font).height() / 24.0);
    // A font 48 pixels high gets a rim of 2, and fonts under 36 pixels get the 1.5 floor. The pen
    // is twice the rim because half the stroke lies inside the outline, where the fill then covers
    // it. save and restore keep the antialiasing hint out of the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(glyphs, QPen(Qt::black, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(glyphs, fill);
    painter.restore();
}

void OutlinedLabel::set_background(QColor background)
{
    background_ = background;
    // A null pixmap makes the next paintEvent draw the text again against the new background.
    drawn_ = QPixmap();
    update();
}

void OutlinedLabel::changeEvent(QEvent *event)
{
    // font, colours, enabled state, style: whatever changes the look
    drawn_ = QPixmap();
    QLabel::changeEvent(event);
}

void OutlinedLabel::paintEvent(QPaintEvent *event)
{
    // Only a plain line is kept as a picture; anything else QLabel lays out is drawn as QLabel draws it.
    const bool plain = textFormat() != Qt::RichText && !Qt::mightBeRichText(text()) && frameWidth() == 0 &&
                       margin() == 0 && indent() <= 0 && !wordWrap() && pixmap().isNull();
    if (!plain) {
        drawn_ = QPixmap();
        QLabel::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The pixmap is rebuilt when it is null, or when the text, alignment, size or pixel ratio
    // differs from what it was made with. Font and palette changes reach it through changeEvent
    // instead.
    if (drawn_.isNull() || drawn_text_ != text() || drawn_alignment_ != alignment() ||
        drawn_.deviceIndependentSize() != QSizeF(size()) || drawn_.devicePixelRatio() != ratio) {
        // The pixmap is sized in device pixels and tagged with the ratio, so drawing it at 0, 0
        // maps it one to one onto the widget.
        drawn_ = QPixmap((QSizeF(size()) * ratio).toSize());
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        drawn_text_ = text();
        drawn_alignment_ = alignment();
        QPainter painter(&drawn_);
        paint_text(painter);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, drawn_);
}

void OutlinedLabel::paint_text(QPainter &painter) const
{
    painter.setFont(font());
    const QColor fill = palette().color(foregroundRole());
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    // With no background set yet, with empty text, or with a readable colour, the style draws the
    // text just as QLabel would.
    if (!background_ || text().isEmpty() || !needs_rim(fill, *background_)) {
        style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
        return;
    }
    // where QLabel puts the line: its box as the alignment places it, the baseline an ascent below its top
    const QFontMetrics metrics(font());
    // boundingRect aligns the text's box inside the contents rectangle with the same flags. That
    // gives the left edge and the top, and the baseline follows one ascent below.
    const QRect line = metrics.boundingRect(contentsRect(), flags, text());
    draw_outlined_text(painter, QPointF(line.left(), line.top() + metrics.ascent()), text(), fill, *background_);
}
