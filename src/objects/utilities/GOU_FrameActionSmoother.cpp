/*
 * Decides whether a costly step may run in the current frame. A caller takes an action from the
 * pool, asks CheckExecutable, runs the step on true, and then reports to UpdateActionTimeCost,
 * which adds the measured time to the frame's queue and to a cache of learnt costs by key. Those
 * costs become the estimates of later actions with the same key. OnFrame retires the queues of
 * past frames and returns their actions to the pool.
 */
#include "objects/utilities/GOU_FrameActionSmoother.h"
#include "objects/utilities/GOU_TargetFrameRateSettings.h"

#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/services/GamePlayerLoop.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
namespace PlayerLoop = OrvenKit::GamePlayerLoop;

ENGINE_REGISTER(GOU_FrameActionSmoother) {}

namespace {

constexpr float kLeastBudget = 0.001F;
constexpr float kUnlimitedBudget = 10;
// Caps one measure, so a single stall cannot push the learnt cost of its kind above 50 ms.
constexpr float kMostCost = 0.05F;
/// A first cost this small says nothing of the kind.
constexpr float kLeastRecordedCost = 0.0001F;
/// How much the short-term rate counts against the long-term one.
constexpr float kShortTermWeight = 0.75F;
/// A momentary rate that strays further than this share from the blended one changes the budget.
constexpr float kStray = 0.125F;

struct Pools {
    std::vector<Shared<FrameActionId>> actions;
    std::vector<Shared<FrameActionQueue>> queues;
    OrvenKit::ID64Generator actionIds;
    OrvenKit::ID64Generator queueIds;
    Ref<GOU_FrameActionSmoother> sharedInstance;
    float lastFrameTotalCost = 0;
};

Pools& pools()
{
    return Service<Pools>();
}

float Now()
{
    return static_cast<float>(Clock::Seconds());
}

} // namespace

// Actions and queues.

Shared<FrameActionId> FrameActionId::New(int32_t key)
{
    std::vector<Shared<FrameActionId>>& spare = pools().actions;
    Shared<FrameActionId> action = spare.empty() ? MakeShared<FrameActionId>() : std::move(spare.back());
    if (!spare.empty()) {
        spare.pop_back();
    }
    // A recycled object must not pass for its former self: Admitted entries compare this identity
    // with the one they stored.
    action->id = pools().actionIds.GenerateUUID();
    action->key = key;
    return action;
}

void FrameActionId::Return(Shared<FrameActionId> action)
{
    *action = {};
    // By now the fields, identity included, are back to their defaults. Whoever still holds a
    // Shared to the object sees it blank, and later as another action once New hands it out.
    pools().actions.push_back(std::move(action));
}

Shared<FrameActionQueue> FrameActionQueue::New()
{
    std::vector<Shared<FrameActionQueue>>& spare = pools().queues;
    Shared<FrameActionQueue> queue = spare.empty() ? MakeShared<FrameActionQueue>() : std::move(spare.back());
    if (!spare.empty()) {
        spare.pop_back();
    }
    queue->id = pools().queueIds.GenerateUUID();
    return queue;
}

void FrameActionQueue::Dispose()
{
    id = ID64::Zero;
    activeFrame = 0;
    totalEstimatedTimeCost = 0;
    totalTimeCost = 0;
    for (Admitted& admitted : queue) {
        // An entry whose identity no longer matches has been recycled already; returning it again
        // would put one object in the pool twice.
        if (admitted.isValid()) {
            FrameActionId::Return(std::move(admitted.action));
        }
    }
    queue.clear();
}

// The smoother.

Ref<GOU_FrameActionSmoother> GOU_FrameActionSmoother::Ensure()
{
    // A reference to the common slot, so what OnCreate writes there is seen here. The search goes
    // from the known instance to the scenes, then to the object with the frame rate settings, and
    // last to a new object.
    Ref<GOU_FrameActionSmoother>& shared = pools().sharedInstance;
    if (shared) {
        return shared;
    }
    if (const std::vector<Ref<GOU_FrameActionSmoother>> found = Scenes::FindComponents<GOU_FrameActionSmoother>();
        !found.empty()) {
        shared = found.front();
        return shared;
    }
    if (const Ref<GOU_TargetFrameRateSettings> settings = Scenes::FindComponent<GOU_TargetFrameRateSettings>()) {
        shared = settings->sceneObject()->GetOrAddComponent<GOU_FrameActionSmoother>();
        return shared;
    }
    const Ref<SceneObject> host = SceneObject::Create("[FrameActionSmoother]");
    host->transform()->SetParent(OrvenKit::Root::root(), KeepWorld::No);
    const Ref<GOU_FrameActionSmoother> made = host->AddComponent<GOU_FrameActionSmoother>();
    OrvenKit::UDebug::Ensure(shared == made, "FrameActionSmoother registered twice.");
    shared = made;
    return shared;
}

