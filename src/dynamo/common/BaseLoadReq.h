#pragma once

#include "dynamo/Dynamo.h"
#include "engine/core/Shared.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/base/runtime/refs/IRefable.h"

#include <optional>
#include <string>

namespace OrvenKit {
class DatasetValue;
}

namespace Dynamo {

/// What every queued piece of loading has: its times, its priority, and the test of whether its next step may run.
class BaseLoadReq : public IRefable {
public:
    enum class LoadType : int32_t { Unknown, LoadAssetBundle, LoadAsset, PostLoadAsset, Instantiate, SpawnPrefab };

    BaseLoadReq(EnginePriority priority, std::string callStack);

    ID64 GetRefID() const override { return m_id; }

    int32_t startTime() const { return m_startTime; }
    int32_t livePeriod() const;
    /// Since the first time test.
    int32_t waitPeriod() const;
    /// Empty unless loads are traced.
    const std::string& callStack() const { return m_loadCallStack; }

    /// True while the frame has time to spare, and once the request has waited for its priority's block time.
    bool ItsTimeToAsyncLoad(std::string_view key, LoadType type);
    /// Follows a step that the test allowed.
    void OnLoadRequestStepFinished();

    EnginePriority priority;

private:
    ID64 m_id;
    int32_t m_startTime;
    std::optional<int32_t> m_waitStartTime;
    std::string m_loadCallStack;
    /// Belongs to the hooks.
    Shared<DatasetValue> m_customData;
};

} // namespace Dynamo
