/*
 * Shows an SVG drawing from the widget's top-left corner, at its natural size, at an explicit
 * size, or scaled by a design factor. drawn_rect decides the target rectangle and paintEvent
 * renders into it. When a continuation is set with a positive scale, paint_continued instead
 * builds an image with the drawing's middle band repeated in slices across the width. It reuses
 * that image until its device-pixel size changes. Every setter that can alter that image clears
 * continued_ before asking for a repaint.
 */
#include "look/picturearea.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

PictureArea::PictureArea(const QString &picture, QWidget *parent) : QWidget(parent)
{
    set_picture(picture);
}

void PictureArea::set_picture(const QString &picture)
{
    // For an empty path an empty byte array is loaded, which leaves the renderer invalid, so
    // drawn_rect is empty and paintEvent paints nothing.
    continued_ = QImage();
    if (picture.isEmpty())
        picture_.load(QByteArray());
    else
        picture_.load(picture);
    update();
}

void PictureArea::set_drawn_size(QSizeF size)
{
    drawn_size_ = size;
    update();
}

void PictureArea::set_design_scale(float scale)
{
    // Only a changed scale drops the cached image; a changed width already shows up as a new size
    // in paint_continued.
    if (scale != design_scale_)
        continued_ = QImage();
    design_scale_ = scale;
    update();
}

void PictureArea::set_continuation(Continuation continuation)
{
    continuation_ = continuation;
    continued_ = QImage();
    update();
}

QRectF PictureArea::drawn_rect() const
{
    if (!picture_.isValid())
        return {};
    // An explicit drawn size wins over everything else; after it, a scale of 0 or below gives the
    // natural size.
    if (!drawn_size_.isEmpty())
        return {QPointF(0, 0), drawn_size_};
    QSizeF size = picture_.defaultSize();
    if (design_scale_ <= 0)
        return {QPointF(0, 0), size};
    size *= design_scale_;
    // With a continuation the width always follows the area, since the slices fill whatever room
    // there is; only the height takes the scale.
    if (continuation_)
        return {QPointF(0, 0), QSizeF(width(), size.height())};
    // A drawing 800 wide at scale 1.5 in a 1000-pixel area is drawn 1000 wide instead of 1200.
    size.setWidth(std::min(size.width(), double(width())));
    return {QPointF(0, 0), size};
}

QSize PictureArea::picture_size() const
{
    return picture_.isValid() ? picture_.defaultSize() : QSize();
}

void PictureArea::paintEvent(QPaintEvent *event)
{
    if (!picture_.isValid())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (continuation_ && design_scale_ > 0)
        paint_continued(painter);
    else
        picture_.render(&painter, drawn_rect());
}

void PictureArea::paint_continued(QPainter &painter)
{
    const QSize drawn = drawn_rect().size().toSize();
    // The cache is compared in device pixels, so a screen with another pixel ratio also rebuilds
    // it.
    if (continued_.size() != drawn * devicePixelRatio()) {
        continued_ = QImage(drawn * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        continued_.setDevicePixelRatio(devicePixelRatio());
        continued_.fill(Qt::transparent);
        QPainter into(&continued_);
        into.setRenderHint(QPainter::Antialiasing);
        const Continuation &cut = *continuation_;
        const QSizeF whole = picture_.defaultSize();
        const QRectF view = picture_.viewBoxF();
        const double scale = design_scale_;
        const double height = whole.height() * scale;
        // one piece of the picture, [from, to) in picture units, drawn over [left, right) pixels, clipped there so
        // that neighbours meet on a whole pixel without a seam
        auto draw = [&](double from, double to, int left, int right) {
            if (right <= left)
                return;
            into.save();
            into.setClipRect(QRect(left, 0, right - left, drawn.height()));
            // Narrowing the view box to the piece makes render stretch just that piece over the
            // target rectangle.
            picture_.setViewBox(QRectF(from, 0, to - from, whole.height()));
            picture_.render(&into, QRectF(left, 0, right - left, height));
            into.restore();
        };
        const int left_part = qRound(cut.cut_left * scale);
        const int right_part = qRound((whole.width() - cut.cut_right) * scale);
        // Take a drawing 100 wide, cut at 20 and 80 with pitch 10, at scale 2 in a 300-pixel area.
        // The ends take 40 pixels each and room is 220. The cut holds 6 slices, and 220 / 20 gives
        // 11 slices of 20 pixels, taken from 20, 30 up to 70 and then round again.
        const int room = drawn.width() - left_part - right_part;
        const int slices_in_cut = std::max(1, qRound((cut.cut_right - cut.cut_left) / cut.pitch));
        const int slices = std::max(1, qRound(room / (cut.pitch * scale)));
        draw(0, cut.cut_left, 0, left_part);
        for (int k = 0; k < slices; ++k) {
            const double from = cut.cut_left + cut.pitch * (k % slices_in_cut);
            // The integer edges room * k / slices start each slice where the one before ended.
            // Slice widths therefore differ by at most one pixel and leave no gap.
            draw(from, from + cut.pitch, left_part + room * k / slices, left_part + room * (k + 1) / slices);
        }
        draw(cut.cut_right, whole.width(), drawn.width() - right_part, drawn.width());
        // The renderer's own view box is put back, so later renders show the whole drawing.
        picture_.setViewBox(view);
    }
    painter.drawImage(QPoint(0, 0), continued_);
}
