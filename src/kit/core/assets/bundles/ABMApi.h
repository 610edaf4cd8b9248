#pragma once

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "engine/core/math/Rect.h"
#include "kit/base/Kit.h"
#include "kit/base/pools/DataCacheAge.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/bundles/BundleInfo.h"
#include "kit/core/assets/records/AssetObject.h"

namespace Engine {
class AsyncOperation;
class Bundle;
} // namespace Engine

namespace OrvenKit {

class AssetBundleManifest;
class DatasetValue;

/// A snapshot of a bundle's entry in the library's cache.
struct BundleCacheItem : DataCacheAge {
    /// Null when the bundle is not in the cache.
    Shared<BundleInfo> bundle;
    /// The library's own record of it.
    HandleRef<IRefable> value;
    /// How often the bundle has been made weak.
    int32_t refCount = 0;
    float collectableWeight = 0;
};

/// The kit's only door to the bundle library, which lies above it and fills the slots at start-up. While a slot is
/// empty its operation gives null, false, zero or nothing. Main thread only.
namespace ABMApi {

using CollectableChecker = std::function<int32_t(const BundleCacheItem& item, int32_t mode)>;

/// Runs on a worker, and gives the file to open a bundle from.
using BundlePreloadTaskCallback = std::function<std::string(const std::string& path, bool syncRequest)>;
using MainThreadResumeCallback = std::function<void()>;

/// A request's times, in milliseconds.
struct LoadPeriods {
    int32_t waitPeriod = 0;
    int32_t livePeriod = 0;
    int32_t blockTime = 0;
};

/// They pace the library; without an answer its own rule holds.
using StepHook = std::function<std::optional<bool>(LoadingPriority priority, int32_t elapsedMS)>;
using AsyncLoadHook = std::function<std::optional<bool>(LoadingPriority priority, LoadPeriods periods,
                                                        std::string_view key, int32_t loadType, DatasetValue& data)>;
using LoadFinishedHook = std::function<void(DatasetValue& data)>;

struct Slots {
    std::function<bool()> Func_Create;
    std::function<void()> Func_Destroy;
    std::function<bool()> Func_Close;
    std::function<void()> Func_Update;
    std::function<void(Rect windowRect)> Func_OnEditorGUI;
    std::function<bool()> Func_IsValid;
    std::function<bool()> Func_HasLoaded;
    std::function<void(bool debug)> Func_SetDebugMode;
    std::function<bool()> Func_IsDebugMode;

    std::function<bool(std::string_view fullPath, bool removeDefaultBundleDependencies)> Func_LoadManifest;
    std::function<Shared<AssetBundleManifest>()> Func_GetAssetBundleManifest;
    std::function<std::string()> Func_GetAssetBundleRootPath;
    std::function<std::vector<std::string>(std::span<const std::string> assetPaths)> Func_GetAllBundleIdList;
    std::function<int32_t(std::string_view assetPath, std::vector<std::string>& bundleList)>
        Func_GetAssetBundleDependencies;
    std::function<std::string_view(std::string_view assetPath)> Func_InternAssetManifestPathString;
    std::function<bool(std::string_view assetPath)> Func_Exists;
    std::function<bool(std::string_view assetPath)> Func_ValidateAsset;
    std::function<int32_t(std::string_view assetPath)> Func_CheckAssetBundlesStatus;
    std::function<bool(std::string_view path, std::function<void(std::string_view)> notify)> Func_RegisterAssetMonitor;

    std::function<HandleRef<AssetObject>(std::string_view assetPath, const Type* type, AssetLoadFlag flags)> Func_Load;
    std::function<ID64(std::string_view assetPath, const AssetCallback& callback, const Type* type, AssetLoadFlag flags,
                       std::optional<EnginePriority> priority)>
        Func_LoadAsync;
    std::function<float(ID64 id)> Func_GetLoadingProgress;
    std::function<bool(ID64 id)> Func_CancelLoading;
    /// The synchronous and the asynchronous ones.
    std::function<std::pair<int32_t, int32_t>()> Func_GetAssetLoadRequestCount;

    std::function<bool()> Func_BeginLoading;
    std::function<bool()> Func_EndLoading;
    std::function<int64_t()> Func_GetLoadingTimeMSPerFrame;
    std::function<float()> Func_GetFPS;
    std::function<float()> Func_GetAvgFPS;

    std::function<Ref<Bundle>(uint64_t guid)> Func_GetLoadedAssetBundle;
    std::function<std::pair<Shared<BundleInfo>, int32_t>(uint64_t guid)> Func_GetAssetBundleRef;
    std::function<BundleCacheItem(uint64_t guid)> Func_GetAssetBundleCacheInfo;
    std::function<std::pair<int32_t, std::string>(uint64_t guid)> Func_GetAssetBundleStatus;
    std::function<Value(uint64_t guid)> Func_GetAssetBundleStatusAsJSON;
    std::function<bool(uint64_t guid, const Value& status)> Func_SetAssetBundleStatusFromJSON;
    /// The name is empty for an unknown bundle.
    std::function<std::pair<BundleFlags, std::string>(uint64_t guid)> Func_GetAssetBundleMetaFlagsWithName;
    std::function<bool(uint64_t guid, BundleFlags flags, int32_t initGCGen)> Func_SetAssetBundleMetaFlags;

    FP_RefBundle Func_RefBundle;
    FP_UnrefBundle Func_UnrefBundle;
    std::function<bool()> Func_IsSweepEnabled;
    std::function<void(bool enable)> Func_EnableSweep;
    std::function<int32_t(bool force)> Func_Sweep;
    std::function<int64_t()> Func_ClearBundleCachedFiles;
    /// For other caches that want to be swept along. It is given `force`.
    Event<bool> Func_SweepPlugins;

