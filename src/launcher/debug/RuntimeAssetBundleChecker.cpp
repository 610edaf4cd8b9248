#include "launcher/debug/RuntimeAssetBundleChecker.h"

#include "engine/assets/AsyncOperation.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/locale/LocalPrefs.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace Launcher {

ENGINE_REGISTER(RuntimeAssetBundleChecker) {}

namespace {

bool IsAndroid()
{
    return Application::profile().platform == Platform::Android;
}

std::string CacheFolder()
{
    return ProjectPath::persistentDataPath() + std::string(RuntimeAssetBundleChecker::kCacheFolderName);
}

/// The bundle's file name below `folder`; with an empty folder, its name relative to the package's bundle folder.
std::string BundleFileName(std::string_view folder, const BundleInfo& info)
{
    const std::string name = info.withFileHash() ? info.id + '_' + info.fileHash + ".ab" : info.id + ".ab";
    return std::string(folder) + '/' + name;
}

void LogErrorWithoutStack(const auto&... message)
{
    const ULogFile::EnableStackTraceScope noStackTraces(0);
    ULogFile::sharedInstance().LogError(message...);
}

} // namespace

Routine RuntimeAssetBundleChecker::ProcessDebugPhase(Ref<SceneObject> owner, Ref<Camera> camera)
{
    if (LocalPrefs::GetInt(kRequestKey, 0) == 0) {
        co_return;
    }
    ULogFile::sharedInstance().Log("Start RuntimeAssetBundleChecker");
    LocalPrefs::SetInt(kRequestKey, 0);
    LocalPrefs::Save();
    const Ref<RuntimeAssetBundleChecker> checker = owner->GetOrAddComponent<RuntimeAssetBundleChecker>();
    checker->m_camera = camera;
    co_await checker->LoadAll();
}

void RuntimeAssetBundleChecker::OnCreate()
{
    UDebug::SetEnable(true);
    // The game's debug mode is the game's command: the launcher reaches it by its name.
    Engine::DebugConsole::Run("app.dbgmode true");
    for (const std::string_view file : {kDebugManifestPath, kManifestPath}) {
        const auto [fullPath, text] = ReadStreamingAssetAsText(file);
        if (text.empty()) {
            continue;
        }
        ULogFile::sharedInstance().Log("Load AssetBundleManifest: {0}", fullPath);
        AssetBundleManifest manifest;
        bool parsed = false;
        Utils::PCall([&] { parsed = manifest.LoadFromText(text, fullPath, false, file == kDebugManifestPath); });
        if (parsed) {
            m_manifest.emplace(std::move(manifest));
            return;
        }
    }
}

void RuntimeAssetBundleChecker::OnTeardown()
{
    m_manifest.reset();
    Bundle::UnloadAll(true);
    ClearABCache();
}

std::pair<std::string, std::string> RuntimeAssetBundleChecker::ReadStreamingAssetAsText(std::string_view path)
{
    std::string fullPath = ProjectPath::GetAssetRoot() + '/' + std::string(path);
    std::string text;
    const bool read = Utils::PCall([&] {
        if (IsAndroid() && !ProjectPath::hasAssetsTransferred() && !Files::Exists(fullPath)) {
            StreamingAssetsLoader::SetEnableFullCache(true);
            const std::optional<Bytes> bytes = StreamingAssetsLoader::LoadBytes(path, true);
            if (bytes && !bytes->empty()) {
                const std::string copy = ProjectPath::persistentDataPath() + "/StreamingAssets/" + std::string(path);
                Files::WriteAtomically(copy, *bytes);
                fullPath = copy;
            }
        }
        if (Files::Exists(fullPath)) {
            text = Files::ReadText(fullPath);
        }
    });
    if (!read || text.empty()) {
        return {};
    }
    return {std::move(fullPath), std::move(text)};
}

void RuntimeAssetBundleChecker::ClearABCache()
{
    Utils::PCall([] {
        const std::filesystem::path folder = CacheFolder();
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                if (entry.is_regular_file()) {
                    std::filesystem::remove(entry.path());
                }
            }
        }
    });
}

bool RuntimeAssetBundleChecker::_write_bytes_to_file(const std::string& filePath, ByteView bytes)
{
    return Utils::PCall([&] { Files::WriteAtomically(filePath, bytes); });
}

