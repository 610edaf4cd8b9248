/*
 * Runs coroutines that pause on waits and are advanced at given moments of a frame. RoutineRunner
 * passes the moment through Resume to Routine::Advance, which serves the innermost nested routine
 * first and asks Wait::IsOver whether the body may go on. Copies of a handle share one State,
 * whose isStopped flag marks the end for whatever reason. The coroutine itself is destroyed at
 * once, or after it gives back control if it is running.
 */
#include "engine/core/Routine.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

bool Wait::IsOver(RoutineMoment moment) const
{
    const bool byHand = moment == RoutineMoment::ByHand;
    // A wait made in frame 10 is not over at an Update still in frame 10. Timed waits use this
    // too, so even Seconds(0) lasts into a later frame, unless stepped by hand.
    const bool isLaterFrame = byHand || (moment == RoutineMoment::Update && Time::frameCount() != frame);
    switch (kind) {
    case Kind::Nothing:
        return true;
    case Kind::NextFrame:
        return isLaterFrame;
    case Kind::EndOfFrame:
        return byHand || moment == RoutineMoment::EndOfFrame;
    case Kind::FixedStep:
        return byHand || moment == RoutineMoment::FixedStep;
    case Kind::Seconds:
        return isLaterFrame && Time::preciseNow() >= deadline;
    case Kind::RealSeconds:
        return isLaterFrame && Clock::Seconds() >= deadline;
    case Kind::Until:
    case Kind::While:
    case Kind::End:
        // A step by hand does not force these: the condition must still hold.
        return (byHand || moment == RoutineMoment::Update) && HasComeAbout();
    }
    return true;
}

bool Wait::HasComeAbout() const
{
    switch (kind) {
    case Kind::Until:
        return condition();
    case Kind::While:
        return !condition();
    case Kind::End:
        return !ended || *ended;
    default:
        return true;
    }
}

Wait NextFrame()
{
    return {Wait::Kind::NextFrame, Time::frameCount()};
}

Wait EndOfFrame()
{
    return {Wait::Kind::EndOfFrame};
}

Wait NextFixedStep()
{
    return {Wait::Kind::FixedStep};
}

Wait Seconds(float scaledSeconds)
{
    // The deadline counts from the making of the wait, not from the moment it is awaited.
    return {Wait::Kind::Seconds, Time::frameCount(), Time::preciseNow() + static_cast<double>(scaledSeconds)};
}

Wait RealSeconds(float seconds)
{
    return {Wait::Kind::RealSeconds, Time::frameCount(), Clock::Seconds() + static_cast<double>(seconds)};
}

Wait Until(std::function<bool()> condition)
{
    return {.kind = Wait::Kind::Until, .condition = std::move(condition)};
}

Wait While(std::function<bool()> condition)
{
    return {.kind = Wait::Kind::While, .condition = std::move(condition)};
}

void* RoutineMemory::Take(std::size_t size)
{
    return RoutineBlocks().Take(size);
}

void RoutineMemory::Give(void* block, std::size_t size) noexcept
{
    RoutineBlocks().Give(block, size);
}

Routine& Routine::operator=(Routine other) noexcept
{
    // The old coroutine passes to the parameter, whose destructor destroys it.
    std::swap(m_coroutine, other.m_coroutine);
    return *this;
}

Routine::~Routine()
{
    if (m_coroutine) {
        m_coroutine.destroy();
    }
}

bool Routine::Step()
{
    Advance(RoutineMoment::ByHand, false);
    // Hands the routine's exception to the caller, whereas RoutineRunner::Resume logs it.
    ThrowIfFailed();
    return !isDone();
}

// The stop flag comes by reference because code run inside this call may set it, and it is read
// again after a nested routine returns.
void Routine::Advance(RoutineMoment moment, const bool& isStopped)
{
    while (!isDone()) {
        promise_type& promise = m_coroutine.promise();
        if (promise.nested) {
            promise.nested->Advance(moment, isStopped);
        }
        // While there is a nested routine only its end counts. With neither it nor a wait, as at
        // the first step, the body goes on.
        const bool canGoOn = promise.nested ? promise.nested->isDone() : !promise.wait || promise.wait->IsOver(moment);
        if (!canGoOn || isStopped) {
            return;
        }
        // Both are cleared before the resume, so that what is found afterwards was set by the body
        // in this run.
        promise.nested = nullptr;
        promise.wait = nullptr;
        m_coroutine.resume();
        // Only a nested routine begins in the same step.
        if (!promise.nested) {
            return;
        }
    }
}

