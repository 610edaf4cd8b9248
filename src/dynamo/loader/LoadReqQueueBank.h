#pragma once

#include "dynamo/loader/EngineResourceQueue.h"
#include "dynamo/loader/LoadReqQueue.h"

namespace Dynamo {

/// The run's queues of spawns, one for each template, and its loads of built-in resources:
/// `Service<LoadReqQueueBank>()`.
class LoadReqQueueBank {
public:
    EngineResourceQueue& resources() { return m_resources; }

    /// Queues a spawn, and returns its id.
    ID64 CreateReq(std::string_view filePath, const InstanceCallback& callback, Ref<SpawnPool> pool,
                   const PoolLoadArgs& args);
    bool CancelReq(ID64 reqId);
    bool IsReqLoading(ID64 reqId) const { return m_queueOfReq.ContainsKey(reqId); }
    Shared<LoadReqQueue> FindLoadingQueue(std::string_view filePath) const;

    /// For both the update and the late update. The first is used only while some request asks for it.
    void Tick();
    void Clear();
    bool IsLoading() const { return !m_queues.empty() || !m_resources.isEmpty(); }

private:
    bool IsDueInThisPhase();
    void TickSpawns();
    void RemoveQueue(const Shared<LoadReqQueue>& queue);

    /// In the order of their making.
    std::vector<Shared<LoadReqQueue>> m_queues;
    Dictionary<std::string, Shared<LoadReqQueue>> m_queueOfPath;
    Dictionary<ID64, Shared<LoadReqQueue>> m_queueOfReq;
    EngineResourceQueue m_resources;
    int32_t m_lastTickFrame = -1;
};

} // namespace Dynamo
