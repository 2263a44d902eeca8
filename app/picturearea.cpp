#include "app/picturearea.h"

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
    picture_.render(&painter, QRectF(QPointF(0, 0), picture_.defaultSize()));
}