    // These exchange a hook of the library's, and return the previous one.
    std::function<CollectableChecker(CollectableChecker)> Func_SetExtraCheckBundleIsCollectableHandler;
    std::function<std::optional<BundleRefVTable>(std::optional<BundleRefVTable>)> Func_SetBundleRefVTable;
    std::function<BundlePreloadTaskCallback(BundlePreloadTaskCallback)> Func_SetBundlePreloadTaskCallback;
    std::function<MainThreadResumeCallback(MainThreadResumeCallback)> Func_SetMainThreadResumeFromTaskCallback;

    std::function<void(StepHook)> Func_SetStepHook;
    std::function<void(AsyncLoadHook, LoadFinishedHook)> Func_SetLoadRequestHooks;

    // These go the other way: the library calls them, when they are set.
    std::function<void(const BundleInfo& bundle, bool fromRequest, bool fromMemory)> OnBundleLoaded;
    /// `type` is 0 as a rule, -1 for a bundle that is dropped as soon as it is made, and -2 at exit.
    std::function<void(const BundleInfo& bundle, bool unloadAllLoadedObjects, int32_t type)> OnBundleUnload;
    /// Whether an incremental sweep unloads this bundle now.
    std::function<bool(const BundleInfo& bundle, bool isOverBudget)> OnBundleUnloadPreCheck;
};

/// Empty at the start of each run.
Slots& slots();

/// Adds a service that is created after the library and destroyed before it. False for an empty or a used name.
bool AddDependency(std::string_view name, std::function<void()> ctor, std::function<void()> dtor);
int32_t ClearDependencies();

void Create();
void Destroy();
/// Unloads every bundle; the library stays.
bool Close();
/// Once a frame.
void Update();
/// The library's developer view, for one frame, over a rectangle of the screen measured from the top left.
void OnEditorGUI(Rect windowRect);

/// The library exists; and it has a manifest.
bool valid();
bool loaded();
void SetDebugMode(bool debug);
bool IsDebugMode();

bool LoadManifest(std::string_view fullPath = {}, bool removeDefaultBundleDependencies = false);
bool ReloadManifest();
Shared<AssetBundleManifest> GetAssetBundleManifest();
std::string GetAssetBundleRootPath();
int32_t GetAssetBundleDependencies(std::string_view assetPath, std::vector<std::string>& bundleList);

/// These take the asset's full path.
bool Exists(std::string_view assetPath);
bool ValidateAsset(std::string_view assetPath);
HandleRef<AssetObject> Load(std::string_view assetPath, const Type* type = nullptr,
                            AssetLoadFlag flags = AssetLoadFlag::None);
ID64 LoadAsync(std::string_view assetPath, const AssetCallback& asyncCallback, const Type* type = nullptr,
               AssetLoadFlag flags = AssetLoadFlag::None, std::optional<EnginePriority> priority = {});
float GetLoadingProgress(ID64 id);

/// Without a library, a counter of the kit's own serves these.
bool BeginLoading();
bool EndLoading();
int64_t loadingTimeMSPerFrame();
float fps();
float avgFps();

/// Counts its scope as time spent loading.
class LoadingSection {
public:
    LoadingSection() { BeginLoading(); }
    LoadingSection(const LoadingSection&) = delete;
    LoadingSection& operator=(const LoadingSection&) = delete;
    ~LoadingSection() { EndLoading(); }
};

Ref<Bundle> GetLoadedAssetBundle(uint64_t guid);
BundleCacheItem GetAssetBundleCacheInfo(uint64_t guid);
std::pair<BundleFlags, std::string> GetAssetBundleMetaFlagsWithName(uint64_t guid);
bool SetAssetBundleMetaFlags(uint64_t guid, BundleFlags flags, int32_t initGCGen = -1);

int32_t RefBundle(uint64_t guid, std::span<const uint64_t> depIds, BundleRefFlags flags,
                  std::span<const BundleRefFlags> depFlags, std::string_view cue);
bool UnrefBundle(uint64_t guid, std::span<const uint64_t> depIds, BundleRefFlags flags,
                 std::span<const BundleRefFlags> depFlags, int32_t checkhash, std::string_view cue);

void SetSweepEnabled(bool enable);
/// Sweeps the script data, the plug-ins and the library, whose answer it returns.
int32_t Sweep(bool force);
int64_t ClearBundleCachedFiles();

/// Starts the engine's unload, unless a recent one is still running.
Shared<AsyncOperation> UnloadUnusedAssets();
/// That recent one, or null.
Shared<AsyncOperation> GetUnloadUnusedAssetsOP();

CollectableChecker SetExtraCheckBundleIsCollectableHandler(CollectableChecker checker);
std::optional<BundleRefVTable> SetBundleRefVTable(std::optional<BundleRefVTable> vtable);
BundlePreloadTaskCallback SetBundlePreloadTaskCallback(BundlePreloadTaskCallback callback);
MainThreadResumeCallback SetMainThreadResumeFromTaskCallback(MainThreadResumeCallback callback);
/// The last two count only together. Returns how many were installed.
int32_t SetupFrameAsyncLoadSmootherHooks(StepHook funcItsTimeToABMStepFoward, AsyncLoadHook funcItsTimeToAsyncLoad,
                                         LoadFinishedHook funcOnLoadRequestFinished);

} // namespace ABMApi
} // namespace OrvenKit
