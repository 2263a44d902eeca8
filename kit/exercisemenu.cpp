// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/exercisemenu.h"

#include "app/drill.h"
#include "app/screen.h"
#include "app/screenops.h"
#include "look/look.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction *add_item(QMenu *menu, const MenuItem &item)
{
    QAction *action = named(menu->addAction(item.text), item.name);
    if (!item.shortcut.isEmpty())
        action->setShortcut(item.shortcut);
    return action;
}

} // namespace

ExerciseMenu add_exercise_menu(Screen *screen, const ExerciseMenuItems &items, std::function<void()> again,
                               std::function<bool()> may_leave)
{
    ExerciseMenu made;
    // The menu goes after any already on the bar and always takes the object name mnufile,
    // whatever its title.
    made.menu = named(screen->menuBar()->addMenu(items.title), QStringLiteral("mnufile"));
    if (items.again) {
        made.again = add_item(made.menu, *items.again);
        // The callback is moved into the slot; an empty one makes the item do nothing.
        QObject::connect(made.again, &QAction::triggered, screen, [again = std::move(again)] {
            if (again)
                again();
        });
    }
    made.other = add_item(made.menu, items.other);
    made.end = add_item(made.menu, items.end);
    // may_leave is asked on every choice, not once, and an empty one lets the pupil leave at once.
    QObject::connect(made.other, &QAction::triggered, screen, [screen, may_leave = std::move(may_leave)] {
        if (!may_leave || may_leave())
            back_to_title(screen->screen_name());
    });
    // The end item takes no callback from the exercise: choosing it always ends the program.
    QObject::connect(made.end, &QAction::triggered, screen, [] { screens().end_program(); });
    return made;
}
