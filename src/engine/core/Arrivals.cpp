#include "engine/core/Arrivals.h"

#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"

#include <atomic>

namespace Engine::Arrivals {

namespace {

/// The frames begun; what comes in while frame n runs is stamped n, and is due from frame n + 1.
std::atomic<uint64_t> g_frames = 0;
std::atomic<bool> g_isInFrame = false;

} // namespace

uint64_t Stamp()
{
    return g_frames.load(std::memory_order_acquire);
}

bool IsDue(uint64_t stamp)
{
    // Another thread may wait for it in the middle of the main thread's frame, which must not keep it waiting; and
    // between frames the main thread's view may change.
    return !Clock::isDriven() || stamp < g_frames.load(std::memory_order_acquire) ||
           !g_isInFrame.load(std::memory_order_acquire) || !Dispatcher::IsMainThread();
}

void BeginFrame()
{
    g_frames.fetch_add(1, std::memory_order_acq_rel);
    g_isInFrame.store(true, std::memory_order_release);
}

void EndFrame()
{
    g_isInFrame.store(false, std::memory_order_release);
}

} // namespace Engine::Arrivals
