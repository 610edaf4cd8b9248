#pragma once

#include "engine/core/Delegate.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/values/SValue.h"
#include "kit/core/services/ITime.h"

#include <optional>

namespace OrvenKit {

/// A countdown, once or looping, on real time, scaled time or a source of its own. Main thread only.
///
///     m_timer = Timer::Register(seconds, {this, &ShopWindow::OnRefreshDue});
///     Timer::Cancel(m_timer);
///
/// Timers are pooled: the handle tests false from the frame after the timer's end. What a callback throws is logged.
class Timer final : public IRefable {
public:
    using CompleteCallback = Delegate<Timer&>;
    /// Is given the elapsed time, every frame.
    using UpdateCallback = Delegate<Timer&, float>;

    /// With an owner, the timer ends when that is destroyed.
    static HandleRef<Timer> Register(float duration, CompleteCallback onComplete, UpdateCallback onUpdate = {},
                                     bool isLooped = false, bool useRealTime = true,
                                     Ref<Behaviour> autoDestroyOwner = nullptr, Shared<ITime> timeAPI = nullptr);

    /// These ignore a timer that has ended.
    static void Cancel(const HandleRef<Timer>& timer);
    static void Pause(const HandleRef<Timer>& timer);
    static void Resume(const HandleRef<Timer>& timer);

    /// Also those that have not had their first frame. Like any cancelled timer, each goes back to the pool at the next
    /// frame.
    static void CancelAllRegisteredTimers();
    /// These two pass over timers that have not had their first frame.
    static void PauseAllRegisteredTimers();
    static void ResumeAllRegisteredTimers();

    static void SetUpPool();

    void Cancel();
    void Pause();
    void Resume();

    float duration() const { return m_run.duration; }
    void SetDuration(float seconds) { m_run.duration = seconds; }
    bool isLooped() const { return m_run.isLooped; }
    void SetIsLooped(bool looped) { m_run.isLooped = looped; }
    bool isCompleted() const { return m_run.isCompleted; }
    void SetIsCompleted(bool completed) { m_run.isCompleted = completed; }
    bool usesRealTime() const { return m_run.usesRealTime; }
    void SetUsesRealTime(bool real) { m_run.usesRealTime = real; }

    bool isPaused() const { return m_run.elapsedBeforePause.has_value(); }
    bool isCancelled() const { return m_run.elapsedBeforeCancel.has_value(); }
    bool isOwnerDestroyed() const { return m_run.owner.isSet() && !m_run.owner; }
    bool isDone() const { return isCompleted() || isCancelled() || isOwnerDestroyed(); }

    /// At most the duration.
    float GetTimeElapsed() const;
    /// Goes on beyond the duration.
    float GetRealTimeElapsed() const;
    float GetTimeRemaining() const { return duration() - GetTimeElapsed(); }
    float GetRatioComplete() const { return GetTimeElapsed() / duration(); }
    float GetRatioRemaining() const { return GetTimeRemaining() / duration(); }

    double GetWorldTime() const;
    double GetFireTime() const { return m_run.startTime + static_cast<double>(m_run.duration); }
    /// Since the last update.
    float GetTimeDelta() const { return static_cast<float>(GetWorldTime() - m_run.lastUpdateTime); }

    ID64 GetRefID() const override { return m_run.id; }

    /// Free for the caller's use.
    SValue context;

private:
    friend class TimerManager;

    /// One use of the pooled object.
    struct Run {
        ID64 id;
        float duration = 0;
        CompleteCallback onComplete;
        UpdateCallback onUpdate;
        bool isLooped = false;
        bool usesRealTime = false;
        bool isCompleted = false;
        Ref<Behaviour> owner;
        Shared<ITime> timeAPI;
        double startTime = 0;
        double lastUpdateTime = 0;
        std::optional<float> elapsedBeforeCancel;
        std::optional<float> elapsedBeforePause;
    };

    void Update();

    Run m_run;
};

namespace TimerExtensions {

/// A timer that ends with the behaviour. Unlike `Timer::Register`, it runs on scaled time unless told otherwise.
HandleRef<Timer> AttachTimer(Ref<Behaviour> behaviour, float duration, Timer::CompleteCallback onComplete,
                             Timer::UpdateCallback onUpdate = {}, bool isLooped = false, bool useRealTime = false,
                             Shared<ITime> timeAPI = nullptr);

} // namespace TimerExtensions
} // namespace OrvenKit