void Routine::ThrowIfFailed()
{
    if (m_coroutine && m_coroutine.promise().error) {
        // Taking the error out makes sure that it is thrown only once.
        std::rethrow_exception(std::exchange(m_coroutine.promise().error, nullptr));
    }
}

struct RoutineHandle::State {
    Routine routine;
    bool isStopped = false;
    bool isPaused = false;
    // True while Resume is inside the coroutine, when its frame must not be destroyed.
    bool isOnStack = false;
};

bool RoutineHandle::isRunning() const
{
    return m_state && !m_state->isStopped;
}

bool RoutineHandle::Stop() const
{
    if (!isRunning()) {
        return false;
    }
    // The clean-up may overwrite this very handle.
    const std::shared_ptr<State> state = m_state;
    // Set before the destruction, so that a Stop called from the coroutine's clean-up returns
    // false at once.
    state->isStopped = true;
    if (!state->isOnStack) {
        state->routine = {};
    }
    return true;
}

void RoutineHandle::SetPaused(bool paused) const
{
    if (m_state) {
        m_state->isPaused = paused;
    }
}

Wait RoutineHandle::operator co_await() const
{
    if (!m_state) {
        return {};
    }
    // The pointer aims at the flag but shares ownership of the whole State, so the flag can be
    // read even after every handle is gone.
    return {.kind = Wait::Kind::End, .ended = std::shared_ptr<const bool>(m_state, &m_state->isStopped)};
}

RoutineHandle RoutineRunner::Start(Routine routine)
{
    // The routine is listed before it first runs, so Contains already finds it from inside its own
    // body.
    RoutineHandle handle = Add(std::move(routine));
    Resume(handle);
    return handle;
}

RoutineHandle RoutineRunner::Add(Routine routine)
{
    RoutineHandle handle;
    handle.m_state = std::allocate_shared<RoutineHandle::State>(RoutineMemory::Allocator<RoutineHandle::State>(),
                                                                RoutineHandle::State{std::move(routine)});
    return m_routines.emplace_back(handle);
}

// The handle is taken by value: a running routine may start others, and m_routines may then
// reallocate under a reference.
void RoutineRunner::Resume(RoutineHandle routine, RoutineMoment moment)
{
    // The last test keeps a routine from being resumed again from within itself.
    if (!routine.isRunning() || routine.m_state->isPaused || routine.m_state->isOnStack) {
        return;
    }
    RoutineHandle::State& state = *routine.m_state;
    state.isOnStack = true;
    const bool succeeded = Guard([&] {
        state.routine.Advance(moment, state.isStopped);
        state.routine.ThrowIfFailed();
    });
    state.isOnStack = false;
    // Finishing, failing and being stopped end alike: the flag releases those who wait for the
    // end, then the coroutine is destroyed.
    if (!succeeded || state.isStopped || state.routine.isDone()) {
        state.isStopped = true;
        state.routine = {};
    }
}

void RoutineRunner::Step(RoutineMoment moment)
{
    ++m_stepDepth;
    // The count is fixed beforehand, so routines added during this step wait for the next one.
    for (size_t i = 0, count = m_routines.size(); i < count; ++i) {
        Resume(m_routines[i], moment);
    }
    // A routine may call Step again. Erasing only at the outermost level keeps the indexes of the
    // loops below it valid.
    if (--m_stepDepth == 0) {
        std::erase_if(m_routines, [](const RoutineHandle& routine) { return !routine.isRunning(); });
    }
}

void RoutineRunner::StopAll()
{
    // The size is read anew, so routines added by a clean-up are stopped too. The ended handles
    // stay listed until a Step removes them.
    for (size_t i = 0; i < m_routines.size(); ++i) {
        m_routines[i].Stop();
    }
}

bool RoutineRunner::Contains(const RoutineHandle& routine) const
{
    return routine.isRunning() && std::ranges::find(m_routines, routine) != m_routines.end();
}

size_t RoutineRunner::count() const
{
    // Ended handles may still be in the list, so its size would be too high. Paused routines count
    // as running.
    return std::ranges::count_if(m_routines, &RoutineHandle::isRunning);
}

} // namespace Engine
