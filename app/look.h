#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// The look the screens share: buttons filled with one colour, labels without a background.

// Gives a control the name tests and the program know it by.
template <typename Control>
Control *named(Control *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

// The font size in whole points (at least 1), keeping the face and weight.
void set_point_size(QWidget *control, int points);

// A push button filled with `fill`; a checked (selected) option button looks pressed.
void colour_button(QAbstractButton *button, QColor fill);

// Breaks a caption that is wider than its button into lines, as the platform's buttons do.
void wrap_caption(QAbstractButton *button);

// Text colour, no background of its own.
void colour_label(QLabel *label, QColor text);

// A plain background colour for a window area or a container.
void fill_background(QWidget *widget, QColor fill);
