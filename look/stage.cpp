// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/stage.h"

#include "look/layout.h"

#include <QWidget>

#include <algorithm>

QRect stage_rect(QSize client)
{
    // The design width at the height's scale, capped at the client width, so a narrow client area
    // is all stage.
    const int width = std::min<int>(client.width(), scaled(layout_scale(client.height()), design_width));
    // With integer halving, an odd leftover pixel goes to the right side.
    return {(client.width() - width) / 2, 0, width, client.height()};
}

QWidget *make_stage(QWidget *area)
{
    auto *stage = new QWidget(area);
    stage->setObjectName(QStringLiteral("stage"));
    stage->setAutoFillBackground(false);  // the area's background shows through
    return stage;
}

QSize place_stage(QWidget *stage, QSize client)
{
    const QRect rect = stage_rect(client);
    stage->setGeometry(rect);
    return rect.size();
}

QRect inside_side_frame(QRect stage, int client_width, int border)
{
    // Frame edges in the stage's own pixels, clamped to the stage; e.g. stage x 0, width 800,
    // client 800, border 20 gives 20 to 780, width 760.
    const int left = std::max(0, border - stage.x());
    const int right = std::min(stage.width(), client_width - stage.x() - border);
    return {left, 0, std::max(0, right - left), stage.height()};
}
