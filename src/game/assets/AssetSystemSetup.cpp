/*
 * Brings the asset system up once per run, in a fixed order: the library, the services registered
 * with ABMApi, the library's settings, the manifests, the per-bundle and pool settings, the
 * language variant, and last the provider for built-in resources. Execute runs this sequence
 * inside one protected call and records the attempt in a shared state that Ensure and isReady
 * read. The "abm" section is parsed once into Options, and the later steps take their switches
 * from there. Reload works on the running system: it closes the bundles, reads the manifest again
 * and reloads the global assets it copied beforehand. Manifests, pool settings and frame pacing
 * are set up in play mode only.
 */
#include "game/assets/AssetSystemSetup.h"

#include "dynamo/Setup.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/BundleFileCache.h"
#include "engine/platform/Files.h"
#include "game/assets/AssetSettings.h"
#include "game/assets/CustomResourcesAPI.h"
#include "game/assets/LoadPacing.h"
#include "game/assets/PatchLoader.h"
#include "game/assets/SceneLoader.h"
#include "kit/base/data/DatasetValue.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/assets/bundles/ABMGC.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/bundles/ScriptDataLoader.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/caches/GlobalAssetCache.h"
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/assets/sprites/SpriteManager.h"
#include "kit/core/gfx/TraceableRenderTexture.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/locale/LocalizedAssetPathHelper.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/NativeAPI.h"
#include "kit/core/services/GlobalStatus.h"
#include "kit/core/services/ShaderCollection.h"
#include "launcher/bundles/DefaultResources.h"
#include "objects/utilities/GOU_FrameActionSmoother.h"

namespace OrvenKit::AssetSystemSetup {

namespace {

// The 64-bit type matters, as 4 * kGiB is 4294967296 and does not fit into 32 bits.
constexpr int64_t kGiB = int64_t{1} << 30;
/// Asset profiling, scene tracing and render-texture tracing.
constexpr int32_t kAllMemoryLevels = 7;

// Held by Service, so that Execute, Ensure and isReady see the same flag.
struct AssetSystemSetupState {
    // Means that the setup was started, not that each of its steps worked.
    bool isInited = false;
};

/// The section "abm" of the configuration.
struct Options {
    // Every switch has a default for a missing key. The level is cut to its three lowest bits: 7
    // stays 7, while 8 becomes 0 and 9 becomes 1.
    explicit Options(const Value& abm)
        : disablePlugins(abm["disable_plugins"].BoolOr(true)),
          disableGcPro(abm["disable_gc_pro"].BoolOr(false)),
          disableStrongReferences(abm["disable_strong_references"].BoolOr(false)),
          disableIncrementalSweeping(abm["disable_incremental_ab_sweeping"].BoolOr(false)),
          deepUnloadLeafOnly(abm["bundle_deep_unload_leaf_only"].BoolOr(true)),
          disableNativeDecompressor(abm["disable_native_decompressor"].BoolOr(false)),
          memoryControlLevel(static_cast<int32_t>(abm["memory_ctrl_level"].IntegerOr(1)) & kAllMemoryLevels),
          isMemoryControlLevelSet(abm.Find("memory_ctrl_level") != nullptr)
    {}

    // Gates more than its name tells: the setup of ABMGC, the marking of standalone bundles and
    // the unloading of unused assets in a full collection all ask for it.
    bool disablePlugins;
    bool disableGcPro;
    // When set, no standalone bundles are marked, and a full collection unloads unused assets
    // whatever disablePlugins says.
    bool disableStrongReferences;
    bool disableIncrementalSweeping;
    // On by default, which also keeps InitPersistentBundleFlags from changing the immortal flag.
    bool deepUnloadLeafOnly;
    bool disableNativeDecompressor;
    int32_t memoryControlLevel;
    // Tells a configured level from the default 1, as only a configured one is logged.
    bool isMemoryControlLevelSet;
};

/// Paces the asset system's work by the frame smoother. A piece of work keeps its action in its cell.
class FramePacing final : public LoadPacing::ISmoother {
public:
    // The smoother may be null; work is then never held back.
    explicit FramePacing(Ref<GOUtility::GOU_FrameActionSmoother> smoother) : m_smoother(smoother) {}

