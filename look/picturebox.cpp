/*
 * Keeps a lasting image behind the widget. fill_rect, draw_picture and print_line paint into
 * image_, and draw_picture and print_line also record what they drew. paintEvent only copies
 * image_ to the screen. print_line moves next_top_ down one line height so that lines stack, and
 * fit_font picks a point size at which given lines fit the width, measuring indents as print_line
 * does. clear() refills the image in the window colour and empties the records, and fit_image,
 * called on resize, only ever enlarges the image.
 */
#include "look/picturebox.h"

#include "look/outlinedtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QSvgRenderer>

#include <algorithm>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fit_image();
    clear();
}

void PictureBox::clear()
{
    fit_image();
    image_.fill(palette().color(QPalette::Window));
    next_top_ = 0;
    printed_.clear();
    pictures_.clear();
    update();
}

void PictureBox::fill_rect(const QRect &area, QColor colour)
{
    QPainter painter(&image_);
    painter.fillRect(area, colour);
    update(area);
}

void PictureBox::draw_picture(const QString &picture, QPoint at, float scale)
{
    QSvgRenderer renderer(picture);
    const QRect area(at, (QSizeF(renderer.defaultSize()) * scale).toSize());
    {
        QPainter painter(&image_);
        renderer.render(&painter, area);
    }
    pictures_.append({picture, area});
    update(area);
}

void PictureBox::fit_font(double points, const QList<PrintedLine> &lines)
{
    QFont font = this->font();
    font.setPointSizeF(points);
    // glyph widths do not grow quite in step with the size: a few rounds settle it
    for (int round = 0; round < 4; ++round) {
        const QFontMetrics metrics(font);  // as print_line places them
        int widest = 0;
        // A line's width is its indent in widths of the digit 0, plus the larger of its advance
        // and its ink's right edge. The ink can reach past the advance for slanted or overhanging
        // glyphs.
        for (const PrintedLine &line : lines)
            widest = std::max(widest, line.indent * metrics.horizontalAdvance(QLatin1Char('0')) +
                                          std::max(metrics.horizontalAdvance(line.text),
                                                   metrics.boundingRect(line.text).right() + 1));
        if (widest < width())
            break;
        // A 400-pixel box with a widest line of 500 turns 12 points into 12 × 399 / 500 × 0.99 ≈
        // 9.48. After four rounds the last size is kept even if a line still reaches past the
        // edge.
        font.setPointSizeF(font.pointSizeF() * (width() - 1) / widest * 0.99);
    }
    setFont(font);
}

void PictureBox::print_line(const QString &text, QColor colour, int indent)
{
    const QFontMetrics metrics(font());
    const int left = indent * metrics.horizontalAdvance(QLatin1Char('0'));
    {
        QPainter painter(&image_);
        painter.setFont(font());
        // The baseline sits one ascent below the line's top. The colour is judged against the
        // window colour because the image was filled with it.
        draw_outlined_text(painter, QPointF(left, next_top_ + metrics.ascent()), text, colour,
                           palette().color(QPalette::Window));
    }
    next_top_ += metrics.height();
    printed_.append({text, colour, indent});
    update();
}

QString PictureBox::number_text(int number)
{
    // 42 gives " 42" and -5 gives " -5".
    return QLatin1Char(' ') + QString::number(number);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawImage(QPoint(0, 0), image_);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    fit_image();
    QWidget::resizeEvent(event);
}

// The image grows with the box and keeps what it holds; it never shrinks, as a box made smaller and
// larger again shows its old picture.
void PictureBox::fit_image()
{
    // An image of 300 × 200 in a box now 250 × 400 grows to 300 × 400; a zero-sized box still gets
    // a 1 × 1 image.
    const QSize wanted = image_.size().expandedTo(size()).expandedTo(QSize(1, 1));
    if (wanted == image_.size())
        return;
    QImage grown(wanted, QImage::Format_RGB32);
    grown.fill(palette().color(QPalette::Window));
    if (!image_.isNull()) {
        QPainter painter(&grown);
        // The old contents go to the top-left, and the new space keeps the window colour.
        painter.drawImage(QPoint(0, 0), image_);
    }
    image_ = grown;
}
