/*
 * Lets a developer load, inspect and release single assets, from the component's methods or from
 * console commands. If no loaded ABMApi is found on the first frame, the component starts the
 * services itself, drives them each frame and shuts them down on quit; otherwise it is a guest in
 * the running game. SetAssetReferencePath turns a path into a reference, LoadAsset loads by it and
 * keeps the handle, and UnloadAssets releases the handles kept. The commands for bundles,
 * collection and memory tracing work without an instance.
 */
#include "game/assets/GOU_AssetLoadDebugger.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "game/assets/AssetLoaderUpdater.h"
#include "game/assets/AssetSystemSetup.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/base/runtime/frame/UpdateProxies.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/sprites/SpriteManager.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/services/GlobalStatus.h"
#include "kit/core/sound/UniSoundSetup.h"
#include "launcher/debug/RuntimeAssetBundleChecker.h"

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

// The names are plain strings that the compiler does not compare with the members, so a rename has
// to be made in both places.
ENGINE_REGISTER(GOU_AssetLoadDebugger)
{
    type.Field("m_assetReferencePath", &GOU_AssetLoadDebugger::m_assetReferencePath);
    type.Field("m_spriteDatabasePath", &GOU_AssetLoadDebugger::m_spriteDatabasePath);
    type.Field("m_imageInfoPath", &GOU_AssetLoadDebugger::m_imageInfoPath);
    type.Field("m_staticAssetPath", &GOU_AssetLoadDebugger::m_staticAssetPath);
    type.Field("m_useBundle", &GOU_AssetLoadDebugger::m_useBundle);
    type.Field("m_debugBundle", &GOU_AssetLoadDebugger::m_debugBundle);
    type.Property("loadedAssetCount", &GOU_AssetLoadDebugger::loadedAssetCount);
    type.Method("SetAssetReferencePath", &GOU_AssetLoadDebugger::SetAssetReferencePath);
    type.Method("LoadAsset", &GOU_AssetLoadDebugger::LoadAsset);
    type.Method("UnloadAssets", &GOU_AssetLoadDebugger::UnloadAssets);
    type.Method("ReloadStaticAsset", &GOU_AssetLoadDebugger::ReloadStaticAsset);
    type.Method("ClearBundleCache", &GOU_AssetLoadDebugger::ClearBundleCache);
    type.Method("LoadAssetAtPath", &GOU_AssetLoadDebugger::LoadAssetAtPath);
    type.Method("EnsureAsset", &GOU_AssetLoadDebugger::EnsureAsset);
    type.Method("DumpAssetBundle", &GOU_AssetLoadDebugger::DumpAssetBundle);
    type.Method("ClearAll", &GOU_AssetLoadDebugger::ClearAll);
    type.Method("FullGC", &GOU_AssetLoadDebugger::FullGC);
    type.Method("CheckAllAssetBundle", &GOU_AssetLoadDebugger::CheckAllAssetBundle);
    type.Method("Dump", &GOU_AssetLoadDebugger::Dump);
    type.Method("Report", &GOU_AssetLoadDebugger::Report);
    type.Method("MemoryControlLevel", &GOU_AssetLoadDebugger::MemoryControlLevel);
}

// These functions are called without an object; where one is needed, they look it up in the
// scenes.
ENGINE_CONSOLE_COMMANDS(AssetLoadDebuggerCommands)
{
    using D = GOU_AssetLoadDebugger;
    console.Add("GOU_AssetLoadDebugger.LoadAssetAtPath", "Loads an asset by its full path and keeps it.",
                &D::LoadAssetAtPath);
    console.Add("GOU_AssetLoadDebugger.EnsureAsset", "Validates an asset in the bundles.", &D::EnsureAsset);
    console.Add("GOU_AssetLoadDebugger.DumpAssetBundle", "Lists an open bundle's assets by its id.",
                &D::DumpAssetBundle);
    console.Add("GOU_AssetLoadDebugger.ClearAll", "Lets the loaded assets go and collects.", &D::ClearAll);
    console.Add("GOU_AssetLoadDebugger.FullGC", "Has every cache of loaded content give up what it can.", &D::FullGC);
    console.Add("GOU_AssetLoadDebugger.CheckAllAssetBundle", "Checks every bundle at the next start.",
                &D::CheckAllAssetBundle);
    console.Add("GOU_AssetLoadDebugger.Dump", "Writes every loaded asset and memory record to the log.", &D::Dump);
    console.Add("GOU_AssetLoadDebugger.Report", "Writes the memory ledger's totals to the log.", &D::Report);
    console.Add("GOU_AssetLoadDebugger.MemoryControlLevel",
                "0 off; else memory control, with 10 to 99 scene tracing, from 100 render-texture tracing.",
                &D::MemoryControlLevel);
}

