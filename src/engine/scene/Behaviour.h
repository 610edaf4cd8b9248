#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Timers.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class Subscription;

/// A component that takes part in frames, and can run routines and timers. An override need not call the engine's
/// version of a callback, and a callback that is not overridden costs nothing.
class Behaviour : public Component {
    ENGINE_TYPE(Behaviour, Component);

public:
    /// Declare it again in a class to have its callbacks run before (lower) or after those of others. Behaviours of one
    /// order run in the order in which they were enabled.
    static constexpr int32_t kExecutionOrder = 0;

    Behaviour();
    ~Behaviour() override;

    /// Runs the first step inside this call. The routine is stopped when the object is deactivated or the behaviour is
    /// destroyed, but not when the behaviour is disabled. On an inactive object it is refused with an error.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Timers go on while the object is inactive, and end with the behaviour. See Timers.
    TimerId CallAfter(float delay, std::function<void()> callback);
    TimerId CallEvery(float delay, float period, std::function<void()> callback);
    void CancelAllTimers();

    /// Keeps what the behaviour hears until it is destroyed: the subscription ends as it is torn down, after
    /// `OnDisabled` and before `OnTeardown`. One taken once it is being destroyed ends at once.
    void WhileAlive(Subscription subscription);
    /// Keeps what the behaviour hears while it is enabled and its object active: the subscription ends as either stops,
    /// before `OnDisabled`, and so also as it is destroyed. Take it in `OnEnabled`, or later; one taken while the
    /// behaviour is not running ends at once.
    void WhileEnabled(Subscription subscription);

protected:
    /// Once, before the first of the three callbacks below.
    virtual void OnFirstFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}

    // For every awake behaviour on an active object, enabled or not.
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnLowMemory() {}
    virtual void OnAppQuit() {}

    /// For a base class's own upkeep, before OnEnabled or OnDisabled: `isActiveAndEnabled()` says which. A base that
    /// overrides it makes it final, so that its subclasses keep those two to themselves.
    virtual void OnRunningChanged() {}

private:
    friend class BehaviourScheduler;
    friend class SceneObject;

    /// Takes its room in the scheduler's lists as it is attached to its object, with the facts of its type.
    void MakeRoom(const TypeFacts& facts);

    void RunningChanged() final;
    void Suspend() final { StopAllRoutines(); }
    void TearingDown() final;

    struct Lifetimes;
    Lifetimes& lifetimes();

    std::vector<RoutineHandle, RoutineMemory::Allocator<RoutineHandle>> m_routines;
    /// What `WhileAlive` and `WhileEnabled` keep, made on first use.
    std::unique_ptr<Lifetimes> m_lifetimes;

    /// Which of the scheduler's entries are this behaviour's current ones; 0 while it is not running.
    uint64_t m_ticket = 0;
    bool m_hadFirstFrame = false;
    /// Those of its type, once it has taken its room; given back as it ends.
    const TypeFacts* m_roomFacts = nullptr;
};

} // namespace Engine
