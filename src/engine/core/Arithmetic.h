#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

// Defined results for the operations that C++ leaves undefined, the same on every processor.

namespace Engine {

/// Truncates toward zero. NaN gives 0; a value outside the target's range gives the nearest limit.
template <std::integral To, std::floating_point From>
constexpr To Truncate(From value)
{
    using Limits = std::numeric_limits<To>;
    if (value != value) {
        return 0;
    }
    if (value <= static_cast<From>(Limits::min())) {
        return Limits::min();
    }
    if (value >= static_cast<From>(Limits::max())) {
        return Limits::max();
    }
    return static_cast<To>(value);
}

constexpr int32_t ToInt32(std::floating_point auto value)
{
    return Truncate<int32_t>(value);
}

constexpr uint32_t ToUInt32(std::floating_point auto value)
{
    return Truncate<uint32_t>(value);
}

constexpr int64_t ToInt64(std::floating_point auto value)
{
    return Truncate<int64_t>(value);
}

constexpr uint64_t ToUInt64(std::floating_point auto value)
{
    return Truncate<uint64_t>(value);
}

/// The nearest whole number; a half goes to the even one.
template <std::floating_point T>
T RoundHalfEven(T value)
{
    return std::nearbyint(value);
}

/// Rounds half to even.
int32_t RoundToInt(std::floating_point auto value)
{
    return ToInt32(RoundHalfEven(value));
}

int32_t FloorToInt(std::floating_point auto value)
{
    return ToInt32(std::floor(value));
}

int32_t CeilToInt(std::floating_point auto value)
{
    return ToInt32(std::ceil(value));
}

/// Shifts by the count modulo the width of the (promoted) value.
template <std::integral T>
constexpr auto ShiftLeft(T value, int32_t count)
{
    return value << (count & static_cast<int32_t>(sizeof(+value) * 8 - 1));
}

/// Shifts by the count modulo the width of the (promoted) value; a signed value keeps its sign.
template <std::integral T>
constexpr auto ShiftRight(T value, int32_t count)
{
    return value >> (count & static_cast<int32_t>(sizeof(+value) * 8 - 1));
}

class DivideByZeroError : public std::domain_error {
public:
    DivideByZeroError() : std::domain_error("Attempted to divide by zero.") {}
};

/// Integer division toward zero. Throws DivideByZeroError; the lowest value divided by -1 wraps.
template <std::integral A, std::integral B>
constexpr auto Divide(A dividend, B divisor)
{
    using Result = decltype(dividend / divisor);
    if (divisor == 0) {
        throw DivideByZeroError();
    }
    if constexpr (std::is_signed_v<Result> && std::is_signed_v<B>) {
        if (divisor == -1) {
            return static_cast<Result>(0 - static_cast<std::make_unsigned_t<Result>>(dividend));
        }
    }
    return dividend / divisor;
}

/// The remainder of Divide, with the dividend's sign. Throws DivideByZeroError.
template <std::integral A, std::integral B>
constexpr auto Remainder(A dividend, B divisor)
{
    return dividend - Divide(dividend, divisor) * divisor;
}

} // namespace Engine
