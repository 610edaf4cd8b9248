/*
 * Carries one shared load from its callers' callbacks to the release of its result. SetLoadedAsset
 * stores the record in this request's name, Deliver hands it to the callbacks one by one, and
 * Retire deletes it if no receiver has become its owner meanwhile.
 */
#include "dynamo/common/SharedAssetReq.h"

#include "dynamo/common/Diagnostics.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"

#include <algorithm>

namespace Dynamo {

SharedAssetReq::SharedAssetReq(std::string_view path, const Type* type, AssetLoadFlag flags, EnginePriority priority,
                               AssetOwner::Scope scope)
    : BaseLoadReq(priority, CaptureLoadCallStack()), path(path), type(type), flags(flags), m_scope(scope)
{}

void SharedAssetReq::AddCallback(ID64 id, const AssetCallback& callback)
{
    m_callbacks.push_back({id, callback, Utils::GetSystemTicksMS()});
}

void SharedAssetReq::RemoveCallback(ID64 id)
{
    // The binary search relies on the ascending ids of AddCallback. An unknown id is ignored.
    const auto found = std::ranges::lower_bound(m_callbacks, id, {}, &Callback::id);
    if (found != m_callbacks.end() && found->id == id) {
        m_callbacks.erase(found);
    }
}

bool SharedAssetReq::Matches(const Type* otherType, AssetLoadFlag otherFlags, AssetLoadFlag flagsThatCount) const
{
    const bool sameType = type == otherType || type == nullptr || otherType == nullptr;
    return sameType && (flags & flagsThatCount) == (otherFlags & flagsThatCount);
}

void SharedAssetReq::SetLoadedAsset(HandleRef<AssetObject> asset)
{
    m_assetIsLoaded = true;
    m_loadedAsset = std::move(asset);
    if (m_loadedAsset) {
        m_loadedAsset->SetOwner(m_scope, this);
    }
}

void SharedAssetReq::Deliver(const std::function<void(ID64)>& forget, std::string_view latencyName,
                             int32_t latencyLimitMS)
{
    // Stays set afterwards, so that the emptied list does not read as a cancellation and no new
    // caller joins.
    m_delivering = true;
    while (!m_callbacks.empty()) {
        // The entry leaves the list before its callback runs, because that callback may withdraw
        // others and so change the vector. The loop looks at the front anew each time.
        const Callback callback = std::move(m_callbacks.front());
        m_callbacks.erase(m_callbacks.begin());
        forget(callback.id);
        Utils::PCall(callback.asyncCallback, m_loadedAsset);
        WarnOfLatency(latencyName, callback.startTime, latencyLimitMS, path);
    }
}

void SharedAssetReq::Retire(bool weak)
{
    m_retired = true;
    m_callbacks.clear();
    ReleaseUnclaimed(m_loadedAsset, m_scope, this, weak);
}

void ReleaseUnclaimed(HandleRef<AssetObject>& asset, AssetOwner::Scope scope, const void* holder, bool weak)
{
    HandleRef<AssetObject> record = std::exchange(asset, nullptr);
    // A record that a receiver has taken over is left alone; only the handle is emptied.
    if (record && (!record->hasOwner() || record->IsOwnedBy(scope, holder))) {
        if (weak) {
            record->Discard();
        }
        AssetObject::Delete(record);
    }
}

HandleRef<AssetObject> MakeRecord(AssetObject::Objects objects, AssetLoadFlag flags, const AssetOrigin& origin)
{
    if (objects.empty() || !objects.front()) {
        return nullptr;
    }
    if (HasFlag(flags, AssetLoadFlag::LoadAssetWithSubAssets)) {
        return AssetObject::New(std::move(objects), origin);
    }
    // Further objects of the load are dropped here.
    return AssetObject::New(objects.front(), origin);
}

} // namespace Dynamo
