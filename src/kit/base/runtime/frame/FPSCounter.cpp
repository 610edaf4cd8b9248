#include "kit/base/runtime/frame/FPSCounter.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"

namespace OrvenKit {
namespace {

constexpr int32_t kFramesPerWindow = 3;
constexpr float kWeightOfNewestWindow = 0.75f;
constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;

int64_t MillisecondsSince(int64_t nanoseconds)
{
    return (Clock::Nanoseconds() - nanoseconds) / kNanosecondsPerMillisecond;
}

} // namespace

FPSCounter::FPSCounter() : m_windowStart(Clock::Nanoseconds())
{
    ULogFile::sharedInstance().Log("FPSCounter started. IsHighResolution = {0}, Frequency = {1}", true,
                                   1000 * kNanosecondsPerMillisecond);
}

void FPSCounter::Update()
{
    if (m_totalFrame == Time::frameCount()) {
        return;
    }
    m_totalFrame = Time::frameCount();
    m_loadingTimeMSPerFrame = 0;
    ++m_frames;

    // A window too short to measure stays open.
    const int64_t elapsed = MillisecondsSince(m_windowStart);
    if (m_frames < kFramesPerWindow || elapsed < 1) {
        return;
    }
    m_fps = static_cast<float>(m_frames) / Utils::TimeMSToSec(elapsed);
    m_avgFps = m_fps * kWeightOfNewestWindow + m_avgFps * (1 - kWeightOfNewestWindow);
    m_frames = 0;
    m_windowStart = Clock::Nanoseconds();
}

void FPSCounter::BeginLoading()
{
    m_loadStarts.push_back(Clock::Nanoseconds());
}

void FPSCounter::EndLoading()
{
    if (!m_loadStarts.empty()) {
        m_loadingTimeMSPerFrame += MillisecondsSince(m_loadStarts.back());
        m_loadStarts.pop_back();
    }
}

} // namespace OrvenKit
