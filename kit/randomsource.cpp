/*
 * Draws doubles in [0, 1) from a 64-bit Mersenne Twister seeded from the high-resolution clock;
 * draw_below scales one draw into an index.
 */
#include "kit/randomsource.h"

#include <chrono>
#include <cmath>

int draw_below(RandomSource &random, int range)
{
    // Range 6 with a draw of 0.999 gives floor(5.994) = 5.
    return static_cast<int>(std::floor(range * random.next()));
}

ClockSeededRandom::ClockSeededRandom()
{
    reseed();
}

double ClockSeededRandom::next()
{
    // 53 random bits give every double of [0, 1) on the 2^-53 grid, never 1
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void ClockSeededRandom::reseed()
{
    generator_.seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

