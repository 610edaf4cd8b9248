#pragma once

#include "kit/base/collections/Closure.h"
#include "kit/base/collections/Queue.h"

#include <utility>

namespace TansyGame {

/// Work that runs a little later, counted in its owner's ticks: it reads no clock, so it waits while its owner stops
/// ticking (a paused battle, a dead hero). A value, copied into queues; its action binds up to four arguments inline.
///
///     m_delay.Enqueue(DelayClosure::Create(0.2f, {this, &MissileProducer::Fire}, target, index));
class DelayClosure {
public:
    static const DelayClosure Empty;

    DelayClosure() = default;

    /// A delay of 0 or less fires at the first tick, even one of 0 s.
    template <class Function, class... Values>
    static DelayClosure Create(float delay, Function action, Values... values)
    {
        DelayClosure closure;
        closure.m_closure = OrvenKit::ActionClosure<>(std::move(action), std::move(values)...);
        closure.m_delay = delay;
        return closure;
    }

    explicit operator bool() const { return static_cast<bool>(m_closure); }
    bool done() const { return m_done; }
    float delay() const { return m_delay; }

    /// Runs the action now, whatever the delay.
    void Invoke() const { m_closure.Invoke(); }

    /// Counts `dt` off the delay, and runs the action at the first tick at which none is left. True once it has fired.
    bool Tick(float dt);

private:
    OrvenKit::ActionClosure<> m_closure;
    float m_delay = 0;
    bool m_done = false;
};

/// Runs delayed work strictly one after another, in the order queued. A closure is taken from the queue in the tick
/// after its predecessor fired and counted from the tick after that, so the delays add up in whole ticks of the owner;
/// an owner that wants a fresh closure's count to start at once ticks the queue with 0 s after queuing it.
class DelayClosureQueue {
public:
    static constexpr int32_t kCapacity = 10;

    DelayClosureQueue() : m_tickQueue(kCapacity) {}

    void Enqueue(const DelayClosure& closure);
    void Tick(float dt);
    /// Drops what still waits in the queue; the closure being timed still fires.
    void Clear() { m_tickQueue.Clear(); }

    /// True from a tick that found nothing more to run until the next `Enqueue`; false for a queue never ticked.
    bool isEmpty() const { return m_isEmpty; }
    /// Waiting in the queue, not counting the closure being timed.
    int32_t count() const { return m_tickQueue.Count(); }

private:
    OrvenKit::Queue<DelayClosure> m_tickQueue;
    DelayClosure m_curClosure;
    bool m_isEmpty = false;
};

} // namespace TansyGame
