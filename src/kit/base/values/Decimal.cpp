/*
 * Converts integers and reals to a sign, a scale and a 96-bit magnitude, and back. Results are
 * fitted in Normalized, which sheds decimals until the magnitude takes 96 bits, or throws. Reals
 * first go through RoundToDigits, which cuts them to a fixed number of significant digits.
 */
#include "kit/base/values/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace OrvenKit {
namespace {

// m_flags holds the sign in its top bit and the scale in bits 16 to 23: -1.50, with scale 2, gives
// 0x80020000.
constexpr uint32_t kSignMask = 0x80000000;
constexpr uint32_t kScaleMask = 0x00FF0000;
constexpr int kScaleShift = 16;
constexpr int32_t kSingleDigits = 7;
constexpr int32_t kDecimalDoubleDigits = 15;
constexpr __uint128_t kMaxMagnitude = (__uint128_t{1} << 96) - 1;

[[noreturn]] void ThrowOverflow()
{
    throw std::overflow_error("The value is outside the range of a decimal conversion.");
}

__uint128_t PowerOfTen(int32_t exponent)
{
    __uint128_t power = 1;
    for (int32_t i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// A tie goes to the even quotient: less one digit, 125 gives 12 and 135 gives 14. A count of 0
// changes nothing.
__uint128_t DropDigits(__uint128_t magnitude, int32_t count)
{
    const __uint128_t divisor = PowerOfTen(count);
    const __uint128_t quotient = magnitude / divisor;
    const __uint128_t twiceRemainder = magnitude % divisor * 2;
    const bool roundsUp = twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 == 1);
    return quotient + roundsUp;
}

/// A positive real as digits × 10^exponent.
struct DecimalDigits {
    uint64_t digits = 0;
    int32_t exponent = 0;
};

// For 0.1f and 7 digits the text is 1.000000e-01, which gives the digits 1000000 and the exponent
// -1 - 6 = -7.
DecimalDigits RoundToDigits(double value, int32_t count)
{
    char buffer[32];
    const char* end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific, count - 1).ptr;
    DecimalDigits result;
    const char* cursor = buffer;
    for (; *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            result.digits = result.digits * 10 + static_cast<uint64_t>(*cursor - '0');
        }
    }
    // from_chars reads a minus but rejects a plus, so the plus is skipped.
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), end, result.exponent);
    result.exponent -= count - 1;
    return result;
}

} // namespace

Decimal::Decimal(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int32_t scale)
    : m_flags(static_cast<uint32_t>(scale) << kScaleShift | (negative ? kSignMask : 0)), m_hi(hi), m_lo(lo), m_mid(mid)
{
    if (scale < 0 || scale > kMaxScale) {
        throw std::out_of_range("A decimal's scale lies between 0 and 28.");
    }
}

Decimal::Decimal(Wide value) : Decimal(Normalized(static_cast<Magnitude>(value < 0 ? -value : value), value < 0, 0)) {}

Decimal::Decimal(float value) : Decimal(FromReal(static_cast<double>(value), kSingleDigits)) {}

Decimal::Decimal(double value) : Decimal(FromReal(value, kDecimalDoubleDigits)) {}

Decimal Decimal::Normalized(Magnitude magnitude, bool negative, int32_t scale)
{
    int32_t dropped = std::max(0, scale - kMaxScale);
    // Each try starts from the full magnitude, so the result is rounded once, not digit by digit.
    while (DropDigits(magnitude, dropped) > kMaxMagnitude) {
        ++dropped;
    }
    // Only decimals may go; dropping more would cut digits before the point.
    if (dropped > scale) {
        ThrowOverflow();
    }
    magnitude = DropDigits(magnitude, dropped);
    return Decimal(static_cast<uint32_t>(magnitude), static_cast<uint32_t>(magnitude >> 32),
                   static_cast<uint32_t>(magnitude >> 64), negative, scale - dropped);
}

Decimal Decimal::FromReal(double value, int32_t significantDigits)
{
    constexpr double kTooLarge = 1e29;
    constexpr double kTooSmall = 1e-29;
    const double size = std::abs(value);
    // Written as a negation so that NaN throws too.
    if (!(size < kTooLarge)) {
        ThrowOverflow();
    }
    if (size < kTooSmall) {
        return {};
    }
    const auto [digits, exponent] = RoundToDigits(size, significantDigits);
    const Decimal rounded = Normalized(digits * PowerOfTen(exponent), value < 0, std::max(0, -exponent));

    // A real has no scale of its own, so the padding zeros mean nothing.
    Magnitude magnitude = rounded.magnitude();
    int32_t scale = rounded.scale();
    // 0.1f comes here as 1000000 with scale 7 and leaves as 1 with scale 1; 100 stops at scale 0
    // and keeps its zeros.
    for (; scale > 0 && magnitude % 10 == 0; --scale) {
        magnitude /= 10;
    }
    return Normalized(magnitude, value < 0, scale);
}

// A zero can carry the sign bit but counts as not negative, which keeps ToString from writing -0.
bool Decimal::IsNegative() const
{
    return (m_flags & kSignMask) != 0 && !IsZero();
}

int32_t Decimal::scale() const
{
    return static_cast<int32_t>((m_flags & kScaleMask) >> kScaleShift);
}

Decimal::Magnitude Decimal::magnitude() const
{
    return Magnitude{m_hi} << 64 | Magnitude{m_mid} << 32 | m_lo;
}

Decimal::Wide Decimal::Truncate(Wide min, Wide max) const
{
    const auto whole = static_cast<Wide>(magnitude() / PowerOfTen(scale()));
    const Wide value = IsNegative() ? -whole : whole;
    // Compared after truncation, so -0.5 passes as 0 for an unsigned type.
    if (value < min || value > max) {
        ThrowOverflow();
    }
    return value;
}

double Decimal::ToDouble() const
{
    // Dividing by the power of ten would round twice; the parser gives the nearest value.
    const std::string text = ToString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Decimal::ToString() const
{
    const auto decimals = static_cast<size_t>(scale());
    // Padding to one digit more than the decimals puts a digit before the point: 5 with scale 2
    // becomes 005, then 0.05.
    std::string text = fmt::format("{:0{}}", magnitude(), decimals + 1);
    if (decimals > 0) {
        text.insert(text.size() - decimals, 1, '.');
    }
    return IsNegative() ? "-" + text : text;
}

Decimal Decimal::operator*(uint32_t factor) const
{
    // 96 bits times 32 bits fit in 128, so the product cannot wrap before it is rounded.
    return Normalized(magnitude() * factor, IsNegative(), scale());
}

} // namespace OrvenKit
