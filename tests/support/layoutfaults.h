#pragma once

#include <QList>
#include <QMap>
#include <QRect>
#include <QStringList>

class QMainWindow;
class QWidget;

// Layout checks that walk a screen's controls, whatever they are; each returns one line per fault found,
// naming the control, so that a failing check says where to look.

// The ink of the text a control draws, in its own pixels: a label's or button's text as its font, alignment
// and wrapping place it (also past the control's edges, where it would be cut off), a picture box's printed
// lines. An estimate: a pixel at its edge is left out.
QList<QRect> text_rects(const QWidget *control);

// Visible controls, and texts drawn by them or by the client area itself, that reach outside the client area.
QStringList outside_client_area(const QMainWindow *screen);

// Visible texts, as far as their control draws them, on which a visible control drawn above them lies (a later
// sibling of the text's control or of one of its containers). A transparent label covers only with its text. Controls whose names start with
// `moving` (when given) move about by themselves and may cross one another.
QStringList covered_texts(const QMainWindow *screen, const QString &moving = {});

// Visible buttons on which a visible control other than a button drawn above them lies, if only along an edge.
QStringList covered_buttons(const QMainWindow *screen);

// Picture copies (pictures in a box, as a pupil counts them) that do not lie wholly inside their box, or on which
// a visible control drawn above them lies.
QStringList copies_outside_their_box(const QMainWindow *screen);

// The answer's text (`lblkotae`) where it does not stand wholly right of the "=" text (`lblha`); nothing for a
// screen without them.
QStringList answer_over_equals(const QMainWindow *screen);

// Lines printed in a visible picture box that fall on a picture drawn into it rather than on its background.
QStringList prints_over_pictures(const QMainWindow *screen);

// On a screen with a stage: a control beside the stage rather than on it, the stage off the middle of the client
// area, or narrower than the design's width at the height's scale where the client area has room for it; and a
// background that stops short of one side edge (what the background draws near the left edge, with the stage
// hidden, is missing near the right one, or the other way round).
QStringList off_centre_or_bare_sides(const QMainWindow *screen);

// Visible labels on the stage whose text stands on a drawing of the screen's own (a frame, a banner, a picture under
// the controls): with every other control hidden, the background under the text's ink must be even along each row
// (a gradient that changes from row to row is even). Labels named in `on_picture` stand on their picture by design.
QStringList texts_over_drawings(const QMainWindow *screen, const QStringList &on_picture = {});

// The pictures drawn now under the controls (the client area's own picture, the pictures in visible picture
// boxes), in client pixels, keyed by where they are drawn and what they show.
QMap<QString, QRectF> drawn_pictures(const QMainWindow *screen);
