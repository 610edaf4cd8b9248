/*
 * Keeps posted closures in one list per update phase and runs the due ones from a global update
 * callback that is registered while a list has entries. A post goes through Enqueue, which picks
 * the phase, takes the id, registers the callback if needed and applies whatever was preset for
 * the next post. Tick then walks the list, Step decides whether an entry is due and Run invokes
 * it. Ending or cancelling an entry zeroes its id, and the slot itself goes when a pass has
 * finished, so places stay valid during a pass. The state sits in one service without locks.
 */
#include "kit/core/services/DeferredActionQueue.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/collections/AsyncID.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/services/FrameTimeStat.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace OrvenKit::DeferredActionQueue {
namespace {

constexpr size_t kPhaseCount = static_cast<size_t>(UpdateType::Count);
constexpr int32_t kDeferredActionQueueTickerOrder = 0;
/// From the queue's own frames up to whoever posted.
constexpr int32_t kCallStackSkip = 3;

/// The entries wait in the order of their posting. A pass walks those that were there as it began, and what they post
/// meanwhile joins the end for the next pass; since that may move the list, a running entry is known by its place.
struct PhaseQueue {
    std::vector<ExcAction> entries;
    bool isTicking = false;
    bool isRegistered = false;
};

struct DeferredActionQueueState {
    std::array<PhaseQueue, kPhaseCount> phases;
    /// The phase of the running entry, or null, and its place there.
    PhaseQueue* runningPhase = nullptr;
    size_t runningPlace = 0;
    /// Outlasts a cancellation of the running entry.
    ID64 runningId;

    // Presets for the next post. Enqueue takes each of them out as it uses it, so they touch one
    // entry; zero and false mean no preset.
    ID64 nextId;
    int32_t nextNameId = 0;
    bool nextNeedsCallStack = false;

