#pragma once

#include <cstdint>

/// The framework's clock: the engine's, less the time for which it was paused. Any thread may read it.
namespace OrvenKit::Utils {

/// Wraps after 24 days: take intervals by subtracting, newer minus older.
int32_t GetSystemTicksMS();
int64_t GetSystemTicksMS64();
int32_t GetSystemTicksSec();
int64_t GetSystemTicksSec64();
/// In units of 100 ns.
int64_t GetSystemTicks();

/// For the main thread, around a stay in the background. False when the clock is in that state already.
bool PauseGlobalTimer();
bool ResumeGlobalTimer();

/// The calendar clock, which is never paused. DateTime.h turns it into dates.
int64_t NowUnixTimeMS();

float TimeMSToSec(int64_t ms);
int32_t TimeSecToMS(float seconds);
int64_t TimeSecToMS64(float seconds);

} // namespace OrvenKit::Utils
