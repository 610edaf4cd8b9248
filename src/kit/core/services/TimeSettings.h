#pragma once

#include <cstdint>

/// Sets the engine's time scale in steps. Everything else about time is read from `Time` itself.
namespace OrvenKit::TimeSettings {

float timeScale();
/// Snaps to sixteenths.
void SetTimeScale(float scale);

/// The nearest step of 1 / `precision` from `defaultValue`, a tie going to the even one. No steps below precision 1.
float RoundFloat(float value, float defaultValue, int32_t precision);

} // namespace OrvenKit::TimeSettings
