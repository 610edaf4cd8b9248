#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// When routines are stepped. `ByHand` ends any wait for a frame, but not one for time or a condition.
enum class RoutineMoment : uint8_t { Update, FixedStep, EndOfFrame, ByHand };

/// The memory of routines' frames, of their handles' records and of the lists of handles: a kept block of its size
/// where the thread that runs routines has one free (BlockPool.h),
/// or else from the heap.
namespace RoutineMemory {

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

template <class T>
struct Allocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>& /*other*/) noexcept
    {}

    T* allocate(std::size_t count) { return static_cast<T*>(Take(count * sizeof(T))); }
    void deallocate(T* items, std::size_t count) noexcept { Give(items, count * sizeof(T)); }

    template <class U>
    bool operator==(const Allocator<U>& /*other*/) const noexcept
    {
        return true;
    }
};

} // namespace RoutineMemory

/// Something a routine can `co_await`. Made by the functions below. The routine reads it where it lies, in its frame,
/// for as long as it waits.
struct Wait {
    enum class Kind : uint8_t { Nothing, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, While, End };

    bool IsOver(RoutineMoment moment) const;

    bool await_ready() const { return kind >= Kind::Until && HasComeAbout(); }
    void await_resume() const {}

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> routine)
    {
        routine.promise().wait = this;
    }

    Kind kind = Kind::Nothing;
    int32_t frame = 0;
    double deadline = 0;
    std::function<bool()> condition;
    /// For `End`: a routine's flag of having ended.
    std::shared_ptr<const bool> ended;

private:
    bool HasComeAbout() const;
};

Wait NextFrame();
Wait EndOfFrame();
Wait NextFixedStep();

/// These wait at least until the next frame.
Wait Seconds(float scaledSeconds);
Wait RealSeconds(float seconds);

/// These do not wait at all when there is nothing to wait for.
Wait Until(std::function<bool()> condition);
Wait While(std::function<bool()> condition);

/// A function that runs over several frames:
///
///     Routine Door::Open(float delay) { co_await Seconds(delay); co_await Slide(); }
///
/// It does nothing until it is started or stepped. It must take its parameters by value, and must not be a lambda that
/// captures. Awaiting another routine runs that one at once, and its exception passes to the waiter. Destroying a
/// routine runs the destructors of its locals.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return RoutineMemory::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineMemory::Give(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        /// What it waits for, inside its frame; none for a routine not yet begun.
        const Wait* wait = nullptr;
        Routine* nested = nullptr;
        std::exception_ptr error;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, {})) {}
    Routine& operator=(Routine other) noexcept;
    ~Routine();

    bool isDone() const { return !m_coroutine || m_coroutine.done(); }

    /// Runs it to its next wait, if the current one is over. False once it has ended; throws what it threw. A routine
    /// that may be stopped from inside itself needs a RoutineRunner instead.
    bool Step();

    bool await_ready() const { return isDone(); }
    void await_suspend(std::coroutine_handle<promise_type> waiter) { waiter.promise().nested = this; }
    void await_resume() { ThrowIfFailed(); }

private:
    friend class RoutineRunner;

    explicit Routine(std::coroutine_handle<promise_type> coroutine) : m_coroutine(coroutine) {}

    void Advance(RoutineMoment moment, const bool& isStopped);
    void ThrowIfFailed();

    std::coroutine_handle<promise_type> m_coroutine;
};

/// A started routine. `co_await handle` waits for its end.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }

    /// Ends the routine and runs its clean-up: at once, or at its next wait when the call comes from inside it.
    /// Returns whether it was running.
    bool Stop() const;

    void SetPaused(bool paused) const;

    Wait operator co_await() const;
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineRunner;

    struct State;
    std::shared_ptr<State> m_state;
};

/// Steps routines in the order they were started, and logs what they throw. The frame loop steps
/// `Service<RoutineRunner>()`, on which Behaviour::StartRoutine runs; others are stepped by whoever owns them.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner() { StopAll(); }

    /// Runs the routine's first step inside this call.
    RoutineHandle Start(Routine routine);

    /// Leaves the first step to the next Step, or to a call of Resume.
    RoutineHandle Add(Routine routine);

    /// Steps one routine.
    static void Resume(RoutineHandle routine, RoutineMoment moment = RoutineMoment::ByHand);

    void Step(RoutineMoment moment = RoutineMoment::ByHand);
    void StopAll();

    bool Contains(const RoutineHandle& routine) const;
    size_t count() const;

private:
    std::vector<RoutineHandle, RoutineMemory::Allocator<RoutineHandle>> m_routines;
    int32_t m_stepDepth = 0;
};

} // namespace Engine
