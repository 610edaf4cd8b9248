#pragma once

#include "dynamo/bundles/AssetRequestQueue.h"
#include "dynamo/common/AsyncIssuer.h"
#include "engine/core/math/Rect.h"
#include "kit/base/runtime/frame/FPSCounter.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace Dynamo {

/// The centre of the library: it has the manifest, and loads assets from their bundles. Paths are given in full, in any
/// letter case. The kit calls it through `ABMApi`, which describes the operations.
class AssetBundleManager final : public Singleton<AssetBundleManager>, public AsyncIssuer<AssetBundleManager> {
public:
    /// Fills the slots of `ABMApi`.
    static void InitAPI();
    static std::string GetBundleRootPath();

    AssetBundleManager();

    /// Tries `fullPath` if there is one, and then the usual files, each also in the launcher's packages.
    bool LoadManifest(std::string_view fullPath = {}, bool removeDefaultBundleDependencies = false);
    const Shared<AssetBundleManifest>& manifest() const { return m_manifest; }
    /// There is a manifest, and it names its target.
    bool loaded() const { return m_valid; }

    /// These two give null without a manifest too.
    Shared<BundleInfo> FindBundle(std::string_view assetPath) const;
    Shared<BundleInfo> FindBundle(uint64_t guid) const;
    /// Replaces the list by the ids of the asset's bundle and of that bundle's dependencies, and returns their number.
    int32_t GetDependencies(std::string_view assetPath, std::vector<std::string>& bundleIds) const;
    /// The same for several assets, with each id once.
    std::vector<std::string> GetDependencies(std::span<const std::string> assetPaths) const;
    /// A generation below 0 is ignored.
    bool SetAssetBundleMetaFlags(uint64_t guid, BundleFlags flags, int32_t initGCGen);

    /// Shares its record with an asynchronous load of the same path, type and flags.
    HandleRef<AssetObject> Load(std::string_view assetPath, const Type* type, AssetLoadFlag flags);
    /// Zero, and no callback, for an asset that the manifest lacks.
    ID64 LoadAsync(std::string_view assetPath, const AssetCallback& callback, const Type* type, AssetLoadFlag flags,
                   std::optional<EnginePriority> priority);
    /// -1 for a load that has ended or failed.
    float GetLoadingProgress(ID64 id);
    bool CancelLoading(ID64 id) { return m_requests.table().Cancel(id); }
    int32_t curAssetLoadReqCount() const { return m_curAssetLoadReqCount; }

    /// Once a frame.
    void Update();
    /// Draws one frame of the developer view of the bundles over `windowRect` (screen pixels from the top left), and
    /// acts on the taps that it had.
    void OnEditorGUI(Rect windowRect);
    /// Drops all loads without calling back, and unloads all bundles. The manifest stays, and loading may go on.
    bool Close();

    BundleTable& bundles() { return m_bundles; }
    AssetRequestQueue& requests() { return m_requests; }
    FPSCounter& fpsCounter() { return m_fpsCounter; }

private:
    void OnInitialize() override;
    void OnUninitialize() override;

    bool TryManifest(const std::string& path, bool removeDefaultBundleDependencies, bool debugInfo);
    /// Reports a missing asset in the name of the operation.
    Shared<BundleInfo> FindBundleToLoad(std::string_view operation, std::string_view assetPath, const Type* type) const;
    HandleRef<AssetObject> LoadFromBundle(const Shared<BundleInfo>& info, std::string_view assetPath, const Type* type,
                                          AssetLoadFlag flags);

    UpdateStep m_step;
    BundleTable m_bundles{m_step};
    AssetRequestQueue m_requests;
    Shared<AssetBundleManifest> m_manifest;
    FPSCounter m_fpsCounter;
    int32_t m_curAssetLoadReqCount = 0;
    bool m_valid = false;
};

} // namespace Dynamo
