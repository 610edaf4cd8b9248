#pragma once

#include "dynamo/common/AsyncIssuer.h"
#include "dynamo/common/RequestTable.h"
#include "engine/assets/AssetRequest.h"

namespace Dynamo {

/// The asynchronous load of a built-in resource.
struct EngineResourceReq final : SharedAssetReq, AsyncIssuer<EngineResourceReq> {
    using SharedAssetReq::SharedAssetReq;

    /// Null when the objects were loaded at once, or there is nothing to load.
    Shared<AssetRequest> asyncLoader;
    AssetObject::Objects syncReturnedAssets;
    std::string fullAssetPath;
};

/// Those loads, in the order of their arrival. Callbacks may start and cancel loads, and may clear the queue.
class EngineResourceQueue {
public:
    /// An empty path is answered with null. Without a callback nothing is loaded.
    ID64 Load(std::string_view path, std::string_view fullAssetPath, const AssetCallback& callback, const Type& type,
              AssetLoadFlag flags, EnginePriority priority);
    /// Gives the record of a synchronous load to a request that waits for the same thing.
    void OfferSyncResult(std::string_view path, const Type* type, AssetLoadFlag flags,
                         const HandleRef<AssetObject>& asset);

    bool IsEngineResourceTaskLoading(ID64 id) const { return m_table.FindById(id) != nullptr; }
    bool CancelEngineResourceLoadTask(ID64 id) { return m_table.Cancel(id); }

    bool isEmpty() const { return m_requests.empty(); }
    bool wantsUpdatePhase() const;

    /// Answers the requests that are ready. Those that their callbacks make wait for the next call.
    void Tick();
    void Clear();

private:
    static void StartEngineLoad(EngineResourceReq& request);
    /// False while the result has to wait.
    static bool TakeResult(EngineResourceReq& request);
    void Handle(EngineResourceReq& request);

    std::vector<Shared<EngineResourceReq>> m_requests;
    RequestTable<EngineResourceReq> m_table;
};

} // namespace Dynamo
