// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class Screen;

// One item of a menu: its object name, its text and its shortcut (empty: none).
struct MenuItem
{
    QString name;
    QString text;
    QKeySequence shortcut = {};
};

// The first menu of every exercise screen (えらぶ, object name mnufile). The exercises word and name its items
// each in their own way, so those come from the screen.
struct ExerciseMenuItems
{
    QString title;
    std::optional<MenuItem> again;  // もういちど, やりなおし: the drill starts again; not every exercise has it
    MenuItem other;                 // ほかのもんだい, ちがうもんだい: back to the title screen
    MenuItem end;                   // おわる, おわり: the program ends
};

// The menu and its items as made; `again` is nullptr where the exercise has no such item.
struct ExerciseMenu
{
    QMenu *menu = nullptr;
    QAction *again = nullptr;
    QAction *other = nullptr;
    QAction *end = nullptr;
};

// Adds the menu to the screen's menu bar, after any menu already there. `again` runs for the again item;
// `may_leave` (empty: always) is asked each time the other item is chosen, and false keeps the pupil on the screen.
ExerciseMenu add_exercise_menu(Screen *screen, const ExerciseMenuItems &items, std::function<void()> again = {},
                               std::function<bool()> may_leave = {});
