/*
 * Ties bundle lifetimes to their dependencies, so that a cached bundle stays while another loaded
 * one still depends on it. Setup installs the hooks. RefBundle then forwards references to the
 * library and notes who holds whom, OnUnload takes those notes back, and CheckIsCollectable reads
 * them to keep a bundle, skip it, make it weak or let it go. The hooks share one ABMGCState
 * service.
 */
#include "kit/core/assets/bundles/ABMGC.h"

#include "engine/core/Application.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/services/GlobalStatus.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace OrvenKit::ABMGC {
namespace {

// These are the answers that are not negative. The others negate a CollectOP set: -(Skip |
// KeepAlive) is -(8 + 1) = -9, and -Weak is -4.
constexpr int32_t kCollect = 1;
constexpr int32_t kKeep = 0;
constexpr int32_t kRemovabilityTest = 0;
constexpr int32_t kRegularUnload = 0;

constexpr AssetTypeMask kPlainData = MaskOf(AssetType::Bin) | MaskOf(AssetType::Prefab) | MaskOf(AssetType::Generic);
constexpr AssetTypeMask kSelfSufficient = kPlainData | MaskOf(AssetType::Font) | MaskOf(AssetType::Level);
constexpr AssetTypeMask kCostly = MaskOf(AssetType::Unknown) | MaskOf(AssetType::Mix) | MaskOf(AssetType::Texture);

// A guid is a key in holders only while its set has a member, because CheckIsCollectable tests for
// the key alone.
struct ABMGCState {
    /// For each bundle, the loaded bundles that depend on it.
    std::unordered_map<uint64_t, std::unordered_set<uint64_t>> holders;
    Stat stat;
};

bool HoldsOnly(const BundleInfo& bundle, AssetTypeMask types)
{
    return !HasFlag(bundle.assetTypeMask, ~types);
}

/// Notes `holder` on each of its dependencies that is among the bundles just referenced.
void RecordHolder(uint64_t holder, uint64_t entry, std::span<const uint64_t> entryDeps)
{
    const Shared<BundleInfo> info = ABMApi::GetAssetBundleCacheInfo(holder).bundle;
    if (!info) {
        return;
    }
    for (const uint64_t guid : info->depGuids) {
        // A manifest lists dependencies in no particular order.
        const bool isReferenced = holder == entry || guid == entry || std::ranges::count(entryDeps, guid) > 0;
        if (guid == holder || !isReferenced) {
            continue;
        }
        const BundleCacheItem held = ABMApi::GetAssetBundleCacheInfo(guid);
        if (held.bundle && !held.bundle->immortal() && held.refCount < 1) {
            Service<ABMGCState>().holders[guid].insert(holder);
        }
    }
}

// Looks for holders among the dependencies too, not just at the entry. If A is referenced with B
// and C, and B itself depends on C, then A is noted on both and B on C.
void RecordReference(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags flags)
{
    if (depGuids.empty() && HasFlag(flags, BundleRefFlags::Ref_0)) {
        return;
    }
    RecordHolder(guid, guid, depGuids);
    for (const uint64_t dependency : depGuids) {
        RecordHolder(dependency, guid, depGuids);
    }
}

// The library goes first because RecordReference looks the bundles up in the cache. If it throws a
// std::exception, the holders that can be found are still noted before the exception goes on to
// the caller.
int32_t RefBundle(uint64_t guid, std::span<const uint64_t> depGuids, BundleRefFlags flags,
                  std::span<const BundleRefFlags> depFlags, std::string_view cue)
{
    int32_t lockHash = 0;
    try {
        lockHash = ABMApi::RefBundle(guid, depGuids, flags, depFlags, cue);
    } catch (const std::exception&) {
        RecordReference(guid, depGuids, flags);
        throw;
    }
    RecordReference(guid, depGuids, flags);
    return lockHash;
}

// Gives the highest count of skipped sweeps at which a held bundle is still left alone. The costly
// types are tested first, so a prefab bundle that also contains textures gets 4.
int32_t SweepsAllowed(const BundleInfo& bundle)
{
    if (HasFlag(bundle.assetTypeMask, kCostly)) {
        return 4;
    }
    if (bundle.assetType == AssetType::Prefab || bundle.assetType == AssetType::Level) {
        return bundle.loadFromMemory() ? 1 : 2;
    }
    return 3;
}

std::string TypeNames(const BundleInfo& bundle)
{
    std::vector<std::string_view> names;
    for (const EnumEntry& type : EnumEntries<AssetType>()) {
        if (HasFlag(bundle.assetTypeMask, MaskOf(static_cast<AssetType>(type.value)))) {
            names.push_back(type.name);
        }
    }
    return names.empty() ? std::string(EnumName(bundle.assetType)) : Text::Join(names, ", ");
}

// The item must carry a bundle. One that has Ref_0, was made weak before or has no holders may go
// at once. For a held one, a removability test or an empty dependency list means keep; otherwise
// it is skipped for some sweeps and then made weak, and its refCount lets it go at a later check.
int32_t CheckIsCollectable(const BundleCacheItem& item, int32_t mode)
{
    const BundleInfo& bundle = *item.bundle;
    const auto& holders = Service<ABMGCState>().holders;
    if (HasFlag(bundle.flags, BundleFlags::Ref_0) || item.refCount >= 1 || !holders.contains(bundle.guid)) {
        return kCollect;
    }
    if (mode == kRemovabilityTest || bundle.depGuids.empty()) {
        return kKeep;
    }
    // A weight of -2 means 2 skipped sweeps. A prefab bundle not loaded from memory, and without
    // costly types, is allowed 2 and is skipped again; at -3 it is made weak.
    const int32_t sweepsSkipped = ToInt32(-item.collectableWeight);
    if (sweepsSkipped <= SweepsAllowed(bundle)) {
        return -(Skip | KeepAlive);
    }
    if (UDebug::enabled()) {
        const auto yellow = UDebug::ChangeColor(ColorIndex::Yellow);
        UDebug::Print("ABMGC: Make assetbundle weak for safe unload: '{0}', type: '{1}'", bundle.nameId(),
                      TypeNames(bundle));
    }
    return -Weak;
}

void OnLoaded(const BundleInfo& bundle, bool fromRequest, bool fromMemory)
{
    if (UDebug::enabled()) {
        Stat& stat = Service<ABMGCState>().stat;
        ++stat.open;
        stat.openFromMemory += fromMemory ? 1 : 0;
        stat.openFromRequest += fromRequest ? 1 : 0;
        stat.openImmortal += bundle.immortal() ? 1 : 0;
    }
}

// The holder table is updated outside debug mode as well. The bundle leaves it both as a key and
// as a holder: if only A held B, unloading A erases B's entry, and B becomes collectable.
void OnUnload(const BundleInfo& bundle, bool unloadAllLoadedObjects, int32_t type)
{
    ABMGCState& state = Service<ABMGCState>();
    if (UDebug::enabled()) {
        UDebug::Ensure(type != kRegularUnload || GlobalStatus::appQuited() || !bundle.immortal());
        ++state.stat.close;
        state.stat.closeWithDestroy += unloadAllLoadedObjects ? 1 : 0;
    }
    state.holders.erase(bundle.guid);
    for (const uint64_t dependency : bundle.depGuids) {
        const auto held = state.holders.find(dependency);
        if (held != state.holders.end() && held->second.erase(bundle.guid) > 0 && held->second.empty()) {
            state.holders.erase(held);
        }
    }
}

} // namespace

