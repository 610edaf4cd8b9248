#include "kit/base/runtime/threads/ThreadGuard.h"

#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"

namespace OrvenKit {

namespace {

constexpr float kTickSeconds = 1;
constexpr int32_t kMissesBeforeCallStack = 2;
/// After each wait, answered or not: a stall is reported once per wait and rest, about every 11 seconds.
constexpr std::chrono::milliseconds kRestAfterWait{1000};

void ReportStuck(int32_t stuckCount)
{
    ULogFile::sharedInstance().Log("Main thread stuck! count = {0}", stuckCount);
    if (stuckCount <= kMissesBeforeCallStack) {
        return;
    }
    if (const std::string dump = FunctionCallStack::sharedInstance().Dump(false); !dump.empty()) {
        ULogFile::sharedInstance().Log(dump);
    }
}

} // namespace

void ThreadGuard::SetBlockTimeLimit(std::chrono::milliseconds limit)
{
    const std::lock_guard lock(m_mutex);
    m_blockTimeLimit = limit;
}

void ThreadGuard::Exit()
{
    CancelAllTimers();
    m_guardThread = {};
}

void ThreadGuard::OnInitialize()
{
    m_lastTickTimeMS = Utils::GetSystemTicksMS();
    m_guardThread = std::jthread([this](std::stop_token stop) { DoWork(std::move(stop)); });
    CallEvery(0, kTickSeconds, [this] { Tick(); });
}

void ThreadGuard::Tick()
{
    const int32_t now = Utils::GetSystemTicksMS();
    const int32_t elapsedMS = now - std::exchange(m_lastTickTimeMS, now);
    if (m_pulseElapsedMS >= 0) {
        m_pulseElapsedMS -= elapsedMS;
        return;
    }
    m_pulseElapsedMS = PulseIntervalMS;
    m_lastMainThreadTimeStamp = now;
    const std::lock_guard lock(m_mutex);
    m_hasPulse = true;
    m_pulseEvent.notify_one();
}

void ThreadGuard::DoWork(std::stop_token stop)
{
    int32_t stuckCount = 0;
    while (!stop.stop_requested()) {
        if (WaitForPulse(stop)) {
            stuckCount = 0;
        } else if (!m_pause && !stop.stop_requested()) {
            ReportStuck(++stuckCount);
        }
        Rest(stop);
    }
}

void ThreadGuard::Rest(const std::stop_token& stop)
{
    // A pulse that comes meanwhile stays set for the next wait; only the exit ends the rest early.
    std::unique_lock lock(m_mutex);
    m_pulseEvent.wait_for(lock, stop, kRestAfterWait, [] { return false; });
}

bool ThreadGuard::WaitForPulse(const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    return m_pulseEvent.wait_for(lock, stop, m_blockTimeLimit, [this] { return std::exchange(m_hasPulse, false); });
}

} // namespace OrvenKit
