#pragma once

#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/core/assets/caches/BaseAssetCache.h"

namespace OrvenKit {

/// The front of the asset cache, which the bundle library supplies. See `BaseAssetCache` for the operations.
class AssetManager final : public Singleton<AssetManager> {
public:
    using ImpCtorHook = std::function<Shared<BaseAssetCache>()>;

    /// Makes the run's cache. It must be set before the manager is created.
    static ImpCtorHook& ImpCtorHookFunc();

    HandleRef<IAssetHandle> Load(std::string_view assetPath, const Type* type, AssetTag tag = AssetTag::None,
                                 AssetLoadFlag flags = AssetLoadFlag::None);
    HandleRef<IAssetHandle> LoadAsync(std::string_view assetPath, const AssetHandleCallback& asyncCallback,
                                      const Type* type, AssetTag tag = AssetTag::None,
                                      AssetLoadFlag flags = AssetLoadFlag::None,
                                      std::optional<EnginePriority> priority = {});

    bool SetImmortal(std::string_view assetPath, bool enable);
    bool Remove(std::string_view key);
    int32_t DiscardAll();
    void GetAllCollectableAssets(std::vector<CollectableAsset>& list);
    void Sweep(bool force);
    /// Late in each frame.
    void Update() { Sweep(false); }
    void Dump();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    Shared<BaseAssetCache> m_cache;
};

} // namespace OrvenKit
