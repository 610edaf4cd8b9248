#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/paths/AssetReferencePath.h"

namespace OrvenKit {

/// Holds the assets that any code may ask for through `AssetLoader::LoadGlobalAsset`, once for each path, until they
/// are released or the cache is cleared.
class GlobalAssetCache final : public Singleton<GlobalAssetCache> {
public:
    struct Entry {
        AssetReferencePath path;
        HandleRef<AssetReference> handle;
    };

    /// Loads through whichever of the loader's operations the path names, and caches nothing. `extraParams` may give
    /// another "loaderType", and "async". Null when the load fails at once.
    static HandleRef<AssetReference> LoadAsset(const AssetReferencePath& pathRef, const Type* type = nullptr,
                                               const Dataset* extraParams = nullptr);
    /// Without a type, the extension gives one.
    static AssetReferencePath CreateAssetReferencePath(std::string_view assetPath, const Type* objectType = nullptr,
                                                       std::string_view subAssetName = {});
    /// Makes the asset's bundle immortal if that keeps nothing open which others use.
    static void MarkAssetBundleCacheFlags(std::string_view assetPath);

    /// Loads the asset unless it is cached. With an empty path, the alias names it. A failed load is not cached.
    HandleRef<AssetReference> TryGet(std::string_view assetPath, const Type* objectType = nullptr,
                                     std::string_view subAssetName = {}, std::string_view alias = {});
    /// Releases the entry of that key, or without a key the one that has this handle.
    bool Release(HandleRef<AssetReference>& assetRef, std::string_view key = {});
    /// The aliases stay.
    void Clear();

    /// These are false for what is empty or there already.
    bool AddCache(std::string_view key, Entry entry);
    bool CreateAssetPathAlias(std::string_view assetPath, std::string_view alias);

    std::vector<std::pair<std::string, Entry>> GetAll() const { return {m_cache.begin(), m_cache.end()}; }
    int32_t count() const { return m_cache.Count(); }
    /// Rises with each load, release and clearing.
    int32_t version() const { return m_version; }

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    Dictionary<std::string, Entry> m_cache;
    Dictionary<std::string, std::string> m_aliasLUT;
    int32_t m_version = 0;
};

} // namespace OrvenKit
