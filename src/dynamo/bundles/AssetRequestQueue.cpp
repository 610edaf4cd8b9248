/*
 * Moves each asynchronous load through its states: take the bundles, wait for them to open, start
 * the engine's load, wait for it, deliver. The frame's walk in HandleAssetLoadingQueue gives a
 * request one call of HandleLoadRequest, which acts on its status, and a false result ends the
 * walk for all queues. Success, failure, cancellation and clearing all end in Retire, which gives
 * back the engine request and the bundle lock. The budget and the count of running engine loads
 * are shared by all requests.
 */
#include "dynamo/bundles/AssetRequestQueue.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/loading/AsyncOperationRecorder.h"

#include <ranges>

namespace Dynamo {
namespace {

using LoadType = BaseLoadReq::LoadType;

constexpr int32_t kOverdueMS = 30000;

// How a request's progress is shared out. The rest comes with the asset.
constexpr float kDependenciesShare = 0.5f;
constexpr float kBundlesOpenProgress = 0.7f;
constexpr float kEngineLoadShare = 0.2f;

std::string DumpAssetBundleRequest(const AssetRequest& request)
{
    return StringUtils::FormatFast("Dump AssetBundleRequest:\n isDone: {0}\n priority: {1}\n progress: {2}",
                                   request.isDone(), request.priority(), request.progress());
}

} // namespace

AssetRequestQueue::AssetRequestQueue(BundleTable& bundles, const UpdateStep& step, std::function<void()> onFailure)
    : m_bundles(bundles), m_step(step), m_onFailure(std::move(onFailure))
{}

void AssetRequestQueue::Add(const Shared<ABMLoadRequest>& request)
{
    // A priority outside the array makes at() throw instead of writing past its end.
    m_requestQueue.at(static_cast<size_t>(request->priority.threadPriority)).push_back(request);
}

void AssetRequestQueue::HandleAssetLoadingQueue(int32_t budget)
{
    if (ABMApi::GetUnloadUnusedAssetsOP()) {
        return;
    }
    m_budgetLeft = budget;
    // The queues are indexed by priority, so the reverse walk serves the highest first.
    for (Queue& queue : m_requestQueue | std::views::reverse) {
        const bool goOn = HandleQueue(queue);
        // Retired requests are swept out only after the queue's walk, so the indexes in
        // HandleQueue stay valid, and also when the walk ended early.
        std::erase_if(queue, [](const Shared<ABMLoadRequest>& request) { return request->isRetired(); });
        if (!goOn) {
            return;
        }
    }
}

bool AssetRequestQueue::HandleQueue(Queue& queue)
{
    // What the callbacks add waits for the next frame.
    const size_t count = queue.size();
    // A callback may clear the queue during the walk, so its present size is checked as well as
    // the starting count.
    for (size_t i = 0; i < std::min(count, queue.size()); ++i) {
        // The copy keeps the request alive if a callback clears the queue or makes it reallocate.
        const Shared<ABMLoadRequest> request = queue[i];
        bool goOn = m_step.ItsTimeToABMStepFoward();
        // When the step throws, goOn is still true: the request is marked as failed, the walk goes
        // on, and a later frame takes it to Fail.
        if (goOn && !Utils::PCall([&] { goOn = HandleLoadRequest(*request); })) {
            request->status = RequestStatus::Failed;
        }
        if (!goOn) {
            return false;
        }
    }
    return true;
}

bool AssetRequestQueue::HandleLoadRequest(ABMLoadRequest& request)
{
    if (request.status == RequestStatus::Done) {
        return true;
    }
    // A canceled request whose engine load is running is not dropped yet. WaitAssetLoading first
    // takes the finished load without making a record, and the next visit ends here, with no
    // callback.
    if (request.canceled() && !request.req) {
        // Another load of the path may hold the same objects by now.
        Retire(request, true);
        return true;
    }
    switch (request.status) {
    case RequestStatus::None:
        StartLoadBundle(request);
        break;
    case RequestStatus::WaitBundle:
        WaitBundleLoading(request);
        break;
    case RequestStatus::LoadAsset:
        if (!request.req) {
            return StartLoadAsset(request);
        }
        WaitAssetLoading(request);
        break;
    case RequestStatus::PostLoadAsset:
        Complete(request);
        break;
    default:
        Fail(request);
    }
    return true;
}

void AssetRequestQueue::StartLoadBundle(ABMLoadRequest& request)
{
    // If Acquire fails, the local lock's destructor gives back whatever references it had already
    // taken.
    BundleLock lock(request.bundleInfo, HasFlag(request.flags, AssetLoadFlag::StrongReferences), request.path);
    if (!m_bundles.Acquire(lock, request.bundleInfo, request.path, request.priority, request.callStack())) {
        request.status = RequestStatus::Failed;
        return;
    }
    request.bundles = std::move(lock);
    request.status = RequestStatus::WaitBundle;
    // Checked at once, so that bundles which are already open do not cost the request another
    // frame.
    WaitBundleLoading(request);
}

void AssetRequestQueue::WaitBundleLoading(ABMLoadRequest& request)
{
    // With one of two dependencies open this gives 0.5 * 0.5 = 0.25. The jump to 0.7 needs the
    // root bundle open too.
    request.progress = request.bundles.dependencyProgress() * kDependenciesShare;
    if (request.bundles.hasFailed()) {
        request.status = RequestStatus::Failed;
    } else if (request.bundles.isOpen()) {
        request.status = RequestStatus::LoadAsset;
        request.progress = kBundlesOpenProgress;
    }
}

AssetOrigin AssetRequestQueue::OriginOf(const ABMLoadRequest& request) const
{
    return {request.path, request.type, request.flags, request.bundles.MakeReference(m_bundles.owner()),
            request.callStack()};
}

bool AssetRequestQueue::StartLoadAsset(ABMLoadRequest& request)
{
    // A scene's record holds no object, only the bundle.
    if (!request.assetIsLoaded() && request.bundleInfo->assetType == AssetType::Level) {
        request.SetLoadedAsset(AssetObject::New(Ref<Object>(), OriginOf(request)));
    }
    if (request.assetIsLoaded()) {
        request.status = RequestStatus::PostLoadAsset;
        return true;
    }
    // The test is for below zero, so a budget of 2 lets a third load start (2, 1, 0, then -1) and
    // refuses the fourth. Refusal gives false, so that later requests cannot overtake this one.
    if (m_budgetLeft < 0 || !request.ItsTimeToAsyncLoad(request.path, LoadType::LoadAsset)) {
        return false;
    }
    const FunctionCallStackScope scope(request.path);
    const Ref<Bundle> bundle = request.bundles.rootBundle();
    const Type& type = request.type != nullptr ? *request.type : TypeOf<Object>();
    request.req = HasFlag(request.flags, AssetLoadFlag::LoadAssetWithSubAssets)
                      ? bundle->LoadWithSubAssetsAsync(request.path, type)
                      : bundle->LoadAsync(request.path, type);
    request.reqBeginTimeMS = Utils::GetSystemTicksMS();
    ++m_curAssetLoadAsyncReqCount;
    --m_budgetLeft;
    AsyncOperationRecorder::Add(request.req, request.priority);
    request.OnLoadRequestStepFinished();
    return true;
}

Shared<AssetRequest> AssetRequestQueue::TakeEngineRequest(ABMLoadRequest& request)
{
    // The count must be adjusted before req is emptied. A second call finds null and subtracts
    // nothing, so Retire may call this whether or not a load is running.
    m_curAssetLoadAsyncReqCount -= request.req ? 1 : 0;
    return std::exchange(request.req, nullptr);
}

void AssetRequestQueue::WaitAssetLoading(ABMLoadRequest& request)
{
    // The asset may also have arrived by another route; the engine's request is then given up even
    // if it is unfinished, and its result is not read.
    if (request.req->isDone() || request.assetIsLoaded()) {
        const Shared<AssetRequest> load = TakeEngineRequest(request);
        if (!request.assetIsLoaded() && !request.canceled()) {
            request.SetLoadedAsset(MakeRecord(load->allAssets(), request.flags, OriginOf(request)));
        }
        WarnOfLatency("LoadAssetAsync", request.reqBeginTimeMS, settings().ABMLoadAsync_LatencyMaxTimeMS, request.path);
        WarnOfLatency("ABMLoadRequest", request.startTime(), settings().ABMLoadRequest_LatencyMaxTimeMS, request.path);
        request.status = RequestStatus::PostLoadAsset;
        request.progress = 1;
    } else if (Utils::GetSystemTicksMS() - request.reqBeginTimeMS < kOverdueMS) {
        // A running load uses up budget in every frame that visits it, not just when it starts. At
        // half the engine's progress the request shows 0.7 + 0.2 * 0.5 = 0.8.
        --m_budgetLeft;
        request.progress = kBundlesOpenProgress + kEngineLoadShare * request.req->progress();
    } else {
        // Taking the request lowers the running count, and the temporary keeps it alive until its
        // dump is made. A load becomes overdue at exactly 30000 ms.
        ULogFile::sharedInstance().LogError("ABM: AssetBundleRequest over time! LoadAssetAsync: {0}, {1}", request.path,
                                            DumpAssetBundleRequest(*TakeEngineRequest(request)));
        request.status = RequestStatus::Failed;
    }
}

void AssetRequestQueue::Complete(ABMLoadRequest& request)
{
    request.progress = 1;
    // If it is not yet time, the status stays as it is and the next frame tries again, while the
    // walk goes on to other requests.
    if (request.ItsTimeToAsyncLoad(request.path, LoadType::PostLoadAsset)) {
        Deliver(request);
        request.OnLoadRequestStepFinished();
    }
}

void AssetRequestQueue::Fail(ABMLoadRequest& request)
{
    // A synchronous load may have succeeded where this one did not.
    const bool hasAsset = static_cast<bool>(request.loadedAsset());
    Deliver(request);
    if (!hasAsset) {
        ULogFile::sharedInstance().LogError("Load {0} failed. assetType = {1}\n{2}", request.path,
                                            request.bundleInfo->assetType, TextOr(request.callStack(), "..."));
        m_onFailure();
    }
}

void AssetRequestQueue::Deliver(ABMLoadRequest& request)
{
    request.status = RequestStatus::Done;
    m_table.Deliver(request, "ABMLoadRequest.ABMCallback", settings().ABMCallback_LatencyMaxTimeMS);
    // A load of the same path that a callback has started is about to get the same objects.
    Retire(request, m_table.FindByPath(request.path).get() != &request);
}

void AssetRequestQueue::Retire(ABMLoadRequest& request, bool weak)
{
    request.status = RequestStatus::Done;
    TakeEngineRequest(request);
    m_bundles.PushDeferredUnlockBundles(std::move(request.bundles));
    m_table.Retire(request, weak);
}

void AssetRequestQueue::Clear()
{
    for (Queue& queue : m_requestQueue) {
        // The queue is emptied before its requests are retired, which is also what stops a walk in
        // HandleQueue that led here.
        for (const Shared<ABMLoadRequest>& request : std::exchange(queue, {})) {
            Retire(*request, true);
        }
    }
}

} // namespace Dynamo