    std::function<std::optional<bool>(ExcAction&)> onActionBegin;
    std::function<void(ExcAction&)> onActionEnd;
};

/// The clocks, read once for a pass.
struct Moment {
    int32_t frame = Time::frameCount();
    float realTime = Time::realNow();
    float scaledTime = Time::now();
};

void Tick(UpdateType type);

struct Ticker {
    void (*tick)();
    bool (*add)(const Delegate<>&, int32_t);
    bool (*remove)(const Delegate<>&, int32_t);
};

// Indexed by UpdateType, so the rows must stay in the order of its values: 0 for Update, 1 for
// PreUpdate, 2 for LateUpdate. The lambdas capture nothing and thus become plain function
// pointers, and the same pointer serves for adding and removing.
constexpr std::array<Ticker, kPhaseCount> kTickers{{
    {[] { Tick(UpdateType::Update); }, EngineUtils::RegisterGlobalUpdate, EngineUtils::UnregisterGlobalUpdate},
    {[] { Tick(UpdateType::PreUpdate); }, EngineUtils::RegisterGlobalPreUpdate, EngineUtils::UnregisterGlobalPreUpdate},
    {[] { Tick(UpdateType::LateUpdate); }, EngineUtils::RegisterGlobalLateUpdate,
     EngineUtils::UnregisterGlobalLateUpdate},
}};

uint8_t SubsystemId()
{
    static const uint8_t id = AsyncID::AllocSubsystemID("_AsyncSubsystemID");
    return id;
}

// Zero is not foreign, so cancelling it answers false and IsAlive gives false, not an empty
// result.
bool IsForeign(ID64 id)
{
    return id != ID64::Zero && !IsAsyncIDSubsystemMatch(id);
}

float DeferredActionQueueNow(TimeType timeType)
{
    return timeType == TimeType::RealTime ? Time::realNow() : Time::now();
}

// Searches the phases one after the other. The pointer holds until a post grows the list or a pass
// removes entries, so use it at once.
ExcAction* DeferredActionQueueFind(ID64 id)
{
    // Retired entries keep a zero id until a pass clears them out, and would match here.
    if (id == ID64::Zero) {
        return nullptr;
    }
    for (PhaseQueue& phase : Service<DeferredActionQueueState>().phases) {
        const auto found = std::ranges::find(phase.entries, id, &ExcAction::id);
        if (found != phase.entries.end()) {
            return &*found;
        }
    }
    return nullptr;
}

ExcAction* Running(DeferredActionQueueState& state)
{
    return state.runningPhase != nullptr ? &state.runningPhase->entries[state.runningPlace] : nullptr;
}

void Retire(ExcAction& entry)
{
    // The captured values go last, because their destructors may post and so move the entry.
    const Work captured = entry.closure;
    entry.id = ID64::Zero;
    entry.closure.Reset();
}

void ReportFailure(const ExcAction& entry, const std::exception& error)
{
    if (entry.callStack.empty()) {
        ULogFile::sharedInstance().LogException(error);
        return;
    }
    const char* format = entry.continuous
                             ? "Execute task error.\n>>\ncreate on stack:\n'{0}'\n>>\nexception:{1}"
                             : "Execute deferred action error.\n>>\ncreate on stack:\n'{0}'\n>>\nexception:{1}";
    ULogFile::sharedInstance().LogError(format, entry.callStack, error);
}

/// The work runs on a copy of its closure, so the entry may move while it runs: it is found again by its place.
bool Run(DeferredActionQueueState& state, PhaseQueue& phase, size_t place)
{
    const ExcAction& entry = phase.entries[place];
    const auto held = entry.owner.Hold();
    state.runningPhase = &phase;
    state.runningPlace = place;
    state.runningId = entry.id;
    bool result = false;
    try {
        result = entry.closure.Invoke();
    } catch (const std::exception& error) {
        // The reference taken above may be dangling by now, so the entry is looked up afresh. The
        // result stays false, which lets a task that threw run again in the next pass if its
        // deadline is not reached.
        ReportFailure(phase.entries[place], error);
    }
    state.runningPhase = nullptr;
    state.runningId = ID64::Zero;
    return result;
}

/// Runs the entry at that place if it is due. True when it has ended.
bool Step(DeferredActionQueueState& state, PhaseQueue& phase, size_t place, const Moment& moment)
{
    ExcAction& entry = phase.entries[place];
    // A dead owner ends the entry at the next pass, without waiting for its due time and without
    // calling the hooks.
    if (!entry.owner.isAlive()) {
        return true;
    }
    const float now = entry.timeType == TimeType::RealTime ? moment.realTime : moment.scaledTime;
    // Both limits must be reached; a post sets one of them and leaves the other at 0, which lets
    // it pass.
    if (moment.frame < entry.waitUntilFrame || now < entry.waitUntilTime) {
        return false;
    }
    if (entry.continuous) {
        // Copied out because the run may move the entry. The task runs before the deadline is
        // compared, so once due it gets at least one call, and with duration 0 just that one.
        const float deadline = entry.waitUntilMaxTime;
        return Run(state, phase, place) || now >= deadline;
    }
    // Plain and delayed actions have no window, as their waitUntilMaxTime is 0 or equal to the due
    // time, so they skip the begin hook and the frame budget.
    if (now < entry.waitUntilMaxTime && !ItsTimeToExcute(entry)) {
        return false;
    }
    Run(state, phase, place);
    Utils::PCall(state.onActionEnd, phase.entries[place]);
    return true;
}

void Tick(UpdateType type)
{
    DeferredActionQueueState& state = Service<DeferredActionQueueState>();
    const auto index = static_cast<size_t>(type);
    PhaseQueue& phase = state.phases[index];

    phase.isTicking = true;
    const Moment moment;
    // What these post joins the end and waits for the next pass.
    const size_t due = phase.entries.size();
    // An entry cancelled during the pass has a zero id and is skipped. A task that cancels itself
    // may still answer false; the erase below removes it all the same.
    for (size_t place = 0; place < due; ++place) {
        if (phase.entries[place].id != ID64::Zero && Step(state, phase, place, moment)) {
            Retire(phase.entries[place]);
        }
    }
    std::erase_if(phase.entries, [](const ExcAction& entry) { return entry.id == ID64::Zero; });
    phase.isTicking = false;

    if (phase.entries.empty()) {
        phase.isRegistered = false;
        if (!kTickers[index].remove(kTickers[index].tick, kDeferredActionQueueTickerOrder)) {
            ULogFile::sharedInstance().LogError("Unregister Global{0} to update.", type);
        }
    }
}

UpdateType DeferredActionQueueResolve(UpdateType type)
{
    if (type != UpdateType::Current) {
        return type;
    }
    const bool isLate = BehaviourCallTypeGuard::current() == BehaviourCallType::LateUpdate;
    return isLate ? UpdateType::LateUpdate : UpdateType::Update;
}

ID64 Enqueue(UpdateType type, ExcAction entry)
{
    DeferredActionQueueState& state = Service<DeferredActionQueueState>();
    type = DeferredActionQueueResolve(type);
    const auto index = static_cast<size_t>(type);
    // The checked access throws for Invalid and Count before an id or a preset is spent, and so
    // guards the unchecked kTickers lookups below.
    PhaseQueue& phase = state.phases.at(index);
    entry.id = GenAsyncID();

    phase.isRegistered =
        phase.isRegistered || kTickers[index].add(kTickers[index].tick, kDeferredActionQueueTickerOrder);
    if (!phase.isRegistered) {
        ULogFile::sharedInstance().LogError("Register Global{0} failed!", type);
        return ID64::Zero;
    }
    if (state.nextNameId > 0) {
        entry.nameId = std::exchange(state.nextNameId, 0);
    }
    if (std::exchange(state.nextNeedsCallStack, false) && UDebug::enabled()) {
        entry.callStack = AssetObject::AppendExtraStackInfo(UDebug::GetCallStack(kCallStackSkip));
    }
    return phase.entries.emplace_back(std::move(entry)).id;
}

} // namespace

