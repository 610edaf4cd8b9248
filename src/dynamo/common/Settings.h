#pragma once

#include "dynamo/Dynamo.h"
#include "kit/core/assets/bundles/ABMApi.h"

#include <array>

namespace Dynamo {

/// The library's switches and limits. Each is read at the moment of its use.
class Settings {
public:
    Settings();

    /// How long a step of a load may be held back while frames have no time to spare.
    int32_t GetMaxAsyncLoadingBlockTime(LoadingPriority priority) const;
    /// Returns the previous time; -1 for a priority outside the table.
    int32_t SetMaxAsyncLoadingBlockTime(int32_t threadPriority, int32_t timeInMS);

    /// Names the build of the bundles, for tools that keep several side by side.
    const std::string& BundleFilePathVariant() const { return m_bundleFilePathVariant; }
    void SetBundleFilePathVariant(std::string_view variant);

    /// Logs each load.
    bool DebugMode = false;
    /// Gives each bundle reference a snapshot of its bundles.
    bool DebugTraceBundleDetails = false;

    bool IsLoadBundleFromFromMemoryEnabled = true;
    bool DisableNativeBundleDecompressor = false;
    /// A synchronous load starts all of its bundles before it waits for one.
    bool EnhanceSyncLoadingSpeed = true;
    bool PreferAsyncLoadBundle = true;
    /// A loader that is disposed of while it opens its bundle finishes that at once, and unloads the result.
    bool ExplicitStopAssetBundleCreateRequest = false;
    /// A synchronous load unloads what an unfinished open gave, and opens the bundle anew.
    bool CancelBundleRequestWithWeakUnloadBeforeCreate = false;

    /// For every load but a video's.
    bool DisableStrongReferences = false;
    bool DisableIncrementalABSweeping = false;
    /// Has the sweep of each frame go by the bundles' generations.
    bool DisableDeferredABSweeping = false;
    bool BundleUnloadWithAssetsOnlyForIsolatedNode = false;
    /// How long a finished request keeps its bundles.
    int32_t AssetBundleReleaseDelayFrame = 300;
    int32_t MaxIncrementalCollectCount = 4;

    /// The budgets of a frame at normal priority.
    int32_t MaxBundleLoadingNum = 4;
    int32_t MaxAssetLoadingNum = 4;
    /// Read when the manager is created.
    int32_t MaxDecompressTaskCount;

    // In debug mode, what takes longer is warned of.
    int32_t ABMLoadRequest_LatencyMaxTimeMS = 10000;
    int32_t ABMLoadAsync_LatencyMaxTimeMS = 5000;
    int32_t ABMCallback_LatencyMaxTimeMS = 10000;
    int32_t AssetLoadReq_LatencyMaxTimeMS = 10000;
    int32_t EngineResourceReq_LatencyMaxTimeMS = 10000;
    int32_t EngineResourceReqCallback_LatencyMaxTimeMS = 10000;

private:
    std::array<int32_t, 8> m_maxAsyncLoadingBlockTime = {2500, 2000, 1000};
    std::string m_bundleFilePathVariant;
};

/// The host's say in the library's work. What a hook throws is logged, and the library's own rule then holds.
/// Those that the kit itself sets are among the slots of `ABMApi`.
struct Hooks {
    /// Is copied into each asset's bundle reference.
    std::optional<BundleRefVTable> bundleRefVTable = BundleRefVTable{&ABMApi::RefBundle, &ABMApi::UnrefBundle};

    std::function<bool(const BundleInfo&)> CheckBundleIsAbleToUnloadWithAssets;
    /// Is asked about a bundle without references. Above 0 lets it go, 0 keeps it, and below 0 is a negated
    /// `CollectOP`. The mode is 1 in a sweep, and 0 in a reduction.
    ABMApi::CollectableChecker ExtraCheckBundleIsCollectable;
    std::function<void()> OnBundleCacheSweepStart;
    std::function<void()> OnBundleCacheSweepEnd;

    /// For a file that exists and could not be opened.
    std::function<void(const std::string& path, bool fromMemory)> onLoadAssetBundleFailed;

    ABMApi::StepHook ItsTimeToABMStepFowardHook;
    ABMApi::AsyncLoadHook ItsTimeToAsyncLoadHook;
    ABMApi::LoadFinishedHook OnLoadRequestFinished;

    /// May add to the call stack that the asset cache notes for an asset.
    std::function<std::string(std::string_view callStack)> ParseCallstackExtraInfo;
};

/// Both last for the run, and so outlive the manager.
Settings& settings();
Hooks& hooks();

/// A web player has no threads and no files: its bundles are read from the package into memory.
bool IsWebPlayer();

} // namespace Dynamo
