/*
 * Unloads unused bundles from the cache, in passes that differ in what they take and in whether
 * they stop for time. Each pass is a SweepPass on the stack, which locks the table, resets the
 * release counters and unlocks in its destructor, so an early return ends it too. The cache asks
 * Collectable whether an entry may go and hands it to ReleaseRecord when it does, which feeds the
 * counters that IsOverCollectBudget reads. The entry points return at once when the table is
 * locked, so a callback within the locked part cannot begin another pass.
 */
#include "dynamo/bundles/BundleTable.h"

#include "dynamo/common/Settings.h"
#include "dynamo/common/TenSecondGenerations.h"
#include "dynamo/files/AssetBundleCache.h"
#include "dynamo/files/BundleFileCache.h"

namespace Dynamo {
namespace {

constexpr int32_t kBundleTableSweepingGenerationCount = 6;

void LogFileCounts(std::string_view prefix)
{
    const BundleFileCache& files = Service<BundleFileCache>();
    ULogFile::sharedInstance().Log("{0}AssetBundle: opened/loaded, {1}/{2}", prefix, files.curOpenedFileCount(),
                                   files.curLoadedFileCount());
}

} // namespace

/// Locks the table for one pass, and tells the host of its beginning and its end.
class BundleTable::SweepPass {
public:
    // Only Incremental heeds the collect budget. Unannounced leaves out the host's start and end
    // hooks.
    enum class Kind { Whole, Incremental, Unannounced };

    SweepPass(BundleTable& table, Kind kind) : m_table(table)
    {
        // Set before the start hook runs, so a load from that hook cannot change the cache that is
        // about to be walked.
        table.m_bundleCacheLocked = true;
        table.m_incrementalSweeping = kind == Kind::Incremental;
        table.m_incrementalFrameCollectCount = 0;
        table.m_passReleaseCount = 0;
        const auto& onStart = hooks().OnBundleCacheSweepStart;
        // The end is announced only if the start hook exists and its call succeeded, so the host
        // gets the two as a pair.
        m_isAnnounced = kind != Kind::Unannounced && onStart && Utils::PCall(onStart);
    }

    SweepPass(const SweepPass&) = delete;
    SweepPass& operator=(const SweepPass&) = delete;