    // The first call for a cell creates the action's id from the key and stores it there. Later
    // calls find that id again, so the key counts only once per cell.
    bool CheckExecutable(DatasetValue& action, int32_t key) override
    {
        auto held = action.Get<Shared<GOUtility::FrameActionId>>();
        if (!held) {
            held = GOUtility::FrameActionId::New(key);
            action.Set(held);
        }
        // Without a smoother the work may go ahead at once.
        return !m_smoother || m_smoother->CheckExecutable(held, false);
    }

    // Reads the id that CheckExecutable left in the cell, so that call has to come first for the
    // same cell.
    void UpdateActionTimeCost(DatasetValue& action) override
    {
        if (m_smoother) {
            m_smoother->UpdateActionTimeCost(action.Get<Shared<GOUtility::FrameActionId>>().get());
        }
    }

private:
    Ref<GOUtility::GOU_FrameActionSmoother> m_smoother;
};

bool IsPlaying()
{
    return Application::profile().isPlaying;
}

void PrintIn(ColorIndex color, std::string_view text)
{
    // The guard needs a name: a temporary would be gone before the text is printed.
    const UDebug::SetColor colored(color);
    UDebug::Print(text);
}

// The options are filled in before Create. In play the variant group is the localized path tag and
// the current region, joined by a slash.
void CreateSpriteManager()
{
    const std::string_view tag = LocalizedAssetPathHelper::Localized_AssetPathTag();
    SpriteManager::options().variantGroup = IsPlaying() ? StringUtils::Format("{0}/{1}", tag, Locale::curRegion()) : "";
    SpriteManager::Create();
}

// Runs when ABMApi creates this dependency, not when it is registered. The two tracing switches
// are filled in before Setup and SetLevel; GOU_AssetLoadDebugger::MemoryControlLevel works through
// the same switches later.
void CreateMemoryRecords(int32_t level, bool isConfigured)
{
    namespace Profiler = AssetMemoryProfilerMethods;
    AssetMemoryRecordsManager::Create();
    Profiler::sceneMemoryTracing() = {&TansyGame::SceneLoader::memoryTracingEnabled,
                                      &TansyGame::SceneLoader::SetMemoryTracingEnabled};
    Profiler::renderTextureMemoryTracing() = {&OrvenKit::Gfx::TraceableRenderTexture::memoryTracingEnabled,
                                              &OrvenKit::Gfx::TraceableRenderTexture::SetMemoryTracingEnabled};
    Profiler::Setup();
    const auto mask = static_cast<Profiler::MemoryTypeMask>(level);
    Profiler::SetLevel(mask);
    if (isConfigured) {
        ULogFile::sharedInstance().Log("Config.global.abm.memory_ctrl_level = {0}", mask);
    }
}

// Undoes CreateMemoryRecords in reverse: the profiler stops while the records manager still
// exists.
void DestroyMemoryRecords()
{
    AssetMemoryProfilerMethods::Shutdown();
    AssetMemoryRecordsManager::Destroy();
}

// Hands ABMApi pairs of functions that create and destroy each service, then creates ABMApi
// itself. A new service belongs before the call of Create.
void CreateServices(const Options& options)
{
    // Starts from an empty list, so that entries of an earlier registration are not kept beside
    // the new ones.
    ABMApi::ClearDependencies();
    ABMApi::AddDependency("AssetManager", &AssetManager::Create, &AssetManager::Destroy);
    ABMApi::AddDependency("SpriteManager", &CreateSpriteManager, &SpriteManager::Destroy);
    // Has nothing to destroy, hence the null second function.
    ABMApi::AddDependency("ImageInfo", [] { ImageInfo::Reload(); }, nullptr);
    ABMApi::AddDependency("GlobalAssetCache", &GlobalAssetCache::Create, &GlobalAssetCache::Destroy);
    ABMApi::AddDependency(
        "AssetMemoryRecordsManager",
        [level = options.memoryControlLevel, isConfigured = options.isMemoryControlLevelSet] {
            CreateMemoryRecords(level, isConfigured);
        },
        &DestroyMemoryRecords);
    ABMApi::Create();
}

// Counts the space that the cache already takes as available, so that a filling cache does not
// shrink its own budget. With 3 GiB free and 1.5 GiB cached, 4.5 GiB are available and the budget
// is 2 GiB; the free space alone would give 1 GiB. The addition is capped at the largest number
// instead of overflowing.
int64_t MeasureCacheBudget()
{
    const std::string folder = ProjectPath::persistentDataPath() + "/__cache__";
    int64_t available = 0;
    int64_t cacheSize = 0;
    // Walking the folder can throw, for instance when a directory cannot be read. The sizes summed
    // up to then still count.
    Utils::PCall([&] {
        // A negative answer counts as no free space.
        available = std::max<int64_t>(NativeAPI::GetDiskFreeSpace(ProjectPath::persistentDataPath()), 0);
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                // A file whose size cannot be read adds nothing.
                cacheSize += static_cast<int64_t>(Files::Size(entry.path()).value_or(0));
            }
        }
    });
    // A system that cannot tell reports the largest number.
    available += std::min(cacheSize, INT64_MAX - available);

