#pragma once

#include <functional>

// Waits that keep the screens alive: pending events are processed all the while.
class Pacer
{
public:
    virtual ~Pacer() = default;
    // returns after at least `seconds` on the monotonic clock, or early once the program is ending
    virtual void pause_seconds(int seconds) = 0;
};

// The real pacer: a local event loop woken by a precise timer.
class ClockPacer final : public Pacer
{
public:
    void pause_seconds(int seconds) override;
};

// The pacer in use; tests install a fast one.
Pacer &pacer();
void set_pacer(Pacer *replacement);  // nullptr restores the clock pacer

void pause_seconds(int seconds);

// Runs `then` as soon as no pause is under way: at once, or when the outermost pause returns.
void after_pauses(std::function<void()> then);

// Set once the program is ending: pauses return at once so paused handlers can unwind.
void set_program_ending(bool ending);
bool program_ending();
