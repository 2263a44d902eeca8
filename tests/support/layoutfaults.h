#pragma once

#include <QList>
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