namespace {

// Serves as the callback of asynchronous loads and is called directly after synchronous ones. A
// null handle prints nothing.
void PrintLoaded(HandleRef<AssetReference> handle)
{
    if (handle) {
        UDebug::Print(StringUtils::Format("[{0}]: '{1}', loaded = {2}", handle->type(),
                                          handle->type() == AssetReferenceType::SFX ? handle->name() : handle->path(),
                                          handle->isLoaded()));
    }
}

} // namespace

// A loaded ABMApi means that someone else runs the services; the component then leaves
// m_ownsServices alone, and neither drives nor destroys them.
void GOU_AssetLoadDebugger::OnFirstFrame()
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("GOU_AssetLoadDebugger.Awake");
    if (ABMApi::valid() && ABMApi::loaded()) {
        log.Log("ABMApi is already loaded.");
        return;
    }
    SetUpServices();
}

// Stands in for the game's own start when the component runs by itself. ShutDownServices is its
// counterpart.
void GOU_AssetLoadDebugger::SetUpServices()
{
    LogFile& log = ULogFile::sharedInstance();
    // Set before the first step, so that quitting also cleans up after a setup that broke off
    // halfway.
    m_ownsServices = true;
    Utils::SaveMainThreadId();
    EngineUtils::RegisterLogCallback();
    PublishUpdateProxies();
    const std::string locale(EnumName(Locale::curRegion()));
    ProjectPath::SetDbLocale(locale);
    {
        const BehaviourCallTypeGuard marker(BehaviourCallType::Creation);
        SceneObjectPool::Create();
    }
    log.Log("DBLocale: {0}", locale);
    // ShutDownServices has to name the same object, method and order to take this registration
    // back.
    if (EngineUtils::RegisterGlobalLateUpdate({this, &GOU_AssetLoadDebugger::FinalLateUpdate}, Order_LateUpdate)) {
        log.Log("RegisterGlobalLateUpdate: LateUpdate");
    }
    // Works once per run; a second call only prints a message.
    AssetSystemSetup::Execute();
    UniSoundSetup::Ensure();
    VFXManager::Create();
    SceneObjectPool::Create();
}

void GOU_AssetLoadDebugger::OnFrame()
{
    // In the game its scenes drive the effects.
    if (!m_ownsServices) {
        return;
    }
    // The effects manager may be missing, for instance after the shutdown has destroyed it.
    if (const Ref<VFXManager> effects = VFXManager::TryGet()) {
        effects->Tick(Time::delta());
    }
}

// Runs the asset loader's late update, as the component has registered it in SetUpServices.
void GOU_AssetLoadDebugger::FinalLateUpdate()
{
    const BehaviourCallTypeGuard marker(BehaviourCallType::LateUpdate);
    ProfilerAPI::BeginSample("FinalLateUpdate");
    // The protected call makes sure that EndSample is reached, so that the profiler's samples stay
    // paired even if the update fails.
    Utils::PCall(TansyGame::AssetLoaderUpdater::LateUpdate);
    ProfilerAPI::EndSample();
}

// The handles are released first, while the services behind them still exist. This happens for a
// guest too; the services are shut down only by their owner.
void GOU_AssetLoadDebugger::OnAppQuit()
{
    UnloadAssets();
    if (m_ownsServices) {
        const BehaviourCallTypeGuard marker(BehaviourCallType::Quit);
        Utils::PCall([this] { ShutDownServices(); });
    }
}

// Stops new work before anything is taken down: first the late update, then the running loads.
// Effects, caches, pools and sound follow, and ABMApi goes last.
void GOU_AssetLoadDebugger::ShutDownServices()
{
    LogFile& log = ULogFile::sharedInstance();
    GlobalStatus::SetAppQuited(true);
    log.Log("OnApplicationQuit");
    if (EngineUtils::UnregisterGlobalLateUpdate({this, &GOU_AssetLoadDebugger::FinalLateUpdate}, Order_LateUpdate)) {
        log.Log("UnregisterGlobalLateUpdate: Main.LateUpdate");
    }
    AssetLoader::StopAllLoading();
    VFXManager::Destroy();
    AssetManager::Destroy();
    if (SceneObjectPool::valid()) {
        // The pool is emptied while it is still the shared instance, then destroyed.
        SceneObjectPool::sharedInstance()->CleanBeforeDestroy();
        SceneObjectPool::Destroy();
    }
    UniSoundSetup::Close();
    ABMApi::Destroy();
    // From here on OnFrame does nothing, and a second quit does not repeat the shutdown.
    m_ownsServices = false;
}

