#pragma once

#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace OrvenKit {

/// Watches the main thread from a thread of its own, and logs when its pulse stays away. It never intervenes.
class ThreadGuard final : public BehaviourSingleton<ThreadGuard> {
    ENGINE_TYPE(ThreadGuard, BehaviourSingleton<ThreadGuard>);

public:
    static constexpr int32_t PulseIntervalMS = 5000;
    static constexpr int32_t ThreadBlockTimeLimitMS = 10000;

    /// When the main thread last showed life, on the framework's clock; 0 before the first pulse. For any thread.
    int32_t lastMainThreadTimeStamp() const { return m_lastMainThreadTimeStamp; }
    /// How long to wait for a pulse, from the next one on. This is the machine's time, since a stuck main thread does
    /// not advance a driven clock.
    void SetBlockTimeLimit(std::chrono::milliseconds limit);
    /// Ends the guard thread.
    void Exit();

private:
    void OnInitialize() override;
    void OnUninitialize() override { Exit(); }
    void OnAppQuit() override { Exit(); }
    void OnAppPause(bool paused) override { m_pause = paused; }

    void Tick();
    void DoWork(std::stop_token stop);
    bool WaitForPulse(const std::stop_token& stop);
    void Rest(const std::stop_token& stop);

    int32_t m_pulseElapsedMS = 0;
    int32_t m_lastTickTimeMS = 0;
    std::atomic<int32_t> m_lastMainThreadTimeStamp = 0;
    std::atomic<bool> m_pause = false;

    std::mutex m_mutex;
    std::condition_variable_any m_pulseEvent;
    bool m_hasPulse = false;
    std::chrono::milliseconds m_blockTimeLimit{ThreadBlockTimeLimitMS};
    std::jthread m_guardThread;
};

} // namespace OrvenKit
