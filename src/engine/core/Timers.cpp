/*
 * Keeps all timers in one list and fires the due ones on each Tick, measured by
 * Time::preciseNow(). Cancelling only marks a timer as over, and removal waits for the end of
 * Tick, so a callback may add or cancel timers while the list is being walked.
 */
#include "engine/core/Timers.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <list>
#include <optional>

namespace Engine::Timers {

namespace {

struct Timer {
    bool isLive() const { return !isOver && (!owner.isSet() || owner); }

    TimerId id;
    Ref<Object> owner;
    double due;
    std::optional<float> period;
    std::function<void()> callback;
    bool isOver = false;
};

struct Schedule {
    /// Ended timers stay until the end of a tick, since one of them may be running.
    std::list<Timer> timers;
    // Incremented before use, so ids start at 1 and never collide with TimerId::None at first use.
    uint64_t lastId = 0;
};

TimerId Add(Ref<Object> owner, float delay, std::optional<float> period, std::function<void()> callback)
{
    Schedule& schedule = Service<Schedule>();
    const TimerId id{++schedule.lastId};
    schedule.timers.push_back(
        {id, owner, Time::preciseNow() + static_cast<double>(delay), period, std::move(callback)});
    return id;
}

// Settles the timer's state before the callback runs: a one-shot timer is no longer pending inside
// its own callback, and a repeating one can cancel itself there.
void Fire(Timer& timer, double now)
{
    if (timer.period) {
        // Missed periods are dropped: due 1, period 0.5 and now 3 give 3, not 1.5, so the timer
        // catches up with one extra call at most.
        timer.due = std::max(timer.due + static_cast<double>(*timer.period), now);
    } else {
        timer.isOver = true;
    }
    Guard(timer.callback);
}

} // namespace

TimerId After(Ref<Object> owner, float delay, std::function<void()> callback)
{
    return Add(owner, delay, std::nullopt, std::move(callback));
}

TimerId Every(Ref<Object> owner, float delay, float period, std::function<void()> callback)
{
    return Add(owner, delay, period, std::move(callback));
}

bool IsPending(TimerId id)
{
    return std::ranges::any_of(Service<Schedule>().timers,
                               [id](const Timer& timer) { return timer.id == id && timer.isLive(); });
}

void Cancel(TimerId id)
{
    for (Timer& timer : Service<Schedule>().timers) {
        timer.isOver |= timer.id == id;
    }
}

void CancelAll(Ref<Object> owner)
{
    for (Timer& timer : Service<Schedule>().timers) {
        timer.isOver |= timer.owner == owner;
    }
}

void Tick()
{
    Schedule& schedule = Service<Schedule>();
    // Timers added by callbacks get higher ids and wait for a later tick; otherwise a callback
    // that re-adds itself with no delay would keep this loop going forever.
    const TimerId newest{schedule.lastId};
    const double now = Time::preciseNow();
    for (Timer& timer : schedule.timers) {
        if (timer.id <= newest && timer.due <= now && timer.isLive()) {
            Fire(timer, now);
        }
    }
    schedule.timers.remove_if([](const Timer& timer) { return !timer.isLive(); });
}

} // namespace Engine::Timers
