/*
 * Keeps the memory of loaded assets within a budget taken from the device's memory. `Setup`
 * computes the budget, loads the size records and installs the hooks through which assets are
 * profiled and unprofiled, which add and drop references in the records manager. Each loaded asset
 * leads, after a short delay, to a check of the manager's total; above the upper limit, unused
 * assets and prefab pools are removed until it falls below the lower one. If that isn't enough, a
 * full collection follows. All state sits in one `ProfilerState` service.
 */
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"

#include "engine/core/Application.h"
#include "engine/core/MemoryFigures.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/assets/memory/BinaryProfileRecords.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"

#include <filesystem>

namespace OrvenKit::AssetMemoryProfilerMethods {

namespace {

constexpr int32_t kSystemMemoryCapMb = 2048;
constexpr int32_t kGraphicsMemoryCapMb = 1024;
constexpr int32_t kLeastMemoryMb = 256;
// Gives a burst of loads time to end, so that one check serves them all.
constexpr float kControlDelaySeconds = 0.2F;

// `budget.y` is the total that starts a clean-up, and `budget.x` the one it aims to get below.
// `onAssetLoadedPostCount` is above 0 while a check is pending, and `lastFrameUnloadUnusedAssets`
// is 0 until the first unload.
struct ProfilerState {
    std::unique_ptr<BinaryProfileRecords> records;
    int32_t graphicsMemorySizeInMB = 0;
    int32_t systemMemorySizeInMB = 0;
    bool memoryControlEnabled = true;
    bool enableUnloadUnusedAssetsInFullGC = false;
    int32_t lastFrameUnloadUnusedAssets = 0;
    Range budget;
    int32_t onAssetLoadedPostCount = 0;
    bool renderTextureTracing = false;
    TracingSwitch sceneTracing;
    TracingSwitch renderTextureSwitch;
    /// Holds the subscription to the ledger's loads; it ends with this.
    std::unique_ptr<EventTarget> subscription;
};

ProfilerState& assetMemoryProfilerMethodsState()
{
    return Service<ProfilerState>();
}

// Null while there is no manager, so that callers test for it and don't touch the shared instance.
AssetMemoryRecordsManager* AssetMemoryProfilerMethodsManager()
{
    return AssetMemoryRecordsManager::valid() ? &AssetMemoryRecordsManager::sharedInstance() : nullptr;
}

// Both hooks are set and cleared together, since what `ProfileObject` counts up is counted down by
// `UnprofileObject`.
void InstallProfilingFunctions(bool install)
{
    if (install) {
        AssetMemoryRecord::profileObjectMethod() = &ProfileObject;
        AssetMemoryRecord::unprofileObjectMethod() = [](AssetMemoryRecordsManager& manager,
                                                        const AssetMemoryRecord::Data& data) {
            return UnprofileObject(&manager, data);
        };
    } else {
        AssetMemoryRecord::profileObjectMethod() = nullptr;
        AssetMemoryRecord::unprofileObjectMethod() = nullptr;
    }
}

bool IsLoaded(const BinaryProfileRecords* records)
{
    return records != nullptr && records->isLoaded();
}

/// The records that the manager was given, and so that its references were taken for.
bool IsManagersRecords(const AssetMemoryRecordsManager& manager, const BinaryProfileRecords* records)
{
    // The cast succeeds only for exactly this pointer type, which is why `LoadProfileRecords`
    // casts to const before it stores the pointer. Empty user data gives null, and so false.
    const auto* held = std::any_cast<const BinaryProfileRecords*>(&manager.userData());
    return held != nullptr && *held == records;
}

void LoadProfileRecords(AssetMemoryRecordsManager& manager)
{
    const std::string path = ProjectPath::GetAssetRoot() + "/" + std::string(kProfileRecordsFile);
    std::optional<Bytes> block;
    // A file under the asset root wins over the one in the streaming assets. An empty block counts
    // as no file, and with neither source the records stay null.
    const bool onDisk = std::filesystem::is_regular_file(path);
    if (!onDisk) {
        block = StreamingAssetsLoader::LoadBytes(kProfileRecordsFile, false);
        if (block && block->empty()) {
            block.reset();
        }
    }
    if (!onDisk && !block) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    log.Log("AssetMemoryProfilerMethods: load {0}", path);
    const int32_t start = Utils::GetSystemTicksMS();
    ProfilerState& profiler = assetMemoryProfilerMethodsState();
    profiler.records = std::make_unique<BinaryProfileRecords>();
    // The manager gets a plain pointer, while `ProfilerState` keeps ownership. `Shutdown`
    // therefore has to clear it before the records are freed.
    manager.SetUserData(static_cast<const BinaryProfileRecords*>(profiler.records.get()));
    if (onDisk) {
        profiler.records->Load(path);
    } else {
        profiler.records->LoadFromMemory(std::move(*block));
    }
    log.Log("AssetMemoryProfilerMethods: load done. record count: {1}, elapsed: {2}/ms", path,
            profiler.records->Count(), Utils::GetSystemTicksMS() - start);
}

// Something that can be removed by `key`, from either `manager` or `spawnPool`; the other one is
// null.
struct Candidate {
    AssetManager* manager = nullptr;
    Ref<SpawnPool> spawnPool;
    std::string key;
    int64_t memoryUsedSize = 0;
    int32_t generation = 0;
    float collectableWeight = 0;
};

void CollectCandidates(std::vector<Candidate>& candidates)
{
    if (AssetManager::valid()) {
        AssetManager& manager = AssetManager::sharedInstance();
        std::vector<CollectableAsset> assets;
        manager.GetAllCollectableAssets(assets);
        for (const CollectableAsset& item : assets) {
            const AssetObject* asset = item.value.get();
            // Only a managed asset has a key by which the manager can remove it.
            if (asset != nullptr && asset->isManaged()) {
                candidates.push_back({&manager, nullptr, asset->managerKey(), asset->memoryUsedSize(), item.generation,
                                      item.collectableWeight});
            }
        }
    }
    const Ref<SpawnPool> pools[] = {
        PrefabLoader::pool(),
        VFXManager::valid() ? VFXManager::sharedInstance()->pool() : nullptr,
        UILoader::pool(),
    };
    for (const Ref<SpawnPool>& pool : pools) {
        if (!pool) {
            continue;
        }
        for (const auto& info : pool->GetAllUnusedPrefabPoolInfos()) {
            const PrefabPool* prefabPool = info.value.get();
            if (prefabPool == nullptr) {
                continue;
            }
            // A pool may have no asset. Its size of -1 then sorts it behind those of known size
            // when generation and weight are equal.
            const AssetObject* asset = prefabPool->asset().get();
            candidates.push_back({nullptr, prefabPool->spawnPool(), prefabPool->prefabName(),
                                  asset != nullptr ? asset->memoryUsedSize() : -1, info.generation,
                                  info.collectableWeight});
        }
    }
}

int32_t CurrentMB()
{
    const AssetMemoryRecordsManager* manager = AssetMemoryProfilerMethodsManager();
    return manager != nullptr ? manager->totalSizeInMB() : 0;
}

// Starts only above the upper limit but clears to below the lower one, so that the next few loads
// don't start it again. With a budget of 90~110, a total of 110 does nothing, while 111 removes
// candidates until the total is 89 or less, or none are left.
void AssetMemoryProfilerMethodsCheck()
{
    const Range budget = assetMemoryProfilerMethodsState().budget;
    if (CurrentMB() <= budget.y) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    log.Log("Auto asset memory control: {0}~{1}/MB", CurrentMB(), budget.y);
    std::vector<Candidate> candidates;
    CollectCandidates(candidates);
    // Lowest generation first, then the greatest weight, then the largest size. So generation 1
    // goes before generation 2 whatever their sizes. Full ties keep the order of collection, with
    // the manager's assets before the pools.
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        if (a.generation != b.generation) {
            return a.generation < b.generation;
        }
        if (a.collectableWeight != b.collectableWeight) {
            return a.collectableWeight > b.collectableWeight;
        }
        return a.memoryUsedSize > b.memoryUsedSize;
    });
    int32_t removed = 0;
    for (const Candidate& candidate : candidates) {
        // A candidate may refuse to go, and only those that went are counted, as the bundle sweep
        // and the unload below are worth their cost only after a removal.
        if (candidate.manager != nullptr
                ? candidate.manager->Remove(candidate.key)
                : candidate.spawnPool && candidate.spawnPool->RemoveUnusedPool(candidate.key)) {
            ++removed;
        }
        // Read anew after each candidate, so that no more is thrown out than needed.
        if (CurrentMB() < budget.x) {
            break;
        }
    }
    if (removed > 0) {
        ABMApi::Sweep(true);
    }
    // Tests the upper limit, not the lower: a total that ends between the two is good enough, and
    // only asks for an unload if something was removed. The full collection includes that unload
    // itself.
    if (CurrentMB() > budget.y) {
        FullGC(false);
    } else if (removed > 0) {
        UnloadUnusedAssets(false);
    }
    if (CurrentMB() > budget.y) {
        ReportMemoryStat();
        log.Log(kTooMuchMemoryLine, CurrentMB(), budget.x, budget.y);
    }
}

