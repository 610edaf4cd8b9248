#pragma once

#include <cstdint>

/// The tables hold lengths, scales and rates as whole hundredths, and times as whole milliseconds.
namespace DBConfig {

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
