#include "kit/base/runtime/time/Clock.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/time/DateTime.h"

#include <atomic>

namespace OrvenKit::Utils {
namespace {

constexpr int64_t kNanosecondsPerTick = 100;
constexpr int64_t kRunning = -1;

std::atomic<int64_t> g_pausedAt = kRunning;
std::atomic<int64_t> g_ticksLost = 0;

/// Forgets the pauses when the run ends.
struct PauseRecord {
    ~PauseRecord()
    {
        g_ticksLost = 0;
        g_pausedAt = kRunning;
    }
};

int64_t EngineTicks()
{
    return Clock::Nanoseconds() / kNanosecondsPerTick;
}

} // namespace

int32_t GetSystemTicksMS()
{
    return static_cast<int32_t>(GetSystemTicksMS64());
}

int64_t GetSystemTicksMS64()
{
    return GetSystemTicks() / DateTime::kTicksPerMillisecond;
}

int32_t GetSystemTicksSec()
{
    return static_cast<int32_t>(GetSystemTicksSec64());
}

int64_t GetSystemTicksSec64()
{
    return GetSystemTicks() / DateTime::kTicksPerSecond;
}

int64_t GetSystemTicks()
{
    const int64_t pausedAt = g_pausedAt;
    return pausedAt == kRunning ? EngineTicks() - g_ticksLost : pausedAt;
}

bool PauseGlobalTimer()
{
    if (g_pausedAt != kRunning) {
        return false;
    }
    Service<PauseRecord>();
    g_pausedAt = GetSystemTicks();
    return true;
}

bool ResumeGlobalTimer()
{
    if (g_pausedAt == kRunning) {
        return false;
    }
    g_ticksLost = EngineTicks() - g_pausedAt;
    g_pausedAt = kRunning;
    return true;
}

int64_t NowUnixTimeMS()
{
    return Clock::UnixMilliseconds();
}

float TimeMSToSec(int64_t ms)
{
    return static_cast<float>(ms) * 0.001f;
}

int32_t TimeSecToMS(float seconds)
{
    return ToInt32(seconds * 1000);
}

int64_t TimeSecToMS64(float seconds)
{
    return ToInt64(seconds * 1000);
}

} // namespace OrvenKit::Utils
