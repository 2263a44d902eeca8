#pragma once

#include <QList>

class QSize;
class QWidget;

// A control's place and font in design units: pixels of a client area 569 pixels high.
struct Design
{
    int left, top, width, height;
    float font;  // points; 0: no font size of its own
};

// Placed at scale × each design value (width, height, left, top), halves to even.
void place(QWidget *control, const Design &design, float scale);

// Font size scale × design points, not rounded; the face and weight stay.
void size_font(QWidget *control, const Design &design, float scale);

// The layout formulas can reach past the right or bottom edge of a tall display (5:4 ones): such a
// control moves back inside the area (the client area's size: the container may not be laid out yet),
// keeping its size.
void keep_inside(QWidget *control, QSize area);

// The same for controls that belong together (a row of number buttons): they move as one, by the amount
// their united area needs, so they keep their spacing and never pile on each other.
void keep_inside(const QList<QWidget *> &group, QSize area);
