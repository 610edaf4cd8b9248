/*
 * Keeps running operations in a queue and looks at them in turn, dropping each that is done,
 * overdue or unreadable. `Add` puts a record at the tail, and `Step` takes one from the head and
 * puts it back if it still runs. Both keep a count for each priority, from which the engine's
 * background loading priority is set. That setting is held through one key, pushed when the queue
 * gets its first record and disposed of when it loses its last.
 */
#include "kit/core/assets/loading/AsyncOperationRecorder.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/loading/CustomResourceRequest.h"

#include <array>

namespace OrvenKit::AsyncOperationRecorder {

namespace {

namespace Background = EngineUtils::BackgroundLoadingPriority;

// Doubles as the last index of `pendingByPriority`, so the levels run from 0 to this one.
constexpr int32_t kHighestPriority = static_cast<int32_t>(LoadingPriority::High);

struct AsyncOperationRecorderRecord {
    // A time-out of 0 never expires. The frame in which the record was added never counts, so one
    // long frame cannot expire an operation before a later frame has come.
    bool IsOverdue() const
    {
        return timeoutMS > 0 && Time::frameCount() != startFrame && Utils::GetSystemTicksMS() - startTimeMS > timeoutMS;
    }

    Shared<AsyncOperation> op;
    LoadingPriority priority = LoadingPriority::Normal;
    int32_t startTimeMS = 0;
    int32_t startFrame = 0;
    int32_t timeoutMS = 0;
    std::string hint;
    std::string callstack;
};

struct Recorder {
    void Add(AsyncOperationRecorderRecord record)
    {
        // Must come before `CountPending`, which sets the priority through this key.
        if (sweepList.empty()) {
            priorityKey = Background::Push().first;
        }
        CountPending(record.priority, 1);
        sweepList.Enqueue(std::move(record));
    }

    bool Step()
    {
        if (sweepList.empty()) {
            return false;
        }
        AsyncOperationRecorderRecord record = sweepList.Dequeue();
        // One whose state cannot be read is dropped, or it would come round again on every sweep.
        bool isOver = true;
        Utils::PCall([&] { isOver = record.op->isDone(); });
        if (!isOver && !record.IsOverdue()) {
            sweepList.Enqueue(std::move(record));
            return false;
        }
        // Reached with `isOver` false only for a time-out: the operation may go on running, but is
        // no longer watched and no longer holds the priority up.
        if (!isOver) {
            const AsyncOperation& op = *record.op;
            ULogFile::sharedInstance().Log("AsyncOperation timeout! type: {0}, hint: '{1}'\n{2}",
                                           Types::ReadableName(typeid(op)), record.hint, record.callstack);
        }
        CountPending(record.priority, -1);
        if (sweepList.empty()) {
            priorityKey.Dispose();
        }
        return true;
    }

    void CountPending(LoadingPriority priority, int32_t change)
    {
        pendingByPriority.at(static_cast<size_t>(priority)) += change;
        // The highest level with a pending record wins. With none left nothing is set, and `Step`
        // disposes of the key instead.
        for (int32_t level = kHighestPriority; level >= 0; --level) {
            if (pendingByPriority[level] > 0) {
                Background::Set(priorityKey, static_cast<LoadingPriority>(level));
                return;
            }
        }
    }

    Queue<AsyncOperationRecorderRecord> sweepList;
    std::array<int32_t, kHighestPriority + 1> pendingByPriority{};
    Background::Key priorityKey;
    /// Until the frame loop sweeps, each addition does.
    bool isSweptByFrames = false;
};

} // namespace

bool Add(const Shared<AsyncOperation>& op, EnginePriority priority, int32_t timeoutMS, std::optional<int32_t> nowMS,
         std::string_view hint)
{
    Recorder& recorder = Service<Recorder>();
    // The count is read once, up front: records that still run go back to the tail, so each is
    // looked at once and the loop ends.
    for (int32_t steps = recorder.isSweptByFrames ? 0 : recorder.sweepList.Count(); steps > 0; --steps) {
        recorder.Step();
    }
    if (!op || op->isDone()) {
        return false;
    }
    SetAsyncOperationPriority(op, priority);
    recorder.Add({.op = op,
                  .priority = priority.threadPriority,
                  .startTimeMS = nowMS.value_or(Utils::GetSystemTicksMS()),
                  .startFrame = Time::frameCount(),
                  .timeoutMS = timeoutMS,
                  .hint = std::string(hint),
                  .callstack = UDebug::enabled() ? UDebug::GetCallStack() : ""});
    return true;
}

int32_t SetAsyncOperationPriority(const Shared<AsyncOperation>& op, EnginePriority priority)
{
    // At `High` the result is `asyncPriority` itself, and each level below adds 1: 5 stays 5 at
    // `High` and becomes 6 one level lower.
    const int32_t value = priority.asyncPriority - static_cast<int32_t>(priority.threadPriority) + kHighestPriority;
    if (op) {
        CustomResourceRequest::SetPriority(*op, value);
    }
    return value;
}

bool Sweep()
{
    Recorder& recorder = Service<Recorder>();
    recorder.isSweptByFrames = true;
    return recorder.Step();
}

} // namespace OrvenKit::AsyncOperationRecorder
