#include "kit/core/assets/bundles/ABMApi.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/FPSCounter.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/bundles/ScriptDataLoader.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>

namespace OrvenKit::ABMApi {

namespace {

/// An unload that is still running after this many frames is given up.
constexpr int32_t kMaxUnloadFrames = 300;
constexpr float kUnloadWatchSeconds = 20;

struct DependencyHook {
    std::string name;
    std::function<void()> ctor;
    std::function<void()> dtor;
};

struct ABMApiState {
    std::vector<DependencyHook> dependencies;
    FPSCounter fpsCounter;
    Shared<AsyncOperation> unload;
    int32_t unloadStartFrame = 0;
};

ABMApiState& abmApiState()
{
    return Service<ABMApiState>();
}

/// An empty slot gives the result type's default.
template <class Result, class... Parameters, class... Args>
Result Call(const std::function<Result(Parameters...)>& slot, Args&&... args)
{
    return slot ? slot(std::forward<Args>(args)...) : Result();
}

ScriptDataLoader* scriptData()
{
    return ScriptDataLoader::valid() ? &ScriptDataLoader::sharedInstance() : nullptr;
}

bool MarkLoading(const std::function<bool()>& slot, void (FPSCounter::*builtIn)())
{
    try {
        if (slot) {
            return slot();
        }
        (abmApiState().fpsCounter.*builtIn)();
        return true;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        return false;
    }
}

bool ReportUnloadWhenDone(const Shared<AsyncOperation>& unload, int32_t startFrame)
{
    if (unload->isDone()) {
        const UDebug::SetColor color(ColorIndex::Yellow);
        UDebug::Print("UnloadUnusedAssets done: {0} frames, frame = {1}", Time::frameCount() - startFrame,
                      Time::frameCount());
    }
    return unload->isDone();
}

} // namespace

Slots& slots()
{
    return Service<Slots>();
}

bool AddDependency(std::string_view name, std::function<void()> ctor, std::function<void()> dtor)
{
    if (name.empty()) {
        return false;
    }
    std::vector<DependencyHook>& dependencies = abmApiState().dependencies;
    const bool isNew = std::ranges::find(dependencies, name, &DependencyHook::name) == dependencies.end();
    if (!ctor && !dtor) {
        return isNew;
    }
    if (isNew) {
        dependencies.push_back({std::string(name), std::move(ctor), std::move(dtor)});
    } else {
        ULogFile::sharedInstance().LogError("[ABM]: Dependency item '{0}' is duplicated.", name);
    }
    return isNew;
}

int32_t ClearDependencies()
{
    return static_cast<int32_t>(std::exchange(abmApiState().dependencies, {}).size());
}

void Create()
{
    Call(slots().Func_Create);
    for (const DependencyHook& item : std::vector(abmApiState().dependencies)) {
        if (item.ctor) {
            ULogFile::sharedInstance().Log("[ABM]: Execute dependency item's ctor: '{0}'.", item.name);
            Utils::PCall(item.ctor);
        }
    }
    ScriptDataLoader::Create();
}

void Destroy()
{
    ScriptDataLoader::Destroy();
    for (const DependencyHook& item :
         std::vector(abmApiState().dependencies.rbegin(), abmApiState().dependencies.rend())) {
        if (item.dtor) {
            ULogFile::sharedInstance().Log("[ABM]: Execute dependency item's dtor: '{0}'.", item.name);
            Utils::PCall(item.dtor);
        }
    }
    Call(slots().Func_Destroy);
}

bool Close()
{
    if (scriptData() != nullptr) {
        scriptData()->Close();
    }
    return Call(slots().Func_Close);
}

void OnEditorGUI(Rect windowRect)
{
    Call(slots().Func_OnEditorGUI, windowRect);
}

void Update()
{
    if (scriptData() != nullptr) {
        scriptData()->Sweep(false);
    }
    if (slots().Func_Update) {
        slots().Func_Update();
    } else {
        abmApiState().fpsCounter.Update();
    }
}

bool valid()
{
    return Call(slots().Func_IsValid);
}

bool loaded()
{
    return Call(slots().Func_HasLoaded);
}

void SetDebugMode(bool debug)
{
    Call(slots().Func_SetDebugMode, debug);
}

bool IsDebugMode()
{
    return Call(slots().Func_IsDebugMode);
}

bool LoadManifest(std::string_view fullPath, bool removeDefaultBundleDependencies)
{
    if (!Call(slots().Func_LoadManifest, fullPath, removeDefaultBundleDependencies)) {
        return false;
    }
    if (scriptData() != nullptr) {
        scriptData()->LoadManifest();
    }
    return true;
}

bool ReloadManifest()
{
    const Shared<AssetBundleManifest> manifest = GetAssetBundleManifest();
    if (scriptData() == nullptr) {
        return manifest && manifest->Reload();
    }
    const bool isMainReloaded = !manifest || manifest->Reload();
    return scriptData()->ReloadManifest() && isMainReloaded;
}

Shared<AssetBundleManifest> GetAssetBundleManifest()
{
    return Call(slots().Func_GetAssetBundleManifest);
}

std::string GetAssetBundleRootPath()
{
    return Call(slots().Func_GetAssetBundleRootPath);
}

int32_t GetAssetBundleDependencies(std::string_view assetPath, std::vector<std::string>& bundleList)
{
    return Call(slots().Func_GetAssetBundleDependencies, assetPath, bundleList);
}

bool Exists(std::string_view assetPath)
{
    return Call(slots().Func_Exists, assetPath);
}

bool ValidateAsset(std::string_view assetPath)
{
    return Call(slots().Func_ValidateAsset, assetPath);
}

HandleRef<AssetObject> Load(std::string_view assetPath, const Type* type, AssetLoadFlag flags)
{
    return Call(slots().Func_Load, assetPath, type, flags);
}

ID64 LoadAsync(std::string_view assetPath, const AssetCallback& asyncCallback, const Type* type, AssetLoadFlag flags,
               std::optional<EnginePriority> priority)
{
    return Call(slots().Func_LoadAsync, assetPath, asyncCallback, type, flags, priority);
}

float GetLoadingProgress(ID64 id)
{
    return Call(slots().Func_GetLoadingProgress, id);
}

bool BeginLoading()
{
    return MarkLoading(slots().Func_BeginLoading, &FPSCounter::BeginLoading);
}

bool EndLoading()
{
    return MarkLoading(slots().Func_EndLoading, &FPSCounter::EndLoading);
}

int64_t loadingTimeMSPerFrame()
{
    const auto& slot = slots().Func_GetLoadingTimeMSPerFrame;
    return slot ? slot() : abmApiState().fpsCounter.loadingTimeMSPerFrame();
}

float fps()
{
    return slots().Func_GetFPS ? slots().Func_GetFPS() : abmApiState().fpsCounter.fps();
}

float avgFps()
{
    return slots().Func_GetAvgFPS ? slots().Func_GetAvgFPS() : abmApiState().fpsCounter.avgFps();
}

Ref<Bundle> GetLoadedAssetBundle(uint64_t guid)
{
    return Call(slots().Func_GetLoadedAssetBundle, guid);
}

BundleCacheItem GetAssetBundleCacheInfo(uint64_t guid)
{
    return Call(slots().Func_GetAssetBundleCacheInfo, guid);
}

std::pair<BundleFlags, std::string> GetAssetBundleMetaFlagsWithName(uint64_t guid)
{
    return Call(slots().Func_GetAssetBundleMetaFlagsWithName, guid);
}

bool SetAssetBundleMetaFlags(uint64_t guid, BundleFlags flags, int32_t initGCGen)
{
    return Call(slots().Func_SetAssetBundleMetaFlags, guid, flags, initGCGen);
}

int32_t RefBundle(uint64_t guid, std::span<const uint64_t> depIds, BundleRefFlags flags,
                  std::span<const BundleRefFlags> depFlags, std::string_view cue)
{
    return Call(slots().Func_RefBundle, guid, depIds, flags, depFlags, cue);
}

bool UnrefBundle(uint64_t guid, std::span<const uint64_t> depIds, BundleRefFlags flags,
                 std::span<const BundleRefFlags> depFlags, int32_t checkhash, std::string_view cue)
{
    return Call(slots().Func_UnrefBundle, guid, depIds, flags, depFlags, checkhash, cue);
}

void SetSweepEnabled(bool enable)
{
    Call(slots().Func_EnableSweep, enable);
}

int32_t Sweep(bool force)
{
    if (scriptData() != nullptr) {
        Utils::PCall([force] { scriptData()->Sweep(force); });
    }
    Utils::PCall([force] { slots().Func_SweepPlugins.Raise(force); });
    int32_t count = 0;
    Utils::PCall([&] { count = Call(slots().Func_Sweep, force); });
    return count;
}

int64_t ClearBundleCachedFiles()
{
    return Call(slots().Func_ClearBundleCachedFiles);
}

Shared<AsyncOperation> UnloadUnusedAssets()
{
    if (Shared<AsyncOperation> running = GetUnloadUnusedAssetsOP()) {
        return running;
    }
    ABMApiState& s = abmApiState();
    s.unloadStartFrame = Time::frameCount();
    s.unload = Resources::UnloadUnusedAssets();
    if (UDebug::enabled()) {
        UDebug::Print("UnloadUnusedAssets begin: frame = {0}", s.unloadStartFrame);
        DeferredActionQueue::PostTask({&ReportUnloadWhenDone, s.unload, s.unloadStartFrame}, kUnloadWatchSeconds);
    }
    return s.unload;
}

Shared<AsyncOperation> GetUnloadUnusedAssetsOP()
{
    ABMApiState& s = abmApiState();
    if (s.unload && (s.unload->isDone() || Time::frameCount() - s.unloadStartFrame > kMaxUnloadFrames)) {
        s.unload = nullptr;
    }
    return s.unload;
}

CollectableChecker SetExtraCheckBundleIsCollectableHandler(CollectableChecker checker)
{
    return Call(slots().Func_SetExtraCheckBundleIsCollectableHandler, std::move(checker));
}

std::optional<BundleRefVTable> SetBundleRefVTable(std::optional<BundleRefVTable> vtable)
{
    return Call(slots().Func_SetBundleRefVTable, std::move(vtable));
}

BundlePreloadTaskCallback SetBundlePreloadTaskCallback(BundlePreloadTaskCallback callback)
{
    return Call(slots().Func_SetBundlePreloadTaskCallback, std::move(callback));
}

MainThreadResumeCallback SetMainThreadResumeFromTaskCallback(MainThreadResumeCallback callback)
{
    return Call(slots().Func_SetMainThreadResumeFromTaskCallback, std::move(callback));
}

int32_t SetupFrameAsyncLoadSmootherHooks(StepHook funcItsTimeToABMStepFoward, AsyncLoadHook funcItsTimeToAsyncLoad,
                                         LoadFinishedHook funcOnLoadRequestFinished)
{
    int32_t count = 0;
    if (funcItsTimeToABMStepFoward && slots().Func_SetStepHook) {
        slots().Func_SetStepHook(std::move(funcItsTimeToABMStepFoward));
        count += 1;
    }
    if (funcItsTimeToAsyncLoad && funcOnLoadRequestFinished && slots().Func_SetLoadRequestHooks) {
        slots().Func_SetLoadRequestHooks(std::move(funcItsTimeToAsyncLoad), std::move(funcOnLoadRequestFinished));
        count += 2;
    }
    return count;
}

} // namespace OrvenKit::ABMApi