/// The memory that the budget is taken from, in MB: system, then graphics.
std::pair<int32_t, int32_t> MemoryCounted(int32_t systemMemoryMb, int32_t graphicsMemoryMb, bool isEditor)
{
    // Graphics memory is never counted as more than system memory. 3000 and 1500 MB become 2048
    // and 1024; 200 and 512 become 200 and 200 in the editor, and 256 and 256 elsewhere because of
    // the floor.
    int32_t system = std::min(systemMemoryMb, kSystemMemoryCapMb);
    int32_t graphics = std::min(std::min(graphicsMemoryMb, kGraphicsMemoryCapMb), system);
    if (!isEditor) {
        system = std::abs(system) > kLeastMemoryMb ? std::abs(system) : kLeastMemoryMb;
        graphics = std::abs(graphics) > kLeastMemoryMb ? std::abs(graphics) : kLeastMemoryMb;
    }
    return {system, graphics};
}

} // namespace

// The scarcer of the two memories sets the centre, and the error ratio spreads the range evenly
// around it. A centre of 500 with an error of 50 gives 450~550, or 360~440 without ASTC. The
// divisions are whole and come first in that last step, so a limit of 333 becomes 264, not 266.
Range ComputeBudget(int32_t systemMemoryMb, int32_t graphicsMemoryMb, bool isEditor, bool supportsAstc)
{
    const auto [system, graphics] = MemoryCounted(systemMemoryMb, graphicsMemoryMb, isEditor);
    const int32_t centre = std::min(system * AssetMemoryBudget_SystemMemoryRatio / 100,
                                    graphics * AssetMemoryBudget_GraphicsMemoryRatio / 100);
    const int32_t error = centre * AssetMemoryBudget_ErrorRatio / 100;
    Range budget{centre - error, centre + error};
    if (!supportsAstc) {
        budget = {budget.x / 10 * 8, budget.y / 10 * 8};
    }
    return budget;
}

