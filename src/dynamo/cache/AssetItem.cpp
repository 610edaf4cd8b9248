/*
 * Holds the state of one cached asset from its first request until the cache drops it. A load ends
 * in `SetResult`, either directly or through the callback from `MakeCompletion`, and
 * `FinishAsyncCallbacks` then tells the waiting callers. The reference count and the load number
 * steer this: the count decides when a load is given up and whether the item may be collected, and
 * the number marks completions that come too late.
 */
#include "dynamo/cache/AssetItem.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/common/SharedAssetReq.h"
#include "engine/assets/Resources.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Texture.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/services/ShaderCache.h"

namespace Dynamo {
namespace {

ID64Generator g_assetItemIdGen;

std::string CaptureStackInfo()
{
    if (!IsLoadTracingOn()) {
        return {};
    }
    const std::string callStack = UDebug::GetCallStack(2);
    std::string extra;
    if (hooks().ParseCallstackExtraInfo) {
        Utils::PCall([&] { extra = hooks().ParseCallstackExtraInfo(callStack); });
    }
    return extra.empty() ? callStack : callStack + "\n[Extra]\n" + extra;
}

void UnloadTextures(const Material& material)
{
    for (const PropertyId id : {ShaderCache::PropId_MainTex, ShaderCache::PropId_MainAlphaTex}) {
        if (const Ref<Texture> texture = material.GetTexture(id)) {
            Resources::UnloadAsset(texture);
        }
    }
}

} // namespace

// `imageSize` depends on the tag of the first load alone. A later load that adds `Image2d` to the
// item's tags does not fill it in.
AssetItem::AssetItem(std::string_view assetPath, Weak<Cache> owner, const Type* loadType, AssetTag tag)
    : assetPath(assetPath),
      loadType(loadType),
      imageSize(tag == AssetTag::Image2d ? ImageInfo::GetImageInfo(assetPath) : std::nullopt),
      stackInfo(CaptureStackInfo()),
      tag(tag),
      m_id(g_assetItemIdGen.GenerateUUID()),
      m_owner(std::move(owner))
{}

void AssetItem::Release()
{
    // The count never falls below zero. Going from 3 to 2 leaves a running load alone; going from
    // 2 to 1 leaves only the cache's reference and cancels it.
    m_refCount = std::max(m_refCount - 1, 0);
    if (m_refCount <= 1) {
        Cancel();
    }
    if (const Shared<Cache> cache = m_owner.Lock()) {
        // Counts as a use, so that the asset does not go the moment it is released.
        cache->Get(assetPath, false);
    }
}

void AssetItem::Cancel()
{
    // Raised before the loader is told, so that a completion called during the cancelling already
    // counts as outdated.
    ++m_loadNumber;
    if (ID64 id = std::exchange(m_asyncId, ID64::Zero); id != ID64::Zero) {
        AssetLoader::CancelAsyncLoading(id);
    }
}

AssetCallback AssetItem::MakeCompletion()
{
    return [self = HandleRef<AssetItem>(this), number = m_loadNumber](HandleRef<AssetObject> asset) {
        // A completion made at load number 0 no longer matches once `Cancel` has raised it to 1.
        // Its asset has then arrived for nobody, and is deleted unless something else owns it.
        if (self && self->m_loadNumber == number) {
            // Cleared first, because `SetResult` ends in `Cancel`, which would otherwise try to
            // cancel the load that has just finished.
            self->m_asyncId = ID64::Zero;
            self->SetResult(asset);
            self->FinishAsyncCallbacks();
        } else if (asset && !asset->hasOwner()) {
            AssetObject::Delete(asset);
        }
    };
}

void AssetItem::SetResult(const HandleRef<AssetObject>& asset)
{
    // Set for a null asset as well, so `ready` tells that an answer exists, not that it is a good
    // one.
    m_ready = true;
    m_asset = asset;
    if (asset) {
        asset->SetManagerKey(assetPath);
        asset->SetOwner(AssetOwner::Scope_AssetCache, this);
    }
    Cancel();
}

void AssetItem::AddAsyncCallback(uint32_t reqId, const AssetHandleCallback& callback)
{
    if (callback) {
        m_asyncCallbacks.push_back({reqId, callback});
    }
}

void AssetItem::RemoveReq(uint32_t reqId)
{
    std::erase_if(m_asyncCallbacks, [reqId](const CallbackInfo& waiting) { return waiting.id == reqId; });
}

void AssetItem::FinishAsyncCallbacks()
{
    // A callback may have the cache drop this item.
    const HandleRef<AssetItem> self(this);
    while (self && !m_asyncCallbacks.empty()) {
        // Taken out of the list before the call, since the callback may add or remove entries and
        // so invalidate a reference into the vector.
        const CallbackInfo waiting = std::move(m_asyncCallbacks.front());
        m_asyncCallbacks.erase(m_asyncCallbacks.begin());
        Utils::PCall(waiting.asyncCallback, waiting.id, m_asset);
    }
}

DataCacheCollectableFlag AssetItem::Collectable() const
{
    using enum DataCacheCollectableFlag;
    // A failed item goes even while it is held, so that its path is tried again; but not before its callers know.
    const bool isNeeded = m_asset || isLoading() || !m_asyncCallbacks.empty();
    // A loaded asset with one handle has a count of 2 and is kept; at 1 it may go. A failed load
    // with a count of 2 and no waiting callbacks may go at once.
    return isNeeded && m_refCount > 1 ? No | Touching : Yes;
}

void AssetItem::Discard()
{
    // Without an owner, `Release` no longer refreshes any cache entry, and `Unload` leaves a
    // material's textures alone.
    m_owner = nullptr;
    if (m_asset) {
        m_asset->Discard();
    }
}

void AssetItem::Unload()
{
    // Done first, so that handles already read as empty when the load is cancelled and the asset
    // is given up.
    m_id = ID64::Zero;
    Cancel();
    // Fetched before the record is released below, while its object can still be reached.
    const Ref<Material> material = m_asset ? m_asset->obj().As<Material>() : nullptr;
    if (material && tag == AssetTag::Image2dMaterial && m_owner) {
        UnloadTextures(*material);
    }
    ReleaseUnclaimed(m_asset, AssetOwner::Scope_AssetCache, this, false);
}

} // namespace Dynamo
