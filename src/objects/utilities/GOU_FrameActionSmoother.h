#pragma once

#include "engine/core/Shared.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <deque>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace GOUtility {

using OrvenKit::HandleRef;
using OrvenKit::ID64;

class FrameActionQueue;

/// One costly step that waits for room in a frame. Its key names the kind of step, whose cost the smoother learns.
/// Pooled: the object goes back to its pool the frame after it ran, and handles to it then read as null.
class FrameActionId final : public OrvenKit::IRefable {
public:
    /// From the pool, with a fresh identity.
    static Engine::Shared<FrameActionId> New(int32_t key);

    ID64 GetRefID() const override { return id; }

    ID64 id;
    int32_t key = 0;
    /// Seconds; 0 until the key has a record when the action is first checked.
    float estimatedTimeCost = 0;
    /// Of the last run, in seconds.
    float timeCost = 0;
    /// Seconds of real time; -1 for never.
    float creationTime = -1;
    float beginTime = -1;
    HandleRef<FrameActionQueue> queue;

private:
    friend class FrameActionQueue;
    static void Return(Engine::Shared<FrameActionId> action);
};

/// The actions admitted in one frame.
class FrameActionQueue final : public OrvenKit::IRefable {
public:
    static Engine::Shared<FrameActionQueue> New();

    ID64 GetRefID() const override { return id; }
    /// Returns its actions to their pool, and makes the handles to it stale.
    void Dispose();

    /// An action, and the identity it had when it was admitted.
    struct Admitted {
        bool isValid() const { return action->id == id; }

        Engine::Shared<FrameActionId> action;
        ID64 id;
    };

    std::vector<Admitted> queue;
    float totalEstimatedTimeCost = 0;
    float totalTimeCost = 0;
    int32_t activeFrame = 0;
    ID64 id;
};

/// Spreads costly steps (the asset system's load steps and deferred actions) over frames, so that the time they take
/// in one frame stays within a budget that follows the frame rate. It learns what each kind of step costs, and admits
/// a step while the frame's measured cost plus the step's estimate stays under the budget. One is shared.
class GOU_FrameActionSmoother final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_FrameActionSmoother, Engine::Behaviour);

public:
    struct FrameActionTimeCostRecord {
        int32_t key = 0;
        float timeCost = 0;
    };

    /// The weight of a new measure in the learnt cost.
    static constexpr float TimeCostSmoothFactor = 0.5F;
    static constexpr int32_t MaxRecordNum = 256;

    /// The shared one: found in the scenes, or made under the kit's root.
    static Engine::Ref<GOU_FrameActionSmoother> Ensure();

    /// Seconds that admitted steps may take in this frame; never below a millisecond.
    static float GetFrameBudget();
    /// Of the frame before, what was not the admitted steps.
    static float lastFrameTotalCost();

    /// Whether the step may run now; the caller runs it at once on true. With `queueUp`, a step that does not fit
    /// waits its turn in a later frame. A null action may always run.
    bool CheckExecutable(const Engine::Shared<FrameActionId>& action, bool queueUp);
    /// Once the step has run: learns its cost. Null for a stale or unadmitted action.
    FrameActionId* UpdateActionTimeCost(const HandleRef<FrameActionId>& actionRef);

    /// The learnt cost of a kind of step, which counts as a use of it.
    const FrameActionTimeCostRecord* TryGetRecord(int32_t key);
    bool AddRecord(FrameActionTimeCostRecord record);
    int32_t recordCount() const { return static_cast<int32_t>(m_recordCacheLut.size()); }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnTeardown() override;

private:
    using Records = std::list<FrameActionTimeCostRecord>;

    FrameActionQueue& Append(int32_t activeFrame);

    std::deque<Engine::Shared<FrameActionQueue>> m_frameQueueList;
    /// The most recently used first.
    Records m_recordCacheQueue;
    std::unordered_map<int32_t, Records::iterator> m_recordCacheLut;
};

} // namespace GOUtility
