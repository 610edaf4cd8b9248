#pragma once

#include "dynamo/Dynamo.h"
#include "kit/core/assets/caches/BaseAssetCache.h"

namespace Dynamo {

/// One asset of the `AssetCache`: its record, its users, and the callbacks that wait for it.
class AssetItem final : public IRefable {
public:
    using Cache = DataCache<std::string, Shared<AssetItem>>;

    AssetItem(std::string_view assetPath, Weak<Cache> owner, const Type* loadType, AssetTag tag);

    /// Zero once the cache has dropped the item, which ends its handles.
    ID64 GetRefID() const override { return m_id; }

    /// The cache itself counts as one reference. When only that is left, a load that is under way is cancelled.
    void AddRef() { ++m_refCount; }
    void Release();
    int32_t refCount() const { return m_refCount; }

    const HandleRef<AssetObject>& asset() const { return m_asset; }
    /// The load has ended, perhaps without an asset.
    bool ready() const { return m_ready; }
    bool isLoading() const { return m_asyncId != ID64::Zero; }

    /// The callback for a new asynchronous load. It is ignored once that load has been cancelled or overtaken.
    AssetCallback MakeCompletion();
    void SetAsyncId(ID64 id) { m_asyncId = m_ready ? ID64::Zero : id; }
    /// Takes the record over, and ends a load that is under way.
    void SetResult(const HandleRef<AssetObject>& asset);

    void AddAsyncCallback(uint32_t reqId, const AssetHandleCallback& callback);
    void RemoveReq(uint32_t reqId);
    /// Calls the waiting callbacks in order, also those that they add.
    void FinishAsyncCallbacks();

    DataCacheCollectableFlag Collectable() const;
    /// Keeps its objects alive beyond its end, and parts it from its path's entry.
    void Discard();
    /// For when the cache drops it.
    void Unload();

    const std::string assetPath;
    /// That of the first load.
    const Type* const loadType;
    const std::optional<ImageInfo> imageSize;
    /// Where it was first loaded, while loads are traced.
    const std::string stackInfo;
    /// Those of all its loads.
    AssetTag tag;

private:
    struct CallbackInfo {
        uint32_t id = 0;
        AssetHandleCallback asyncCallback;
    };

    void Cancel();

    ID64 m_id;
    Weak<Cache> m_owner;
    HandleRef<AssetObject> m_asset;
    std::vector<CallbackInfo> m_asyncCallbacks;
    ID64 m_asyncId;
    /// Tells the current load's completion from those of earlier ones.
    int32_t m_loadNumber = 0;
    int32_t m_refCount = 1;
    bool m_ready = false;
};

} // namespace Dynamo
