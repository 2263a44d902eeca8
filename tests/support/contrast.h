#pragma once

#include <QColor>
#include <QStringList>

class QImage;
class QMainWindow;
class QWidget;

// How much of what is drawn on `background` in `image` (its ink: pixels of another colour) reads on it at 4.5:1
// or better, from 0 (nothing) to 1; 0 also when nothing is drawn.
double readable_share(const QImage &image, QColor background);

// The part of the window's client area under `control`, as the screen shows it.
QImage shown_under(const QWidget *control);

// The colour most pixels of `image` have.
QColor dominant_colour(const QImage &image);

// Visible texts of the screen's client area that do not read against what is really behind them: a label's colour
// against the colour most of its text's place shows with the label hidden, a button's caption against its face;
// at least 4.5:1, or 3:1 for large text (24 pixels, or 19 bold). A rimmed label (OutlinedLabel) reads where enough
// of its ink does. Buttons that cannot be pressed are left out: they are meant to look faint.
QStringList unreadable_texts(const QMainWindow *screen);
