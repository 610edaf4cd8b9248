#pragma once

#include "dynamo/common/BaseLoadReq.h"
#include "kit/core/assets/records/AssetObject.h"

#include <vector>

namespace Dynamo {

/// The asynchronous load of one path, which all who ask for that path meanwhile share. Its type, flags and priority are
/// the first caller's. It owns its record until a receiver takes that over.
class SharedAssetReq : public BaseLoadReq {
public:
    struct Callback {
        ID64 id;
        AssetCallback asyncCallback;
        int32_t startTime = 0;
    };

    SharedAssetReq(std::string_view path, const Type* type, AssetLoadFlag flags, EnginePriority priority,
                   AssetOwner::Scope scope);

    /// Ids must ascend.
    void AddCallback(ID64 id, const AssetCallback& callback);
    /// Withdrawing the last one cancels the request.
    void RemoveCallback(ID64 id);
    const std::vector<Callback>& callbacks() const { return m_callbacks; }
    ID64 firstReqId() const { return m_callbacks.empty() ? ID64::Zero : m_callbacks.front().id; }
    bool canceled() const { return m_callbacks.empty() && !m_delivering; }

    /// False once the callbacks have begun: a load from inside one needs a request of its own.
    bool acceptsCallbacks() const { return !m_callbacks.empty() && !m_delivering; }
    /// Whether a load of that kind gives what this request's callers asked for. A null type fits any.
    bool Matches(const Type* otherType, AssetLoadFlag otherFlags, AssetLoadFlag flagsThatCount) const;

    /// There is a result, which may be null.
    bool assetIsLoaded() const { return m_assetIsLoaded; }
    const HandleRef<AssetObject>& loadedAsset() const { return m_loadedAsset; }
    void SetLoadedAsset(HandleRef<AssetObject> asset);

    /// Calls the callbacks in order, each after `forget` has been given its id. They may withdraw one another.
    void Deliver(const std::function<void(ID64)>& forget, std::string_view latencyName, int32_t latencyLimitMS);

    /// Drops the callbacks, and deletes a record that nobody took over. A weak release leaves its objects loaded.
    void Retire(bool weak);
    bool isRetired() const { return m_retired; }

    const std::string path;
    const Type* const type;
    const AssetLoadFlag flags;

private:
    AssetOwner::Scope m_scope;
    std::vector<Callback> m_callbacks;
    HandleRef<AssetObject> m_loadedAsset;
    bool m_assetIsLoaded = false;
    bool m_delivering = false;
    bool m_retired = false;
};

/// Deletes a record that has no owner or is still that holder's, and empties the handle in any case.
void ReleaseUnclaimed(HandleRef<AssetObject>& asset, AssetOwner::Scope scope, const void* holder, bool weak);

/// The record of a load's objects: of them all with `LoadAssetWithSubAssets`, else of the first. Null without any.
HandleRef<AssetObject> MakeRecord(AssetObject::Objects objects, AssetLoadFlag flags, const AssetOrigin& origin);

} // namespace Dynamo
