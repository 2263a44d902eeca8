#include "app/design.h"

#include "app/layout.h"
#include "app/screenlayout.h"

#include <QWidget>

#include <algorithm>

void place(QWidget *control, const Design &design, float scale)
{
    place_control(control, scaled(scale, design.width), scaled(scale, design.height), scaled(scale, design.left),
                  scaled(scale, design.top));
}

void size_font(QWidget *control, const Design &design, float scale)
{
    QFont font = control->font();
    font.setPointSizeF(scaled_font(scale, design.font));
    control->setFont(font);
}

void keep_inside(QWidget *control, QSize area)
{
    const QRect place = control->geometry();
    const int left = std::max(0, std::min(place.left(), area.width() - place.width()));
    const int top = std::max(0, std::min(place.top(), area.height() - place.height()));
    if (left != place.left() || top != place.top())
        control->move(left, top);
}
