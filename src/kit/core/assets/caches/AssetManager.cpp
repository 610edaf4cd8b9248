/*
 * Forwards asset operations to one cache that is chosen when the manager starts: the hook's, or a
 * plain `BaseAssetCache`. `OnInitialize` creates it, initializes it and connects it to
 * `AssetLoader`; `OnUninitialize` shuts it down and lets it go. Outside that span the operations
 * do nothing and answer null, false or 0.
 */
#include "kit/core/assets/caches/AssetManager.h"

#include "kit/core/assets/loading/AssetLoader.h"

namespace OrvenKit {

namespace {

struct CacheFactory {
    AssetManager::ImpCtorHook create;
};

} // namespace

AssetManager::ImpCtorHook& AssetManager::ImpCtorHookFunc()
{
    return Service<CacheFactory>().create;
}

void AssetManager::OnInitialize()
{
    if (ImpCtorHookFunc()) {
        Utils::PCall([this] { m_cache = ImpCtorHookFunc()(); });
    }
    // Covers a hook that returned null as well as a hook that was not set, so the code below can
    // rely on a cache.
    if (!m_cache) {
        m_cache = MakeShared<BaseAssetCache>();
    }
    BaseAssetCache& cache = *m_cache;
    ULogFile::sharedInstance().Log("AssetManager.Initialize: '{0}'.", Types::ReadableName(typeid(cache)));
    cache.Initialize();
    // The loader functions arrive after `Initialize`, so an override of that method cannot load
    // through them yet.
    cache.SetLoader(&AssetLoader::Load, &AssetLoader::LoadAsync, &AssetLoader::Exists);
}

void AssetManager::OnUninitialize()
{
    if (m_cache) {
        // The member is cleared only afterwards, so a call that comes back to the manager during
        // the shutdown still reaches the cache.
        m_cache->Uninitialize();
        m_cache = nullptr;
    }
    ULogFile::sharedInstance().Log("AssetManager.Uninitialize");
}

HandleRef<IAssetHandle> AssetManager::Load(std::string_view assetPath, const Type* type, AssetTag tag,
                                           AssetLoadFlag flags)
{
    return m_cache ? m_cache->Load(assetPath, type, tag, flags) : nullptr;
}

HandleRef<IAssetHandle> AssetManager::LoadAsync(std::string_view assetPath, const AssetHandleCallback& asyncCallback,
                                                const Type* type, AssetTag tag, AssetLoadFlag flags,
                                                std::optional<EnginePriority> priority)
{
    return m_cache ? m_cache->LoadAsync(assetPath, asyncCallback, type, tag, flags, priority) : nullptr;
}

bool AssetManager::SetImmortal(std::string_view assetPath, bool enable)
{
    return m_cache && m_cache->SetImmortal(assetPath, enable);
}

bool AssetManager::Remove(std::string_view key)
{
    return m_cache && m_cache->Remove(key);
}

int32_t AssetManager::DiscardAll()
{
    return m_cache ? m_cache->DiscardAll() : 0;
}

void AssetManager::GetAllCollectableAssets(std::vector<CollectableAsset>& list)
{
    if (m_cache) {
        m_cache->GetAllCollectableAssets(list);
    }
}

void AssetManager::Sweep(bool force)
{
    if (m_cache) {
        m_cache->Sweep(force);
    }
}

void AssetManager::Dump()
{
    if (m_cache) {
        m_cache->Dump();
    }
}

} // namespace OrvenKit
