/*
 * Keeps the use counts of one bundle and decides from them whether it may be unloaded. Sweeps ask
 * `CheckAlive` and reductions ask `CheckRemoveable`; both look at the loader, the strong count and
 * the immortal flag before they let the host's hook decide. The state of the bundle itself is read
 * from the loader, and the rest describes the record for tools.
 */
#include "dynamo/bundles/AssetBundleItem.h"

#include "dynamo/common/Settings.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

namespace Dynamo {
namespace {

constexpr int32_t kReducingMode = 0;
constexpr int32_t kSweepingMode = 1;

// Values at their defaults are left out, so an absent key means a version of 0 or less, a negative
// frame or a false flag.
void SnapshotLoader(const ABLoader& loader, Dataset& dataset)
{
    if (loader.bundleVersion() > 0) {
        dataset.Set("loader.bundleVersion", loader.bundleVersion());
    }
    if (loader.loadedFrame() >= 0) {
        dataset.Set("loader.loadedFrame", loader.loadedFrame());
    }
    if (loader.isLoadFromMemory()) {
        dataset.Set("loader.loadFromMemory", true);
    }
    if (loader.loadedFromRequest()) {
        dataset.Set("loader.loadedFromRequest", true);
    }
    if (loader.reqCreateFrame() >= 0) {
        dataset.Set("loader.reqCreateFrame", loader.reqCreateFrame());
    }
}

} // namespace

AssetBundleItem::AssetBundleItem(Shared<BundleInfo> info, std::string_view entryAssetPath, EnginePriority priority,
                                 std::string callStack)
    : BaseLoadReq(priority, std::move(callStack)), bundleInfo(std::move(info)), entryAssetPath(entryAssetPath)
{
    // The caches' sweep hands the host a handle to each bundle that it weighs: the handle's anchor is made with the
    // bundle, where the first sweep that weighed it made it in the middle of play.
    refAnchor();
}

void AssetBundleItem::inc_ref()
{
    // A new holder ends the run of skipped sweeps, so the count and its stars begin again at 0.
    m_gcSkip = 0;
    ++m_ref;
}

void AssetBundleItem::dec_ref(std::string_view cue)
{
    // A count below 0 would cancel the next holder's reference.
    if (UDebug::Ensure(m_ref > 0, "ABM: dec_ref: __ref > 0, hint: '{0}'", cue)) {
        --m_ref;
    }
}

BundleStatus AssetBundleItem::status() const
{
    // The order matters: an open bundle counts as loaded even if an error is set, and `Ready` is
    // left for a loader that is done with neither a bundle nor an error.
    if (tryAssetBundle()) {
        return BundleStatus::Loaded;
    }
    if (!error().empty()) {
        return BundleStatus::Error;
    }
    return isDone() ? BundleStatus::Ready : BundleStatus::Loading;
}

void AssetBundleItem::Dispose(bool onExit)
{
    m_disposed = true;
    // The member is emptied before the loader is disposed of, so a second call finds nothing to
    // do.
    if (const Shared<ABLoader> held = std::exchange(loader, nullptr)) {
        // A strong or weak count above 0 tells the loader that objects may still be in use.
        held->Dispose({.weak = m_weakref > 0 || m_ref > 0, .onExit = onExit});
    }
}

std::optional<int32_t> AssetBundleItem::AskHost(const DataCacheAge& age, int32_t mode)
{
    std::optional<int32_t> answer;
    if (const ABMApi::CollectableChecker& checker = hooks().ExtraCheckBundleIsCollectable) {
        // The weight falls by one with each skip that the hook has asked for: after three it is
        // -3. Reductions pass 0.
        const float weight = mode == kSweepingMode ? static_cast<float>(-m_gcSkip) : 0;
        Utils::PCall([&] { answer = checker(BundleCacheItem{age, bundleInfo, this, m_weakref, weight}, mode); });
    }
    return answer;
}

AssetBundleItem::Liveness AssetBundleItem::CheckAlive(const DataCacheAge& age)
{
    if (!hasValidLoader()) {
        return {};
    }
    if (bundleInfo->immortal() || m_ref > 0) {
        return {.alive = true};
    }
    // Without an answer the bundle counts as collectable, so a missing or throwing hook doesn't
    // keep it open.
    const int32_t answer = AskHost(age, kSweepingMode).value_or(1);
    if (answer > 0) {
        m_gcSkip = 0;
        return {};
    }
    // An answer of 0 or less is a negated set of flags. For example, -9 gives 9, which is
    // `KeepAlive` and `Skip`: the record lives and its skip count grows by one. With -4, `Weak`
    // alone, the weak count grows but the record isn't kept alive. A plain 0 keeps it alive with
    // no other effect.
    const auto wishes = static_cast<CollectOP>(-answer);
    m_weakref += HasFlag(wishes, CollectOP::Weak) ? 1 : 0;
    m_gcSkip += HasFlag(wishes, CollectOP::Skip) ? 1 : 0;
    return {.alive = answer == 0 || HasFlag(wishes, CollectOP::KeepAlive), .touch = HasFlag(wishes, CollectOP::Touch)};
}

bool AssetBundleItem::CheckRemoveable(const DataCacheAge& age)
{
    if (!hasValidLoader()) {
        return true;
    }
    // The host is asked last, for unreferenced and mortal bundles alone. Here 0 and negative
    // answers both mean no, and their flags are not applied.
    return m_ref == 0 && !bundleInfo->immortal() && AskHost(age, kReducingMode).value_or(1) > 0;
}

void AssetBundleItem::Snapshot(Dataset& dataset) const
{
    if (const Ref<Bundle> bundle = tryAssetBundle()) {
        dataset.Set("assetBundle", bundle->instanceId());
    }
    dataset.Set("ref", m_ref);
    dataset.Set("weakref", m_weakref);
    if (isPinned()) {
        dataset.Set("isPinned", true);
    }
    if (!isDone()) {
        dataset.Set("isDone", false);
    }
    if (!error().empty()) {
        dataset.Set("error", error());
    }
    if (loader) {
        SnapshotLoader(*loader, dataset);
    }
}

Value AssetBundleItem::ToJSON() const
{
    Value json = Value::Map{{"info", bundleInfo->ToJSON()},
                            {"isDone", isDone()},
                            {"loader", loader ? loader->ToJSON() : Value("null")},
                            {"ref", m_ref}};
    if (m_gcSkip > 0) {
        json.Set("extraCollectable", m_gcSkip);
    }
    json.Set("weakref", m_weakref);
    if (isPinned()) {
        json.Set("pinned", m_pinned);
    }
    if (!error().empty()) {
        json.Set("error", error());
    }
    return json;
}

std::string AssetBundleItem::DescribeRef() const
{
    // A count of 0 after two skips reads `0**`.
    return std::to_string(m_ref) + std::string(m_gcSkip, '*');
}

} // namespace Dynamo
