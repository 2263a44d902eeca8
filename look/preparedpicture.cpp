#include "look/preparedpicture.h"

#include "look/look.h"

#include <QPainter>
#include <QSvgRenderer>

#include <system_error>

namespace {

QSize device_pixels(const QWidget *widget)
{
    return (QSizeF(widget->size()) * widget->devicePixelRatioF()).toSize();
}

} // namespace

PreparedPicture::PreparedPicture(const QString &picture, QWidget *parent) : QWidget(parent), picture_(picture)
{
}

// a drawing under way ends before the control goes
PreparedPicture::~PreparedPicture() = default;

void PreparedPicture::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    prepare();
}

void PreparedPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        prepare();
}

void PreparedPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painted_ = true;
    if (const QImage drawn = take_drawing();
        drawn.size() == device_pixels(this) && drawn.devicePixelRatio() == devicePixelRatioF()) {
        painter.drawImage(QPointF(0, 0), drawn);
        return;
    }
    if (!renderer_)
        renderer_ = std::make_unique<QSvgRenderer>(picture_);
    renderer_->render(&painter, rect());
}

void PreparedPicture::prepare()
{
    take_drawing();  // one for an older size is finished first, never left running
    if (painted_ || size().isEmpty())
        return;
    try {
        drawing_ = std::async(std::launch::async, svg_image, picture_, device_pixels(this), devicePixelRatioF());
    } catch (const std::system_error &) {
        // no thread to be had: the paint draws it
    }
}

QImage PreparedPicture::take_drawing()
{
    return drawing_.valid() ? drawing_.get() : QImage();
}
