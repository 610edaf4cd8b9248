/*
 * Connects the kit's table of functions to the manager. Most slots go through `Bind`, which looks
 * the manager up at the time of the call, so the slots can be filled before there is a manager and
 * outlive one that is destroyed. Slots that ask about or end existing work don't make a manager,
 * while the others make one on first use. Settings, hooks and the file caches are reached
 * directly, without a manager.
 */
#include "dynamo/bundles/AssetBundleManager.h"

#include "dynamo/bundles/BundleReports.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/AssetBundleCache.h"
#include "dynamo/files/BundleFileCache.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"

namespace Dynamo {
namespace {

using Manager = AssetBundleManager;

/// Whether a slot makes the manager when there is none yet.
enum class Creating { Yes, No };

/// Has the slot call `operation` with the manager and the slot's arguments. Without a manager it gives its result's
/// zero.
template <class Result, class... Args, class Operation>
void Bind(std::function<Result(Args...)>& slot, Operation operation, Creating creating = Creating::Yes)
{
    // The operation and the choice are captured by value, because the slot outlives this call.
    // `std::invoke` lets the operation be a member function or a lambda that takes the manager
    // first. Parameters that are references stay so, which lets an operation fill a list of the
    // caller's. The result type must have a default value: false, 0 or null for the simple ones.
    slot = [=](Args... args) -> Result {
        Manager* manager = creating == Creating::Yes || Manager::valid() ? Manager::Create() : nullptr;
        return manager != nullptr ? std::invoke(operation, *manager, args...) : Result();
    };
}

template <class Result, class... Args, class Report>
void BindReport(std::function<Result(Args...)>& slot, Report report)
{
    // A `BundleReports` is made for the length of one call, so reports keep nothing in it from one
    // call to the next.
    Bind(slot, [report](Manager& manager, Args... args) { return (BundleReports(manager).*report)(args...); });
}

void FillLife(ABMApi::Slots& slots)
{
    slots.Func_Create = [] { return Manager::Create() != nullptr; };
    // Destroying and testing must not go through `Bind` with its default, which would make the
    // very manager that they are to end or to look for.
    slots.Func_Destroy = &Manager::Destroy;
    slots.Func_IsValid = &Manager::valid;
    // Without a manager, closing gives false and so does asking whether a manifest is loaded.
    Bind(slots.Func_Close, &Manager::Close, Creating::No);
    Bind(slots.Func_HasLoaded, &Manager::loaded, Creating::No);
    Bind(slots.Func_Update, &Manager::Update);
    Bind(slots.Func_OnEditorGUI, &Manager::OnEditorGUI);
    // The debug mode lives in the settings, so it can be set before there is a manager and stays
    // when one is destroyed.
    slots.Func_SetDebugMode = [](bool debug) { settings().DebugMode = debug; };
    slots.Func_IsDebugMode = [] { return settings().DebugMode; };
}

void FillManifest(ABMApi::Slots& slots)
{
    Bind(slots.Func_LoadManifest, &Manager::LoadManifest);
    Bind(slots.Func_GetAssetBundleManifest, &Manager::manifest);
    Bind(slots.Func_GetAssetBundleRootPath, [](Manager& m) { return m.bundles().rootPath; });
    Bind(slots.Func_GetAllBundleIdList, [](Manager& m, auto paths) { return m.GetDependencies(paths); });
    // `ids` is taken by reference, so that the manager fills the caller's own list. A plain `auto`
    // would fill a copy and leave the caller's list as it was.
    Bind(slots.Func_GetAssetBundleDependencies,
         [](Manager& m, auto path, auto& ids) { return m.GetDependencies(path, ids); });
    // A manager may exist without a manifest, so this slot and the next test for one and answer
    // with an empty text or false.
    Bind(slots.Func_InternAssetManifestPathString, [](Manager& m, auto path) {
        return m.manifest() ? m.manifest()->InternAssetPathString(path) : std::string_view();
    });
    Bind(slots.Func_Exists, [](Manager& m, auto path) { return m.manifest() && m.manifest()->Exists(path); });
    // The name is copied into the pair, so the result doesn't depend on the bundle's info living
    // on. An unknown id gives no flags and an empty name.
    Bind(slots.Func_GetAssetBundleMetaFlagsWithName, [](Manager& m, uint64_t guid) {
        const Shared<BundleInfo> info = m.FindBundle(guid);
        return info ? std::pair(info->flags, std::string(info->nameId())) : std::pair(BundleFlags::None, std::string());
    });
    Bind(slots.Func_SetAssetBundleMetaFlags, &Manager::SetAssetBundleMetaFlags);
    // Bundles do not change while the game runs.
    slots.Func_RegisterAssetMonitor = [](auto, auto) { return false; };
}

void FillLoading(ABMApi::Slots& slots)
{
    // With no manager yet, a load makes one; having no manifest, it then logs an error and gives
    // null.
    Bind(slots.Func_Load, &Manager::Load);
    Bind(slots.Func_LoadAsync, &Manager::LoadAsync);
    Bind(slots.Func_GetLoadingProgress, &Manager::GetLoadingProgress);
    Bind(slots.Func_CancelLoading, &Manager::CancelLoading);
    // The pair holds the synchronous loads first and the asynchronous ones second.
    Bind(slots.Func_GetAssetLoadRequestCount,
         [](Manager& m) { return std::pair(m.curAssetLoadReqCount(), m.requests().curAssetLoadAsyncReqCount()); });

    // The lambdas return true so that the caller can tell a counted call from one without a
    // manager, for which `Bind` gives false.
    const auto beginLoading = [](Manager& m) {
        m.fpsCounter().BeginLoading();
        return true;
    };
    const auto endLoading = [](Manager& m) {
        m.fpsCounter().EndLoading();
        return true;
    };
    // Neither slot makes a manager just to time a loading phase.
    Bind(slots.Func_BeginLoading, beginLoading, Creating::No);
    Bind(slots.Func_EndLoading, endLoading, Creating::No);
    Bind(slots.Func_GetLoadingTimeMSPerFrame, [](Manager& m) { return m.fpsCounter().loadingTimeMSPerFrame(); });
    Bind(slots.Func_GetFPS, [](Manager& m) { return m.fpsCounter().fps(); });
    Bind(slots.Func_GetAvgFPS, [](Manager& m) { return m.fpsCounter().avgFps(); });
}

void FillReports(ABMApi::Slots& slots)
{
    BindReport(slots.Func_ValidateAsset, &BundleReports::ValidateAsset);
    BindReport(slots.Func_CheckAssetBundlesStatus, &BundleReports::CheckAssetBundlesStatus);
    BindReport(slots.Func_GetLoadedAssetBundle, &BundleReports::GetLoadedAssetBundle);
    BindReport(slots.Func_GetAssetBundleRef, &BundleReports::GetAssetBundleRef);
    BindReport(slots.Func_GetAssetBundleCacheInfo, &BundleReports::GetAssetBundleCacheInfo);
    BindReport(slots.Func_GetAssetBundleStatus, &BundleReports::GetAssetBundleStatus);
    BindReport(slots.Func_GetAssetBundleStatusAsJSON, &BundleReports::GetAssetBundleStatusAsJSON);
    BindReport(slots.Func_SetAssetBundleStatusFromJSON, &BundleReports::SetAssetBundleStatusFromJSON);
}

void FillUnloading(ABMApi::Slots& slots)
{
    // The cue is accepted to fit the slot's signature and is not passed on.
    const auto ref = [](Manager& m, auto guid, auto depGuids, auto flags, auto depFlags, auto /*cue*/) {
        return m.bundles().RefBundle(guid, depGuids, flags, depFlags);
    };
    Bind(slots.Func_RefBundle, ref, Creating::No);
    Bind(
        slots.Func_UnrefBundle, [](Manager& m, auto... args) { return m.bundles().UnrefBundle(args...); },
        Creating::No);
    // `Bind` would give false without a manager. Written out by hand, the slot answers true in
    // that case, so sweeping counts as enabled until an existing cache says otherwise.
    slots.Func_IsSweepEnabled = [] {
        return !Manager::valid() || Manager::sharedInstance().bundles().cache().IsSweepEnabled();
    };
    Bind(
        slots.Func_EnableSweep, [](Manager& m, bool enable) { m.bundles().cache().EnableSweep(enable); }, Creating::No);
    // The slot's type wants a number; it is 0 whatever the sweep has collected.
    Bind(slots.Func_Sweep, [](Manager& m, bool force) {
        m.bundles().Sweep(force);
        return 0;
    });
    // Goes to the file cache itself, so it works with no manager and makes none.
    slots.Func_ClearBundleCachedFiles = [] { return Service<BundleFileCache>().ClearAll(); };
}

void FillHookSetters(ABMApi::Slots& slots)
{
    // `std::exchange` returns the handler that was there before, so a caller can put it back
    // later. The vtable slot below does the same.
    slots.Func_SetExtraCheckBundleIsCollectableHandler = [](auto checker) {
        return std::exchange(hooks().ExtraCheckBundleIsCollectable, std::move(checker));
    };
    slots.Func_SetBundleRefVTable = [](auto vtable) {
        return std::exchange(hooks().bundleRefVTable, std::move(vtable));
    };
    slots.Func_SetBundlePreloadTaskCallback = [](auto callback) {
        return Service<AssetBundleCache>().SetBundlePreloadTaskCallback(std::move(callback));
    };
    slots.Func_SetMainThreadResumeFromTaskCallback = [](auto callback) {
        return Service<AssetBundleCache>().SetMainThreadResumeFromTaskCallback(std::move(callback));
    };
    // These last two slots return nothing, and the hooks that they replace are dropped. The second
    // sets both of its hooks at once, so passing an empty one clears that hook.
    slots.Func_SetStepHook = [](auto hook) { hooks().ItsTimeToABMStepFowardHook = std::move(hook); };
    slots.Func_SetLoadRequestHooks = [](auto itsTime, auto onFinished) {
        hooks().ItsTimeToAsyncLoadHook = std::move(itsTime);
        hooks().OnLoadRequestFinished = std::move(onFinished);
    };
}

} // namespace

// Assigns the slots anew, so a repeated call replaces them and doesn't add to them. No manager is
// made here.
void AssetBundleManager::InitAPI()
{
    ABMApi::Slots& slots = ABMApi::slots();
    FillLife(slots);
    FillManifest(slots);
    FillLoading(slots);
    FillReports(slots);
    FillUnloading(slots);
    FillHookSetters(slots);
}

} // namespace Dynamo
