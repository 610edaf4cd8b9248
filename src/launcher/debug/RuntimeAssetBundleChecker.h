#pragma once

#include "engine/core/Bytes.h"
#include "engine/scene/Behaviour.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/loading/AssetType.h"
#include "launcher/Launcher.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {
class Bundle;
class Camera;
class Shader;
} // namespace Engine

namespace Launcher {

/// A check of a build on a real device, run once at boot when a tester asks for it: loads every bundle of the package
/// (or, with the debug manifest, every asset), reports shaders the device cannot run and materials that lost their
/// shader, shows each object template for one frame before the camera, and logs every step. Nothing it finds stops
/// the boot. Main thread only.
class RuntimeAssetBundleChecker final : public Behaviour {
    ENGINE_TYPE(RuntimeAssetBundleChecker, Behaviour);

public:
    /// A non-zero value asks for one check at the next boot.
    static constexpr std::string_view kRequestKey = "__FULLCHECK_ALL_ASSETBUNDLES";
    /// Above this many loaded bundles, all are unloaded.
    static constexpr size_t MaxAssetBundle = 200;
    static constexpr std::string_view kCacheFolderName = "/__ab_tmp_cache__";
    static constexpr std::string_view kDebugManifestPath = "AssetBundles/AssetBundleManifest_Debug.json";
    static constexpr std::string_view kManifestPath = "AssetBundles/AssetBundleManifest.json";

    using BundleCache = std::map<std::string, Ref<Bundle>, std::less<>>;

    /// The boot's hook: runs the check when it was asked for, after clearing the request, and ends when it ends.
    static Routine ProcessDebugPhase(Ref<SceneObject> owner, Ref<Camera> camera);

    /// The full path below the asset root and the file's text; both empty when it is missing or cannot be read.
    static std::pair<std::string, std::string> ReadStreamingAssetAsText(std::string_view path);
    /// Empties the checker's own folder of bundle copies.
    static void ClearABCache();
    /// Writes through a ".tmp" file that is then moved onto the target. False, logged, when that fails.
    static bool _write_bytes_to_file(const std::string& filePath, ByteView bytes);
    static bool IsEmptyShader(const Ref<Shader>& shader);
    /// Puts the camera where it sees the sphere around all of the object's renderers.
    static void FitAllRenderersBoundingSphereInView(Ref<SceneObject> go, Ref<Camera> camera);
    static void UnloadAllAssetBundles(BundleCache& cache);
    /// Logs what is wrong with the asset. Returns a new instance of an object template, or null.
    static Ref<SceneObject> CheckAsset(std::string_view assetPath, AssetType assetType, Ref<Object> asset);

    /// The whole check; destroys the checker at its end. Ends at once without a manifest.
    Routine LoadAll();

    /// Null when no manifest could be read.
    const AssetBundleManifest* manifest() const { return m_manifest ? &*m_manifest : nullptr; }
    Ref<Camera> camera() const { return m_camera; }

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    struct Paths {
        std::string cachePath;
        std::string writeablePath;
        std::string internalPath;
    };

    Ref<Bundle> LoadBundle(const BundleInfo& info, const Paths& paths, BundleCache& cache) const;

    std::optional<AssetBundleManifest> m_manifest;
    Ref<Camera> m_camera;
};

} // namespace Launcher
