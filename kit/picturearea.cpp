/*
 * Shows an SVG drawing in a widget. set_picture loads it and repaints. paintEvent renders it from
 * the top-left corner at drawn_size_, or at the drawing's default size while drawn_size_ is empty.
 */
#include "kit/picturearea.h"

#include <QPainter>
#include <QPaintEvent>

PictureArea::PictureArea(const QString &picture, QWidget *parent) : QWidget(parent)
{
    set_picture(picture);
}

void PictureArea::set_picture(const QString &picture)
{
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

QSize PictureArea::picture_size() const
{
    // A drawing that failed to load, or an empty path, reports an empty size.
    return picture_.isValid() ? picture_.defaultSize() : QSize();
}

void PictureArea::paintEvent(QPaintEvent *event)
{
    if (!picture_.isValid())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QSizeF size = drawn_size_.isEmpty() ? QSizeF(picture_.defaultSize()) : drawn_size_;
    picture_.render(&painter, QRectF(QPointF(0, 0), size));
}
