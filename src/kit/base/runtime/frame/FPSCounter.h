#pragma once

#include <cstdint>
#include <vector>

namespace OrvenKit {

/// Measures the frame rate over windows of three frames, and the time that the current frame spent in loads.
class FPSCounter {
public:
    FPSCounter();

    /// Counts the frame; further calls in the same frame do nothing.
    void Update();

    /// Loads may nest; an inner load's time then counts for both.
    void BeginLoading();
    void EndLoading();

    float fps() const { return m_fps; }
    float avgFps() const { return m_avgFps; }
    int64_t loadingTimeMSPerFrame() const { return m_loadingTimeMSPerFrame; }

private:
    int64_t m_windowStart;
    std::vector<int64_t> m_loadStarts;
    int32_t m_frames = 0;
    int32_t m_totalFrame = 0;
    float m_fps = 0;
    float m_avgFps = 30;
    int64_t m_loadingTimeMSPerFrame = 0;
};

} // namespace OrvenKit
