#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// When routines are stepped. `ByHand` ends any wait for a frame, but not one for time or a condition.
enum class RoutineMoment : uint8_t { Update, FixedStep, EndOfFrame, ByHand };

/// Something a routine can `co_await`. Made by the functions below.
struct Wait {
    enum class Kind : uint8_t { Nothing, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Condition };

    bool IsOver(RoutineMoment moment) const;

    bool await_ready() const { return kind == Kind::Condition && condition(); }
    void await_resume() const {}

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> routine)
    {
        routine.promise().wait = *this;
    }

    Kind kind = Kind::Nothing;
    int32_t frame = 0;
    double deadline = 0;
    std::function<bool()> condition;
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
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Wait wait;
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
    std::vector<RoutineHandle> m_routines;
    int32_t m_stepDepth = 0;
};

} // namespace Engine
