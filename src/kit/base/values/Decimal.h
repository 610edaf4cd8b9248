#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

namespace OrvenKit {

/// A 128-bit decimal number: a sign and a 96-bit magnitude divided by a power of ten from 0 to 28.
/// A result that does not fit throws std::overflow_error.
class Decimal {
public:
    static constexpr int32_t kMaxScale = 28;

    constexpr Decimal() = default;

    /// Throws std::out_of_range for a scale outside 0 to 28.
    Decimal(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int32_t scale);

    template <std::integral Integer>
    explicit Decimal(Integer value) : Decimal(static_cast<Wide>(value))
    {}

    /// Keeps 7 significant digits, so that 0.1f becomes exactly 0.1.
    explicit Decimal(float value);
    /// Keeps 15 significant digits.
    explicit Decimal(double value);

    bool IsZero() const { return (m_hi | m_mid | m_lo) == 0; }
    bool IsNegative() const;
    int32_t scale() const;

    /// Truncates toward zero.
    template <std::integral Integer>
    Integer ToInteger() const
    {
        return static_cast<Integer>(Truncate(std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
    }

    double ToDouble() const;

    /// Every digit that the scale holds: 1.50 keeps both decimals.
    std::string ToString() const;

    /// Gives up decimals, a tie going to the even digit, when the product needs more than 96 bits.
    Decimal operator*(uint32_t factor) const;

private:
    using Wide = __int128_t;
    using Magnitude = __uint128_t;

    explicit Decimal(Wide value);
    static Decimal Normalized(Magnitude magnitude, bool negative, int32_t scale);
    static Decimal FromReal(double value, int32_t significantDigits);

    Magnitude magnitude() const;
    Wide Truncate(Wide min, Wide max) const;

    uint32_t m_flags = 0;
    uint32_t m_hi = 0;
    uint32_t m_lo = 0;
    uint32_t m_mid = 0;
};

} // namespace OrvenKit