// An empty path clears the reference, after which LoadAsset does nothing.
void GOU_AssetLoadDebugger::SetAssetReferencePath(std::string_view assetPath)
{
    if (assetPath.empty()) {
        m_assetReferencePath = {};
        return;
    }
    {
        // Classifying may complain, as of a sound that no effect plays; the printed reference says enough.
        struct Quiet {
            // Read before the constructor's body runs, so it holds the setting from before the
            // change.
            bool was = UDebug::enabled();
            Quiet() { UDebug::SetEnable(false, false); }
            ~Quiet() { UDebug::SetEnable(was, false); }
        } quiet;
        m_assetReferencePath = AssetReferencePath::CreateFromFullPath(assetPath);
        // The type is kept as its full name; LoadAsset turns that back into a type.
        m_assetReferencePath.assetType =
            AssetLoader::GetTypeFromAssetType(AssetLoader::ClassifyAsset(assetPath)).fullName();
    }
    // Stands outside the block, so it prints under the restored setting.
    UDebug::Print(m_assetReferencePath.ToString());
}

// Picks the loader by the reference's loader type and keeps the handle for UnloadAssets. Loading
// the same asset twice keeps two handles, and each is released on its own.
void GOU_AssetLoadDebugger::LoadAsset(bool async)
{
    const AssetReferencePath& ref = m_assetReferencePath;
    const Type* type = AssetReferencePath::GetAssetType(ref.assetType);
    // Covers a cleared reference as well as a type name that cannot be resolved.
    if (type == nullptr || ref.fullPath.empty()) {
        return;
    }
    // Only an asynchronous load gets the callback; a synchronous one is printed at the end, so
    // each load is reported by one route.
    const ReferenceCallback print = async ? ReferenceCallback(&PrintLoaded) : ReferenceCallback();
    HandleRef<AssetReference> handle;
    switch (ref.loaderType) {
    case LoaderType::Default:
        handle = AssetLoader::LoadGeneric(ref.fullPath, type,
                                          {.subAssetName = ref.subAssetName, .async = async, .asyncCallback = print});
        break;
    case LoaderType::Prefab:
    // Interface prefabs share this branch and differ only in the pool they are taken from.
    case LoaderType::UI:
        handle = AssetLoader::LoadPrefab(
            ref.path, {.poolName = ref.loaderType == LoaderType::UI ? PoolName::UI : PoolName::Default,
                       .async = async,
                       .asyncCallback = print});
        break;
    case LoaderType::VFX:
        handle = AssetLoader::LoadVFX(ref.path, {.async = async, .asyncCallback = print});
        break;
    case LoaderType::SFX:
        handle = AssetLoader::LoadSFX(ref.path, ref.subAssetName, async, print);
        break;
    // Textures are tagged as two-dimensional images; other assets get no tag.
    case LoaderType::UIAsset: {
        const AssetTag tag =
            AssetLoader::ClassifyAsset(ref.fullPath) == AssetType::Texture ? AssetTag::Image2d : AssetTag::None;
        handle = AssetLoader::LoadGeneric(
            ref.fullPath, type,
            {.subAssetName = ref.subAssetName, .async = async, .asyncCallback = print, .assetTag = tag});
        break;
    }
    case LoaderType::AtlasSprite: {
        // The sprite is looked up by its name and its atlas. What is loaded is the asset path and
        // name that the lookup gives, not those of the reference.
        const SpriteKey sprite = SpriteManager::sharedInstance().GetSprite(ref.subAssetName, ref.path);
        // An unknown sprite ends the call; nothing is loaded or kept.
        if (sprite.isEmpty()) {
            return;
        }
        handle = AssetLoader::LoadGeneric(
            sprite.assetPath, type,
            {.subAssetName = sprite.name, .async = async, .asyncCallback = print, .assetTag = AssetTag::AtlasSprite});
        break;
    }
    case LoaderType::Scene:
        handle = AssetLoader::LoadScene(ref.fullPath, ref.path, async, print);
        break;
    default:
        return;
    }
    if (handle) {
        if (!async) {
            PrintLoaded(handle);
        }
        // An asynchronous handle is kept at once, before its load has finished, so UnloadAssets
        // can also release one that is still loading.
        m_loadedAssets.push_back(handle);
    }
}

// Releases every handle kept and returns how many there were; with none it returns 0.
int32_t GOU_AssetLoadDebugger::UnloadAssets()
{
    // Counted before the list is cleared.
    const auto count = static_cast<int32_t>(m_loadedAssets.size());
    for (HandleRef<AssetReference>& handle : m_loadedAssets) {
        AssetLoader::ReleasePreloadHandle(handle);
    }
    m_loadedAssets.clear();
    return count;
}

