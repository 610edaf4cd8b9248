/*
 * Estimates how many milliseconds the current frame can still give to work that may wait.
 * PreUpdate stamps the frame's beginning and closes a rate window when one is due, and LateUpdate
 * records how long the frame took up to that point. budgetRemainMS then takes the time already
 * spent and the smoothed engine share from the length that a frame has at the average rate.
 */
#include "kit/core/services/FrameTimeStat.h"

#include "engine/core/Application.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/base/runtime/time/Clock.h"

#include <algorithm>

namespace OrvenKit {
namespace {

constexpr int32_t kOrder = 0;
constexpr float kWindowSeconds = 0.2f;
constexpr int32_t kWindowFrames = 5;
constexpr float kMinFps = 0.1f;
constexpr float kMaxFps = 60;
constexpr float kLongestFrameSeconds = 10;

double FrameTimeStatNow()
{
    return static_cast<double>(Utils::GetSystemTicksMS64()) * 0.001;
}

} // namespace

int32_t FrameTimeStat::GetBudgetRemainMS()
{
    const FrameTimeStat* instance = Create();
    return instance != nullptr ? instance->budgetRemainMS() : 1;
}

int32_t FrameTimeStat::budgetRemainMS() const
{
    if (!m_frameBudgetEnable) {
        return INT32_MAX;
    }
    // At an average of 30 a frame has 33.3 ms; with 10 ms gone and 5 ms of engine time, 18 remain.
    // The lower bound keeps the division away from zero.
    const float frameTime = m_avgFps < kMinFps ? kLongestFrameSeconds : 1 / std::min(m_avgFps, kMaxFps);
    const float remaining = frameTime - static_cast<float>(frameElapsedTime()) - m_avgEngineTimeCost;
    return RoundToInt(std::max(remaining, 0.0f) * 1000);
}

double FrameTimeStat::frameElapsedTime() const
{
    return FrameTimeStatNow() - m_frameBeginTime;
}

void FrameTimeStat::Reset()
{
    m_frameBeginTime = FrameTimeStatNow();
    m_frameEndTime = 0;
    OpenWindow();

    // The target rate seeds the average, so that there is a budget before the first window has
    // closed.
    m_avgFps = static_cast<float>(Application::targetFrameRate());
    m_smoother.Clear();
    m_smoother.Add(m_avgFps);

    m_avgEngineTimeCost = 0;
    m_engineTimeSmoother.Clear();
    m_engineTimeSmoother.Add(0);
}

void FrameTimeStat::OnInitialize()
{
    // If the first registration fails the second is not tried, and either failure leaves the
    // budget unlimited.
    m_frameBudgetEnable = EngineUtils::RegisterGlobalPreUpdate({this, &FrameTimeStat::PreUpdate}, kOrder) &&
                          EngineUtils::RegisterGlobalLateUpdate({this, &FrameTimeStat::LateUpdate}, kOrder);
    ULogFile::sharedInstance().Log("FrameTimeStat.Initialize {0}", m_frameBudgetEnable);
}

void FrameTimeStat::OnUninitialize()
{
    const bool removed = EngineUtils::UnregisterGlobalPreUpdate({this, &FrameTimeStat::PreUpdate}, kOrder) &&
                         EngineUtils::UnregisterGlobalLateUpdate({this, &FrameTimeStat::LateUpdate}, kOrder);
    ULogFile::sharedInstance().Log("FrameTimeStat.Uninitialize {0}", removed);
}

void FrameTimeStat::PreUpdate()
{
    m_frameBeginTime = FrameTimeStatNow();
    ++m_fpsCounter;
    const double windowLength = m_frameBeginTime - m_fpsCounterStartTime;
    // A window closes only with at least five frames in it and its 0.2 seconds used up. The test
    // of its length keeps a clock that has not moved out of the divisor. Twelve frames in 0.2
    // seconds make a rate of 60.
    if (m_fpsCounter < kWindowFrames || m_fpsRefreshTimeout > 0 || windowLength <= 0) {
        m_fpsRefreshTimeout -= static_cast<double>(Time::unscaledDelta());
    } else {
        m_avgFps = m_smoother.Add(static_cast<float>(m_fpsCounter / windowLength)).Get();
        OpenWindow();
    }
    // LateUpdate has not run yet in this frame, so m_frameEndTime still holds the span of the last
    // one. What the delta has beyond it counts as engine time: 16 ms less a span of 10 ms adds a
    // sample of 6 ms.
    m_avgEngineTimeCost = m_engineTimeSmoother.Add(Time::delta() - static_cast<float>(m_frameEndTime)).Get();
}

void FrameTimeStat::LateUpdate()
{
    m_frameEndTime = frameElapsedTime();
}

void FrameTimeStat::OpenWindow()
{
    // The new window starts at the very frame beginning that closed the last, so no time is lost
    // between them.
    m_fpsCounterStartTime = m_frameBeginTime;
    m_fpsRefreshTimeout = static_cast<double>(kWindowSeconds);
    m_fpsCounter = 0;
}

} // namespace OrvenKit
