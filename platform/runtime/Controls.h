#pragma once

#include <cstdint>

// Which scroll bars a scrolling control shows.
enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// ANumber * ANumerator / ADenominator with a 64-bit intermediate, rounded to the nearest
// integer (halves away from zero); -1 when ADenominator is 0. Used to rescale pixel sizes
// between screen densities.
constexpr int MulDiv(int ANumber, int ANumerator, int ADenominator)
{
    if (ADenominator == 0)
        return -1;
    const std::int64_t product = std::int64_t(ANumber) * ANumerator;
    const std::int64_t denominator = ADenominator < 0 ? -std::int64_t(ADenominator) : ADenominator;
    const std::int64_t signedProduct = ADenominator < 0 ? -product : product;
    const std::int64_t half = denominator / 2;
    return int(signedProduct >= 0 ? (signedProduct + half) / denominator : -((-signedProduct + half) / denominator));
}
