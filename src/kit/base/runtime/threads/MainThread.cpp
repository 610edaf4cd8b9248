#include "kit/base/runtime/threads/MainThread.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"

#include <unistd.h>

#include <chrono>
#include <future>

namespace OrvenKit::Utils {
namespace {

constexpr auto kStopCheckInterval = std::chrono::milliseconds(10);
constexpr int32_t kWaitSliceMS = 1000;
constexpr int64_t kSlicesPerReport = 30;
constexpr int64_t kLastReportedSlice = 180;

WaitTimeoutHandler g_waitTimeoutHandler;

void WriteToConsole(LogLevel level, std::string_view message)
{
    const EngineUtils::DisableEngineLogToFile consoleOnly;
    Log::Write(level, message);
}

struct SavedMainThread {
    SavedMainThread() { WriteToConsole(LogLevel::Info, StringUtils::Format("Save current main thread id: {0}", id)); }

    int32_t id = gettid();
};

/// An action on its way to the main thread. Whichever side claims it first decides whether it runs.
struct Handover {
    std::function<void()> action;
    std::atomic_flag claimed;
    std::promise<void> finished;
};

void AwaitHandover(Handover& handover, float timeout)
{
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    const std::future<void> finished = handover.finished.get_future();
    while (finished.wait_for(kStopCheckInterval) != std::future_status::ready) {
        // A run that is ending waits for its workers, and would never get to the action.
        if (Dispatcher::isStopping() && !handover.claimed.test_and_set()) {
            return;
        }
        if (timeout > 0 && std::chrono::duration<float>(Steady::now() - start).count() >= timeout) {
            return;
        }
    }
}

bool HandlerGivesUp(const WaitHandle& handle)
{
    bool goOn = true;
    PCall([&] { goOn = !g_waitTimeoutHandler || g_waitTimeoutHandler(handle); });
    return !goOn;
}

} // namespace

bool CheckForMainThread()
{
    return Dispatcher::IsMainThread();
}

bool SaveMainThreadId()
{
    if (!CheckForMainThread()) {
        WriteToConsole(LogLevel::Info, "Save main thread id failed.");
        return false;
    }
    Service<SavedMainThread>();
    return true;
}

int32_t GetMainThreadId()
{
    if (!CheckForMainThread()) {
        WriteToConsole(LogLevel::Error, "Get main thread id failed!");
        return 1;
    }
    return Service<SavedMainThread>().id;
}

void CallOnMainThread(std::function<void()> action, float timeout)
{
    if (!action || CheckForMainThread()) {
        PCall(action);
        return;
    }
    const auto handover = std::make_shared<Handover>();
    handover->action = std::move(action);
    Dispatcher::Post([handover] {
        if (!handover->claimed.test_and_set()) {
            PCall(handover->action);
            handover->finished.set_value();
        }
    });
    if (timeout != 0) {
        AwaitHandover(*handover, timeout);
    }
}

void CallOnThread(std::function<void()> action, bool waitDone)
{
    if (!action || !CheckForMainThread()) {
        PCall(action);
        return;
    }
    const WorkerTask task = Dispatcher::RunOnWorker(std::move(action));
    if (waitDone) {
        task.Wait();
    }
}

bool HandleWaitOne(const WaitHandle& handle, int32_t millisecondsTimeout, std::source_location where)
{
    const bool unlimited = millisecondsTimeout < 0;
    for (int64_t count = 1;; ++count) {
        const int32_t slice = unlimited ? kWaitSliceMS : std::min(millisecondsTimeout, kWaitSliceMS);
        if (!handle || handle(slice)) {
            return true;
        }
        if (count % kSlicesPerReport == 0) {
            if (HandlerGivesUp(handle)) {
                return false;
            }
            if (count <= kLastReportedSlice) {
                ULogFile::sharedInstance().Log("WaitHandle.WaitOne timeout! ({0})\n{1}\n{2}:({3})", count,
                                               where.function_name(), where.file_name(), where.line());
            }
        }
        if (!unlimited && (millisecondsTimeout -= slice) < 1) {
            return false;
        }
    }
}

WaitTimeoutHandler SetWaitTimeoutHandler(WaitTimeoutHandler handler)
{
    ULogFile::sharedInstance().Log("SetWaitTimeoutHandler: {0}", handler ? handler.target_type().name() : "");
    return std::exchange(g_waitTimeoutHandler, std::move(handler));
}

} // namespace OrvenKit::Utils
