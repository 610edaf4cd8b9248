#pragma once

#include "dynamo/bundles/ABMLoadRequest.h"
#include "dynamo/bundles/BundleTable.h"
#include "dynamo/common/RequestTable.h"
#include "kit/core/assets/records/NTStringComparer.h"

namespace Dynamo {

/// The pending requests are keyed by path without regard to case, hashed by the bundle library's own factor.
using RequestPathComparer = OrvenKit::BasicNTStringComparer<true, 540791597U>;

/// The asynchronous loads from bundles. Each takes one step a frame: higher priorities first, then in order of arrival.
/// Callbacks may start and cancel loads, and may clear the queue.
class AssetRequestQueue {
public:
    using Queue = std::vector<Shared<ABMLoadRequest>>;

    /// `onFailure` follows the callbacks of a load that has failed.
    AssetRequestQueue(BundleTable& bundles, const UpdateStep& step, std::function<void()> onFailure);

    RequestTable<ABMLoadRequest, RequestPathComparer>& table() { return m_table; }
    std::span<const Queue> queues() const { return m_requestQueue; }
    /// How many of the engine's loads are under way.
    int32_t curAssetLoadAsyncReqCount() const { return m_curAssetLoadAsyncReqCount; }

    void Add(const Shared<ABMLoadRequest>& request);
    /// Ends for the frame where an engine load would start while more than `budget` are under way.
    void HandleAssetLoadingQueue(int32_t budget);
    /// Drops every request without calling back.
    void Clear();

private:
    /// These give false to end the frame's walk.
    bool HandleQueue(Queue& queue);
    bool HandleLoadRequest(ABMLoadRequest& request);
    bool StartLoadAsset(ABMLoadRequest& request);

    void StartLoadBundle(ABMLoadRequest& request);
    static void WaitBundleLoading(ABMLoadRequest& request);
    void WaitAssetLoading(ABMLoadRequest& request);
    Shared<AssetRequest> TakeEngineRequest(ABMLoadRequest& request);
    AssetOrigin OriginOf(const ABMLoadRequest& request) const;
    void Complete(ABMLoadRequest& request);
    void Fail(ABMLoadRequest& request);
    void Deliver(ABMLoadRequest& request);
    void Retire(ABMLoadRequest& request, bool weak);

    BundleTable& m_bundles;
    const UpdateStep& m_step;
    std::function<void()> m_onFailure;
    std::array<Queue, kPriorityCount> m_requestQueue;
    RequestTable<ABMLoadRequest, RequestPathComparer> m_table;
    int32_t m_curAssetLoadAsyncReqCount = 0;
    /// Falls with each engine load that this frame's walk starts or finds running.
    int32_t m_budgetLeft = 0;
};

} // namespace Dynamo
