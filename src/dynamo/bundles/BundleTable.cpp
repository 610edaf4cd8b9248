/*
 * Takes bundles from a request to an open file and on into the cache, and counts the references to
 * them. Acquire gets a record for a bundle and each of its dependencies, queued by priority where
 * it is not open yet. HandleBundleLoadingQueue then advances the queues step by step, or OpenNow
 * opens a lock's records at once; both end in MoveToCache, which takes a finished record out of
 * its queue and into the cache. While a sweep has m_bundleCacheLocked set, nothing new is queued
 * and nothing enters the cache. Delayed locks wait in m_deferReleaseQueue until their frames are
 * counted down.
 */
#include "dynamo/bundles/BundleTable.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/AssetBundleCache.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/UDebug.h"

#include <ranges>

namespace Dynamo {
namespace {

/// Below high priority, a walk that has passed this many waiting releases ends with the next that falls due.
constexpr size_t kMostWaitingPassed = 7;

void LogFailure(const AssetBundleItem& record)
{
    ULogFile::sharedInstance().LogError("ABM: {0}\n{1}", record.error(), TextOr(record.callStack(), "..."));
}

} // namespace

// CacheOptions runs before the members declared after m_bundleCache exist, so it may store this in
// its callbacks but must not read those members. The step is held by reference and must outlive
// the table.
BundleTable::BundleTable(const UpdateStep& step) : m_step(step), m_bundleCache(CacheOptions()) {}

// A plain search through the queues, from the lowest priority up. PushBundleLoadReqest looks here
// before it adds a record, so a guid is queued at most once.
Shared<AssetBundleItem> BundleTable::GetLoadingBundle(uint64_t guid) const
{
    for (const Shared<AssetBundleItem>& record : m_bundleQueue | std::views::join) {
        if (record->bundleInfo->guid == guid) {
            return record;
        }
    }
    return nullptr;
}

// The cache goes first, and a failed record there is returned too, so callers must still test for
// an open bundle.
Shared<AssetBundleItem> BundleTable::TryGetBundleFromCache(uint64_t guid)
{
    const Shared<AssetBundleItem> loaded = GetLoadedBundle(guid);
    return loaded ? loaded : GetLoadingBundle(guid);
}

bool BundleTable::Acquire(BundleLock& lock, const Shared<BundleInfo>& root, std::string_view assetPath,
                          EnginePriority priority, const std::string& callStack)
{
    // The extra turn of the loop is the root: with two dependencies, i = 0 and 1 are those and i =
    // 2 is the root itself. The dependencies thus join the lock before the bundle that needs them.
    for (size_t i = 0; i <= root->deps.size(); ++i) {
        const Shared<BundleInfo> info = i < root->deps.size() ? root->deps[i].Lock() : root;
        if (!info) {
            ULogFile::sharedInstance().LogError("ABM: Bundle info not found: {0:x}", root->depGuids.at(i));
            return false;
        }
        const Shared<AssetBundleItem> record = PushBundleLoadReqest(info, assetPath, priority, callStack);
        if (!record) {
            // The lock keeps the records added so far; the caller decides what becomes of it.
            return false;
        }
        lock.Add(record);
    }
    return true;
}

Shared<AssetBundleItem> BundleTable::PushBundleLoadReqest(const Shared<BundleInfo>& info, std::string_view assetPath,
                                                          EnginePriority priority, const std::string& callStack)
{
    // A cached record without an open bundle does not end here, but goes on to be replaced below.
    if (const Shared<AssetBundleItem> loaded = GetLoadedBundle(info->guid); loaded && loaded->tryAssetBundle()) {
        return loaded;
    }
    if (m_bundleCacheLocked) {
        ULogFile::sharedInstance().LogError("ABM: BundleCache is locked!");
        return nullptr;
    }
    // An earlier failure is tried again.
    m_bundleCache.Remove(info->guid);

    Shared<AssetBundleItem> record = GetLoadingBundle(info->guid);
    if (!record) {
        record = MakeShared<AssetBundleItem>(info, assetPath, priority, callStack);
        // A raised priority moves the record to the end of the higher queue; a lower or equal one
        // leaves it where it is, so a request never slows an earlier one down.
        QueueOf(priority).push_back(record);
    } else if (record->priority.threadPriority < priority.threadPriority) {
        // Must come before the priority changes, because QueueOf finds the queue by the record's
        // current priority. A record whose priority and queue disagree could not be taken out by
        // MoveToCache either.
        std::erase(QueueOf(record->priority), record);
        record->priority = priority;
        QueueOf(priority).push_back(record);
    }
    return record;
}

// Builds the file name and asks the file cache for a loader. An id Ui with the file hash A1F gives
// Ui_a1f.ab, and ui_a1f.ab is taken instead when that file exists under rootPath.
void BundleTable::CreateBundleLoader(AssetBundleItem& record, bool isNeededNow) const
{
    const BundleInfo& info = *record.bundleInfo;
    std::string name = (info.withFileHash() ? info.id + "_" + Text::ToLower(info.fileHash) : info.id) + ".ab";
    // The manifest ignores the case of an id, which the file system may not.
    if (const std::string lower = Text::ToLower(name); lower != name && Files::Exists(rootPath + "/" + lower)) {
        name = lower;
    }
    if (!Files::IsSafeRelativeName(name)) {
        // The record ends up with an error and no loader, so code that runs after this call must
        // test the loader.
        record.SetError(StringUtils::FormatFast("bundle {0} not found!", info.id));
        LogFailure(record);
        return;
    }
    record.loader = Service<AssetBundleCache>().LoadFromCacheOrDownload(
        rootPath + "/" + name, record.bundleInfo, FileLocation::Writeable, record.priority, isNeededNow);
    // A loader that already has an entry path keeps it.
    if (record.loader->entryAssetPath.empty()) {
        record.loader->entryAssetPath = record.entryAssetPath;
    }
}

bool BundleTable::OpenNow(const BundleLock& lock)
{
    // Can be run again on the same record: the loader is made only when there is none and the
    // record has not failed, and the mark is set anew.
    const auto start = [this](const Shared<AssetBundleItem>& record) {
        if (!record->loader && !record->hasFailed()) {
            CreateBundleLoader(*record, true);
        }
        if (record->loader) {
            record->loader->MarkSyncLoading();
        }
    };
    // With this setting all the loaders are started before the first is waited for, so the files
    // can make progress side by side. Without it, each starts in the loop below when its turn
    // comes.
    if (settings().EnhanceSyncLoadingSpeed) {
        std::ranges::for_each(lock.records(), start);
    }
    // Those that a failure leaves unfinished stay queued, and are opened in the background.
    for (const Shared<AssetBundleItem>& record : lock.records()) {
        start(record);
        const Shared<ABLoader> loader = record->loader;
        const bool isOpen = loader && loader->assetBundle();
        // Done for a failure as well, so the record leaves its queue. For a record that was cached
        // before, this does nothing.
        MoveToCache(record);
        if (!isOpen) {
            ULogFile::sharedInstance().Log("ABM: WaitForBundleLoading: bundle load failed.{0:x}\n{1}",
                                           record->bundleInfo->guid, TextOr(record->callStack(), "..."));
            return false;
        }
    }
    return true;
}

// Visits the queues from the highest priority down. An unopened record takes at least two visits,
// one to create its loader and a later one to poll it, so a single call does not carry it all the
// way.
void BundleTable::HandleBundleLoadingQueue(int32_t budget)
{
    int32_t handled = 0;
    for (const Queue& queue : m_bundleQueue | std::views::reverse) {
        // A copy, since the hooks may load.
        for (const Shared<AssetBundleItem>& record : Queue(queue)) {
            // Returns rather than leaving one queue, so lower priorities wait too. The test is
            // made before each record: a budget of 0 still lets one advance. Finished records are
            // moved on without being counted.
            if (handled > budget || !m_step.ItsTimeToABMStepFoward()) {
                return;
            }
            if (!record->tryAssetBundle() && !record->hasFailed()) {
                ++handled;
                record->loader ? PollLoader(*record) : CreateBundleLoader(*record, false);
            }
            if (record->tryAssetBundle() || record->hasFailed()) {
                MoveToCache(record);
            }
        }
    }
}

void BundleTable::PollLoader(AssetBundleItem& record)
{
    const Shared<ABLoader> loader = record.loader;
    // Until the asynchronous request is ready, the record stays queued and is polled again on a
    // later call.
    if (settings().PreferAsyncLoadBundle && !loader->EnsureBundleLoadRequest()) {
        return;
    }
    if (loader->isDone() && record.ItsTimeToAsyncLoad(record.bundleInfo->id, BaseLoadReq::LoadType::LoadAssetBundle)) {
        // Called for its effect, which is to finish the opening; HandleBundleLoadingQueue then
        // looks at the record for the result.
        loader->assetBundle();
        record.OnLoadRequestStepFinished();
    }
    if (!record.error().empty()) {
        LogFailure(record);
    }
}

void BundleTable::MoveToCache(const Shared<AssetBundleItem>& record)
{
    // During a sweep the record stays queued, and a later visit moves it. Finding nothing to erase
    // means that it was moved already, perhaps by a hook, so a second call does not add it twice.
    if (m_bundleCacheLocked || std::erase(QueueOf(record->priority), record) == 0) {
        return;
    }
    const BundleInfo& info = *record->bundleInfo;
    m_bundleCache.Add(info.guid, record, info.initGCGen);
    // A deferred sweep lists its candidates among all that the cache holds: the room is made as bundles come, at their
    // loading, rather than by steps in the frame of a sweep.
    if (m_sweepCandidates.Capacity() < m_bundleCache.Count()) {
        // Doubling keeps the growth rare: with room for 16, the 17th entry raises it to 32. The
        // count is the lower limit for a list that has no room yet.
        m_sweepCandidates.SetCapacity(std::max(2 * m_sweepCandidates.Capacity(), m_bundleCache.Count()));
    }
    if (info.immortal()) {
        // Must follow Add, since the count belongs to the cache entry.
        m_bundleCache.IncreaseImmortalCount(info.guid);
    }
}

// Visits the bundle and its dependencies, and returns a mask of the records it reached. The bundle
// is bit 0 and dependency i is bit i + 1: with three dependencies, the second disabled, bits 0, 1
// and 3 give 11. Bits wrap after 32, so dependency 31 shares bit 0 with the bundle. Where the two
// lists differ in length, the surplus is ignored.
template <class Visit>
int32_t BundleTable::ForEachReferenced(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags idFlags,
                                       std::span<const BundleRefFlags> depFlags, std::string_view missingFormat,
                                       Visit visit)
{
    uint32_t hash = 0;
    const auto visitOne = [&](uint64_t id, BundleRefFlags flags, size_t bit) {
        if (id == 0 || HasFlag(flags, BundleRefFlags::Disable)) {
            return;
        }
        const Shared<AssetBundleItem> record = TryGetBundleFromCache(id);
        if (UDebug::Ensure(record, missingFormat, id)) {
            visit(*record);
            hash |= 1U << (bit % 32);
        }
    };
    visitOne(guid, idFlags, 0);
    for (size_t i = 0; i < std::min(depGuids.size(), depFlags.size()); ++i) {
        visitOne(depGuids[i], depFlags[i], i + 1);
    }
    return static_cast<int32_t>(hash);
}

int32_t BundleTable::RefBundle(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags idFlags,
                               std::span<const BundleRefFlags> depFlags)
{
    return ForEachReferenced(guid, depGuids, idFlags, depFlags, "ABM: inc_ref: {0:x}",
                             [](AssetBundleItem& record) { record.inc_ref(); });
}

// Needs the same ids and flags as the matching RefBundle, whose result is checkhash. The counts
// are already lowered when the masks are compared, so a mismatch is reported but not undone.
bool BundleTable::UnrefBundle(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags idFlags,
                              std::span<const BundleRefFlags> depFlags, int32_t checkhash, std::string_view cue)
{
    const int32_t hash = ForEachReferenced(guid, depGuids, idFlags, depFlags, "ABM: dec_ref: {0:x}",
                                           [cue](AssetBundleItem& record) { record.dec_ref(cue); });
    return UDebug::Ensure(hash == checkhash, "ABM: UnrefBundle checkhash error: {0:x}, {1:x} VS. {2:x}", guid, hash,
                          checkhash);
}

void BundleTable::PushDeferredUnlockBundles(BundleLock lock)
{
    if (!lock.records().empty()) {
        m_deferReleaseQueue.push_back({std::move(lock), settings().AssetBundleReleaseDelayFrame});
    }
}

void BundleTable::HandleDeferReleaseQueue()
{
    const LoadingPriority priority = EngineUtils::BackgroundLoadingPriority::current();
    size_t position = 0;
    while (position < m_deferReleaseQueue.size() && m_step.ItsTimeToABMStepFoward(priority)) {
        DeferReleaseAssetBundleItem& entry = m_deferReleaseQueue.at(position);
        // A delay of 3 ends at the third walk that reaches the entry, and one of 0 or 1 at the
        // first. Entries that a walk has no time for are not counted down, so the delay may last
        // longer.
        if (--entry.delayFrame > 0) {
            ++position;
            continue;
        }
        // Swapping with the last entry avoids shifting the rest, at the cost of their order. The
        // position does not advance, so the entry that was swapped in is counted next.
        std::swap(entry, m_deferReleaseQueue.back());
        m_deferReleaseQueue.pop_back();
        if (priority < LoadingPriority::High && position > kMostWaitingPassed) {
            return;
        }
    }
}

void BundleTable::Clear()
{
    UDebug::Ensure(!m_bundleCacheLocked);
    // ReleaseRecord hands this flag to Dispose, so it must stay set until both the queues and the
    // cache are emptied.
    m_onExit = true;
    for (Queue& queue : m_bundleQueue) {
        // The queue is emptied before its records are released, so whatever a release does to the
        // queue does not disturb this loop.
        for (const Shared<AssetBundleItem>& record : std::exchange(queue, {})) {
            ReleaseRecord(*record);
        }
    }
    m_bundleCache.Clear();
    m_deferReleaseQueue.clear();
    m_owner = MakeShared<Owner>();
    m_onExit = false;
}

} // namespace Dynamo
