/*
 * Gathers spawn requests into one queue for each template path and steps those queues within a
 * time limit per tick. CreateReq finds or makes the queue and files it by path and by request id;
 * the callback given to a new queue drops ids from the request map. Tick steps the queues in the
 * order of their making, then the built-in resources. A queue found empty after a step or a
 * cancellation leaves through RemoveQueue.
 */
#include "dynamo/loader/LoadReqQueueBank.h"

#include "dynamo/loader/DeliveryPhase.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"

namespace Dynamo {
namespace {

/// What spawning may take of a frame. A pass gives each queue one step.
struct SpawnBudget {
    double seconds;
    int32_t passes;
};

constexpr SpawnBudget kUsualBudget{0.02, 16};
constexpr SpawnBudget kHighPriorityBudget{0.2, 32};

} // namespace

ID64 LoadReqQueueBank::CreateReq(std::string_view filePath, const InstanceCallback& callback, Ref<SpawnPool> pool,
                                 const PoolLoadArgs& args)
{
    Shared<LoadReqQueue> queue = FindLoadingQueue(filePath);
    if (!queue) {
        queue = MakeShared<LoadReqQueue>(filePath, AssetLoader::currentVariant(),
                                         [this](ID64 reqId) { m_queueOfReq.Remove(reqId); });
        m_queues.push_back(queue);
        m_queueOfPath.Add(filePath, queue);
    }
    const auto request = MakeShared<LoadReq>(callback, pool, args);
    // Filed before Add, so that an id the queue reports during Add is already there to be removed
    // and cannot linger.
    m_queueOfReq.Add(request->reqGUID, queue);
    queue->Add(request);
    return request->reqGUID;
}

bool LoadReqQueueBank::CancelReq(ID64 reqId)
{
    const Shared<LoadReqQueue> queue = m_queueOfReq.GetValueOrDefault(reqId);
    if (!queue) {
        return false;
    }
    queue->Withdraw(reqId);
    if (queue->isEmpty()) {
        RemoveQueue(queue);
    }
    return true;
}

Shared<LoadReqQueue> LoadReqQueueBank::FindLoadingQueue(std::string_view filePath) const
{
    return m_queueOfPath.GetValueOrDefault(filePath);
}

void LoadReqQueueBank::RemoveQueue(const Shared<LoadReqQueue>& queue)
{
    // A callback may already have removed this queue during its step. Only the call that erases it
    // goes on, so a newer queue under the same path keeps its place in the map.
    if (std::erase(m_queues, queue) > 0) {
        m_queueOfPath.Remove(queue->filePath());
        queue->Unload();
    }
}

bool LoadReqQueueBank::IsDueInThisPhase()
{
    if (!Application::profile().isPlaying) {
        return true;
    }
    if (IsUpdatePhase()) {
        return m_resources.wantsUpdatePhase() || std::ranges::any_of(m_queues, &LoadReqQueue::wantsUpdatePhase);
    }
    // In the late update the first call of a frame passes and later ones do not. Other call types
    // pass without recording the frame.
    return GlobalStatus::curBehaviourCallType() != BehaviourCallType::LateUpdate ||
           std::exchange(m_lastTickFrame, Time::frameCount()) != Time::frameCount();
}

void LoadReqQueueBank::Tick()
{
    if (IsDueInThisPhase()) {
        TickSpawns();
        m_resources.Tick();
    }
}

void LoadReqQueueBank::TickSpawns()
{
    const bool isUrgent = EngineUtils::BackgroundLoadingPriority::current() == LoadingPriority::High;
    const SpawnBudget budget = isUrgent ? kHighPriorityBudget : kUsualBudget;
    const double deadline = Clock::Seconds() + budget.seconds;
    for (int32_t pass = 0; pass < budget.passes && std::ranges::any_of(m_queues, &LoadReqQueue::ready); ++pass) {
        // A copy, since callbacks add and remove queues.
        for (const Shared<LoadReqQueue>& queue : std::vector(m_queues)) {
            const bool hadTime = queue->Tick();
            if (queue->isEmpty()) {
                RemoveQueue(queue);
            }
            // Tested after the step, so a slow step is finished before the tick ends. With three
            // queues, the usual budget allows up to 16 * 3 = 48 steps within its 0.02 seconds.
            if (!hadTime || Clock::Seconds() > deadline) {
                return;
            }
        }
    }
}

void LoadReqQueueBank::Clear()
{
    for (const Shared<LoadReqQueue>& queue : std::vector(m_queues)) {
        RemoveQueue(queue);
    }
    m_resources.Clear();
}

} // namespace Dynamo
