#pragma once

#include <QColor>

class QImage;
class QWidget;

// How much of what is drawn on `background` in `image` (its ink: pixels of another colour) reads on it at 4.5:1
// or better, from 0 (nothing) to 1; 0 also when nothing is drawn.
double readable_share(const QImage &image, QColor background);

// The part of the window's client area under `control`, as the screen shows it.
QImage shown_under(const QWidget *control);