TracingSwitch& sceneMemoryTracing()
{
    return assetMemoryProfilerMethodsState().sceneTracing;
}

TracingSwitch& renderTextureMemoryTracing()
{
    return assetMemoryProfilerMethodsState().renderTextureSwitch;
}

// The budget is set even when there is no manager; the subscription, the records and the hooks
// need one. The hooks come last, so that no object is profiled against half-loaded records. If
// loading throws, the error is logged and they are not installed by this call.
void Setup()
{
    ProfilerState& profiler = assetMemoryProfilerMethodsState();
    const DeviceProfile& device = Application::profile();
    profiler.systemMemorySizeInMB = std::min(systemMemorySize(), kSystemMemoryCapMb);
    profiler.graphicsMemorySizeInMB =
        std::min(std::min(graphicsMemorySize(), kGraphicsMemoryCapMb), profiler.systemMemorySizeInMB);
    // Computed as if ASTC were supported, for the log line below; a device without it gets its
    // smaller budget right after.
    profiler.budget = ComputeBudget(systemMemorySize(), graphicsMemorySize(), device.isEditor, true);
    const auto [system, graphics] = MemoryCounted(systemMemorySize(), graphicsMemorySize(), device.isEditor);
    ULogFile::sharedInstance().Log(
        "AssetMemoryProfilerMethods:\n  systemMemorySize = {0}/MB\n  graphicsMemorySize = {1}/MB\n"
        "  maxAssetMemorySize = {2}~{3}/MB\n  ASTC-Supports = {4}",
        system, graphics, profiler.budget.x, profiler.budget.y, device.supportsAstc);
    if (!device.supportsAstc) {
        profiler.budget = ComputeBudget(systemMemorySize(), graphicsMemorySize(), device.isEditor, false);
    }

    AssetMemoryRecordsManager* manager = AssetMemoryProfilerMethodsManager();
    if (manager == nullptr) {
        return;
    }
    try {
        profiler.subscription = std::make_unique<EventTarget>();
        manager->onAssetLoaded.Add(profiler.subscription.get(), [](AssetObject& asset) { OnAssetLoaded(asset); });
        LoadProfileRecords(*manager);
        InstallProfilingFunctions(true);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

// Goes from users to owner: first the hooks and the subscription, then the manager's pointer to
// the records, and the records themselves last. Freed earlier, they would leave that pointer
// dangling.
void Shutdown()
{
    InstallProfilingFunctions(false);
    assetMemoryProfilerMethodsState().subscription.reset();
    if (AssetMemoryRecordsManager* manager = AssetMemoryProfilerMethodsManager()) {
        manager->SetUserData({});
    }
    assetMemoryProfilerMethodsState().records.reset();
}

bool memoryControlEnabled()
{
    return assetMemoryProfilerMethodsState().memoryControlEnabled;
}

void SetMemoryControlEnabled(bool enabled)
{
    ProfilerState& profiler = assetMemoryProfilerMethodsState();
    if (enabled == profiler.memoryControlEnabled) {
        return;
    }
    // Switching on takes effect only with loaded records, since sizes come from them; otherwise
    // the control stays off. The hooks follow the value that results, not the one asked for.
    profiler.memoryControlEnabled = enabled && IsLoaded(profiler.records.get());
    InstallProfilingFunctions(profiler.memoryControlEnabled);
    ULogFile::sharedInstance().Log("AssetMemoryProfilerMethods.memoryControlEnabled: {0}",
                                   profiler.memoryControlEnabled);
}

bool enableUnloadUnusedAssetsInFullGC()
{
    return assetMemoryProfilerMethodsState().enableUnloadUnusedAssetsInFullGC;
}

void SetEnableUnloadUnusedAssetsInFullGC(bool enabled)
{
    // Logs only when the value changes.
    if (std::exchange(assetMemoryProfilerMethodsState().enableUnloadUnusedAssetsInFullGC, enabled) != enabled) {
        ULogFile::sharedInstance().Log("AssetMemoryProfilerMethods.enableUnloadUnusedAssetsInFullGC = {0}", enabled);
    }
}

// Built from the live state: a tracing switch without a getter counts as off.
MemoryTypeMask GetLevel()
{
    ProfilerState& profiler = assetMemoryProfilerMethodsState();
    int32_t mask = profiler.memoryControlEnabled ? static_cast<int32_t>(MemoryTypeMask::Assets) : 0;
    if (profiler.sceneTracing.get && profiler.sceneTracing.get()) {
        mask |= static_cast<int32_t>(MemoryTypeMask::Scene);
    }
    if (profiler.renderTextureSwitch.get && profiler.renderTextureSwitch.get()) {
        mask |= static_cast<int32_t>(MemoryTypeMask::RenderTextures);
    }
    return static_cast<MemoryTypeMask>(mask);
}

// Every bit is applied, so one that is absent switches its part off. The assets bit may not take,
// as `SetMemoryControlEnabled` needs loaded records, and `GetLevel` then returns a mask without
// it. A tracing switch without a setter is passed over.
void SetLevel(MemoryTypeMask typeMask)
{
    const auto mask = static_cast<int32_t>(typeMask);
    SetMemoryControlEnabled((mask & static_cast<int32_t>(MemoryTypeMask::Assets)) != 0);
    ProfilerState& profiler = assetMemoryProfilerMethodsState();
    if (profiler.sceneTracing.set) {
        profiler.sceneTracing.set((mask & static_cast<int32_t>(MemoryTypeMask::Scene)) != 0);
    }
    if (profiler.renderTextureSwitch.set) {
        profiler.renderTextureSwitch.set((mask & static_cast<int32_t>(MemoryTypeMask::RenderTextures)) != 0);
    }
}

Range maxAssetMemorySizeRangeInMB()
{
    return assetMemoryProfilerMethodsState().budget;
}

int32_t systemMemorySize()
{
    return Application::profile().systemMemoryMb;
}

int32_t graphicsMemorySize()
{
    return Application::profile().graphicsMemoryMb;
}

const BinaryProfileRecords* profileRecords()
{
    return assetMemoryProfilerMethodsState().records.get();
}

// Counts a reference for the asset and one for each dependency that has a record, each under its
// own size. The returned data carries the sum instead: an asset of 100 with dependencies of 30 and
// 20 gives 150. An id of 0 with empty data means that nothing was counted, because records,
// manager or path were missing.
std::pair<int32_t, AssetMemoryRecord::Data> ProfileObject(std::string_view assetPath, Ref<Object> obj)
{
    const BinaryProfileRecords* records = profileRecords();
    AssetMemoryRecordsManager* manager = AssetMemoryProfilerMethodsManager();
    if (!IsLoaded(records) || manager == nullptr) {
        return {0, {}};
    }
    AssetType assetType = AssetType::Unknown;
    const int32_t id = records->CompressPathToIndex(assetPath, assetType);
    if (id < 0) {
        return {0, {}};
    }
    const BinaryProfileRecords::Record* entry = records->GetRecord(id);
    int64_t sum = 0;
    if (entry != nullptr) {
        manager->AddRef(static_cast<uint64_t>(id), obj, assetType, entry->memorySize);
        sum = entry->memorySize;
        // Dependencies are counted without an object, as only the asset itself is at hand. Their
        // type is worked out from the extension only while debugging is enabled, which spares the
        // path lookup otherwise.
        for (int32_t i = 0; i < entry->depsLength; ++i) {
            try {
                const int32_t dependency = records->DependencyAt(*entry, i);
                const BinaryProfileRecords::Record* used = records->GetRecord(dependency);
                if (used == nullptr) {
                    continue;
                }
                sum += used->memorySize;
                const AssetType type = UDebug::enabled()
                                           ? AssetLoader::ClassifyAssetByExt(records->DecompressPathExt(dependency))
                                           : AssetType::Unknown;
                manager->AddRef(static_cast<uint64_t>(dependency), nullptr, type, used->memorySize);
            } catch (const std::exception&) {
                // The next dependency counts all the same.
            }
        }
    }
    AssetMemoryRecord::Data data;
    data.type = AssetMemoryRecord::Data::Profiled;
    data.subtype = 1;
    // The sum is kept in 64 bits and clamped, so that a very large one stops at the greatest
    // 32-bit value and doesn't wrap to a negative size.
    data.size = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    // Points into the records, and is what `UnprofileObject` finds the entry by. It is good only
    // as long as those records live.
    data.p_deps = entry;
    return {id, std::move(data)};
}

// Undoes what the data stands for. The result tells whether the data was of a kind handled here,
// not whether a reference was dropped: true also comes back when the records have changed or the
// entry isn't found.
bool UnprofileObject(AssetMemoryRecordsManager* manager, const AssetMemoryRecord::Data& data)
{
    if (manager == nullptr) {
        return false;
    }
    using Data = AssetMemoryRecord::Data;
    // The kind decides, not the size: a profile whose sizes add up to 0 still holds references.
    if (data.type == Data::Named) {
        // Named data holds its references by string, the asset first and then its dependencies, so
        // it needs no records.
        if (data.subtype != 0) {
            return false;
        }
        manager->DecRef(data.s_deps.first);
        for (const std::string& dependency : data.s_deps.second) {
            manager->DecRef(dependency);
        }
        return true;
    }
    if (data.type != Data::Profiled || data.subtype != 1) {
        return false;
    }
    const BinaryProfileRecords* records = profileRecords();
    // Ids mean something only within the records they came from. If those are gone or replaced,
    // dropping references by id would hit other assets, so the data is taken as settled.
    if (!IsLoaded(records) || !IsManagersRecords(*manager, records)) {
        return true;
    }
    const int32_t id = records->GetRecordIndex(data.p_deps);
    const BinaryProfileRecords::Record* entry = records->GetRecord(id);
    if (entry == nullptr) {
        return true;
    }
    // Has to mirror the loop in `ProfileObject`, with the same test for a record. A dependency
    // skipped there but dropped here would lose a reference that someone else holds.
    for (int32_t i = 0; i < entry->depsLength; ++i) {
        const int32_t dependency = records->DependencyAt(*entry, i);
        if (records->GetRecord(dependency) != nullptr) {
            manager->DecRef(static_cast<uint64_t>(dependency));
        }
    }
    manager->DecRef(static_cast<uint64_t>(id));
    return true;
}

// Takes the 64-bit key that `ProfileObject` counts under, of which the lower 32 bits are the
// record's index. Empty when no records are loaded, or when the index has no record or no path.
std::string GetAssetPathFromRecordId(uint64_t id)
{
    const BinaryProfileRecords* records = profileRecords();
    const auto index = static_cast<int32_t>(static_cast<uint32_t>(id));
    if (!IsLoaded(records) || records->GetRecord(index) == nullptr || index >= records->pathCount()) {
        return {};
    }
    return records->DecompressPath(index);
}

// Checks only that records are loaded, and leaves the range of `id` to them.
std::string AssetRefIdToAssetPath(int32_t id)
{
    const BinaryProfileRecords* records = profileRecords();
    return IsLoaded(records) ? records->DecompressPath(id) : std::string();
}

void CheckMemory()
{
    ProfilerState& profiler = assetMemoryProfilerMethodsState();
    if (!profiler.memoryControlEnabled) {
        // Cleared all the same, so that switching the control back on resumes the checks.
        profiler.onAssetLoadedPostCount = 0;
        return;
    }
    // Clears the count on every way out, an exception included; left above 0, it would keep
    // `OnAssetLoaded` from ever posting again. It is cleared at the end, so loads during the check
    // don't post another one.
    struct ClearPending {
        ~ClearPending() { assetMemoryProfilerMethodsState().onAssetLoadedPostCount = 0; }
    } clear;
    const FunctionCallStackScope scope;
    AssetMemoryProfilerMethodsCheck();
}

// Only the load that finds the count at 0 posts a check. Fifty loads within the delay raise the
// count to 50 and share a single check, which then resets it.
void OnAssetLoaded(AssetObject& /*asset*/)
{
    if (assetMemoryProfilerMethodsState().onAssetLoadedPostCount++ == 0) {
        DeferredActionQueue::PostSmoothAction(
            [] {
                CheckMemory();
                return true;
            },
            0, kControlDelaySeconds, UpdateType::LateUpdate, TimeType::RealTime);
    }
}

// Measures once, so that the logged figures belong to the same moment.
void ReportMemoryStat()
{
    const Engine::MemoryFigures figures = Engine::MemoryFigures::Measure();
    std::string text;
    const auto line = [&text](std::string_view name, int64_t size) {
        text += StringUtils::Format("{0} = {1}\n", name, StringUtils::FormatMemorySize(size));
    };
    line("usedHeapSize", figures.usedHeapSize);
    line("maxUsedMemory", figures.maxUsedMemory);
    line("TempAllocatorSize", figures.tempAllocatorSize);
    line("TotalAllocatedMemory", figures.totalAllocatedMemory);
    line("TotalReservedMemory", figures.totalReservedMemory);
    line("TotalUnusedReservedMemory", figures.totalUnusedReservedMemory);
    ULogFile::sharedInstance().Log("ReportMemoryStat:\n{0}\n", text);
}

// Does nothing unless the setting is on, nor while an earlier unload is still held by `ABMApi`.
// `force` lifts only the least distance between two unloads: after one in frame 1000, an unforced
// call is refused until frame 1000 + `kUnloadUnusedAssetsFrames`.
void UnloadUnusedAssets(bool force)
{
    ProfilerState& profiler = assetMemoryProfilerMethodsState();
    if (!profiler.enableUnloadUnusedAssetsInFullGC || ABMApi::GetUnloadUnusedAssetsOP()) {
        return;
    }
    const int32_t frame = Time::frameCount();
    if (!force && profiler.lastFrameUnloadUnusedAssets != 0 &&
        frame - profiler.lastFrameUnloadUnusedAssets < kUnloadUnusedAssetsFrames) {
        return;
    }
    ABMApi::UnloadUnusedAssets();
    profiler.lastFrameUnloadUnusedAssets = frame;
}

// Sweeps the loaders and trims their pools first, then goes on to the asset cache, the sound
// buffers and the bundles, with the engine's unload at the end, so that a later step can take what
// an earlier one let go. An exception is logged and skips the steps that remain. `force` matters
// only to the unload.
void FullGC(bool force)
{
    ULogFile::sharedInstance().Log(kFullGCLine);
    try {
        ReportMemoryStat();
        PrefabLoader::Sweep(true, false);
        UILoader::Sweep(true, false);
        // Tested again for each call, since the effects manager need not exist.
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->Sweep(true, false);
        }
        PrefabLoader::TrimUnusedPrefabPools();
        UILoader::TrimUnusedPrefabPools();
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->TrimUnusedPrefabPools();
        }
        if (AssetManager::valid()) {
            AssetManager::sharedInstance().Sweep(true);
        }
        if (!UniSoundSystem::disableAudio() && UniSoundSystem::HasInitialized()) {
            UniSoundBufferEx::Sweep(DataCacheSweepLevel::ForceCollect);
        }
        ABMApi::Sweep(true);
        UnloadUnusedAssets(force);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

} // namespace OrvenKit::AssetMemoryProfilerMethods