    const int64_t budget = BundleCacheBudget(available);
    ULogFile::sharedInstance().Log("Current disk available space: {0}, cache size: {1}/{2}",
                                   StringUtils::FormatMemorySize(available), StringUtils::FormatMemorySize(cacheSize),
                                   StringUtils::FormatMemorySize(budget));
    return budget;
}

// Passes the options on to the library and sets the limit of the bundle file cache. The budget is
// measured first, as both the cache and the log line need it.
void ConfigureLibrary(const Options& options)
{
    const int64_t budget = MeasureCacheBudget();
    Dynamo::Settings& library = Dynamo::settings();
    library.SetBundleFilePathVariant(Locale::GetBundleFilePathVariant());
    library.BundleUnloadWithAssetsOnlyForIsolatedNode = options.deepUnloadLeafOnly;
    library.DisableStrongReferences = options.disableStrongReferences;
    library.DisableIncrementalABSweeping = options.disableIncrementalSweeping;
    library.DisableNativeBundleDecompressor = options.disableNativeDecompressor;
    Service<Dynamo::BundleFileCache>().SetMaxCacheFileSize(budget);
    AssetBundleManifest::SetIgnoreDeprecatedDependencies(true);

    ULogFile::sharedInstance().Log(
        "ABM.BundleFilePathVariant = {0}\nABM.DisableStrongReferences = {1}\n"
        "ABM.BundleUnloadWithAssetsOnlyForIsolatedNode = {2}\nABM.maxBundleFileCacheSize = {3}",
        library.BundleFilePathVariant(), options.disableStrongReferences, options.deepUnloadLeafOnly, budget);
}

/// Lets only those bundles take their assets with them on which no other depends.
void MarkStandaloneBundles(std::span<const Shared<BundleInfo>> bundles)
{
    Dynamo::hooks().CheckBundleIsAbleToUnloadWithAssets = [](const BundleInfo& bundle) {
        return HasFlag(bundle.flags, BundleFlags::Ref_0 | BundleFlags::Ref_Standalone);
    };
    for (const Shared<BundleInfo>& bundle : bundles) {
        if (HasFlag(bundle->flags, BundleFlags::Ref_0)) {
            bundle->flags |= BundleFlags::Ref_Standalone;
        }
    }
}

// Loads the bundle manifest, and the script data manifest if that is not loaded yet. A failure of
// the first is logged and the setup goes on.
void LoadManifests(const Options& options)
{
    // Holds the post-processor that was there before. Empty means that none was swapped, so there
    // is nothing to put back.
    std::optional<AssetBundleManifest::PostProcessor> replaced;
    // MarkStandaloneBundles has to be in place before LoadManifest, since it works on the bundles
    // that the manifest lists.
    if (options.deepUnloadLeafOnly && options.disablePlugins && !options.disableStrongReferences) {
        replaced = AssetBundleManifest::SetPostProcessor(&MarkStandaloneBundles);
    }
    if (!ABMApi::LoadManifest()) {
        constexpr std::string_view kFailure = "ABMApi.LoadManifest() failed.";
        // With debugging on the failure is printed in red, otherwise it goes to the log file as an
        // error.
        UDebug::enabled() ? PrintIn(ColorIndex::Red, kFailure) : ULogFile::sharedInstance().LogError(kFailure);
    }
    if (replaced) {
        AssetBundleManifest::SetPostProcessor(*replaced);
    }

    ABMApi::SetDebugMode(false);
    ABMApi::SetBundlePreloadTaskCallback(&TansyGame::PatchLoader::OnBundlePreloadTask);
    if (!ScriptDataLoader::isLoaded()) {
        ScriptDataLoader::sharedInstance().LoadManifest();
    }
}

