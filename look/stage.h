// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// A screen is designed for an area 800 by 569 design units (about 4:3). A wider client area keeps that design in
// its middle, on the stage, and its background runs on to both edges; a narrower one (5:4) is all stage.

inline constexpr int design_width = 800;

// The stage of a client area: the design's width at the height's scale, or the whole width where that is less,
// centred across the client area, its whole height.
QRect stage_rect(QSize client);

// A transparent child of `area` (a screen's central widget) that holds the screen's controls, so that they keep
// their design places on a wide display while `area` paints the background across the whole client area.
QWidget *make_stage(QWidget *area);

// Puts `stage` on the stage of a client area of `client` pixels and returns its size: the room the controls are
// placed and kept in.
QSize place_stage(QWidget *stage, QSize client);

// The part of the stage, in its own pixels, clear of a frame `border` pixels wide that runs along both side edges of
// a client area `client_width` wide: on a wide display the whole stage, on a narrow one (5:4) less.
QRect inside_side_frame(QRect stage, int client_width, int border);
