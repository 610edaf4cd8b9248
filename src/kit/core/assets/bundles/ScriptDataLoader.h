#pragma once

#include "kit/base/pools/DataCache.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/core/assets/bundles/AssetBundleRef.h"

namespace Engine {
class Bundle;
}

namespace OrvenKit {

class AssetBundleManifest;
class DatasetValue;

/// Holds the manifest of the script-data bundles, which are kept apart from the others, and counts the references to
/// those that have been opened. `ABMApi` drives it. A game need not have any.
class ScriptDataLoader final : public Singleton<ScriptDataLoader> {
public:
    static bool isLoaded() { return valid() && sharedInstance().m_manifest; }
    /// The target that the default bundles' manifest names; empty when there is none.
    static std::string GetAssetBuildTarget();

    ScriptDataLoader();

    /// Whether a manifest is held afterwards.
    bool LoadManifest();
    bool ReloadManifest();
    void Sweep(bool force);
    /// Unloads every bundle, and keeps the manifest. The objects of a bundle that is still referenced live on.
    bool Close();

    /// Takes an opened bundle into the cache. False when it has one with that guid.
    bool AddBundle(uint64_t guid, Ref<Bundle> bundle);
    /// What a record of an asset from that bundle holds. It is void after `Close`.
    AssetBundleRef MakeBundleRef(const BundleInfo& bundle);

    const Shared<AssetBundleManifest>& manifest() const { return m_manifest; }
    /// The bundles' folder: a full path, or one inside the package.
    const std::string& abFileRoot() const { return m_abFileRoot; }

protected:
    void OnUninitialize() override;

private:
    struct AssetBundleItem {
        Ref<Bundle> ab;
        int32_t refCount = 0;
    };

    using Cache = DataCache<uint64_t, Shared<AssetBundleItem>>;

    static Cache::Options CacheOptions();

    /// Nothing when the target has no manifest, and else whether it could be read.
    std::optional<bool> LoadManifestOf(std::string_view target, std::string& manifestPath);
    /// Returns the lock hash.
    int32_t AddReferences(uint64_t guid, std::span<const uint64_t> depGuids, int32_t count);

    Shared<AssetBundleManifest> m_manifest;
    /// A package without script data is told once a run, however often the manifest is looked for.
    bool m_toldNoScriptData = false;
    std::string m_abFileRoot;
    Cache m_abCache;
    /// The owner of the references that were handed out.
    HandleRef<DatasetValue> m_abCacheRef;
};

} // namespace OrvenKit