float GOU_FrameActionSmoother::lastFrameTotalCost()
{
    return pools().lastFrameTotalCost;
}

float GOU_FrameActionSmoother::GetFrameBudget()
{
    if (OrvenKit::EngineUtils::BackgroundLoadingPriority::current() == OrvenKit::LoadingPriority::High) {
        return kUnlimitedBudget;
    }
    const float longTerm = PlayerLoop::longTermFPS();
    // With 20 long-term and 60 short-term the blend is 20 + 40 * 0.75 = 50. A momentary rate below
    // 43.75 then cuts the budget to 0.8 of itself, one above 56.25 raises it to 1.2, and anything
    // between leaves it.
    const float blended = longTerm + (PlayerLoop::shortTermFPS() - longTerm) * kShortTermWeight;
    const float momentary = PlayerLoop::momentaryFPS();
    float budget = std::max(PlayerLoop::shortTermFrameInterval() * 0.001F -
                                (PlayerLoop::lastFrameElapsedTime() - pools().lastFrameTotalCost),
                            kLeastBudget);
    if (blended * kStray + momentary < blended) {
        budget *= 0.8F;
    } else if (momentary - blended * kStray > blended) {
        budget *= 1.2F;
    }
    // Needed a second time, as the cut can turn 0.001 into 0.0008.
    return std::max(budget, kLeastBudget);
}

FrameActionQueue& GOU_FrameActionSmoother::Append(int32_t activeFrame)
{
    Shared<FrameActionQueue>& queue = m_frameQueueList.emplace_back(FrameActionQueue::New());
    queue->activeFrame = activeFrame;
    return *queue;
}

bool GOU_FrameActionSmoother::CheckExecutable(const Shared<FrameActionId>& action, bool queueUp)
{
    if (action == nullptr) {
        return true;
    }
    // The first check sets the estimate; a waiting action keeps it in later checks, even if the
    // record has changed since.
    if (action->creationTime < 0) {
        action->creationTime = Now();
        if (const FrameActionTimeCostRecord* record = TryGetRecord(action->key)) {
            action->estimatedTimeCost = record->timeCost;
        }
    }
    const int32_t frame = Time::frameCount();
    if (const FrameActionQueue* admitted = action->queue.get()) {
        if (frame < admitted->activeFrame) {
            return false;
        }
        // An admitted action that asks again is not tested against the budget. Its clock restarts,
        // so that only the new run is measured.
        action->beginTime = Now();
        return true;
    }

    const float budget = GetFrameBudget();
    FrameActionQueue* chosen = nullptr;
    if (!queueUp) {
        chosen = m_frameQueueList.empty() ? &Append(frame) : m_frameQueueList.front().get();
        // A frame with no measured cost takes the step whatever its estimate, so an expensive one
        // still gets to run. After that there must be room: with a budget of 0.004 and 0.003 used,
        // an estimate of 0.0005 passes and one of 0.002 does not.
        if (chosen->activeFrame != frame ||
            (chosen->totalTimeCost != 0 && !(chosen->totalTimeCost + action->estimatedTimeCost < budget))) {
            return false;
        }
    } else {
        for (const Shared<FrameActionQueue>& queue : m_frameQueueList) {
            const bool isUntouched = queue->totalTimeCost == 0 && queue->queue.empty();
            const float cost = queue->activeFrame == frame ? queue->totalTimeCost : queue->totalEstimatedTimeCost;
            if (isUntouched || cost + action->estimatedTimeCost < budget) {
                chosen = queue.get();
                break;
            }
        }
        if (chosen == nullptr) {
            // Reached when no listed queue has room. In frame 100 an empty list gets a queue for
            // 100, and a list with only the full queue of 100 gets one for 101.
            chosen = &Append(frame + static_cast<int32_t>(m_frameQueueList.size()));
        }
        // Nothing is recorded for a later frame, so the caller must keep the action and ask again.
        if (chosen->activeFrame != frame) {
            return false;
        }
    }

    action->queue = chosen;
    chosen->queue.push_back({action, action->id});
    chosen->totalEstimatedTimeCost += action->estimatedTimeCost;
    action->beginTime = Now();
    return true;
}

