/*
 * Positions and font sizes come from design values multiplied by a scale. keep_inside shifts a
 * control, or a group as one, back into an area while keeping its size.
 */
#include "kit/design.h"

#include "app/layout.h"
#include "app/screenlayout.h"

#include <QWidget>

#include <algorithm>

void place(QWidget *control, const Design &design, float scale)
{
    // place_control receives width, height, left and top, each multiplied by the same scale.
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
    // A single control is treated as a one-member group.
    keep_inside(QList<QWidget *>{control}, area);
}

void keep_inside(const QList<QWidget *> &group, QSize area)
{
    // A default QRect is null, so the first united rectangle is the first control's.
    QRect united;
    for (const QWidget *control : group)
        united |= control->geometry();
    // Example: an area 800 wide and a united rect at left 760, 100 wide gives min(760, 700) = 700,
    // a shift of −40. A group wider than the area is pinned to 0.
    const int left = std::max(0, std::min(united.left(), area.width() - united.width()));
    const int top = std::max(0, std::min(united.top(), area.height() - united.height()));
    const QPoint shift(left - united.left(), top - united.top());
    // Nothing moves when the group already fits.
    if (shift.isNull())
        return;
    for (QWidget *control : group)
        control->move(control->pos() + shift);
}
