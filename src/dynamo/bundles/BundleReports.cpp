/*
 * Answers questions about bundles from the records of the bundle table, and turns those records
 * into text and JSON for the log. The public lookups by guid go through TryGetBundleFromCache,
 * which sees cached and queued records, or through TryGetValueInfo, which reads the cache alone;
 * lookups by asset path first resolve the path to a BundleInfo. Dump logs what DumpToText puts
 * together: the file figures, then a line for each sorted cache item, then the waiting requests.
 * The sort order lives in one shared helper, so a MakePrimary call changes every later list and
 * dump.
 */
#include "dynamo/bundles/BundleReports.h"

#include "dynamo/bundles/AssetBundleManager.h"
#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/BundleFileCache.h"
#include "engine/core/Time.h"
#include "engine/platform/Json.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"

#include <ranges>

namespace Dynamo {
namespace {

using StringUtils::FormatFast;
using StringUtils::FormatMemorySize;
using BundleReportsEntry = BundleTable::Cache::Item;

// Three-way comparison built on operator< alone: Order(3, 5) is -1, Order(5, 3) is 1, and values
// of which neither is less give 0. Callers swap the arguments to reverse a field's order.
template <typename T>
int32_t Order(const T& l, const T& r)
{
    return l < r ? -1 : (r < l ? 1 : 0);
}

// Compares two entries by a single field. The LoadFromMemory case reads through the loader, so
// both records must have one; GetSortedABItems leaves out those that do not.
int32_t CompareField(ABCacheItemSortHelper::ABCacheItemField field, const BundleReportsEntry& l,
                     const BundleReportsEntry& r)
{
    using Field = ABCacheItemSortHelper::ABCacheItemField;
    const AssetBundleItem& a = *l.value;
    const AssetBundleItem& b = *r.value;
    switch (field) {
    case Field::Entry:
        return Order(a.entryAssetPath, b.entryAssetPath);
    case Field::Immortal:
        return Order(std::pair(l.immortalCount, !a.bundleInfo->immortal()),
                     std::pair(r.immortalCount, !b.bundleInfo->immortal()));
    case Field::Generation:
        return Order(l.generation, r.generation);
    case Field::LivedTime:
        return Order(l.livedTime, r.livedTime);
    case Field::LastTouchedTime:
        return Order(l.lastTouchedTime, r.lastTouchedTime);
    case Field::WeakRefCount:
        // The sides are swapped, so the greater count comes first: with 5 on the left and 2 on the
        // right this is Order(2, 5), which is -1. RefCount works the same way.
        return Order(b.weakref(), a.weakref());
    case Field::RefCount:
        return Order(b.ref(), a.ref());
    case Field::LoadFromMemory:
        // False sorts before true, so the negation puts the bundles loaded from memory first.
        // Isolated does the same for isolated ones.
        return Order(!a.loader->isLoadFromMemory(), !b.loader->isLoadFromMemory());
    case Field::Isolated:
        return Order(!a.bundleInfo->isIsolated(), !b.bundleInfo->isIsolated());
    case Field::_Count:
        break;
    }
    return 0;
}

// A failed bundle shows its error text in place of a state word, and a state without a case of its
// own reads as loading.
std::string_view DescribeStatus(const AssetBundleItem& record)
{
    switch (record.status()) {
    case BundleStatus::Loaded:
        return "loaded";
    case BundleStatus::Error:
        return record.error();
    case BundleStatus::Ready:
        return "??";
    default:
        return "loading";
    }
}

} // namespace

// The one shared instance. Its order is kept between calls, so a tool and the log dump see the
// same one.
ABCacheItemSortHelper& ABCacheItemSortHelper::Get()
{
    return Service<ABCacheItemSortHelper>();
}

// The first field in which the entries differ decides, and later fields only break ties. A result
// of 0 means that they are equal in all the fields, and the stable sort of GetSortedABItems then
// keeps them in the order of the cache walk.
int32_t ABCacheItemSortHelper::Compare(const BundleReportsEntry& l, const BundleReportsEntry& r)
{
    for (const ABCacheItemField field : Get().TypeComparers) {
        if (const int32_t order = CompareField(field, l, r); order != 0) {
            return order;
        }
    }
    return 0;
}

void ABCacheItemSortHelper::MakePrimary(size_t place)
{
    ABCacheItemSortHelper& helper = Get();
    // Place 0 is already first, and a place past the end is ignored. From the initial order, place
    // 2 gives Generation, Immortal, Entry and so on; the same call again restores it.
    if (place > 0 && place < kFieldCount) {
        std::swap(helper.TypeComparers[0], helper.TypeComparers[place]);
        // The names must move with the fields, since a tool matches the two arrays by position.
        std::swap(helper.FieldNames[0], helper.FieldNames[place]);
    }
}

// Holds references only, so the manager and its table must outlive this object.
BundleReports::BundleReports(AssetBundleManager& manager) : m_manager(manager), m_bundles(manager.bundles()) {}

Ref<Bundle> BundleReports::GetLoadedAssetBundle(uint64_t guid) const
{
    const Shared<AssetBundleItem> record = m_bundles.TryGetBundleFromCache(guid);
    // Null both for a guid without a record and for a record whose bundle is not open.
    return record ? record->tryAssetBundle() : nullptr;
}

// Invalid stands for a guid that is neither cached nor queued; a failed bundle still has a record
// and reports the status of that.
BundleStatus BundleReports::StatusOf(uint64_t guid) const
{
    const Shared<AssetBundleItem> record = m_bundles.TryGetBundleFromCache(guid);
    return record ? record->status() : BundleStatus::Invalid;
}

std::pair<int32_t, std::string> BundleReports::GetAssetBundleStatus(uint64_t guid) const
{
    const BundleStatus status = StatusOf(guid);
    return {static_cast<int32_t>(status), std::string(EnumName(status))};
}

Value BundleReports::GetAssetBundleStatusAsJSON(uint64_t guid) const
{
    const Shared<AssetBundleItem> record = m_bundles.TryGetBundleFromCache(guid);
    return record ? record->ToJSON() : Value();
}

// Runs the commands in the order in which the map yields them. An unknown guid, or args that are
// not a map, changes nothing and gives false.
bool BundleReports::SetAssetBundleStatusFromJSON(uint64_t guid, const Value& args) const
{
    const Shared<AssetBundleItem> record = m_bundles.TryGetBundleFromCache(guid);
    if (!record || !args.isMap()) {
        return false;
    }
    bool isApplied = false;
    // Only the key counts. The value under it is not read, so a pin entry holding false pins as
    // well.
    for (const auto& [command, ignored] : args.AsMap()) {
        if (command == "pin") {
            record->pin();
        } else if (command == "unpin") {
            record->unpin();
        } else if (command == "release_pins") {
            // Pins are counted, so one unpin may not be enough: this goes on until the record
            // reports none.
            while (record->isPinned()) {
                record->unpin();
            }
        } else {
            // An unknown command is passed over and does not by itself make the result true.
            continue;
        }
        isApplied = true;
    }
    return isApplied;
}

int32_t BundleReports::CheckAssetBundlesStatus(std::string_view assetPath) const
{
    const Shared<BundleInfo> info = m_manager.FindBundle(assetPath);
    if (!info) {
        return -1;
    }
    const auto isThere = [this](uint64_t guid) {
        const BundleStatus status = StatusOf(guid);
        return status == BundleStatus::Ready || status == BundleStatus::Loaded;
    };
    // The conditional takes the whole && as its condition. The root is tested first, so the
    // dependencies are not looked up when it is absent. A bundle that is still loading or has
    // failed makes the answer 0.
    return isThere(info->guid) && std::ranges::all_of(info->depGuids, isThere) ? 1 : 0;
}

// Reads the cache entry without going through the queues, so a bundle that is still being opened
// gives a null info and a count of 0, like an unknown one.
std::pair<Shared<BundleInfo>, int32_t> BundleReports::GetAssetBundleRef(uint64_t guid) const
{
    BundleTable::Cache::ItemInfo entry;
    if (!m_bundles.cache().TryGetValueInfo(guid, entry)) {
        return {};
    }
    return {entry.value->bundleInfo, entry.value->ref()};
}

BundleCacheItem BundleReports::GetAssetBundleCacheInfo(uint64_t guid) const
{
    BundleTable::Cache::ItemInfo entry;
    if (!m_bundles.cache().TryGetValueInfo(guid, entry)) {
        return {};
    }
    // The weight is computed from the same snapshot of generation and lived time that is returned,
    // so the figures in the result belong together.
    const float weight =
        m_bundles.cache().GetGCGenerationStrategy().CollectableWeight(entry.generation, entry.livedTime);
    return {entry, entry.value->bundleInfo, entry.value, entry.value->weakref(), weight};
}

bool BundleReports::ValidateAsset(std::string_view assetPath) const
{
    LogFile& log = ULogFile::sharedInstance();
    // Must come before the search by name below, which dereferences the manifest.
    if (!m_manager.manifest()) {
        log.LogError("ABM: ValidateAsset(): No Manifest loaded.");
        return false;
    }
    Shared<BundleInfo> info = m_manager.FindBundle(assetPath);
    if (!info) {
        info = m_manager.manifest()->FindByName(assetPath);
    }
    if (settings().DebugMode) {
        // Debug mode only adds log output; the result is the same with or without it.
        info ? LogBundlesOf(assetPath, *info) : log.LogError("ABM: ValidateAsset(): {0} not found.", assetPath);
    }
    return info != nullptr;
}

void BundleReports::LogBundlesOf(std::string_view assetPath, const BundleInfo& root) const
{
    int32_t loadedCount = 0;
    // Runs once for the root and once for each dependency, and counts the open ones as it goes. A
    // bundle that is not open is described by its manifest info alone. The lookup through
    // GetLoadedBundle counts as a use of the bundle.
    const auto describe = [&](const BundleInfo& info) -> Value {
        const Shared<AssetBundleItem> record = m_bundles.GetLoadedBundle(info.guid);
        if (!record || !record->tryAssetBundle()) {
            return Value::Map{{"info", info.ToJSON()}};
        }
        ++loadedCount;
        return record->ToJSON();
    };
    Value report = Value::Map{{"root", describe(root)}};
    Value::Map deps;
    for (const Weak<BundleInfo>& dependency : root.deps) {
        deps.push_back({dependency->id, describe(*dependency.Lock())});
    }
    if (!deps.empty()) {
        // Sorted by id, so the report does not depend on the order of root.deps.
        std::ranges::stable_sort(deps, {}, &Value::Entry::key);
        report.Set("deps", std::move(deps));
    }
    LogFile& log = ULogFile::sharedInstance();
    log.Log(root.DumpToText(FormatFast("ABM: Validate Asset: '{0}'", assetPath)));
    // The total includes the root: with three dependencies, and two of the four bundles open, this
    // logs loaded = 2/4. All describe calls must be done by now, or the count would be short.
    log.Log("ABM: ValidateAsset( '{0}' ) -> loaded = {1}/{2}\nresult:\n{3}", assetPath, loadedCount,
            root.deps.size() + 1, Json::Write(report, Json::Style::Indented));
}

std::vector<Shared<BundleReportsEntry>> BundleReports::GetSortedABItems() const
{
    std::vector<Shared<BundleReportsEntry>> entries;
    m_bundles.cache().ForEachItem([&](const Shared<BundleReportsEntry>& entry) {
        // A record can reach the cache without a loader, as when CreateBundleLoader refuses its
        // file name. CompareField and DescribeBundle dereference the loader, so such records must
        // stay out of this list.
        if (entry->value->loader) {
            entries.push_back(entry);
        }
        return true;
    });
    std::ranges::stable_sort(entries, [](const Shared<BundleReportsEntry>& l, const Shared<BundleReportsEntry>& r) {
        return ABCacheItemSortHelper::Compare(*l, *r) < 0;
    });
    return entries;
}

std::string BundleReports::DescribeFiles() const
{
    const BundleFileCache& files = Service<BundleFileCache>();
    // The added second keeps the divisor above zero before anything is written, and makes the
    // speed read a little low: 10,000,000 bytes in 4,000 ms are divided by 5 and give 2,000,000
    // per second.
    const int64_t writeSpeed = files.totalABWriteBytes() / (files.totalABWriteTimeMS() / 1000 + 1);
    const std::string time = Application::profile().isPlaying
                                 ? FormatFast("{0}s<{1}>", static_cast<int32_t>(Time::realNow()), Time::frameCount())
                                 : "--";
    std::string text = FormatFast("ROOT: {0}\n", files.ROOT());
    text += FormatFast("Opened/Loaded/Max AssetBundle Count: {0}/{1}/{2}\n", files.curOpenedFileCount(),
                       files.curLoadedFileCount(), files.maxOpenedFileCount());
    text += FormatFast("AssetBundle Loader Count: {0}\n", m_bundles.cache().Count());
    text += FormatFast("AssetBundle Root: {0}\n", TextOr(m_bundles.rootPath, "--"));
    text += FormatFast("Cache Root: {0} ( {1}, {2}/{3} ), total write: {4}, speed: {5}/s, time: {6}\n", files.ROOT(),
                       FormatMemorySize(files.curMemoryFileSize()), FormatMemorySize(files.curCacheFileSize()),
                       FormatMemorySize(files.maxCacheFileSize()), FormatMemorySize(files.totalABWriteBytes()),
                       FormatMemorySize(writeSpeed), time);
    return text;
}

std::string BundleReports::DescribeBundle(const BundleReportsEntry& entry) const
{
    const AssetBundleItem& record = *entry.value;
    const BundleInfo& info = *record.bundleInfo;
    std::string flags;
    // One digit for each flag, in the order of the heading that DumpToText writes; change both
    // together. For example, 10100 is an immortal bundle without weak references, in a cache whose
    // sweeping is on, not loaded from memory and not a default one.
    for (const bool flag : {info.immortal(), !m_bundles.cache().IsSweepEnabled(), record.weakref() == 0,
                            record.loader->isLoadFromMemory(), info.isDefault()}) {
        flags += flag ? '1' : '0';
    }
    std::string line = FormatFast("[ {0} : {1} ] Flags = {2} ", info.id, TextOr(info.name(), "--"), flags);
    line += FormatFast(": gen = {0}, last = {1}, live = {2}, ref = {3} ---- ", entry.generation,
                       FormatTimeMS(entry.lastTouchedTime), FormatTimeMS(entry.livedTime), record.DescribeRef());
    line += FormatFast("{0} size = {1}, entry = '{2}', status = {3}\n", info.path(),
                       FormatMemorySize(record.loader->file().size), record.entryAssetPath, DescribeStatus(record));
    return line;
}

std::string BundleReports::DumpToText() const
{
    std::string text = DescribeFiles();
    text += "============== AssetBundleItems Begin ==============\n";
    text += "Immortal, SweepDisabled, StrongReferences, LoadFromMemory, Default\n";
    for (const Shared<BundleReportsEntry>& entry : GetSortedABItems()) {
        text += DescribeBundle(*entry);
    }
    text += "============== AssetBundleItems End ==============\n";
    text += "============== LoadRequest Begin ==============\n";
    // The queues are walked as one sequence, so the requests of one queue stay together in the
    // text.
    for (const Shared<ABMLoadRequest>& request : m_manager.requests().queues() | std::views::join) {
        text += FormatFast("id: {0} => {1}, {2}\n{3}\n", request->firstReqId(), request->path, request->status,
                           TextOr(request->callStack(), "??"));
    }
    text += "============== LoadRequest End ==============\n";
    return text;
}

void BundleReports::Dump() const
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("ABM: dump begin...");
    log.Log(DumpToText());
    log.Log("ABM: dump end.");
}

} // namespace Dynamo