    ~SweepPass()
    {
        // Unlocked before the end hook runs, so that hook may queue loads again.
        m_table.m_bundleCacheLocked = false;
        m_table.m_incrementalSweeping = false;
        // Loaders end with their records, so only a pass that released one leaves the file cache anything to drop.
        if (m_table.m_passReleaseCount > 0) {
            Service<AssetBundleCache>().Update();
        }
        if (m_isAnnounced) {
            Utils::PCall(hooks().OnBundleCacheSweepEnd);
        }
    }

private:
    BundleTable& m_table;
    bool m_isAnnounced;
};

BundleTable::Cache::Options BundleTable::CacheOptions()
{
    // Both callbacks hold this, so the table must stay at its address for as long as the cache
    // lives.
    return {.gen = MakeShared<TenSecondGenerations>(kBundleTableSweepingGenerationCount),
            .valueReleaser = [this](Shared<AssetBundleItem>& record) { ReleaseRecord(*record); },
            .collectableAltFunc = [this](const Cache::ItemInfo& entry) { return Collectable(entry); }};
}

void BundleTable::ReleaseRecord(AssetBundleItem& record)
{
    // Read before Dispose. Records without an open bundle, such as failed ones, do not use up the
    // collect budget, but they do count as released for the pass.
    m_incrementalFrameCollectCount += record.tryAssetBundle() ? 1 : 0;
    ++m_passReleaseCount;
    record.Dispose(m_onExit);
}

bool BundleTable::IsOverCollectBudget() const
{
    // With a limit of 5, the fifth open bundle let go of puts the pass over. Running out of time
    // does so at any count.
    return m_incrementalFrameCollectCount >= settings().MaxIncrementalCollectCount || !m_step.ItsTimeToABMStepFoward();
}

DataCacheCollectableFlag BundleTable::Collectable(const Cache::ItemInfo& entry)
{
    using enum DataCacheCollectableFlag;
    // Touching is asked for only when the entry is alive. One that is merely pinned is kept
    // without being touched.
    const auto [alive, touch] = entry.value->CheckAlive(entry);
    if (alive || entry.value->isPinned()) {
        return alive && touch ? No | Touching : No;
    }
    // BreakCollect is added to Yes and does not replace it, so the entry at which the budget runs
    // out is itself still collectable.
    return m_incrementalSweeping && IsOverCollectBudget() ? Yes | BreakCollect : Yes;
}

void BundleTable::SweepCache()
{
    if (m_bundleCacheLocked || !m_bundleCache.IsSweepable()) {
        return;
    }
    using enum SweepPass::Kind;
    const SweepPass pass(*this, settings().DisableIncrementalABSweeping ? Whole : Incremental);
    if (settings().DisableDeferredABSweeping) {
        m_bundleCache.Sweep();
    } else {
        SweepDeferred();
    }
}

// Lists the candidates first and removes them afterwards, so the cache does not change under its
// own walk. The list shares ownership, so a record stays valid even if a callback drops it from
// the cache in between.
void BundleTable::SweepDeferred()
{
    m_bundleCache.MarkSweepStep();
    // The list kept for it, with the room of the cache; it holds no bundle once the pass ends, however it ends.
    struct Emptied {
        List<Shared<AssetBundleItem>>& list;
        ~Emptied() { list.Clear(); }
    };
    List<Shared<AssetBundleItem>>& candidates = m_sweepCandidates;
    const Emptied emptied{candidates};
    m_bundleCache.ForEachItem([&](const Shared<Cache::Item>& entry) {
        if (!entry->value->CheckAlive(*entry).alive && !entry->value->isPinned()) {
            candidates.Add(entry->value);
        }
        return true;
    });

    // The host, where it has a say, also decides how long the pass goes on.
    const auto& preCheck = ABMApi::slots().OnBundleUnloadPreCheck;
    const bool asksHost = m_incrementalSweeping && preCheck;
    bool overBudget = false;
    for (const Shared<AssetBundleItem>& candidate : candidates) {
        bool unloads = true;
        if (asksHost) {
            // Once over, it stays over for the rest of the pass. The host is still asked about
            // each further candidate and can refuse it; the loop does not stop by itself in this
            // case.
            overBudget = overBudget || IsOverCollectBudget();
            // A hook that fails before it answers leaves unloads true.
            Utils::PCall([&] { unloads = preCheck(*candidate->bundleInfo, overBudget); });
        }
        // An earlier unload's callbacks may have found a use for it.
        const bool isInUse = candidate->ref() > 0 && candidate->tryAssetBundle();
        if (unloads && !isInUse) {
            m_bundleCache.Remove(candidate->bundleInfo->guid);
        }
        // Tested after the candidate, so even a pass that begins without time handles one.
        if (m_incrementalSweeping && !asksHost && !m_step.ItsTimeToABMStepFoward()) {
            return;
        }
    }
}

void BundleTable::Sweep(bool force)
{
    if (m_bundleCacheLocked || !m_bundleCache.IsSweepEnabled()) {
        return;
    }
    ULogFile::sharedInstance().Log("ABM: Sweep force = {0}", force);
    LogFileCounts("ABM: ");
    // Must come before the pass, so that bundles whose lock ends here can go in this very sweep.
    // Without force this counts one more frame for the delayed locks.
    force ? m_deferReleaseQueue.clear() : HandleDeferReleaseQueue();

    const SweepPass pass(*this, SweepPass::Kind::Whole);
    const int32_t released =
        m_bundleCache.Sweep(force ? DataCacheSweepLevel::ForceCollect : DataCacheSweepLevel::Default);
    if (released > 0) {
        ULogFile::sharedInstance().Log("AssetBundleManager.Sweep => {0} bundle released.", released);
        LogFileCounts("");
    }
}

void BundleTable::UnloadUnused()
{
    if (m_bundleCacheLocked) {
        return;
    }
    // Has a pass of its own and would return at once inside the one below, so it must come first.
    ReduceBundleCacheSize(0);
    const bool wasEnabled = m_bundleCache.EnableSweep(true);
    const SweepPass pass(*this, SweepPass::Kind::Whole);
    m_bundleCache.Sweep(DataCacheSweepLevel::ForceSweep);
    // Restored before the pass ends, so the end hook sees the switch as it was.
    m_bundleCache.EnableSweep(wasEnabled);
}

// Bundles that are immortal, pinned or not removable stay, even if that leaves more than newSize.
// With 10 cached and 6 of them removable, a size of 7 unloads the 3 with the shortest lived time,
// and a size of 2 unloads all 6 and leaves 4.
void BundleTable::ReduceBundleCacheSize(int32_t newSize)
{
    if (m_bundleCacheLocked || m_bundleCache.Count() <= std::max(newSize, 0)) {
        return;
    }
    const SweepPass pass(*this, SweepPass::Kind::Unannounced);
    std::vector<Shared<Cache::Item>> removable;
    m_bundleCache.ForEachItem([&](const Shared<Cache::Item>& entry) {
        if (entry->immortalCount == 0 && !entry->value->isPinned() && entry->value->CheckRemoveable(*entry)) {
            removable.push_back(entry);
        }
        return true;
    });
    std::ranges::stable_sort(removable, {}, [](const Shared<Cache::Item>& entry) { return entry->livedTime; });
    for (const Shared<Cache::Item>& entry : removable) {
        // Counted anew before each removal, so the loop stops removing as soon as the size is
        // reached.
        if (m_bundleCache.Count() > newSize) {
            m_bundleCache.Remove(entry->key);
        }
    }
}

} // namespace Dynamo
