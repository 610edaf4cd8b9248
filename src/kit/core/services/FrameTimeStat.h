#pragma once

#include "kit/base/runtime/frame/FrameTimeSmoother.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace OrvenKit {

/// Measures the frame rate, and tells how much of the current frame is left for work that could also wait.
class FrameTimeStat final : public Singleton<FrameTimeStat> {
public:
    FrameTimeStat() { Reset(); }

    /// 1 once the instance has been destroyed.
    static int32_t GetBudgetRemainMS();

    /// Never counts on more than 60 frames a second. Unlimited when there are no update registers to measure in.
    int32_t budgetRemainMS() const;
    /// Seconds since the frame began.
    double frameElapsedTime() const;
    float avgFps() const { return m_avgFps; }

    void Reset();

private:
    static constexpr int32_t kSmoothedSamples = 3;

    void OnInitialize() override;
    void OnUninitialize() override;
    void PreUpdate();
    void LateUpdate();
    void OpenWindow();

    double m_frameBeginTime = 0;
    /// How long the last frame took from its beginning to its late update.
    double m_frameEndTime = 0;
    float m_avgFps = 0;
    /// What a frame spends outside that span.
    float m_avgEngineTimeCost = 0;
    double m_fpsRefreshTimeout = 0;
    double m_fpsCounterStartTime = 0;
    int32_t m_fpsCounter = 0;
    bool m_frameBudgetEnable = true;
    FrameTimeSmoother m_smoother{kSmoothedSamples};
    FrameTimeSmoother m_engineTimeSmoother{kSmoothedSamples};
};

} // namespace OrvenKit
