/*
 * Ties a behaviour's routines, timers and subscriptions to its state. RunningChanged enlists it
 * with the scheduler when it starts running, and on stopping ends the WhileEnabled subscriptions
 * before telling subclasses. TearingDown then ends the rest.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/scene/BehaviourScheduler.h"

namespace Engine {

struct Behaviour::Lifetimes {
    std::vector<Subscription> whileAlive;
    std::vector<Subscription> whileEnabled;
};

// Defined here, where Lifetimes is complete, as the unique_ptr to it requires.
Behaviour::Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    if (isDying() || !sceneObject()->activeInHierarchy()) {
        Log::Error("A routine cannot start on " + ToString() + ", which is inactive");
        return {};
    }
    // Finished routines are dropped only here, which keeps the list from growing with every start.
    std::erase_if(m_routines, [](const RoutineHandle& old) { return !old.isRunning(); });
    // Listed before its first step, in which it may stop this behaviour.
    const RoutineHandle handle = m_routines.emplace_back(Service<RoutineRunner>().Add(std::move(routine)));
    RoutineRunner::Resume(handle);
    return handle;
}

void Behaviour::StopAllRoutines()
{
    // The list is emptied first, so a routine that reaches this behaviour while being stopped
    // cannot change the vector being walked.
    for (const RoutineHandle& routine : std::exchange(m_routines, {})) {
        routine.Stop();
    }
}

TimerId Behaviour::CallAfter(float delay, std::function<void()> callback)
{
    return Timers::After(this, delay, std::move(callback));
}

TimerId Behaviour::CallEvery(float delay, float period, std::function<void()> callback)
{
    return Timers::Every(this, delay, period, std::move(callback));
}

void Behaviour::CancelAllTimers()
{
    Timers::CancelAll(this);
}

void Behaviour::WhileAlive(Subscription subscription)
{
    // If the behaviour is dying, the subscription is not stored and ends with the parameter.
    if (!isDying()) {
        lifetimes().whileAlive.push_back(std::move(subscription));
    }
}

void Behaviour::WhileEnabled(Subscription subscription)
{
    if (isActiveAndEnabled()) {
        lifetimes().whileEnabled.push_back(std::move(subscription));
    }
}

Behaviour::Lifetimes& Behaviour::lifetimes()
{
    if (!m_lifetimes) {
        m_lifetimes = std::make_unique<Lifetimes>();
    }
    return *m_lifetimes;
}

Behaviour::~Behaviour()
{
    if (m_roomFacts) {
        if (BehaviourScheduler* scheduler = FindService<BehaviourScheduler>()) {
            scheduler->ForgetOne(*m_roomFacts);
        }
    }
}

void Behaviour::MakeRoom(const TypeFacts& facts)
{
    // Into the scheduler that the frame loop has made, if any: a behaviour made before the first frame takes none.
    BehaviourScheduler* scheduler = FindService<BehaviourScheduler>();
    if (scheduler && !m_roomFacts) {
        // The pointer also marks the room as counted, so it is added once and the destructor gives
        // back the same facts.
        m_roomFacts = &facts;
        scheduler->MakeRoomForOneMore(facts);
    }
}

void Behaviour::RunningChanged()
{
    // Each start takes a new ticket, so entries left in the scheduler's lists from an earlier run
    // no longer match and are skipped.
    m_ticket = isActiveAndEnabled() ? Service<BehaviourScheduler>().Enlist(*this) : 0;
    if (!isActiveAndEnabled() && m_lifetimes) {
        m_lifetimes->whileEnabled.clear();
    }
    OnRunningChanged();
}

void Behaviour::TearingDown()
{
    m_lifetimes.reset();
}

} // namespace Engine
