#pragma once

#include "kit/base/Kit.h"
#include "kit/base/collections/Queue.h"

#include <cstdint>

namespace OrvenKit {

/// The mean and the spread of the last few frame intervals, in milliseconds.
class FrameIntervalWindow {
public:
    void Add(float intervalMS, int32_t windowSize);

    float interval() const { return m_mean; }
    float standardDeviation() const { return m_standardDeviation; }
    float fps() const { return m_fps; }

private:
    Queue<double> m_history;
    double m_sum = 0;
    double m_sumOfSquares = 0;
    float m_mean = 0;
    float m_standardDeviation = 0;
    float m_fps = 0;
};

/// The frame rate, smoothed over windows that grow from half a second to five.
class LongTermFrameRate {
public:
    LongTermFrameRate() = default;
    LongTermFrameRate(float now, float frameSeconds);

    void CountFrame(float now);
    /// Lets the next frame close the window, and takes its rate without smoothing.
    void Resync();

    float interval() const { return m_intervalMS; }
    float fps() const { return m_fps; }

private:
    static constexpr float kSmoothRatio = 0.75f;

    int32_t m_windowFrames = 30;
    float m_windowSeconds = 0.5f;
    int32_t m_frameCount = 0;
    float m_windowBegin = 0;
    float m_intervalMS = 0;
    float m_fps = 0;
    float m_smoothRatio = kSmoothRatio;
};

/// Grades the short-term rate against the long-term one: 3 from 80 %, 2 from 60 %, else 1. A new grade must hold for
/// more than a second.
class PerformanceLevel {
public:
    static constexpr int32_t kMax = 3;

    void Update(float shortTermFps, float longTermFps, float deltaTime);
    int32_t level() const { return m_level; }

private:
    int32_t m_level = kMax;
    float m_differedFor = 0;
};

} // namespace OrvenKit
