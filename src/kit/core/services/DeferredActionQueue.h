#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/types/Enum.h"
#include "kit/base/Kit.h"
#include "kit/base/collections/Closure.h"
#include "kit/base/values/ID.h"

#include <functional>
#include <optional>
#include <string>

namespace OrvenKit {

class DatasetValue;

/// `Current` is the late update inside a late update, and the update anywhere else.
enum class UpdateType : int32_t {
    Current = -2,
    Invalid = -1,
    Update = 0,
    PreUpdate = 1,
    LateUpdate = 2,
    Count = 3,
    Default = LateUpdate,
};
ENGINE_ENUM(UpdateType, Current, Invalid, Update, PreUpdate, LateUpdate);

enum class TimeType : int32_t { RealTime, ScaledTime };

/// One queued piece of work.
struct ExcAction {
    /// Zero once it is cancelled or done.
    ID64 id;
    TimeType timeType = TimeType::RealTime;
    DelegateTarget owner;
    FuncClosure<bool> closure;
    int32_t waitUntilFrame = 0;
    float waitUntilTime = 0;
    /// The end of a smooth action's window, or a task's deadline.
    float waitUntilMaxTime = 0;
    bool continuous = false;
    std::string callStack;

    // These belong to the hooks.
    int32_t nameId = 0;
    int32_t dodgeBeginFrame = 0;
    int32_t dodgeBeginTimeMS = 0;
    Shared<DatasetValue> customData;
};

/// Runs work later, in one of the three update phases, in the order of posting. Main thread only.
///
///     DeferredActionQueue::PostAction(this, [this] { Refresh(); });     // dropped if `this` is gone by then
///     DeferredActionQueue::DelayAction({&PlaySound, soundId}, 0.5f);    // a function and its arguments
///
/// Work that is posted to the phase now running waits for the next frame. What it throws is logged. A post gives the
/// work's id, or zero when there is no update register to run it.
namespace DeferredActionQueue {

using Work = FuncClosure<bool>;

inline constexpr float kDefaultMaxDelay = 0.2f;
inline constexpr float kNoDeadline = -1;

ID64 PostAction(const Work& action, int32_t waitFrame = 0, UpdateType type = UpdateType::Default);
ID64 PostAction(DelegateTarget owner, const Work& action, int32_t waitFrame = 0, UpdateType type = UpdateType::Default);

ID64 DelayAction(const Work& action, float waitTime, UpdateType type = UpdateType::Default,
                 TimeType timeType = TimeType::RealTime);
ID64 DelayAction(DelegateTarget owner, const Work& action, float waitTime, UpdateType type = UpdateType::Default,
                 TimeType timeType = TimeType::RealTime);

/// Once due, it is held back while the frame has no time to spare, but for `maxDelayTime` at most.
ID64 PostSmoothAction(const Work& action, float waitTime = 0, float maxDelayTime = kDefaultMaxDelay,
                      UpdateType type = UpdateType::Default, TimeType timeType = TimeType::RealTime);
ID64 PostSmoothAction(DelegateTarget owner, const Work& action, float waitTime = 0,
                      float maxDelayTime = kDefaultMaxDelay, UpdateType type = UpdateType::Default,
                      TimeType timeType = TimeType::RealTime);

/// Is called every frame until it answers true, or up to the first frame at or after `duration`. Each call sees the
/// captured values as they were posted.
ID64 PostTask(const Work& task, float duration = kNoDeadline, float delayTime = 0,
              UpdateType type = UpdateType::Default, TimeType timeType = TimeType::RealTime);
ID64 PostTask(DelegateTarget owner, const Work& task, float duration = kNoDeadline, float delayTime = 0,
              UpdateType type = UpdateType::Default, TimeType timeType = TimeType::RealTime);

/// Makes room for that many entries waiting in the phase, so that a burst of posts up to it takes nothing from the
/// heap.
void Reserve(UpdateType type, size_t count);

/// Whether the work was still queued. The first form clears `id`, unless another system issued it.
bool Cancel(ID64& id);
bool Cancel(const ID64& id);

/// Nothing for an id that another system issued.
std::optional<bool> IsAlive(ID64 id);
bool IsAsyncIDSubsystemMatch(ID64 id);

/// The preset id if there is one, else a fresh one.
ID64 GenAsyncID();
/// Presets the id of the next post. Zero when one is preset already.
ID64 SetNextActionId(ID64 id);
/// From inside running work: ends it, and hands its id on to the next post. Zero anywhere else.
ID64 LinkToNextAction();
void SetNextActionNameId(int32_t id);

/// In debug mode, has the next post note where it came from.
void MarkNextActionWithDebugCallStack();
/// Nothing while no work is running.
std::optional<std::string> GetCurrentActionDebugCallStack();

/// Whether a smooth action may run now.
bool ItsTimeToExcute(ExcAction& action);

/// Decides for a smooth action in place of the frame budget, unless it answers nothing.
void SetOnActionBegin(std::function<std::optional<bool>(ExcAction&)> hook);
/// Is told after each action, but not after a task.
void SetOnActionEnd(std::function<void(ExcAction&)> hook);

} // namespace DeferredActionQueue
} // namespace OrvenKit