// The subscription covers only later changes of the language, so the same function is called once
// by hand for the current one.
void FollowLanguage()
{
    // Ignores the language it is given and asks Locale for the variant that goes with it.
    const auto takeVariant = [](Language) { GlobalStatus::SetCurAssetVariant(Locale::localizeVariant()); };
    Locale::onLanguageChanged() += takeVariant;
    takeVariant(Locale::curLanguage());
    ULogFile::sharedInstance().Log("GlobalStatus.curAssetVariant: {0}", GlobalStatus::curAssetVariant());
}

// Maps the resource path to an asset path and asks the launcher's preloader for it. Nothing comes
// back if the launcher's resources are gone, the path is not mapped or no preloader holds it. A
// holder without a bundle but with a request gives a pending result.
std::optional<CustomResourcesAPI::Preloaded> FindPreloaded(std::string_view resourcePath)
{
    using Launcher::DefaultResources;
    if (!DefaultResources::valid()) {
        return std::nullopt;
    }
    const Ref<DefaultResources> defaults = DefaultResources::sharedInstance();
    const std::string* assetPath = defaults->resPathToAssetPathMapping().Find(resourcePath);
    // This runs again for each query, so a waiting load sees the holder's present state and not an
    // old one.
    const DefaultResources::AssetBundleHolder* holder = assetPath ? defaults->PollPreloader(*assetPath) : nullptr;
    if (!holder) {
        return std::nullopt;
    }
    return CustomResourcesAPI::Preloaded{*assetPath, holder->bundle, holder->request != nullptr};
}

// The order counts: the services exist before the library is configured, and the manifests are
// loaded before the settings of bundles, pools and sheets are applied to them.
void RunSetup()
{
    PrintIn(ColorIndex::Yellow, "AssetSystemSetup call.");
    Dynamo::Setup::Initialize();
    const Value& config = ApplicationStreamingAssetsLoader::Config::global();
    const Options options(config["abm"]);
    CreateServices(options);
    // ABMGC is left out if either switch says so; Reload therefore asks whether it is enabled
    // before resetting it.
    if (options.disablePlugins && !options.disableGcPro) {
        ABMGC::Setup();
    }
    ConfigureLibrary(options);
    if (IsPlaying()) {
        LoadManifests(options);
    }

    // True only if strong references are kept and deep unloading is not limited to leaves. With
    // the defaults, false and true, it is false.
    const bool mayChangeImmortal = !options.disableStrongReferences && !options.deepUnloadLeafOnly;
    AssetSettings::InitPersistentBundleFlags(config["assetbundle_cache_settings"], mayChangeImmortal);
    if (IsPlaying()) {
        AssetSettings::InitPrefabPoolSettings(config["prefab_pool_settings"]);
        const Ref<GOUtility::GOU_FrameActionSmoother> smoother = GOUtility::GOU_FrameActionSmoother::Ensure();
        // If the smoother is missing, the message is given and no pacing is installed.
        if (UDebug::Ensure(static_cast<bool>(smoother), "FrameActionSmoother not found.")) {
            LoadPacing::Install(MakeShared<FramePacing>(smoother));
        }
    }
    AssetSettings::ValidateAtlasSprites(config);

    TansyGame::SceneLoader::Setup();
    TansyGame::PatchLoader::SetupPkgReader();
    // With this on, GOU_AssetLoadDebugger::FullGC leaves out its own call to unload unused assets.
    AssetMemoryProfilerMethods::SetEnableUnloadUnusedAssetsInFullGC(options.disablePlugins ||
                                                                    options.disableStrongReferences);
    FollowLanguage();

    // Comes last, so that built-in resources are redirected only after the services behind them
    // are set up.
    Resources::SetProvider(std::make_unique<CustomResourcesAPI>(FindPreloaded));
    ULogFile::sharedInstance().Log(Types::ReadableName(typeid(CustomResourcesAPI)));
}

