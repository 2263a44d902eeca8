// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/exercisedrivers.h"

#include <map>

// Generated from the list of exercises: calls each exercise's register_<name>_drivers().
void register_listed_exercise_drivers();

namespace {

// order keeps the order of first registration, which the maps, sorted by key, do not.
struct Registered
{
    QList<ScreenName> order;
    std::map<ScreenName, ExerciseDriver> drivers;
    std::map<ScreenName, MakeEngineAnswerer> answerers;
};

Registered &registered_storage()
{
    static Registered storage;
    return storage;
}

// Every look goes through here, so no test has to ask for the registering.
const Registered &registered()
{
    // A function-local static runs the registering exactly once, on the first look, even across
    // threads.
    static const bool done = [] {
        register_listed_exercise_drivers();
        return true;
    }();
    (void)done;
    return registered_storage();
}

} // namespace

void register_exercise_driver(ScreenName screen, ExerciseDriver driver)
{
    // Registering writes to the storage directly, not through registered(), so calls made while
    // the registering runs do not re-enter its one-time initialiser.
    Registered &storage = registered_storage();
    // insert_or_assign reports true only for a new key: registering a screen again replaces its
    // driver but keeps its first place in the order.
    if (storage.drivers.insert_or_assign(screen, std::move(driver)).second)
        storage.order.append(screen);
}

void register_engine_answerer(ScreenName screen, MakeEngineAnswerer make)
{
    registered_storage().answerers.insert_or_assign(screen, make);
}

const ExerciseDriver *exercise_driver(ScreenName screen)
{
    const auto &drivers = registered().drivers;
    const auto found = drivers.find(screen);
    // Map nodes do not move, so the returned pointer stays valid through later registrations.
    return found == drivers.end() ? nullptr : &found->second;
}

MakeEngineAnswerer engine_answerer(ScreenName screen)
{
    const auto &answerers = registered().answerers;
    const auto found = answerers.find(screen);
    return found == answerers.end() ? nullptr : found->second;
}

QList<ScreenName> driven_screens()
{
    return registered().order;
}

const DrivenEntryTexts *driven_entry(const ExerciseDriver &driver, const QString &list_text)
{
    // The first entry with that list text wins, and the pointer points into driver.entries.
    for (const DrivenEntryTexts &entry : driver.entries)
        if (QString::fromUtf8(entry.list_text) == list_text)
            return &entry;
    return nullptr;
}
