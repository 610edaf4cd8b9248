#pragma once

#include <cstdint>

/// The tables hold lengths, scales and rates as whole hundredths, times as whole milliseconds, and angles as degrees.
namespace DBConfig {

/// The factor from radians to the degrees of the tables' angles, the battle's and a stick's direction: a shade above
/// the engine's `kRadToDeg`, and kept so, since a degree rounded by either may differ.
inline constexpr float kDegreesPerRadian = 57.29578F;

/// 150 is 1.5.
constexpr float FromHundredths(int32_t value)
{
    return static_cast<float>(value) / 100;
}

/// In seconds: 1500 is 1.5.
constexpr float FromMilliseconds(int32_t value)
{
    return static_cast<float>(value) / 1000;
}

} // namespace DBConfig
