#pragma once

#include <QList>

#include <climits>

class QLabel;
class QRect;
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
// their united area needs, so they keep their spacing and never pile on each other. With a `margin`, a group that
// crosses the right edge stops that far from it, or is centred across where the area is too narrow for it.
void keep_inside(const QList<QWidget *> &group, QSize area, int margin = 0);

// Where a label's one line of text is drawn (its alignment in its place), in its parent's pixels.
QRect text_ink(const QLabel *label);

// Moves a label across, as far as the room between `left_limit` and `right_limit` (in its parent's pixels) allows,
// so that its text's ink lies between them; a text wider than that room is left to fit_font.
void shift_text_inside(QLabel *label, int left_limit, int right_limit);

// A label's font at `points`, or smaller where its text would reach past its own edges or past `left_limit` or
// `right_limit` (in its parent's pixels): a long answer shrinks rather than runs over its neighbours.
void fit_font(QLabel *label, double points, int left_limit = INT_MIN, int right_limit = INT_MAX);

// The answer of a problem line at `points`, or smaller where it would reach back over `equals` ("=") or past the
// window's right edge (`client_width`).
void fit_answer(QLabel *answer, double points, const QLabel *equals, int client_width);
