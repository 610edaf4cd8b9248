/*
 * Keeps one offset that gives the time in both modes: added to the machine's steady clock, or
 * standing alone when driven. The other readings of elapsed time are derived from Nanoseconds, and
 * Advance moves the offset in either mode.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine::Clock {

namespace {

constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kStart = kNanosecondsPerSecond;

std::atomic<bool> g_isDriven = false;
std::atomic<int64_t> g_drivenEpochMs = 0;

/// The whole reading when driven; otherwise what is added to the machine's.
std::atomic<int64_t> g_offset = kStart;

int64_t MachineNanoseconds()
{
    // Fixed at the first call, so the machine's reading counts from there.
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::nanoseconds(std::chrono::steady_clock::now() - origin).count();
}

} // namespace

int64_t Nanoseconds()
{
    return g_offset + (g_isDriven ? 0 : MachineNanoseconds());
}

int64_t Milliseconds()
{
    return Nanoseconds() / kNanosecondsPerMillisecond;
}

double Seconds()
{
    return static_cast<double>(Nanoseconds()) / kNanosecondsPerSecond;
}

int64_t UnixMilliseconds()
{
    using namespace std::chrono;
    if (g_isDriven) {
        // The starting second is taken off again: after Advance(0.5) the calendar stands 500 ms
        // past its start.
        return g_drivenEpochMs + (Nanoseconds() - kStart) / kNanosecondsPerMillisecond;
    }
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t UtcOffsetSeconds()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return g_isDriven || !localtime_r(&now, &local) ? 0 : static_cast<int32_t>(local.tm_gmtoff);
}

bool isDriven()
{
    return g_isDriven;
}

void StartReal()
{
    // Cancels the time already run: with the machine at 5 s the offset becomes -4 s, and the clock
    // reads 1 s.
    g_offset = kStart - MachineNanoseconds();
    g_isDriven = false;
}

void StartDriven(int64_t unixMilliseconds)
{
    g_drivenEpochMs = unixMilliseconds;
    g_isDriven = true;
    g_offset = kStart;
}

void Advance(double seconds)
{
    // Rounded to the nearest nanosecond, so a sixtieth of a second adds 16,666,667.
    g_offset += std::llround(seconds * kNanosecondsPerSecond);
}

} // namespace Engine::Clock
