/*
 * Spawns pooled prefabs step by step for the requests that share one path. Add takes the template
 * from the pool or loads it through AssetLoaderEx, and SetTemplate marks the queue ready whether
 * or not a template came. Each Tick then works on the front request: Spawn makes or reserves one
 * instance, and Complete answers the caller after the last. Spawning and callbacks can re-enter
 * the queue, so a request is held by a shared pointer and leaves the queue before its caller is
 * told.
 */
#include "dynamo/loader/LoadReqQueue.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/common/SharedAssetReq.h"
#include "dynamo/loader/AssetLoaderEx.h"
#include "dynamo/loader/DeliveryPhase.h"

namespace Dynamo {
namespace {

PrefabsDictValue FindInPool(std::string_view filePath, Ref<SpawnPool> pool)
{
    PrefabsDictValue entry;
    if (pool) {
        AssetLoader::TryGetPrefab(filePath, pool, entry);
    }
    return entry;
}

void GiveBack(Ref<Transform> instance, Ref<SpawnPool> pool)
{
    if (instance && pool) {
        pool->Despawn(instance);
    }
}

} // namespace

// hasCallback is stored apart because asyncCallback can turn empty later, when its owner is gone;
// Complete compares the two.
LoadReq::LoadReq(const InstanceCallback& callback, Ref<SpawnPool> pool, const PoolLoadArgs& args)
    : BaseLoadReq(EnginePriority::GetCurrent(args.priority), CaptureLoadCallStack()),
      asyncCallback(callback),
      hasCallback(callback),
      pool(pool),
      args(args)
{
    const std::optional<SubscribeArgs>& subscription = args.poolOpArgs.subscribeArgs;
    if (HasFlag(args.options, AssetLoadOption::SubscribePrefab) && subscription && subscription->id > ID64::Zero) {
        // A negative count becomes 0. A count above 0 implies that subscribeArgs has a value,
        // which TakeSpawnArgs relies on.
        subscribeCount = std::max(subscription->count, 0);
    }
}

LoadReqQueue::LoadReqQueue(std::string_view filePath, std::string_view variant, OnLeft onLeft)
    : m_filePath(filePath), m_variant(variant), m_onLeft(std::move(onLeft))
{}

void LoadReqQueue::Add(const Shared<LoadReq>& request)
{
    m_reqQueue.push_back(request);
    // If the load cannot be started, a null template ends the wait, so the requests fail in Tick
    // instead of staying queued.
    if (!m_ready && m_internalAsyncGUID == ID64::Zero && !Utils::PCall([&] { LoadTemplate(*request); })) {
        SetTemplate(nullptr);
    }
}

void LoadReqQueue::LoadTemplate(const LoadReq& leader)
{
    if (const PrefabsDictValue entry = FindInPool(m_filePath, leader.pool); entry.valid()) {
        SetTemplate(entry.asset());
        LockPool(entry);
        return;
    }
    // The id is stored after LoadAsync returns. This works because the callback never comes inside
    // the call; otherwise SetTemplate would run first and leave a stale id behind.
    m_internalAsyncGUID = AssetLoaderEx::LoadAsync(m_filePath, {this, &LoadReqQueue::SetTemplate},
                                                   &TypeOf<SceneObject>(), leader.args.flags, leader.args.priority);
}

void LoadReqQueue::SetTemplate(const HandleRef<AssetObject>& asset)
{
    m_ready = true;
    if (asset && asset->isSceneObject()) {
        m_loadedObj = asset;
        asset->SetOwner(AssetOwner::Scope_LoadQueue, this);
    }
    // Stops the queue's own load when a synchronous one has brought the template first.
    AssetLoaderEx::CancelAsyncLoading(m_internalAsyncGUID);
}

void LoadReqQueue::LockPool(const PrefabsDictValue& entry)
{
    // Only the first valid entry is locked, so that the single Unlock in Unload matches it.
    if (!m_prefabPoolRef.valid() && entry.valid()) {
        m_prefabPoolRef = entry;
        entry.Lock();
    }
}

void LoadReqQueue::Withdraw(ID64 reqId)
{
    const auto found = std::ranges::lower_bound(m_reqQueue, reqId, {}, &LoadReq::reqGUID);
    if (found == m_reqQueue.end() || (*found)->reqGUID != reqId) {
        return;
    }
    const Shared<LoadReq> request = *found;
    // The request leaves the queue before its instance is despawned, so code that the despawn runs
    // no longer finds it here.
    m_reqQueue.erase(found);
    m_onLeft(reqId);
    GiveBack(request->result.value_or(nullptr), request->pool);
}

bool LoadReqQueue::wantsUpdatePhase() const
{
    return std::ranges::any_of(m_reqQueue,
                               [](const Shared<LoadReq>& request) { return WantsUpdatePhase(request->args.flags); });
}

bool LoadReqQueue::Tick()
{
    // Only the front request is looked at: while it waits for the update phase, those behind it
    // wait too.
    if (!m_ready || isEmpty() || !MayDeliverNow(m_reqQueue.front()->args.flags)) {
        return true;
    }
    const Shared<LoadReq> request = m_reqQueue.front();
    const PrefabsDictValue entry = FindInPool(m_filePath, request->pool);
    const bool isReuse = entry.valid() && entry.prefabPool()->freeCount() > 0;
    using enum BaseLoadReq::LoadType;
    if (!request->ItsTimeToAsyncLoad(m_filePath, isReuse ? SpawnPrefab : Instantiate)) {
        return false;
    }

    const Ref<Transform> instance = Spawn(*request, entry);
    if (isEmpty() || m_reqQueue.front() != request) {
        // The instance's own callbacks have withdrawn the request.
        GiveBack(instance, request->pool);
        return true;
    }
    // Looked up again, since the spawn may have just given the pool its entry for this template.
    LockPool(FindInPool(m_filePath, request->pool));
    if (!request->result) {
        request->result = instance;
    }
    // A subscribeCount of 3 falls to 2, 1 and 0 over three ticks, and the third completes the
    // request. A count of 0 completes it after one spawn.
    if (request->subscribeCount == 0) {
        Complete(*request);
    }
    return true;
}

PoolLoadArgs LoadReqQueue::TakeSpawnArgs(LoadReq& request, const PrefabsDictValue& entry)
{
    PoolLoadArgs args = request.args;
    if (request.result) {
        args.options &= ~AssetLoadOption::AddPrefabPoolRef;
    }
    if (!HasFlag(args.options, AssetLoadOption::SubscribePrefab)) {
        return args;
    }
    std::optional<SubscribeArgs>& subscription = args.poolOpArgs.subscribeArgs;
    if (request.subscribeCount > 0 && entry.valid() &&
        !subscription->CheckSubscribePermission(*entry.prefabPool(), request.subscribeCount)) {
        // A refusal ends the reserving: the else branch below drops the subscription, and Tick
        // completes the request after this spawn.
        request.subscribeCount = 0;
    }
    if (request.subscribeCount > 0) {
        --request.subscribeCount;
        subscription->count = 1;
        args.options &= ~AssetLoadOption::InstantiatePrefab;
    } else {
        subscription.reset();
        args.options &= ~AssetLoadOption::SubscribePrefab;
    }
    // Only the first spawn's instance reaches the caller.
    if (request.result) {
        args.options &= ~AssetLoadOption::InstantiatePrefab;
    }
    return args;
}

Ref<Transform> LoadReqQueue::Spawn(LoadReq& request, const PrefabsDictValue& entry)
{
    const HandleRef<AssetObject> asset = entry.valid() ? entry.asset() : m_loadedObj;
    if (!asset || !request.pool) {
        // Zero lets Tick complete the request with its result so far, null on a first spawn,
        // instead of failing again for each reservation left.
        request.subscribeCount = 0;
        ULogFile::sharedInstance().LogError("Async Load prefab {0} failed!\n{1}", m_filePath, request.callStack());
        return nullptr;
    }
    return AssetLoader::PoolInstantiate(m_filePath, asset, request.pool, TakeSpawnArgs(request, entry), m_variant);
}

void LoadReqQueue::Complete(LoadReq& request)
{
    // Removed before the callback runs, so a Withdraw from inside it finds nothing and cannot
    // despawn the instance being delivered. The shared pointer in Tick keeps the request alive
    // after the pop.
    m_reqQueue.pop_front();
    m_onLeft(request.reqGUID);
    if (request.hasCallback && !request.asyncCallback) {
        // Its owner is gone, and nobody else knows of the instance.
        GiveBack(*request.result, request.pool);
    }
    Utils::PCall(request.asyncCallback, *request.result);
    WarnOfLatency("AssetLoadReq", request.startTime(), settings().AssetLoadReq_LatencyMaxTimeMS, m_filePath);
    request.OnLoadRequestStepFinished();
}

void LoadReqQueue::Unload()
{
    // Cancelled first, so that a late template does not reach a queue that is being unloaded.
    AssetLoaderEx::CancelAsyncLoading(m_internalAsyncGUID);
    // The last request is looked up anew in each round, because a withdrawal can run code that
    // changes the queue.
    while (!isEmpty()) {
        Withdraw(m_reqQueue.back()->reqGUID);
    }
    std::exchange(m_prefabPoolRef, {}).Unlock();
    ReleaseUnclaimed(m_loadedObj, AssetOwner::Scope_LoadQueue, this, false);
}

} // namespace Dynamo
