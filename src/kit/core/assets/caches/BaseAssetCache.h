#pragma once

#include "kit/base/pools/DataCache.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/caches/IAssetHandle.h"

namespace OrvenKit {

/// Receives the handle's id and the record.
using AssetHandleCallback = Delegate<uint32_t, HandleRef<AssetObject>>;
using CollectableAsset = DataCacheItem<std::string, HandleRef<AssetObject>>;

/// What stands behind the `AssetManager`. This base keeps nothing: each handle has a record of its own.
class BaseAssetCache {
public:
    using LoadFunc = std::function<HandleRef<AssetObject>(std::string_view file, const Type*, AssetLoadFlag)>;
    using LoadAsyncFunc = std::function<ID64(std::string_view filePath, const AssetCallback&, const Type*,
                                             AssetLoadFlag, std::optional<EnginePriority>)>;
    using ExistsFunc = std::function<bool(std::string_view filePath, const Type*)>;

    virtual ~BaseAssetCache() = default;

    void SetLoader(LoadFunc load, LoadAsyncFunc loadAsync, ExistsFunc exists);

    virtual void Initialize() {}
    virtual void Uninitialize() {}

    /// A failed load still gives a handle, without an asset.
    virtual HandleRef<IAssetHandle> Load(std::string_view assetPath, const Type* type, AssetTag tag,
                                         AssetLoadFlag flags);
    /// The callback does not come once the handle has been freed.
    virtual HandleRef<IAssetHandle> LoadAsync(std::string_view assetPath, const AssetHandleCallback& asyncCallback,
                                              const Type* type, AssetTag tag, AssetLoadFlag flags,
                                              std::optional<EnginePriority> priority);

    /// One step of collection, or with `force` all of it.
    virtual void Sweep(bool /*force*/) {}
    /// Pins or unpins an entry.
    virtual bool SetImmortal(std::string_view /*assetPath*/, bool /*enable*/) { return true; }
    /// Appends what a collection would release, and returns the count.
    virtual int32_t GetAllCollectableAssets(std::vector<CollectableAsset>& /*list*/) { return 0; }
    virtual bool Remove(std::string_view /*key*/) { return false; }
    virtual int32_t DiscardAll() { return 0; }
    virtual void Dump() {}

protected:
    LoadAsyncFunc m_loadAsyncFunc;
    LoadFunc m_loadFunc;
    ExistsFunc m_existsFunc;
};

} // namespace OrvenKit