void Reserve(UpdateType type, size_t count)
{
    Service<DeferredActionQueueState>()
        .phases.at(static_cast<size_t>(DeferredActionQueueResolve(type)))
        .entries.reserve(count);
}

ID64 PostAction(const Work& action, int32_t waitFrame, UpdateType type)
{
    return PostAction(DelegateTarget(), action, waitFrame, type);
}

// Posted in frame 100 with waitFrame 2, the work runs in the phase's pass of frame 102. With 0 it
// can still run in the same frame if that phase has yet to come.
ID64 PostAction(DelegateTarget owner, const Work& action, int32_t waitFrame, UpdateType type)
{
    return Enqueue(type,
                   {.owner = std::move(owner), .closure = action, .waitUntilFrame = Time::frameCount() + waitFrame});
}

ID64 DelayAction(const Work& action, float waitTime, UpdateType type, TimeType timeType)
{
    return DelayAction(DelegateTarget(), action, waitTime, type, timeType);
}

ID64 DelayAction(DelegateTarget owner, const Work& action, float waitTime, UpdateType type, TimeType timeType)
{
    return PostSmoothAction(std::move(owner), action, waitTime, 0, type, timeType);
}

ID64 PostSmoothAction(const Work& action, float waitTime, float maxDelayTime, UpdateType type, TimeType timeType)
{
    return PostSmoothAction(DelegateTarget(), action, waitTime, maxDelayTime, type, timeType);
}

// Posted at 10 with waitTime 0.5 and maxDelayTime 0.2, the action may run from 10.5 if the hook or
// the budget allows, and the first pass at 10.7 or later runs it regardless.
ID64 PostSmoothAction(DelegateTarget owner, const Work& action, float waitTime, float maxDelayTime, UpdateType type,
                      TimeType timeType)
{
    const float due = DeferredActionQueueNow(timeType) + waitTime;
    return Enqueue(type, {.timeType = timeType,
                          .owner = std::move(owner),
                          .closure = action,
                          .waitUntilTime = due,
                          .waitUntilMaxTime = due + maxDelayTime});
}

ID64 PostTask(const Work& task, float duration, float delayTime, UpdateType type, TimeType timeType)
{
    return PostTask(DelegateTarget(), task, duration, delayTime, type, timeType);
}

