#pragma once

#include <cstdint>

/// The one source of real time, for any thread. It follows the machine, unless it is driven: then it moves only when it
/// is advanced, so that a test runs the same way twice and as fast as it can.
namespace Engine::Clock {

/// Since the run began. It starts at one second, so that 0 can mean "never".
int64_t Nanoseconds();
int64_t Milliseconds();
double Seconds();

/// The calendar, in milliseconds since 1970 UTC.
int64_t UnixMilliseconds();

/// Local time less UTC; 0 on the driven clock.
int32_t UtcOffsetSeconds();

bool isDriven();
void StartReal();
void StartDriven(int64_t unixMilliseconds);

/// Moves the clock on. The real clock jumps, as after a suspension.
void Advance(double seconds);

} // namespace Engine::Clock