bool RuntimeAssetBundleChecker::IsEmptyShader(const Ref<Shader>& shader)
{
    return !shader || shader->name() == "Hidden/InternalErrorShader" ||
           shader->name() == "Hidden/Built-in/InternalErrorShader";
}

void RuntimeAssetBundleChecker::FitAllRenderersBoundingSphereInView(Ref<SceneObject> go, Ref<Camera> camera)
{
    if (!go || !camera) {
        return;
    }
    camera->SetOrthographic(false);
    camera->SetClearMode(ClearMode::Color);
    const std::vector<Ref<Renderer>> renderers = go->GetComponentsInChildren<Renderer>();
    if (renderers.empty()) {
        return;
    }
    Bounds bounds = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) {
        bounds.Encapsulate(renderers[i]->bounds());
    }
    const float radius = Length(bounds.extents);
    const Ref<Transform> eye = camera->transform();
    const Vector3 towards = bounds.center - eye->position();
    if (LengthSquared(towards) > 0) {
        eye->SetRotation(Quaternion::LookRotation(towards, Vector3::Up()));
    }
    const float halfView = camera->fieldOfView() * 0.5F * std::numbers::pi_v<float> / 180;
    const float distance = radius / std::sin(halfView);
    camera->SetNearClip(distance - radius);
    camera->SetFarClip(distance + radius);
    eye->SetPosition(bounds.center - eye->forward() * distance);
}

void RuntimeAssetBundleChecker::UnloadAllAssetBundles(BundleCache& cache)
{
    for (const auto& [id, bundle] : cache) {
        if (bundle) {
            bundle->Unload(true);
        }
    }
    cache.clear();
}

Ref<SceneObject> RuntimeAssetBundleChecker::CheckAsset(std::string_view assetPath, AssetType assetType,
                                                       Ref<Object> asset)
{
    if (!asset) {
        return nullptr;
    }
    Ref<SceneObject> instance;
    Utils::PCall([&] {
        switch (assetType) {
        case AssetType::Shader:
            if (const Ref<Shader> shader = asset.As<Shader>(); shader && !shader->IsSupported()) {
                LogErrorWithoutStack("Shader '{0}' is not supported on this platform: '{1}'.", shader->name(),
                                     Application::profile().platform);
            }
            break;
        case AssetType::Material:
            if (const Ref<Material> material = asset.As<Material>(); material && IsEmptyShader(material->shader())) {
                LogErrorWithoutStack("Material's shader is missing: '{0}'.", assetPath);
            }
            break;
        case AssetType::Prefab:
            if (const Ref<SceneObject> prefab = asset.As<SceneObject>()) {
                ULogFile::sharedInstance().Log("Instantiate prefab: '{0}'", assetPath);
                instance = Clone(prefab);
            }
            break;
        default:
            break;
        }
        if (!asset.As<SceneObject>() && !asset.As<DataAsset>()) {
            Resources::UnloadAsset(asset);
        }
    });
    return instance;
}

Ref<Bundle> RuntimeAssetBundleChecker::LoadBundle(const BundleInfo& info, const Paths& paths, BundleCache& cache) const
{
    if (const auto cached = cache.find(info.id); cached != cache.end()) {
        return cached->second;
    }
    const std::string cacheFile = BundleFileName(paths.cachePath, info);
    const std::string writeableFile = BundleFileName(paths.writeablePath, info);
    std::string path;
    if (Files::Exists(cacheFile)) {
        path = cacheFile;
    } else if (Files::Exists(writeableFile)) {
        path = writeableFile;
    } else if (!IsAndroid()) {
        path = BundleFileName(paths.internalPath, info);
    } else {
        // The package's files are read through the loader; the copy goes to our cache folder.
        path = writeableFile;
        Utils::PCall([&] {
            StreamingAssetsLoader::SetEnableFullCache(true);
            const std::optional<Bytes> bytes =
                StreamingAssetsLoader::LoadBytes(BundleFileName("AssetBundles", info), true);
            if (bytes && _write_bytes_to_file(cacheFile, *bytes)) {
                path = cacheFile;
            }
        });
    }
    if (!Files::Exists(path)) {
        LogErrorWithoutStack("AssetBundle not found at path: '{0}'", path);
        return nullptr;
    }
    ULogFile::sharedInstance().Log("AssetBundle.LoadFromFile: '{0}'", path);
    Ref<Bundle> bundle;
    {
        const FunctionCallStackScope scope(path);
        bundle = Bundle::OpenFile(path);
    }
    if (bundle) {
        cache[info.id] = bundle;
    }
    return bundle;
}

