/*
 * Turns design units into pixels and point sizes for controls, then corrects what the scaled
 * layout gets wrong: keep_inside moves controls or groups back into the client area, and the label
 * helpers measure where a label's text is actually drawn. shift_text_inside and fit_font both work
 * from text_ink, so their limits are in the parent's pixels. fit_answer is fit_font with its left
 * limit taken from the "=" label's ink.
 */
#include "look/design.h"

#include "look/layout.h"
#include "look/screenlayout.h"

#include <QFontMetrics>
#include <QLabel>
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
    keep_inside(QList<QWidget *>{control}, area);
}

namespace {

// The start of a span of `size` at `start` moved inside [0, room], `margin` from the edge it crossed.
int kept_inside(int start, int size, int room, int margin)
{
    // The margin is capped at half the spare room, so a group too wide for its margin on both
    // sides is centred; with no spare room the margin is 0. Example: room 100, size 80, margin 30
    // gives margin 10, and a start of 50 moves to 10.
    margin = std::max(0, std::min(margin, (room - size) / 2));
    if (start + size > room)
        start = room - margin - size;
    // A span wider than the room ends up at 0: the first branch makes start negative, and the
    // margin is then 0.
    if (start < 0)
        start = std::max(0, std::min(margin, room - size));
    return start;
}

} // namespace

void keep_inside(const QList<QWidget *> &group, QSize area, int margin)
{
    QRect united;
    for (const QWidget *control : group)
        united |= control->geometry();
    const int left = kept_inside(united.left(), united.width(), area.width(), margin);
    // Vertically no margin is kept: a group that crosses the bottom sits flush with it.
    const int top = kept_inside(united.top(), united.height(), area.height(), 0);
    const QPoint shift(left - united.left(), top - united.top());
    if (shift.isNull())
        return;
    for (QWidget *control : group)
        control->move(control->pos() + shift);
}

QRect text_ink(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect room = label->geometry();
    const int width = metrics.horizontalAdvance(label->text());
    int left = room.left();
    if (label->alignment() & Qt::AlignRight)
        left = room.right() + 1 - width;
    else if (label->alignment() & Qt::AlignHCenter)
        left = room.left() + (room.width() - width) / 2;
    const QRect tight = metrics.tightBoundingRect(label->text());
    // The box starts where the text's advance starts, or further left where a glyph overhangs. It
    // ends at the advance or at the ink's right edge, whichever is further. It spans the label's
    // full height.
    return QRect(left + std::min(0, tight.left()), room.top(),
                 std::max(width, tight.right() + 1) - std::min(0, tight.left()), room.height());
}

void shift_text_inside(QLabel *label, int left_limit, int right_limit)
{
    const QRect ink = text_ink(label);
    int shift = 0;
    if (ink.right() > right_limit)
        shift = std::max(right_limit - ink.right(), left_limit - ink.left());
    else if (ink.left() < left_limit)
        shift = std::min(left_limit - ink.left(), right_limit - ink.right());
    // The label moves only towards the limit it crossed. A text crossing both limits would get a
    // shift in the wrong direction and stays where it is.
    if (shift != 0 && (shift < 0) == (ink.right() > right_limit))
        label->move(label->x() + shift, label->y());
}

void fit_font(QLabel *label, double points, int left_limit, int right_limit)
{
    const QRect place = label->geometry();
    // The label's own edges narrow the limits, so the text never runs past its own place.
    const int left = std::max(place.left(), left_limit);
    const int right = std::min(place.right(), right_limit);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    // glyph widths do not grow quite in step with the size: a few rounds settle it
    for (int round = 0; round < 4; ++round) {
        const QRect ink = text_ink(label);
        const int over = std::max(left - ink.left(), ink.right() - right);
        if (over <= 0 || ink.width() <= 0)
            return;
        // The size is scaled by the share of the width kept after taking off twice the overshoot,
        // and a little more. Example: ink 200 wide and 20 over gives 160 / 200 × 0.98, that is
        // 0.784 of the size.
        const double kept = double(std::max(1, ink.width() - 2 * over)) / ink.width();
        font.setPointSizeF(font.pointSizeF() * kept * 0.98);
        label->setFont(font);
    }
}

void fit_answer(QLabel *answer, double points, const QLabel *equals, int client_width)
{
    // a gap of a twentieth of the sign's height keeps "=" and the first digit apart
    fit_font(answer, points, text_ink(equals).right() + equals->height() / 20, client_width - 1);
}
