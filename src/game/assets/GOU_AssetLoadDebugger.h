#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "kit/core/assets/paths/StaticAssetReferencePath.h"

#include <string>
#include <vector>

namespace OrvenKit {
class AssetReference;
}

namespace GOUtility {

/// Tries the asset system outside the game's own start: in a scene of its own it brings the asset system and the
/// services it needs up, loads a chosen asset by any loader, and holds the handles until told to let them go. Where
/// the game has started already it only loads. The static operations are the console's ways into the asset system:
/// load or validate by path, list a bundle, collect, ask for a full bundle check at the next start, set the memory
/// tracing level, and write the memory ledger to the log.
class GOU_AssetLoadDebugger final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AssetLoadDebugger, Engine::Behaviour);

public:
    /// Last of the late updates.
    static constexpr int32_t Order_LateUpdate = INT32_MAX;
    /// Entry lines of a report are logged in pieces of this many.
    static constexpr int32_t kLinesPerLog = 30;

    bool IsLoadable() const { return !m_assetReferencePath.fullPath.empty(); }
    /// An empty path clears the reference; any other is classified for its loader and type.
    void SetAssetReferencePath(std::string_view assetPath);
    void LoadAsset(bool async);
    /// How many handles were let go.
    int32_t UnloadAssets();
    void ReloadStaticAsset();
    /// Empties the bundle library's cache on disk; not while playing.
    void ClearBundleCache();

    static void LoadAssetAtPath(std::string_view path);
    static void EnsureAsset(std::string_view path);
    static void DumpAssetBundle(std::string_view id);
    static void ClearAll();
    static void FullGC();
    static void CheckAllAssetBundle();
    static void Dump();
    static void Report();
    /// 0 is off; any other level controls asset memory, 10 to 99 also trace scenes, 100 and more render textures.
    static void MemoryControlLevel(int32_t level);

    /// Six digits of bytes, or three of the unit with two decimals: "000012  B", "001.50 KB".
    static std::string FormatMemorySize(int64_t size);

    std::span<const OrvenKit::HandleRef<OrvenKit::AssetReference>> loadedAssets() const { return m_loadedAssets; }
    int32_t loadedAssetCount() const { return static_cast<int32_t>(m_loadedAssets.size()); }

    OrvenKit::AssetReferencePath m_assetReferencePath;
    OrvenKit::AssetReferencePath m_spriteDatabasePath;
    OrvenKit::AssetReferencePath m_imageInfoPath;
    OrvenKit::StaticAssetReferencePath m_staticAssetPath;
    bool m_useBundle = false;
    bool m_debugBundle = true;

protected:
    void OnCreate() override { m_staticAssetPath.Open(); }
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAppQuit() override;
    void OnTeardown() override { m_staticAssetPath.Close(); }

private:
    void SetUpServices();
    void ShutDownServices();
    void FinalLateUpdate();

    std::vector<OrvenKit::HandleRef<OrvenKit::AssetReference>> m_loadedAssets;
    /// This debugger brought the services up, and so takes them down and drives the effects.
    bool m_ownsServices = false;
};

} // namespace GOUtility
