#pragma once

#include "engine/core/Shared.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/refs/IRefable.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/base/values/ID.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "launcher/bundles/BundleInfoList.h"

#include <optional>
#include <span>

namespace Engine {
class Bundle;
class HttpRequest;
} // namespace Engine

namespace OrvenKit {
class AssetObject;
}

namespace Launcher {

/// One asset that `DefaultResources::Load` gave: kept for the next load of its path, and counted by its users.
class AssetObjectRef final : public std::enable_shared_from_this<AssetObjectRef> {
public:
    explicit AssetObjectRef(HandleRef<OrvenKit::AssetObject> asset) : _asset(std::move(asset)) {}

    const HandleRef<OrvenKit::AssetObject>& asset() const { return _asset; }
    int32_t refCount() const { return _ref; }
    int32_t AddRef() { return ++_ref; }
    /// Never below 0.
    int32_t DefRef();

    /// The object counts as a user until it is destroyed. The record that it held before counts it no longer.
    void AttachToObject(Ref<SceneObject> sceneObject);

private:
    HandleRef<OrvenKit::AssetObject> _asset;
    int32_t _ref = 0;
};

/// The bundles that are opened at boot, before the game's own asset system exists, and the list of all that the package
/// holds. Making the singleton starts the preload.
class DefaultResources final : public BehaviourSingleton<DefaultResources> {
    ENGINE_TYPE(DefaultResources, BehaviourSingleton<DefaultResources>);

public:
    enum class Status : int32_t { None, Loaded, Failed, Unloaded };

    struct AssetBundleHolder {
        /// A preloader whose file is still being read.
        bool isPending() const;

        std::string pathOrUrl;
        Ref<Bundle> bundle;
        int32_t refCount = 0;
        Shared<HttpRequest> request;
    };

    static constexpr int32_t RetryCount = 3;

    static std::string GetStreamingAssetsURL();
    static std::string GetBundleRootURL();

    /// Empties the folder of cached default bundles. False when there is none.
    static bool ClearCache();

    /// `None` while the preload runs.
    Status status() const { return m_status; }
    bool isLoaded() const { return m_status == Status::Loaded; }
    float elapsedTime() const;

    /// Goes by how long the last run's preload took.
    float progress() const;

    /// Null when the package has no list.
    Shared<const BundleInfoList> bundleInfoList() const { return m_bundleInfoList; }

    /// Counts a use of a bundle and its dependencies. Returns bit 0 for the bundle and bit i + 1 for dependency i,
    /// where these are loaded; `UnrefBundle` checks that it finds the same.
    int32_t RefBundle(uint64_t guid, std::span<const uint64_t> depGuids);
    bool UnrefBundle(uint64_t guid, std::span<const uint64_t> depGuids, int32_t expectedMask);

    /// For when the game's asset system has taken over. The objects of a bundle that is still in use live on.
    void UnloadAll();
    void CloseAssetBundles(bool cleanCache = false);

    /// Deletes the unpacked copies of the bundles that the package holds.
    void CleanBundlesByInfo() const;

    /// Starts reading bundles of the folder "PreloadBundles", from a JSON object of asset paths and file names.
    void PreloadFromManifest(std::string_view jsonText);
    void FinishPreloading();
    void ReleasePreloaders();

    /// An asset by path: from a loaded default bundle when the manifest puts it there, else from the built-in
    /// resources. The record is kept under its full path, so that the next load answers from it. Nulls, with an
    /// error, when neither has it. A sprite is the one named like its file among the picture's sprites.
    std::pair<Shared<AssetObjectRef>, Ref<Object>> Load(std::string_view filePath, const Type* type = nullptr);

    /// Opens that preloader's bundle if its file has come. Null when the asset is not preloaded.
    const AssetBundleHolder* PollPreloader(std::string_view assetPath);

    /// By asset path.
    const Dictionary<std::string, AssetBundleHolder>& preloaders() const { return m_preloaders; }
    const Dictionary<std::string, std::string>& resPathToAssetPathMapping() const { return m_resPathToAssetPath; }

    /// Fetches an expansion package and mounts it in StreamingAssetsPackage. A negative `retry` means `RetryCount`.
    void StartExpasionPackageDownloading(std::string pkgName, std::string pathOrUrl, int32_t retry = -1);
    bool IsExpasionPackageDownloading();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    Routine Preload();
    Routine LoadManifest();
    Routine LoadBundleInfoList();
    Routine LoadBundles();
    Routine LoadBatch(std::vector<Shared<BundleInfo>> bundles);
    int32_t ChangeRefCounts(uint64_t guid, std::span<const uint64_t> depGuids, int32_t change);
    Ref<Object> LoadFromBundle(const std::string& fullPath, const Type& type, bool isSprite,
                               Shared<AssetObjectRef>& record);

    /// What the bundle references of the assets loaded by path count against.
    struct LoadedCache final : IRefable {
        ID64 GetRefID() const override { return id; }
        ID64 id;
    };

    Status m_status = Status::None;
    float m_loadingStartTime = 0;
    float m_loadingNowTime = 0;
    float m_totalLoadingTime = 0;

    std::optional<AssetBundleManifest> m_manifest;
    Shared<const BundleInfoList> m_bundleInfoList;
    Dictionary<uint64_t, AssetBundleHolder> m_loadedBundles;
    Dictionary<std::string, AssetBundleHolder> m_preloaders;
    Dictionary<std::string, std::string> m_resPathToAssetPath;
    std::vector<ID64> m_exPackageDownloadingTaskIds;
    std::optional<Dictionary<std::string, Shared<AssetObjectRef>>> m_loadedAssets;
    std::unique_ptr<LoadedCache> m_loadedCache;
};

} // namespace Launcher
