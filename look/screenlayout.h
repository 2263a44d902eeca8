#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <functional>
#include <optional>

class QMainWindow;
class QWidget;

// Placing windows and controls on the display.

// The display the screens fill; tests may pin it to a size of their choosing.
QRect display_geometry();
void set_display_override(std::optional<QRect> display);

// What the window manager adds around the window's client area (title bar, borders); fixed-size windows
// (Qt::MSWindowsFixedSizeDialogHint) get no resize handles, maximised ones often no borders: set both before
// sizing. Zero where no window manager runs. An X window manager is asked in advance, no window shown; where it
// cannot tell, the first screen of each kind is placed again once it has been framed.
QMargins frame_margins(const QWidget *window);
// At start-up: finds out whether and how the frames can be known; shows nothing and waits for nothing.
void learn_frame_margins();

// Outer frame, title bar included, covers the whole display; not maximised. Where the frame is learned only once
// the window shows, `lay_out` places the screen's controls again for the client area the frame leaves.
void fill_screen(QMainWindow *window, std::function<void()> lay_out = {});

// The maximised state, for the one screen declared so; a pinned display (tests, pictures) stays as pinned.
void declare_maximised(QWidget *window);

// Outer frame of `outer` pixels, centred on the display.
void size_and_center(QWidget *window, QSize outer);
// Client area (below the menu bar) of `client` pixels, the frame and menu bar around it, centred on the display.
void size_client_and_center(QMainWindow *window, QSize client);
void center_on_screen(QWidget *window);
// A dialog at its own size over the middle of the window that asks (`parent`, or none: the display), kept inside
// the display the screens fill.
void place_over(QWidget *dialog, const QWidget *parent);
// A pupil's box over the lower part of the window that asks, where the screens keep their buttons, its bottom a
// little above the window's: the problem and what is said about the answer stay in view above it. Centred across
// the window, kept inside the display.
void place_low_over(QWidget *dialog, const QWidget *parent);

// Inside the frame, title bar and menu bar: for a main window, its central widget's area.
QSize client_size(const QMainWindow *window);

// Applied in the order width, height, left, top, in the container's pixels.
void place_control(QWidget *control, qint16 width, qint16 height, qint16 left, qint16 top);

// Fractional pixel values, as the fifths-of-the-height screens compute them, to the nearest pixel.
void place_fractional(QWidget *control, double left, double top, double width, double height);
