#include "app/design.h"

#include "app/layout.h"
#include "app/screenlayout.h"

#include <QWidget>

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