Routine RuntimeAssetBundleChecker::LoadAll()
{
    if (!m_manifest) {
        co_return;
    }
    const Ref<RuntimeAssetBundleChecker> self = this;
    const Paths paths{
        .cachePath = CacheFolder(),
        .writeablePath = ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles",
        .internalPath = StreamingAssetsLoader::GetStreamingAssetsPath() + "/AssetBundles",
    };
    BundleCache cache;
    const bool fromAssets = m_manifest->debug();
    const std::vector<std::string> inputs = fromAssets ? m_manifest->allAssets() : m_manifest->allBundles();
    ULogFile::sharedInstance().Log(
        "RuntimeAssetBundleChecker.LoadAll\nbundleCache: {0}\ninternalPath: {1}\ncachePath: {2}\nentryAssets: {3}\n"
        "bundles: {4}",
        cache.size(), paths.internalPath, paths.cachePath, m_manifest->allAssets().size(),
        m_manifest->allBundles().size());
    Utils::PCall([&] {
        std::filesystem::create_directories(paths.cachePath);
        std::filesystem::create_directories(paths.writeablePath);
    });
    ClearABCache();

    // Loads, checks and shows one asset of an open bundle; the instance is destroyed after its frame.
    const auto checkOne = [this](Ref<Bundle> bundle, const std::string& assetPath, int32_t progress) -> Routine {
        const AssetType type = AssetLoader::ClassifyAsset(assetPath);
        ULogFile::sharedInstance().Log("[{0:00}]% AssetBundle.LoadAsset: '{1}'", progress, assetPath);
        Ref<Object> asset;
        {
            const FunctionCallStackScope scope(assetPath);
            asset = bundle->Load(assetPath);
        }
        if (const Ref<SceneObject> instance = CheckAsset(assetPath, type, asset)) {
            FitAllRenderersBoundingSphereInView(instance, m_camera);
            co_await EndOfFrame();
            Destroy(instance);
        }
    };

    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string& input = inputs[i];
        const Shared<BundleInfo> info = fromAssets ? m_manifest->Find(input) : m_manifest->FindById(input);
        if (!info) {
            LogErrorWithoutStack("{0} not found in manifest: '{1}'", fromAssets ? "AssetPath" : "AssetBundle", input);
        } else {
            if (info->assetType == AssetType::Level) {
                continue;
            }
            const Ref<Bundle> bundle = LoadBundle(*info, paths, cache);
            bool loaded = static_cast<bool>(bundle);
            if (loaded) {
                for (const Weak<BundleInfo>& dependency : info->deps) {
                    const Shared<BundleInfo> depInfo = dependency.lock();
                    loaded = depInfo && LoadBundle(*depInfo, paths, cache) && loaded;
                }
            }
            if (!loaded) {
                continue;
            }
            const auto progress = static_cast<int32_t>(i * 100 / inputs.size());
            if (fromAssets) {
                co_await checkOne(bundle, input, progress);
            } else {
                for (const std::string& assetPath : bundle->assetPaths()) {
                    if (AssetLoader::ClassifyAsset(assetPath) != AssetType::Level) {
                        co_await checkOne(bundle, assetPath, progress);
                    }
                }
            }
        }
        if (cache.size() > MaxAssetBundle) {
            UnloadAllAssetBundles(cache);
            const Shared<AsyncOperation> release = Resources::UnloadUnusedAssets();
            while (release && !release->isDone()) {
                co_await EndOfFrame();
            }
        }
        if (m_camera) {
            const auto grey = static_cast<float>((std::sin(Clock::Seconds()) + 1) * 0.5);
            m_camera->SetBackgroundColor(Color(grey, grey, grey, grey));
        }
        co_await EndOfFrame();
    }
    co_await EndOfFrame();
    UnloadAllAssetBundles(cache);
    co_await EndOfFrame();
    ClearABCache();
    co_await EndOfFrame();
    Destroy(self);
    ULogFile::sharedInstance().Log("RuntimeAssetBundleChecker done.");
}

} // namespace Launcher
