#pragma once

#include <QtGlobal>

// Screen-scaled layout arithmetic. A design unit is one pixel of a client area 569 pixels high.

inline constexpr int reference_client_height = 569;

// client height ÷ 569 as a 32-bit float
float layout_scale(int client_height);

// scale × design value in 32-bit float, rounded to nearest with halves to even (12.5 → 12, 13.5 → 14)
qint16 scaled(float scale, int design_value);

// scale × design font size in 32-bit float, not rounded
float scaled_font(float scale, float design_points);

// floor(client height ÷ 5)
int height_unit(int client_height);

// floor(height unit ÷ 5)
int small_unit(int height_unit);

// floor(client height × figure ÷ divisor), the fonts of the fifths-of-the-height screens
int fifths_font(int client_height, int figure, int divisor);

// The points of the texts a pupil reads on buttons and in message boxes: the score screen's buttons, 14 at 569.
int pupil_text_points(int client_height);

// a fractional pixel value as the 16-bit integer a control is placed at (nearest, halves to even)
qint16 to_pixels(double value);
