/*
 * Turns frame intervals into rates and a grade. FrameIntervalWindow keeps running sums over its
 * last samples, LongTermFrameRate counts frames over windows that double up to a limit, and
 * PerformanceLevel grades one rate against the other.
 */
#include "kit/core/services/FrameRateStatistics.h"

#include "engine/core/Arithmetic.h"

#include <algorithm>
#include <cmath>

namespace OrvenKit {

void FrameIntervalWindow::Add(float intervalMS, int32_t windowSize)
{
    const auto sample = static_cast<double>(intervalMS);
    m_history.Enqueue(sample);
    m_sum += sample;
    m_sumOfSquares += sample * sample;
    // A loop, because the window may shrink between calls. The size must be at least 1, or the
    // queue runs empty and the means divide by zero.
    while (m_history.Count() > windowSize) {
        const double oldest = m_history.Dequeue();
        m_sum -= oldest;
        m_sumOfSquares -= oldest * oldest;
    }
    const double mean = m_sum / m_history.Count();
    const double variance = m_sumOfSquares / m_history.Count() - mean * mean;
    m_mean = static_cast<float>(mean);
    // Rounding in the running sums can push the variance of equal samples just below zero, which
    // has no real root.
    m_standardDeviation = static_cast<float>(std::sqrt(std::max(variance, 0.0)));
    m_fps = 1000 / m_mean;
}

LongTermFrameRate::LongTermFrameRate(float now, float frameSeconds)
    : m_windowBegin(now), m_intervalMS(frameSeconds * 1000), m_fps(1 / frameSeconds)
{}

void LongTermFrameRate::CountFrame(float now)
{
    constexpr int32_t kLongestWindowFrames = 300;
    constexpr float kLongestWindowSeconds = 5;

    ++m_frameCount;
    const float span = now - m_windowBegin;
    // An empty span would make the rate infinite, and every later one not a number.
    if (span <= 0 || (span < m_windowSeconds && m_frameCount < m_windowFrames)) {
        return;
    }
    m_intervalMS = span * 1000 / static_cast<float>(m_frameCount);
    // With the ratio at 0.75, a rate of 60 and a window that measured 40 give 60 - 20 * 0.75 = 45.
    m_fps += (1000 / m_intervalMS - m_fps) * m_smoothRatio;
    m_smoothRatio = kSmoothRatio;

    m_windowBegin = now;
    m_frameCount = 0;
    m_windowSeconds = std::min(m_windowSeconds * 2, kLongestWindowSeconds);
    m_windowFrames = std::min(m_windowFrames * 2, kLongestWindowFrames);
}

void LongTermFrameRate::Resync()
{
    // The frame limit grows from one again, to 2, 4, 8 and so on, while the limit in seconds stays
    // where it was.
    m_windowFrames = 1;
    m_smoothRatio = 1;
}

void PerformanceLevel::Update(float shortTermFps, float longTermFps, float deltaTime)
{
    constexpr float kFragments = 5;
    constexpr float kFragmentsBelowLevelOne = kFragments - kMax;
    constexpr float kCheckInterval = 1;

    const float fragment = longTermFps / kFragments;
    const float steps = (shortTermFps - kFragmentsBelowLevelOne * fragment) / fragment;
    // At a long-term rate of 60 a fragment is 12, so 48 gives (48 - 24) / 12 + 1 = 3 and 36 gives
    // 2. A long-term rate of zero makes the steps not finite, and the grade 1.
    const int32_t candidate = std::isfinite(steps) ? std::clamp(ToInt32(steps), 0, kMax - 1) + 1 : 1;
    // A frame that agrees with the present grade sets the wait back to zero; a switch between two
    // other grades does not.
    if (candidate != m_level && m_differedFor <= kCheckInterval) {
        m_differedFor += deltaTime;
        return;
    }
    m_level = candidate;
    m_differedFor = 0;
}

} // namespace OrvenKit
