/*
 * Keeps one shared item per asset path in a generational cache and hands out handles that count as
 * references on it. `Load` and `LoadAsync` both get their item from `FindOrAddItem`; the first
 * gives it a result at once, the second starts a load whose completion does so later. `Remove`,
 * `Sweep` and `DiscardAll` work on the same entries. `Initialize` has to come before the first
 * load, because the lookup uses the cache pointer without testing it.
 */
#include "dynamo/cache/AssetCache.h"

#include "dynamo/cache/AssetHandle.h"
#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/TenSecondGenerations.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace Dynamo {
namespace {

constexpr int32_t kSweepIntervalMS = 1000;
constexpr int32_t kAssetCacheGenerationCount = 60;

bool IsCollectable(const AssetItem& item)
{
    return HasFlag(item.Collectable(), DataCacheCollectableFlag::Yes);
}

void DeliverLater(AssetItem& item)
{
    // This reference bridges the time until the deferred action runs. Without it, a caller that
    // disposes its handle early could bring the count down to the cache's own, and the item could
    // be collected while others still wait.
    item.AddRef();
    DeferredActionQueue::PostSmoothAction([held = HandleRef<AssetItem>(&item)] {
        if (held) {
            held->FinishAsyncCallbacks();
        }
        // Tested again because a callback may have made the cache drop the item, which empties
        // `held`.
        if (held) {
            held->Release();
        }
    });
}

} // namespace

void AssetCache::Initialize()
{
    // A second call keeps the cache that is there, with its entries.
    if (!m_gcCache) {
        m_gcCache = MakeShared<Cache>(Cache::Options{
            .sweepIntervalMS = kSweepIntervalMS,
            .gen = MakeShared<TenSecondGenerations>(kAssetCacheGenerationCount),
            .valueReleaser = [](Shared<AssetItem>& item) { item->Unload(); },
            .collectableFunc = [](const Shared<AssetItem>& item) { return item->Collectable(); },
        });
    }
}

void AssetCache::Uninitialize()
{
    // The member is emptied before `Clear`, so code that clearing sets off and that comes back
    // here finds no cache instead of one that is half cleared.
    if (const Shared<Cache> cache = std::exchange(m_gcCache, nullptr)) {
        cache->Clear();
    }
}

Shared<AssetItem> AssetCache::FindOrAddItem(std::string_view operation, std::string_view assetPath, const Type* type,
                                            AssetTag tag)
{
    Shared<AssetItem> item = m_gcCache->Get(assetPath, false);
    if (!item) {
        item = MakeShared<AssetItem>(assetPath, Weak<Cache>(m_gcCache), type, tag);
        // The item is entered before it has any result, so a second request for the path made
        // during the load finds it and joins it.
        m_gcCache->Add(assetPath, item);
    } else if (type != nullptr && item->loadType != nullptr && !type->IsA(*item->loadType)) {
        ULogFile::sharedInstance().LogError("{0} asset with error type: {1}, asset type : {2}", operation, type->name(),
                                            item->loadType->name());
        // The types are compared only when both are known. An item whose first load named no type
        // serves every later request, since `loadType` never changes.
        return nullptr;
    }
    return item;
}

HandleRef<IAssetHandle> AssetCache::Load(std::string_view assetPath, const Type* type, AssetTag tag,
                                         AssetLoadFlag flags)
{
    const Shared<AssetItem> item = FindOrAddItem("Load", assetPath, type, tag);
    if (!item) {
        return nullptr;
    }
    // A failed load is ready too. Its path gets a handle without an asset, and the loader is not
    // called again until the item has left the cache.
    if (item->ready()) {
        return AssetHandle::New(*item, tag);
    }
    // Also overtakes an asynchronous load of the same path: `SetResult` cancels it, and its late
    // completion is ignored.
    item->SetResult(m_loadFunc(assetPath, type, flags));
    const HandleRef<IAssetHandle> handle = AssetHandle::New(*item, tag);
    // Callers of `LoadAsync` that were waiting for this path get the result here, within this
    // call. The handle is made first, so the item has a user besides the cache while their
    // callbacks run.
    item->FinishAsyncCallbacks();
    return handle;
}

HandleRef<IAssetHandle> AssetCache::LoadAsync(std::string_view assetPath, const AssetHandleCallback& asyncCallback,
                                              const Type* type, AssetTag tag, AssetLoadFlag flags,
                                              std::optional<EnginePriority> priority)
{
    const Shared<AssetItem> item = FindOrAddItem("LoadAsync", assetPath, type, tag);
    if (!item) {
        return nullptr;
    }
    // Only the first caller starts a load. Later ones skip this and just add their callback to the
    // item.
    if (!item->ready() && !item->isLoading()) {
        item->SetAsyncId(
            m_loadAsyncFunc(assetPath, item->MakeCompletion(), type, flags, EnginePriority::GetCurrent(priority)));
    }
    // Still neither ready nor loading means that no load began: the loader returned a zero id and
    // did not call the completion. The empty item is removed, so that the next request tries again
    // instead of finding it.
    if (!item->ready() && !item->isLoading()) {
        Remove(assetPath);
        return nullptr;
    }
    const HandleRef<IAssetHandle> handle = AssetHandle::New(*item, tag);
    item->AddAsyncCallback(handle->id(), asyncCallback);
    // Holds for a cached item and also when the loader called the completion before it returned.
    // That completion ran before this callback was added, so the callback needs a delivery of its
    // own.
    if (item->ready()) {
        DeliverLater(*item);
    }
    return handle;
}