void Setup()
{
    if (!ABMApi::valid() || !Application::profile().isPlaying) {
        return;
    }
    Service<ABMGCState>().holders.clear();
    Service<ABMGCState>().stat.enabled = true;

    AssetBundleRef::ABRefFlagsConverter() = ABRefFlagsConverter;
    // Only taking a reference is wrapped. Releasing one leaves the holder table as it is until a
    // bundle unloads.
    ABMApi::SetBundleRefVTable(BundleRefVTable{RefBundle, ABMApi::UnrefBundle});
    ABMApi::SetExtraCheckBundleIsCollectableHandler(CheckIsCollectable);
    ABMApi::Slots& slots = ABMApi::slots();
    slots.OnBundleLoaded = OnLoaded;
    slots.OnBundleUnload = OnUnload;
    slots.OnBundleUnloadPreCheck = [](const BundleInfo&, bool isOverBudget) { return !isOverBudget; };
    ULogFile::sharedInstance().Log("ABMGC: Set an extra bundle collectable checker.");
}

// Keeps enabled set, as the hooks remain installed. Bundles that are still loaded lose their
// holders and count as collectable until a later reference notes them again.
void Reset()
{
    ABMGCState& state = Service<ABMGCState>();
    if (state.stat.enabled) {
        state = {.stat = {.enabled = true}};
        ULogFile::sharedInstance().Log("ABMGC: Reset");
    }
}

Stat stat()
{
    return Service<ABMGCState>().stat;
}

// Disable is added for Ref_0 if the bundle holds only self-sufficient types, and for Ref_1 only if
// it holds plain data and has a parent. A Ref_1 bundle of prefabs and a font thus gets Ref_1
// without Disable.
BundleRefFlags ABRefFlagsConverter(const BundleInfo& bundle, const BundleInfo* parent)
{
    using enum BundleRefFlags;
    BundleRefFlags flags = bundle.immortal() ? Immortal : BundleRefFlags::None;
    if (HasFlag(bundle.flags, BundleFlags::Ref_0)) {
        flags |= HoldsOnly(bundle, kSelfSufficient) ? Ref_0 | Disable : Ref_0;
    }
    if (HasFlag(bundle.flags, BundleFlags::Ref_1)) {
        flags |= parent != nullptr && HoldsOnly(bundle, kPlainData) ? Ref_1 | Disable : Ref_1;
    }
    return flags;
}

} // namespace OrvenKit::ABMGC
