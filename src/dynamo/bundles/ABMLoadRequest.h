#pragma once

#include "dynamo/bundles/BundleLock.h"
#include "dynamo/common/SharedAssetReq.h"

namespace Dynamo {

enum class RequestStatus : int32_t { None, LoadBundle, WaitBundle, LoadAsset, PostLoadAsset, Done, Failed, Canceled };
ENGINE_ENUM(RequestStatus, None, LoadBundle, WaitBundle, LoadAsset, PostLoadAsset, Done, Failed, Canceled);

/// The asynchronous load of an asset from its bundle. `AssetRequestQueue` moves it through its states.
struct ABMLoadRequest final : SharedAssetReq {
    ABMLoadRequest(std::string_view path, const Type* type, AssetLoadFlag flags, EnginePriority priority,
                   Shared<BundleInfo> bundle)
        : SharedAssetReq(path, type, flags, priority, AssetOwner::Scope_AssetBundleManager),
          bundleInfo(std::move(bundle))
    {}

    const Shared<BundleInfo> bundleInfo;
    BundleLock bundles;
    /// Set while the engine loads the asset.
    Shared<AssetRequest> req;
    int32_t reqBeginTimeMS = 0;
    RequestStatus status = RequestStatus::None;
    float progress = 0;
};

} // namespace Dynamo