FrameActionId* GOU_FrameActionSmoother::UpdateActionTimeCost(const HandleRef<FrameActionId>& actionRef)
{
    FrameActionId* action = actionRef.get();
    FrameActionQueue* queue = action != nullptr ? action->queue.get() : nullptr;
    if (queue == nullptr || action->creationTime < 0) {
        return nullptr;
    }
    const float cost = std::clamp(Now() - action->beginTime, 0.0F, kMostCost);
    action->timeCost = cost;
    queue->totalTimeCost += cost;
    if (const auto found = m_recordCacheLut.find(action->key); found != m_recordCacheLut.end()) {
        // Called only to move the record to the front of the cache; a splice leaves list iterators
        // valid, so found->second can still be used. A learnt cost of 0.004 and a new measure of
        // 0.002 give 0.003.
        TryGetRecord(action->key);
        found->second->timeCost = cost * TimeCostSmoothFactor + (1 - TimeCostSmoothFactor) * found->second->timeCost;
    } else if (cost > kLeastRecordedCost) {
        AddRecord({action->key, cost});
    }
    return action;
}

const GOU_FrameActionSmoother::FrameActionTimeCostRecord* GOU_FrameActionSmoother::TryGetRecord(int32_t key)
{
    const auto found = m_recordCacheLut.find(key);
    if (found == m_recordCacheLut.end()) {
        return nullptr;
    }
    if (found->second->key != key) {
        m_recordCacheLut.erase(found);
        return nullptr;
    }
    m_recordCacheQueue.splice(m_recordCacheQueue.begin(), m_recordCacheQueue, found->second);
    return &*found->second;
}

bool GOU_FrameActionSmoother::AddRecord(FrameActionTimeCostRecord record)
{
    if (m_recordCacheLut.contains(record.key)) {
        return false;
    }
    if (std::ssize(m_recordCacheQueue) >= MaxRecordNum) {
        // The least recently used node carries the new record.
        m_recordCacheLut.erase(m_recordCacheQueue.back().key);
        // The old key had to leave the index first, while the node still held it.
        m_recordCacheQueue.splice(m_recordCacheQueue.begin(), m_recordCacheQueue, std::prev(m_recordCacheQueue.end()));
        m_recordCacheQueue.front() = record;
    } else {
        m_recordCacheQueue.push_front(record);
    }
    m_recordCacheLut.emplace(record.key, m_recordCacheQueue.begin());
    return true;
}

void GOU_FrameActionSmoother::OnCreate()
{
    if (!pools().sharedInstance) {
        pools().sharedInstance = this;
    }
}

void GOU_FrameActionSmoother::OnFrame()
{
    pools().lastFrameTotalCost = 0;
    const int32_t frame = Time::frameCount();
    // Queues stand in rising order of frame, so the first one that is not past ends the loop.
    while (!m_frameQueueList.empty() && m_frameQueueList.front()->activeFrame < frame) {
        Shared<FrameActionQueue> queue = std::move(m_frameQueueList.front());
        m_frameQueueList.pop_front();
        // Only the queue of the frame just before belongs to lastFrameElapsedTime; an older one is
        // merely retired. The sum must come before Dispose, which resets the timeCost of each
        // action it returns.
        if (queue->activeFrame + 1 == frame) {
            float actionsCost = 0;
            for (const FrameActionQueue::Admitted& admitted : queue->queue) {
                actionsCost += admitted.isValid() ? admitted.action->timeCost : 0;
            }
            pools().lastFrameTotalCost = PlayerLoop::lastFrameElapsedTime() - actionsCost;
        }
        queue->Dispose();
        pools().queues.push_back(std::move(queue));
    }
}

void GOU_FrameActionSmoother::OnTeardown()
{
    // Another instance may hold the slot and must keep it. Once it is empty, the next Ensure
    // searches again.
    if (pools().sharedInstance == this) {
        pools().sharedInstance = nullptr;
    }
}

} // namespace GOUtility