void AssetCache::Sweep(bool force)
{
    if (const Shared<Cache> cache = m_gcCache) {
        cache->Sweep(force ? DataCacheSweepLevel::ForceCollect : DataCacheSweepLevel::Default);
    }
}

bool AssetCache::SetImmortal(std::string_view assetPath, bool enable)
{
    if (!m_gcCache) {
        return false;
    }
    return enable ? m_gcCache->IncreaseImmortalCount(assetPath) : m_gcCache->DecreaseImmortalCount(assetPath);
}

// Returns a copy of the list that shares the entries. Callers can therefore add to and remove from
// the cache while they loop, as `DiscardAll` does.
std::vector<Shared<AssetCache::Cache::Item>> AssetCache::Entries() const
{
    std::vector<Shared<Cache::Item>> entries;
    if (m_gcCache) {
        m_gcCache->ForEachItem([&](const Shared<Cache::Item>& entry) {
            entries.push_back(entry);
            return true;
        });
    }
    return entries;
}

// The result counts every collectable item, but the list gets only those with a managed asset.
// With three collectable items, one of them a failed load, it returns 3 and appends at most 2.
int32_t AssetCache::GetAllCollectableAssets(std::vector<CollectableAsset>& list)
{
    int32_t count = 0;
    for (const Shared<Cache::Item>& entry : Entries()) {
        if (!IsCollectable(*entry->value)) {
            continue;
        }
        ++count;
        const HandleRef<AssetObject>& asset = entry->value->asset();
        if (asset && asset->isManaged()) {
            CollectableAsset& collectable = list.emplace_back();
            static_cast<DataCacheAge&>(collectable) = *entry;
            collectable.key = asset->managerKey();
            collectable.value = asset;
            collectable.collectableWeight =
                m_gcCache->GetGCGenerationStrategy().CollectableWeight(entry->generation, entry->livedTime);
        }
    }
    return count;
}

bool AssetCache::Remove(std::string_view key)
{
    Cache::ItemInfo entry;
    // The order matters: `entry` is filled by the lookup, so its value may be read only after that
    // has succeeded. A missing path and an item still in use both give false.
    return m_gcCache && m_gcCache->TryGetValueInfo(key, entry) && IsCollectable(*entry.value) && m_gcCache->Remove(key);
}

int32_t AssetCache::DiscardAll()
{
    int32_t count = 0;
    for (const Shared<Cache::Item>& entry : Entries()) {
        // Entries from an earlier call stay in the cache under their prefixed keys. They are
        // skipped, so the count covers only what this call discards.
        if (entry->discarded) {
            continue;
        }
        ++count;
        entry->Discard();
        entry->value->Discard();
        std::string key = entry->key;
        m_gcCache->Remove(key, false);
        // What an earlier call discarded under this path may still be held.
        do {
            // Frees the plain path for a new item. If "[discarded] a" is still taken by an older
            // entry, the next round tries "[discarded] [discarded] a".
            key.insert(0, "[discarded] ");
        } while (!m_gcCache->AddItem(key, entry));
    }
    return count;
}

void AssetCache::Dump()
{
    std::vector<Shared<Cache::Item>> entries = Entries();
    // Ascending order puts the entries with the highest immortal count last. The key comes last in
    // the tuple and settles ties.
    std::ranges::stable_sort(entries, {}, [](const Shared<Cache::Item>& entry) {
        return std::tie(entry->immortalCount, entry->generation, entry->livedTime, entry->lastTouchedTime, entry->key);
    });
    std::string text = "AssetCache dump begin...\n";
    for (const Shared<Cache::Item>& entry : entries) {
        const AssetItem& item = *entry->value;
        const bool showsStack = EngineUtils::isEditor() && !item.stackInfo.empty();
        text += StringUtils::FormatFast("{0}: gen = {1}, last = {2}, live = {3}, ref = {4}{5}\n", entry->key,
                                        entry->generation, FormatTimeMS(entry->lastTouchedTime),
                                        FormatTimeMS(entry->livedTime), item.refCount(),
                                        showsStack ? "\n" + item.stackInfo : "");
    }
    ULogFile::sharedInstance().Log(text + "AssetCache dump end.");
}

} // namespace Dynamo
