/*
 * Holds the arithmetic that turns a client height and design values into pixel positions and font
 * sizes. Positions are rounded halves-to-even and clamped into 16 bits, while font sizes stay
 * fractional.
 */
#include "look/layout.h"

#include <cmath>
#include <limits>

namespace {

qint16 clamp16(double value)
{
    constexpr double low = std::numeric_limits<qint16>::min();
    constexpr double high = std::numeric_limits<qint16>::max();
    // Clamping before the cast matters because converting an out-of-range double to qint16 is
    // undefined behaviour.
    return static_cast<qint16>(value < low ? low : value > high ? high : value);
}

} // namespace

float layout_scale(int client_height)
{
    return static_cast<float>(client_height) / static_cast<float>(reference_client_height);
}

qint16 scaled(float scale, int design_value)
{
    // Example: a client height of 284.5 cannot occur, but scale 0.5 × 25 gives 12.5, which rounds
    // to 12.
    const float product = scale * static_cast<float>(design_value);
    // nearbyint follows the default rounding mode, round to nearest with ties to even
    return clamp16(std::nearbyint(product));
}

float scaled_font(float scale, float design_points)
{
    return scale * design_points;
}

int height_unit(int client_height)
{
    return client_height / 5;
}

int small_unit(int height_unit)
{
    return height_unit / 5;
}

int fifths_font(int client_height, int figure, int divisor)
{
    // The multiplication comes before the division, so only the final result is floored. Example:
    // 854 × 14 / 569 = 11956 / 569, which gives 21.
    return client_height * figure / divisor;
}

int pupil_text_points(int client_height)
{
    return fifths_font(client_height, 14, reference_client_height);
}

qint16 to_pixels(double value)
{
    return clamp16(std::nearbyint(value));
}
