#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <type_traits>

/// Which thread is the main one, and calls across that border. Any thread may use these.
namespace OrvenKit::Utils {

bool CheckForMainThread();
/// Notes the main thread's id in the engine's log. False on any other thread.
bool SaveMainThreadId();
/// Any other thread is told 1, and an error is logged.
int32_t GetMainThreadId();

/// On the main thread, runs the action at once. Elsewhere hands it over and waits for it: without limit for a negative
/// `timeout` in seconds, not at all for 0. What it throws is logged. A wait that the end of the run cuts short drops
/// the action.
void CallOnMainThread(std::function<void()> action, float timeout = -1);
/// On the main thread, hands the action to a worker; elsewhere runs it at once. What it throws is logged.
void CallOnThread(std::function<void()> action, bool waitDone = true);

template <class Func>
concept ReturnsValue = !std::is_void_v<std::invoke_result_t<Func>>;

/// These wait for the function's result, which is the type's default when it threw.
template <ReturnsValue Func>
std::invoke_result_t<Func> CallOnMainThread(Func func)
{
    std::invoke_result_t<Func> result{};
    CallOnMainThread([&] { result = func(); });
    return result;
}

template <ReturnsValue Func>
std::invoke_result_t<Func> CallOnThread(Func func)
{
    std::invoke_result_t<Func> result{};
    CallOnThread([&] { result = func(); });
    return result;
}

/// Waits at most so many milliseconds for something, and says whether it came.
using WaitHandle = std::function<bool(int32_t milliseconds)>;
/// Is asked every 30 seconds of a wait whether to go on.
using WaitTimeoutHandler = std::function<bool(const WaitHandle&)>;

/// Waits in slices of a second, without limit for a negative time-out, and reports a long wait in the log.
bool HandleWaitOne(const WaitHandle& handle, int32_t millisecondsTimeout = -1,
                   std::source_location where = std::source_location::current());
/// Returns the previous handler. To be set before the waits begin.
WaitTimeoutHandler SetWaitTimeoutHandler(WaitTimeoutHandler handler);

} // namespace OrvenKit::Utils
