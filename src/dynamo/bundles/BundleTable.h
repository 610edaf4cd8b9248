#pragma once

#include "dynamo/bundles/BundleLock.h"
#include "dynamo/bundles/UpdateStep.h"
#include "kit/base/pools/DataCache.h"

namespace Dynamo {

/// Queues are indexed by `LoadingPriority`, and served from the highest down.
inline constexpr size_t kPriorityCount = 5;

/// The records of all bundles: those that are being opened, by priority, and those that have been, until a sweep finds
/// them unused. A bundle that failed to open counts as opened, so that those who wait for it learn of that.
class BundleTable {
public:
    using Cache = DataCache<uint64_t, Shared<AssetBundleItem>>;

    explicit BundleTable(const UpdateStep& step);

    /// Stands for the table in the assets' bundle references, until it is cleared.
    HandleRef<IRefable> owner() const { return m_owner; }
    /// The folder of the bundle files.
    std::string rootPath;

    /// The first two count as a use of the bundle. The second also finds one that is being opened.
    Shared<AssetBundleItem> GetLoadedBundle(uint64_t guid) { return m_bundleCache.Get(guid, false); }
    Shared<AssetBundleItem> TryGetBundleFromCache(uint64_t guid);
    Cache& cache() { return m_bundleCache; }

    /// Adds the bundle and all that it needs to the lock, and queues those that are not open. False when one is
    /// unknown, or cannot be queued now.
    bool Acquire(BundleLock& lock, const Shared<BundleInfo>& root, std::string_view assetPath, EnginePriority priority,
                 const std::string& callStack);
    /// Blocks until the lock's bundles are open. False when one has failed.
    bool OpenNow(const BundleLock& lock);
    /// Advances no more than `budget` + 1 of the queued bundles.
    void HandleBundleLoadingQueue(int32_t budget);

    /// See `FP_RefBundle`.
    int32_t RefBundle(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags idFlags,
                      std::span<const BundleRefFlags> depFlags);
    bool UnrefBundle(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags idFlags,
                     std::span<const BundleRefFlags> depFlags, int32_t checkhash, std::string_view cue);

    /// Keeps the lock for the release delay, since the bundles of one load tend to serve the next.
    void PushDeferredUnlockBundles(BundleLock lock);
    /// Counts a frame, as far as there is time.
    void HandleDeferReleaseQueue();

    /// For each frame. Every eight seconds it unloads the unused bundles, as far as there is time.
    void SweepCache();
    /// With `force`, ends the release delays and unloads all unused bundles; else those that have outlived their age.
    void Sweep(bool force);
    /// Works also while sweeping is switched off.
    void UnloadUnused();
    /// Unloads unused bundles, the youngest first, until no more than `newSize` are left.
    void ReduceBundleCacheSize(int32_t newSize);

    /// Unloads every bundle. The objects of those that are referenced live on.
    void Clear();

private:
    struct DeferReleaseAssetBundleItem {
        BundleLock lock;
        int32_t delayFrame = 0;
    };

    class Owner final : public IRefable {
        ID64 GetRefID() const override { return 1; }
    };

    class SweepPass;
    using Queue = std::vector<Shared<AssetBundleItem>>;

    Queue& QueueOf(EnginePriority priority) { return m_bundleQueue.at(static_cast<size_t>(priority.threadPriority)); }
    Shared<AssetBundleItem> GetLoadingBundle(uint64_t guid) const;
    Shared<AssetBundleItem> PushBundleLoadReqest(const Shared<BundleInfo>& info, std::string_view assetPath,
                                                 EnginePriority priority, const std::string& callStack);
    void CreateBundleLoader(AssetBundleItem& record, bool isNeededNow) const;
    static void PollLoader(AssetBundleItem& record);
    void MoveToCache(const Shared<AssetBundleItem>& record);

    template <class Visit>
    int32_t ForEachReferenced(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags idFlags,
                              std::span<const BundleRefFlags> depFlags, std::string_view missingFormat, Visit visit);

    Cache::Options CacheOptions();
    void ReleaseRecord(AssetBundleItem& record);
    DataCacheCollectableFlag Collectable(const Cache::ItemInfo& entry);
    bool IsOverCollectBudget() const;
    void SweepDeferred();

    const UpdateStep& m_step;
    Shared<Owner> m_owner = MakeShared<Owner>();
    Cache m_bundleCache;
    std::array<Queue, kPriorityCount> m_bundleQueue;
    std::vector<DeferReleaseAssetBundleItem> m_deferReleaseQueue;
    /// The bundles that a deferred sweep may let go of, listed within the pass and empty outside it.
    List<Shared<AssetBundleItem>> m_sweepCandidates;

    /// A sweep is under way: no record enters the cache, and no other sweep begins.
    bool m_bundleCacheLocked = false;
    bool m_incrementalSweeping = false;
    int32_t m_incrementalFrameCollectCount = 0;
    int32_t m_passReleaseCount = 0;
    bool m_onExit = false;
};

} // namespace Dynamo
