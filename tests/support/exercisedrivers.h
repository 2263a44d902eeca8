// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/catalogue.h"
#include "support/engineanswerer.h"
#include "support/exercisedriver.h"

#include <QList>

#include <memory>

// What the tests know of each exercise, registered by the exercise itself: its folder exercises/<name>/ holds
// <name>driver.cpp, built into the test support only, which defines register_<name>_drivers(). The test support
// calls those for every exercise in the list of exercises/CMakeLists.txt, in its order, before the first look.
// Everything is keyed by the exercise's screen name, which the catalogue entries carry.

// The screen's contract-test driver; called once per exercise.
void register_exercise_driver(ScreenName screen, ExerciseDriver driver);
// The screen's engine, as the engine drill test answers it; called once per exercise.
void register_engine_answerer(ScreenName screen, MakeEngineAnswerer make);
// The same for an answerer made as Answerer(random, adding).
template <typename Answerer>
void register_engine_answerer(ScreenName screen)
{
    register_engine_answerer(screen, [](RandomSource &random, bool adding) -> std::unique_ptr<EngineAnswerer> {
        return std::make_unique<Answerer>(random, adding);
    });
}

// nullptr when the exercise registered none.
const ExerciseDriver *exercise_driver(ScreenName screen);
MakeEngineAnswerer engine_answerer(ScreenName screen);

// The screens that registered a driver, in the order of the list of exercises.
QList<ScreenName> driven_screens();

// The driver's texts for the catalogue entry with this list text; nullptr when the driver names no such entry.
const DrivenEntryTexts *driven_entry(const ExerciseDriver &driver, const QString &list_text);
