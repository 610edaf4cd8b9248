#pragma once

#include "dynamo/cache/AssetItem.h"

namespace Dynamo {

/// The cache behind the `AssetManager`. All loads of a path share one item, which ages out once no handle holds it.
/// A failed load is remembered in the same way. A load as another type than the item's is refused.
class AssetCache final : public BaseAssetCache {
public:
    void Initialize() override;
    void Uninitialize() override;

    HandleRef<IAssetHandle> Load(std::string_view assetPath, const Type* type, AssetTag tag,
                                 AssetLoadFlag flags) override;
    /// Even a cached asset reaches the callback only in the late update.
    HandleRef<IAssetHandle> LoadAsync(std::string_view assetPath, const AssetHandleCallback& asyncCallback,
                                      const Type* type, AssetTag tag, AssetLoadFlag flags,
                                      std::optional<EnginePriority> priority) override;

    void Sweep(bool force) override;
    bool SetImmortal(std::string_view assetPath, bool enable) override;
    int32_t GetAllCollectableAssets(std::vector<CollectableAsset>& list) override;
    /// Only an item that a sweep could collect.
    bool Remove(std::string_view key) override;
    /// Makes later loads start afresh. The present items stay, without their pins, until nothing holds them.
    int32_t DiscardAll() override;
    void Dump() override;

private:
    using Cache = AssetItem::Cache;

    /// Null after an error in the operation's name, for an item of another type.
    Shared<AssetItem> FindOrAddItem(std::string_view operation, std::string_view assetPath, const Type* type,
                                    AssetTag tag);
    std::vector<Shared<Cache::Item>> Entries() const;

    /// Null before `Initialize` and after `Uninitialize`.
    Shared<Cache> m_gcCache;
};

} // namespace Dynamo