void GOU_AssetLoadDebugger::ReloadStaticAsset()
{
    // Called for its effect alone; the result is dropped.
    m_staticAssetPath.Get();
}

void GOU_AssetLoadDebugger::ClearBundleCache()
{
    // Does nothing in play mode, or without an ABMApi.
    if (!Application::profile().isPlaying && ABMApi::valid()) {
        ABMApi::ClearBundleCachedFiles();
    }
}

// Uses the first debugger found in the scenes, or makes one under the root. The path replaces the
// one set before, but handles of earlier loads are kept, and ClearAll can release them through the
// same component.
void GOU_AssetLoadDebugger::LoadAssetAtPath(std::string_view path)
{
    Ref<GOU_AssetLoadDebugger> debugger = Scenes::FindComponent<GOU_AssetLoadDebugger>();
    if (!debugger) {
        const Ref<SceneObject> host = SceneObject::Create("GOU_AssetLoadDebugger");
        host->transform()->SetParent(Root::root());
        debugger = host->AddComponent<GOU_AssetLoadDebugger>();
    }
    Log::Info(StringUtils::Format("GOU_AssetLoadDebugger: load {0}.", path));
    debugger->SetAssetReferencePath(path);
    debugger->LoadAsset(false);
}

// Validates with debug mode on and then puts the former mode back. Does nothing until the manifest
// is loaded.
void GOU_AssetLoadDebugger::EnsureAsset(std::string_view path)
{
    if (!ABMApi::valid() || !ABMApi::loaded()) {
        return;
    }
    // Stays empty if the mode could not even be read; there is then nothing to restore.
    std::optional<bool> debugMode;
    try {
        debugMode = ABMApi::IsDebugMode();
        ABMApi::SetDebugMode(true);
        ABMApi::ValidateAsset(path);
    } catch (const std::exception&) {
        // What the validation finds, it has logged.
    }
    // Stands after the catch, so the mode is restored whether or not the validation threw.
    if (debugMode) {
        ABMApi::SetDebugMode(*debugMode);
    }
}

// The handles go before the collection, since assets still held by them could not be given up.
// Without a debugger in the scenes the count is 0, and the collection runs all the same.
void GOU_AssetLoadDebugger::ClearAll()
{
    const Ref<GOU_AssetLoadDebugger> debugger = Scenes::FindComponent<GOU_AssetLoadDebugger>();
    const int32_t count = debugger ? debugger->UnloadAssets() : 0;
    Log::Info(StringUtils::Format("GOU_AssetLoadDebugger: unload {0}.", count));
    FullGC();
}

void GOU_AssetLoadDebugger::FullGC()
{
    if (!Application::profile().isPlaying) {
        return;
    }
    AssetMemoryProfilerMethods::FullGC(true);
    // Unused assets are unloaded here only if the full collection is not set to do it.
    // AssetSystemSetup turns that setting on when plugins or strong references are disabled, so
    // with its defaults this call is skipped.
    if (!AssetMemoryProfilerMethods::enableUnloadUnusedAssetsInFullGC()) {
        ABMApi::UnloadUnusedAssets();
    }
}

// Only leaves a request in the preferences; nothing is checked in this run. Works in debug mode
// only.
void GOU_AssetLoadDebugger::CheckAllAssetBundle()
{
    if (!UDebug::enabled()) {
        return;
    }
    // A request that is already there is not written again.
    if (LocalPrefs::GetInt(Launcher::RuntimeAssetBundleChecker::kRequestKey) == 0) {
        LocalPrefs::SetInt(Launcher::RuntimeAssetBundleChecker::kRequestKey, 1);
        // Saved at once, so that the request outlives the process.
        LocalPrefs::Save();
    }
    ULogFile::sharedInstance().Log("Will check all assetbundles after next application reboot.");
}

// Reads the level as ranges, not as the bit mask that the configuration uses. 5 turns on memory
// control alone, 10 adds scene tracing, and 100 adds render-texture tracing but turns scene
// tracing off again.
void GOU_AssetLoadDebugger::MemoryControlLevel(int32_t level)
{
    namespace Profiler = AssetMemoryProfilerMethods;
    const auto trace = [](Profiler::TracingSwitch& tracing, bool on) {
        // The setter is empty until the memory records have been created, and the switch is then
        // passed over.
        if (tracing.set) {
            tracing.set(on);
        }
    };
    Profiler::SetMemoryControlEnabled(level != 0);
    trace(Profiler::sceneMemoryTracing(), level >= 10 && level <= 99);
    trace(Profiler::renderTextureMemoryTracing(), level > 99);
}

} // namespace GOUtility
