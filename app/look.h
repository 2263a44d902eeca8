#pragma once

#include <QColor>

class QAbstractButton;
class QLabel;
class QWidget;

// The look the screens share: buttons filled with one colour, labels without a background.

// A push button filled with `fill`; a checked (selected) option button looks pressed.
void colour_button(QAbstractButton *button, QColor fill);

// Breaks a caption that is wider than its button into lines, as the platform's buttons do.
void wrap_caption(QAbstractButton *button);

// Text colour, no background of its own.
void colour_label(QLabel *label, QColor text);

// A plain background colour for a window area or a container.
void fill_background(QWidget *widget, QColor fill);
