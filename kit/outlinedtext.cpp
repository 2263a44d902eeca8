/*
 * Draws text so that it stays readable on a background of too little contrast. When the fill
 * colour's contrast ratio with the background is under 4.5, the glyphs get a black rim.
 * contrast_ratio compares the relative luminance of the two colours, and needs_rim applies the
 * threshold. draw_outlined_text strokes and fills the glyph path, and OutlinedLabel paints through
 * it once a background is set.
 */
#include "kit/outlinedtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double readable_ratio = 4.5;

double relative_luminance(QColor colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double contrast_ratio(QColor a, QColor b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1, the lowest
    // ratio; the order of a and b does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool needs_rim(QColor fill, QColor background)
{
    return contrast_ratio(fill, background) < readable_ratio;
}

void draw_outlined_text(QPainter &painter, QPointF baseline, const QString &text, QColor fill, QColor background)
{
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
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(glyphs, QPen(Qt::black, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(glyphs, fill);
    painter.restore();
}

void OutlinedLabel::set_background(QColor background)
{
    background_ = background;
    update();
}

void OutlinedLabel::paintEvent(QPaintEvent *event)
{
    const QColor fill = palette().color(QPalette::WindowText);
    // With no background set, no text or enough contrast, the plain label paints as usual.
    if (!background_ || text().isEmpty() || !needs_rim(fill, *background_)) {
        QLabel::paintEvent(event);
        return;
    }
    // where QLabel puts the line: its box as the alignment places it, the baseline an ascent below its top
    const QFontMetrics metrics(font());
    const QRect line = metrics.boundingRect(contentsRect(), int(alignment()), text());
    QPainter painter(this);
    painter.setFont(font());
    draw_outlined_text(painter, QPointF(line.left(), line.top() + metrics.ascent()), text(), fill, *background_);
}