// Loads each saved path again and puts it under its old key. The entries are taken by value
// because their handles are replaced here.
void ReloadGlobalAssets(std::vector<std::pair<std::string, GlobalAssetCache::Entry>> entries)
{
    // Noted before anything is loaded: the shaders are rebuilt only if there was a collection
    // already.
    const bool hadShaders = ShaderCollection::valid();
    for (auto& [key, entry] : entries) {
        entry.handle = GlobalAssetCache::LoadAsset(entry.path);
        ULogFile::sharedInstance().Log("GlobalAssetCache Reload: '{0}', ok = {1}.", key, !entry.handle.IsNull());
        // If the cache refuses the entry, nobody else holds the new handle, so it is released
        // here.
        if (!GlobalAssetCache::sharedInstance().AddCache(key, entry)) {
            AssetLoader::ReleaseAssetHandle(entry.handle);
        }
    }
    if (hadShaders) {
        LoadAllShaders();
        WarmupAllShaders();
    }
}

} // namespace

void Execute()
{
    // The flag is set before the work starts. A call from within the setup is therefore turned
    // away, and a setup that failed halfway is not tried again.
    if (std::exchange(Service<AssetSystemSetupState>().isInited, true)) {
        PrintIn(ColorIndex::Red, "AssetSystemSetup has been performed already.");
        return;
    }
    Utils::PCall(&RunSetup);
}

// Never starts the setup itself. It returns true as soon as Execute has been called, even if a
// step failed.
bool Ensure()
{
    if (!Service<AssetSystemSetupState>().isInited) {
        ULogFile::sharedInstance().LogError(
            "AssetSystemSetup: lazy initialization is off, you can only call 'Execute' to initialize it.");
    }
    return Service<AssetSystemSetupState>().isInited;
}

// Stricter than Ensure: the asset manager must exist too, so this turns false again once that is
// destroyed.
bool isReady()
{
    return Service<AssetSystemSetupState>().isInited && AssetManager::valid();
}

// Exactly 4 GiB already gives the larger budget of 2 GiB; one byte less gives 1 GiB.
int64_t BundleCacheBudget(int64_t availableBytes)
{
    return availableBytes < 4 * kGiB ? kGiB : 2 * kGiB;
}

// The first callback runs after the bundles are closed and the manifest is read again, just before
// the global assets are loaded. Either callback may be empty, and each runs protected, so a
// failure in the first does not stop the reload.
void Reload(const std::function<void()>& doActionBeforeReload, const std::function<void()>& doActionAfterReload)
{
    LogFile& log = ULogFile::sharedInstance();
    std::vector<std::pair<std::string, GlobalAssetCache::Entry>> entries;
    if (GlobalAssetCache::valid() && GlobalAssetCache::sharedInstance().count() > 0) {
        // The keys and paths have to be copied before Clear, as they are all that is left to
        // reload from.
        entries = GlobalAssetCache::sharedInstance().GetAll();
        log.Log("GlobalAssetCache Clear.");
        GlobalAssetCache::sharedInstance().Clear();
        if (AssetManager::valid()) {
            log.Log("AssetCache DiscardAll.");
            AssetManager::sharedInstance().DiscardAll();
        }
    }

    log.Log("ABMApi Close.");
    // The caches let go of their assets above, before the bundles are closed.
    ABMApi::Close();
    if (ABMGC::enabled()) {
        ABMGC::Reset();
    }
    log.Log("ABMApi ReloadManifest.");
    ABMApi::ReloadManifest();

    if (doActionBeforeReload) {
        Utils::PCall(doActionBeforeReload);
    }
    if (!entries.empty()) {
        ReloadGlobalAssets(std::move(entries));
    }
    if (doActionAfterReload) {
        Utils::PCall(doActionAfterReload);
    }
}

void FullReload()
{
    Reload(nullptr, nullptr);
}

void CrashMe(std::string_view message)
{
    LogFile& log = ULogFile::sharedInstance();
    // The script call stack is empty here: nothing has been captured for it since the crash was asked for.
    log.Log("Application manually causes a crash!\n{0}\n{1}\n\n{2}", message.empty() ? "..." : message,
            UDebug::GetCallStack(2), std::string_view());
    // The process ends in the next call, so lines still buffered would be lost without this.
    log.Flush();
    NativeCore::DLLAPI::OrvenKit_CrashMe();
}

} // namespace OrvenKit::AssetSystemSetup
