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
    design_scale_ = scale;
    update();
}

QRectF PictureArea::drawn_rect() const
{
    if (!picture_.isValid())
        return {};
    if (!drawn_size_.isEmpty())
        return {QPointF(0, 0), drawn_size_};
    QSizeF size = picture_.defaultSize();
    if (design_scale_ > 0) {
        size *= design_scale_;
        size.setWidth(std::min(size.width(), double(width())));
    }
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
    picture_.render(&painter, drawn_rect());
}
