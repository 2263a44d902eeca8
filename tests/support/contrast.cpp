#include "support/contrast.h"

#include "look/outlinedtext.h"

#include <QImage>
#include <QMainWindow>
#include <QWidget>

double readable_share(const QImage &image, QColor background)
{
    int ink = 0;
    int readable = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.rgb() == background.rgb())
                continue;
            ++ink;
            if (contrast_ratio(pixel, background) >= 4.5)
                ++readable;
        }
    return ink == 0 ? 0 : double(readable) / ink;
}

QImage shown_under(const QWidget *control)
{
    const auto *screen = static_cast<const QMainWindow *>(control->window());
    QWidget *client = screen->centralWidget();
    return client->grab(QRect(control->mapTo(client, QPoint(0, 0)), control->size())).toImage();
}