// A negative duration becomes the largest float, so the deadline is out of reach.
ID64 PostTask(DelegateTarget owner, const Work& task, float duration, float delayTime, UpdateType type,
              TimeType timeType)
{
    const float due = DeferredActionQueueNow(timeType) + delayTime;
    return Enqueue(type, {.timeType = timeType,
                          .owner = std::move(owner),
                          .closure = task,
                          .waitUntilTime = due,
                          .waitUntilMaxTime = duration >= 0 ? due + duration : std::numeric_limits<float>::max(),
                          .continuous = true});
}

bool Cancel(ID64& id)
{
    if (IsForeign(id)) {
        return false;
    }
    // Cleared first: the variable may belong to something that only the closure keeps alive.
    ExcAction* entry = DeferredActionQueueFind(std::exchange(id, ID64::Zero));
    if (entry != nullptr) {
        Retire(*entry);
    }
    return entry != nullptr;
}

bool Cancel(const ID64& id)
{
    ID64 copy = id;
    return Cancel(copy);
}

std::optional<bool> IsAlive(ID64 id)
{
    if (IsForeign(id)) {
        return std::nullopt;
    }
    return DeferredActionQueueFind(id) != nullptr;
}

bool IsAsyncIDSubsystemMatch(ID64 id)
{
    return id != ID64::Zero && AsyncID::GetSubsystemID(id) == SubsystemId();
}

// Taking the preset clears it, so a call from outside Enqueue uses up the id meant for the next
// post.
ID64 GenAsyncID()
{
    const ID64 preset = std::exchange(Service<DeferredActionQueueState>().nextId, ID64::Zero);
    return preset != ID64::Zero ? preset : AsyncID::GenID(SubsystemId());
}

ID64 SetNextActionId(ID64 id)
{
    DeferredActionQueueState& state = Service<DeferredActionQueueState>();
    if (state.nextId != ID64::Zero) {
        return ID64::Zero;
    }
    state.nextId = id;
    return id;
}

ID64 LinkToNextAction()
{
    DeferredActionQueueState& state = Service<DeferredActionQueueState>();
    ExcAction* running = Running(state);
    if (running == nullptr || state.nextId != ID64::Zero) {
        return ID64::Zero;
    }
    // Retired before its id is preset, so that two entries do not hold it at once; runningId still
    // has the value. Whoever kept the id can then cancel or query the follow-up with it.
    Retire(*running);
    return SetNextActionId(state.runningId);
}

void SetNextActionNameId(int32_t id)
{
    Service<DeferredActionQueueState>().nextNameId = id;
}

void MarkNextActionWithDebugCallStack()
{
    Service<DeferredActionQueueState>().nextNeedsCallStack = UDebug::enabled();
}

// An empty string means that work is running but carries no recorded stack.
std::optional<std::string> GetCurrentActionDebugCallStack()
{
    const ExcAction* running = Running(Service<DeferredActionQueueState>());
    return running != nullptr ? std::optional(running->callStack) : std::nullopt;
}

bool ItsTimeToExcute(ExcAction& action)
{
    if (const auto& hook = Service<DeferredActionQueueState>().onActionBegin) {
        // This value stands if the hook throws before answering and PCall swallows it: the action
        // then runs. An empty answer falls through to the budget.
        std::optional<bool> verdict = true;
        Utils::PCall([&] { verdict = hook(action); });
        if (verdict) {
            return *verdict;
        }
    }
    // Needs 1 ms left in the frame; outside play mode the budget does not count.
    return FrameTimeStat::GetBudgetRemainMS() >= 1 || !Application::profile().isPlaying;
}

void SetOnActionBegin(std::function<std::optional<bool>(ExcAction&)> hook)
{
    Service<DeferredActionQueueState>().onActionBegin = std::move(hook);
}

void SetOnActionEnd(std::function<void(ExcAction&)> hook)
{
    Service<DeferredActionQueueState>().onActionEnd = std::move(hook);
}

} // namespace OrvenKit::DeferredActionQueue
