/*
 * Loads built-in resources and answers the callers later, from Tick. Load joins a caller to an
 * open request for the same thing or starts a new one; m_requests keeps the order of arrival,
 * while m_table finds callers by id. Handle retires a cancelled request, and for a ready one it
 * takes the result, delivers it and then retires the request.
 */
#include "dynamo/loader/EngineResourceQueue.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/loader/DeliveryPhase.h"
#include "engine/assets/Resources.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AsyncOperationRecorder.h"

namespace Dynamo {

ID64 EngineResourceQueue::Load(std::string_view path, std::string_view fullAssetPath, const AssetCallback& callback,
                               const Type& type, AssetLoadFlag flags, EnginePriority priority)
{
    const ID64 id = EngineResourceReq::GenAsyncID();
    if (!callback) {
        // This id enters no table, so a query for it finds nothing that is still loading.
        return id;
    }
    // A resource path has no extension, so the same one may name assets of several types.
    Shared<EngineResourceReq> request = m_table.FindOpen(path);
    // Asking twice for one path with the same type and flags gives one request with two ids;
    // asking for another type starts a second request. A shared request keeps the flags and
    // priority of its first caller.
    if (!request || !request->Matches(&type, flags, AssetLoadFlag::LoadAssetWithSubAssets)) {
        request = MakeShared<EngineResourceReq>(path, &type, flags, priority, AssetOwner::Scope_EngineResourcesLoader);
        request->fullAssetPath = fullAssetPath;
        StartEngineLoad(*request);
        m_requests.push_back(request);
    }
    m_table.AddCaller(request, id, callback);
    return id;
}

void EngineResourceQueue::StartEngineLoad(EngineResourceReq& request)
{
    // With neither a loader nor objects, TakeResult has nothing to wait for and makes its record
    // from an empty list.
    if (request.path.empty()) {
        return;
    }
    // LoadAll runs to its end inside Load, yet the callers are still answered from Tick.
    if (HasFlag(request.flags, AssetLoadFlag::LoadAssetWithSubAssets)) {
        request.syncReturnedAssets = Resources::LoadAll(request.path, *request.type);
    } else if (!Application::profile().isPlaying) {
        request.syncReturnedAssets = {Resources::Load(request.path, *request.type)};
    } else {
        request.asyncLoader = Resources::LoadAsync(request.path, *request.type);
        AsyncOperationRecorder::Add(request.asyncLoader, request.priority, 0, {},
                                    TextOr(request.fullAssetPath, request.path));
    }
}

void EngineResourceQueue::OfferSyncResult(std::string_view path, const Type* type, AssetLoadFlag flags,
                                          const HandleRef<AssetObject>& asset)
{
    const Shared<EngineResourceReq> request = m_table.FindOpen(path);
    if (asset && request && !request->loadedAsset() &&
        request->Matches(type, flags, AssetLoadFlag::LoadAssetWithSubAssets)) {
        // TakeResult then finds the asset set and no longer waits for asyncLoader.
        request->SetLoadedAsset(asset);
    }
}

bool EngineResourceQueue::wantsUpdatePhase() const
{
    return std::ranges::any_of(m_requests, &WantsUpdatePhase, &EngineResourceReq::flags);
}

void EngineResourceQueue::Tick()
{
    const size_t count = m_requests.size();
    // With 3 requests at the start, one added by a callback makes 4, but index 3 is left for the
    // next Tick. If a callback clears the queue instead, the bound drops to 0 and the loop ends.
    for (size_t i = 0; i < std::min(count, m_requests.size()); ++i) {
        // The copy keeps the request alive when a callback clears m_requests or makes it
        // reallocate.
        const Shared<EngineResourceReq> request = m_requests[i];
        Handle(*request);
    }
    std::erase_if(m_requests, [](const Shared<EngineResourceReq>& request) { return request->isRetired(); });
}

void EngineResourceQueue::Handle(EngineResourceReq& request)
{
    if (request.canceled()) {
        m_table.Retire(request, true);
    } else if (request.acceptsCallbacks() && MayDeliverNow(request.flags) && TakeResult(request)) {
        m_table.Deliver(request, "EngineResourceReq.Callback", settings().EngineResourceReqCallback_LatencyMaxTimeMS);
        request.OnLoadRequestStepFinished();
        m_table.Retire(request, true);
    }
}

bool EngineResourceQueue::TakeResult(EngineResourceReq& request)
{
    if (request.assetIsLoaded()) {
        return true;
    }
    const Shared<AssetRequest>& loader = request.asyncLoader;
    if (loader && !(loader->isDone() && request.ItsTimeToAsyncLoad(request.path, BaseLoadReq::LoadType::LoadAsset))) {
        return false;
    }
    Utils::PCall([&] {
        const AssetOrigin origin{request.path, request.type,        request.flags,
                                 {},           request.callStack(), request.fullAssetPath};
        request.SetLoadedAsset(MakeRecord(loader ? AssetObject::Objects{loader->asset()} : request.syncReturnedAssets,
                                          request.flags, origin));
    });
    WarnOfLatency("EngineResourceReq", request.startTime(), settings().EngineResourceReq_LatencyMaxTimeMS,
                  request.path);
    // Also true when the record could not be made, so that the callers get an answer instead of
    // waiting for ever.
    return true;
}

void EngineResourceQueue::Clear()
{
    // The member is emptied first, so a load added during the retiring lands in a fresh list and
    // is not dropped with the old ones.
    for (const Shared<EngineResourceReq>& request : std::exchange(m_requests, {})) {
        m_table.Retire(*request, true);
    }
}

} // namespace Dynamo
