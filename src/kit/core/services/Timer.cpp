#include "kit/core/services/Timer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/pools/SimplePool.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <vector>

namespace OrvenKit {

/// Updates the timers once a frame.
class TimerManager final : public BehaviourSingleton<TimerManager> {
    ENGINE_TYPE(TimerManager, BehaviourSingleton<TimerManager>);

public:
    using Timers = std::vector<Shared<Timer>>;

    static void ForEach(Timers TimerManager::* list, void (Timer::*operation)())
    {
        if (valid()) {
            for (const Shared<Timer>& timer : *sharedInstance().*list) {
                if (timer) {
                    (*timer.*operation)();
                }
            }
        }
    }

    Timers timers;
    Timers timersToAdd;

private:
    void OnFrame() override
    {
        const FunctionCallStackScope scope;
        timers.insert(timers.end(), timersToAdd.begin(), timersToAdd.end());
        timersToAdd.clear();
        for (Shared<Timer>& timer : timers) {
            if (timer->isDone()) {
                SimpleObjectPool<Timer>::Free(timer);
            } else {
                timer->Update();
            }
        }
        std::erase(timers, nullptr);
    }
};

void Timer::SetUpPool()
{
    SimplePool<Timer>::CreateInstance = [] { return MakeShared<Timer>(); };
    SimplePool<Timer>::DtorFunc = [](Timer& timer) {
        timer.m_run = {};
        timer.context = {};
    };
}

HandleRef<Timer> Timer::Register(float duration, CompleteCallback onComplete, UpdateCallback onUpdate, bool isLooped,
                                 bool useRealTime, Ref<Behaviour> autoDestroyOwner, Shared<ITime> timeAPI)
{
    static ID64Generator ids;

    const Ref<TimerManager> manager = TimerManager::sharedInstance();
    if (!manager) {
        // The application is quitting, and no frame will come.
        return nullptr;
    }
    const Shared<Timer> timer = SimpleObjectPool<Timer>::Allocate();
    timer->m_run = {.id = ids.GenerateUUID(),
                    .duration = duration,
                    .onComplete = std::move(onComplete),
                    .onUpdate = std::move(onUpdate),
                    .isLooped = isLooped,
                    .usesRealTime = useRealTime,
                    .owner = autoDestroyOwner,
                    .timeAPI = std::move(timeAPI)};
    timer->m_run.startTime = timer->GetWorldTime();
    timer->m_run.lastUpdateTime = timer->m_run.startTime;
    manager->timersToAdd.push_back(timer);
    return timer;
}

void Timer::Cancel(const HandleRef<Timer>& timer)
{
    if (timer) {
        timer->Cancel();
    }
}

void Timer::Pause(const HandleRef<Timer>& timer)
{
    if (timer) {
        timer->Pause();
    }
}

void Timer::Resume(const HandleRef<Timer>& timer)
{
    if (timer) {
        timer->Resume();
    }
}

void Timer::CancelAllRegisteredTimers()
{
    TimerManager::ForEach(&TimerManager::timers, &Timer::Cancel);
    TimerManager::ForEach(&TimerManager::timersToAdd, &Timer::Cancel);
}

void Timer::PauseAllRegisteredTimers()
{
    TimerManager::ForEach(&TimerManager::timers, &Timer::Pause);
}

void Timer::ResumeAllRegisteredTimers()
{
    TimerManager::ForEach(&TimerManager::timers, &Timer::Resume);
}

void Timer::Cancel()
{
    if (!isDone()) {
        m_run.elapsedBeforeCancel = GetTimeElapsed();
        m_run.elapsedBeforePause.reset();
    }
}

void Timer::Pause()
{
    if (!isPaused() && !isDone()) {
        m_run.elapsedBeforePause = GetTimeElapsed();
    }
}

void Timer::Resume()
{
    if (!isDone()) {
        m_run.elapsedBeforePause.reset();
    }
}

float Timer::GetTimeElapsed() const
{
    return isCompleted() || GetWorldTime() >= GetFireTime() ? duration() : GetRealTimeElapsed();
}

float Timer::GetRealTimeElapsed() const
{
    const auto running = static_cast<float>(GetWorldTime() - m_run.startTime);
    return m_run.elapsedBeforeCancel.value_or(m_run.elapsedBeforePause.value_or(running));
}

double Timer::GetWorldTime() const
{
    if (m_run.timeAPI) {
        return static_cast<double>(m_run.timeAPI->time());
    }
    return m_run.usesRealTime ? Clock::Seconds() : Time::preciseNow();
}

void Timer::Update()
{
    if (isPaused()) {
        m_run.startTime += static_cast<double>(GetTimeDelta());
        m_run.lastUpdateTime = GetWorldTime();
        return;
    }
    m_run.lastUpdateTime = GetWorldTime();
    Guard([this] { m_run.onUpdate(*this, GetTimeElapsed()); });
    if (GetWorldTime() < GetFireTime()) {
        return;
    }
    Guard([this] { m_run.onComplete(*this); });
    if (isLooped()) {
        m_run.startTime = GetWorldTime();
    } else {
        m_run.isCompleted = true;
    }
}

HandleRef<Timer> TimerExtensions::AttachTimer(Ref<Behaviour> behaviour, float duration,
                                              Timer::CompleteCallback onComplete, Timer::UpdateCallback onUpdate,
                                              bool isLooped, bool useRealTime, Shared<ITime> timeAPI)
{
    return Timer::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime, behaviour,
                           std::move(timeAPI));
}

} // namespace OrvenKit
