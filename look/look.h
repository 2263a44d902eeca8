#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

#include <array>
#include <cstddef>

class QAbstractButton;
class QLabel;
class QWidget;

// The look the screens share: buttons filled with one colour, labels without a background.

// The desktop's widget style with the program's own pictures where Qt's would load image plugins. Needs a
// QApplication and must run before any widget exists.
void use_program_style();

// Menu bars and menus, the pupil's えらぶ included, grow with the display: the desktop's size serves a display up
// to 1080 pixels high, a taller one scales it by its height over 1080 (twice at 3840×2160). Every screen calls it
// as it is made, for the display it is made on.
void scale_menus_to_display(int display_height);

// The one rule by which what is drawn at the desktop's size grows on a tall display: 1 up to 1080 pixels high,
// the height over 1080 above (2 at 3840×2160).
double desktop_scale(int display_height);

// A window laid out in the desktop's pixels (the records and learner windows) grows by `factor`: the window's own
// font, and each control of `area` in its place, size and font of its own. Before anything measures the fonts.
void scale_window_controls(QWidget *window, QWidget *area, double factor);

// Gives a control the name tests and the program know it by.
template <typename Control>
Control *named(Control *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

// Element `index` of a control array is known as "base(index)", as in "cmd1(3)".
inline QString array_name(const QString &base, int index)
{
    return base + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Fills a control array: make(i) creates element i, which is then named "base(i)".
template <typename Control, std::size_t N, typename Make>
void make_array(std::array<Control *, N> &controls, const QString &base, Make make)
{
    for (std::size_t i = 0; i < N; ++i)
        controls[i] = named(make(static_cast<int>(i)), array_name(base, static_cast<int>(i)));
}

// The font size in whole points (at least 1), keeping the face and weight.
void set_point_size(QWidget *control, int points);

// A push button drawn flat, filled with `fill`; a checked (selected) option button is a shade darker.
void colour_button(QAbstractButton *button, QColor fill);
// The fill colour_button gave the button; an invalid colour for any other button.
QColor button_fill(const QAbstractButton *button);

// Breaks a caption that is wider than its button into lines, so the whole caption shows. Where the caption
// needs two lines and breaking after `preferred_break` characters gives two that fit, it breaks there
// (between words: "がくしゅう" / "する人").
void wrap_caption(QAbstractButton *button, int preferred_break = 0);

// Text colour, no background of its own.
void colour_label(QLabel *label, QColor text);

// A label in the gothic face, text centred, in `colour`, without a background of its own.
QLabel *transparent_label(QWidget *parent, const QString &name, QColor colour, bool bold);
// The same, drawing its text with a dark rim where `colour` does not read on `background`, the colour behind it.
QLabel *outlined_label(QWidget *parent, const QString &name, QColor colour, bool bold, QColor background);
// The same for a label made elsewhere.
void make_transparent(QLabel *label, QColor colour, bool bold);

// Lets the label's text wrap inside it, and makes the font smaller only where the wrapped text would still
// not fit its height, so the whole text can always be read.
void wrap_to_fit(QLabel *label);
// Keeps the label's lines as its text breaks them, and makes the font smaller until they fit.
void shrink_to_fit(QLabel *label);

// The content colour of a window (white on common desktops), not the grey of dialogs and buttons.
QColor window_colour();

// A plain background colour for a window area or a container.
void fill_background(QWidget *widget, QColor fill);

// An icon drawn from an SVG file, as Qt's SVG icon engine draws it, without loading Qt's image plugins.
QIcon svg_icon(const QString &file);

// An SVG file drawn over a transparent image of `pixels` at the pixel ratio `ratio`. Safe on any thread.
QImage svg_image(const QString &file, QSize pixels, qreal ratio = 1.0);
