#pragma once

#include "kit/drillcounter.h"

// Base of every exercise engine: the drill of ten problems, run the same way by all of them.
// Only the engine counts: the call that judges an answer to a problem counts a right one by the exercise's own
// rule (which answer counts, and when). The screen reads counter(), moves on with advance() and starts again with
// restart(); neither draws, so the screen draws the next problem itself when the drill goes on.
class DrillEngine
{
public:
    const DrillCounter &counter() const { return counter_; }

    // Next problem; true when the drill is over (the tenth problem is done).
    bool advance() { return counter_.advance(); }
    // A new drill: problem 1, no right answers.
    void restart() { counter_.restart(); }

protected:
    DrillEngine() = default;
    ~DrillEngine() = default;

    // For the engine's judging only.
    void count_right() { counter_.count_right(); }
    bool count_if_right(bool right)
    {
        if (right)
            count_right();
        return right;
    }

private:
    DrillCounter counter_;
};
