#pragma once

#include "dynamo/common/AsyncIssuer.h"
#include "dynamo/common/BaseLoadReq.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SpawnPool.h"

#include <deque>

namespace Dynamo {

/// One asynchronous spawn.
struct LoadReq final : BaseLoadReq, AsyncIssuer<LoadReq> {
    LoadReq(const InstanceCallback& callback, Ref<SpawnPool> pool, const PoolLoadArgs& args);

    const ID64 reqGUID = GenAsyncID();
    const InstanceCallback asyncCallback;
    const bool hasCallback;
    const Ref<SpawnPool> pool;
    const PoolLoadArgs args;
    /// Set by the first spawn, also when that gave no instance.
    std::optional<Ref<Transform>> result;
    /// The instances that are still to be reserved, one a tick.
    int32_t subscribeCount = 0;
};

/// The spawns that wait for one template, oldest first. The template is loaded once for them all, and its pool stays
/// locked until the queue is unloaded. An instance's and a caller's callbacks may add and withdraw requests.
class LoadReqQueue : public std::enable_shared_from_this<LoadReqQueue> {
public:
    /// Is told of each request that leaves the queue.
    using OnLeft = std::function<void(ID64 reqId)>;

    LoadReqQueue(std::string_view filePath, std::string_view variant, OnLeft onLeft);

    /// The first request starts the template's load, unless its pool has the template.
    void Add(const Shared<LoadReq>& request);
    /// An instance that it has spawned already goes back to its pool.
    void Withdraw(ID64 reqId);
    /// Ends the queue's own load. Null means that there is no such template.
    void SetTemplate(const HandleRef<AssetObject>& asset);

    /// Takes one step for the oldest request. False when the frame has no time for it.
    bool Tick();
    /// Withdraws every request, and lets go of the template.
    void Unload();

    const std::string& filePath() const { return m_filePath; }
    const HandleRef<AssetObject>& loadedObj() const { return m_loadedObj; }
    /// The template's load has ended.
    bool ready() const { return m_ready; }
    bool isEmpty() const { return m_reqQueue.empty(); }
    bool wantsUpdatePhase() const;

private:
    void LoadTemplate(const LoadReq& leader);
    void LockPool(const PrefabsDictValue& entry);
    static PoolLoadArgs TakeSpawnArgs(LoadReq& request, const PrefabsDictValue& entry);
    Ref<Transform> Spawn(LoadReq& request, const PrefabsDictValue& entry);
    void Complete(LoadReq& request);

    std::string m_filePath;
    /// The one that was in force at the first request.
    std::string m_variant;
    OnLeft m_onLeft;
    /// Ids ascend.
    std::deque<Shared<LoadReq>> m_reqQueue;
    HandleRef<AssetObject> m_loadedObj;
    PrefabsDictValue m_prefabPoolRef;
    ID64 m_internalAsyncGUID;
    bool m_ready = false;
};

} // namespace Dynamo
