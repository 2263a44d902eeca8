#pragma once

#include <memory>
#include <random>

// Draws uniform in [0, 1); the formulas take the floor. Tests hand in scripted draws.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    virtual void reseed() = 0;  // seed from the clock
};

// Floor of range × a fresh draw: uniform in 0 .. range − 1.
int draw_below(RandomSource &random, int range);

// A generator seeded from the high-resolution clock.
class ClockSeededRandom final : public RandomSource
{
public:
    ClockSeededRandom();
    double next() override;
    void reseed() override;

private:
    std::mt19937_64 generator_;
};

