// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

class DrillEngine;
class RandomSource;

// One exercise's engine, made fresh for a test and answered without its screen, each exercise through its own
// judging, so that checks shared by every engine stay free of any one exercise.
class EngineAnswerer
{
public:
    virtual ~EngineAnswerer() = default;

    virtual DrillEngine &engine() = 0;
    // Draws a new problem (of the entry's sign) and answers it right or wrong; true when the engine judged it right.
    virtual bool answer(bool right) = 0;
    // Whether a wrong answer leads to more tries at the same problem that never count (the carry game's hint).
    virtual bool has_later_tries() const { return false; }
    // One such try at the problem answered wrong last.
    virtual void answer_again(bool /*right*/) {}
    // Gives the current problem an answer the engine must send back unjudged (an empty box, a number too large):
    // whether it did; nothing where the exercise has no such answer.
    virtual std::optional<bool> answer_unjudged() { return std::nullopt; }
};

// The usual answerer's ground: an engine made from the random source alone, and the entry's sign.
template <typename Engine>
class EngineAnswererOf : public EngineAnswerer
{
public:
    EngineAnswererOf(RandomSource &random, bool adding) : engine_(random), adding_(adding) {}
    DrillEngine &engine() override { return engine_; }

protected:
    Engine engine_;
    bool adding_;
};

// Makes an engine drawing from `random` with its answerer; `adding`: the entry's sign is not minus.
using MakeEngineAnswerer = std::unique_ptr<EngineAnswerer> (*)(RandomSource &random, bool adding);
