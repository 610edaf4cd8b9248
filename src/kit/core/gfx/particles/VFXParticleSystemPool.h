#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <array>

namespace Engine {
class ParticleSystem;
class ParticleSystemRenderer;
} // namespace Engine

namespace OrvenKit::Gfx {

using Engine::ParticleSystem;
using Engine::ParticleSystemRenderer;

/// How a caller gives particle systems back: `No` destroys them (the caller does), `New` is the first release of an
/// effect template's own systems, `Recycled` the release of systems that came from the pool.
enum class PoolingType : int32_t { No = 0, New = 1, Recycled = 2 };

/// A stock of inactive, bare particle-system objects, children of the pool's node, from which rebuilt effects take
/// their systems and to which recycled effects give them back. The stock is measured against a water level that each
/// scene sets; in the background the pool destroys surplus objects and makes missing ones, one at most every 0.2 s.
///
/// It also carries the switch that has rebuilt particle renderers sort by their first material.
class VFXParticleSystemPool final : public BehaviourSingleton<VFXParticleSystemPool> {
    ENGINE_TYPE(VFXParticleSystemPool, BehaviourSingleton<VFXParticleSystemPool>);

public:
    static constexpr std::string_view DefaultPSName = "[Pooled-PS]";
    static constexpr int32_t MaxRecord = 8;
    static constexpr int32_t InitCapacity = 32;

    /// A new inactive "[Pooled-PS]" object with a particle system and nothing else, outside the pool and uncounted.
    static Ref<ParticleSystem> CreateTemplate();
    /// Clears what a renderer draws with: its material and its mesh.
    static void ResetPSR(Ref<ParticleSystemRenderer> renderer);

    /// One object out of the stock, still inactive, or a new one when the stock is empty. It belongs to the caller.
    Ref<ParticleSystem> Alloc();
    /// Puts an object back, or destroys it when the pool has no node; nothing for a missing one. Clears the reference.
    void Free(Ref<ParticleSystem>& particleSystem, PoolingType poolingType);
    void Free(Ref<Transform>& node, PoolingType poolingType);
    /// Makes objects at once until the stock holds at least `count`, where the background would make them one by one
    /// in the frames to come; the water level and the statistics are left as they are.
    void Restock(int32_t count);
    /// Destroys the first pooled object at once; false when there is none.
    bool Pop();

    /// Whether a despawned effect gives its particle systems back. Each answer lowers the odds of the next until an
    /// allocation or release works them out again.
    bool IsRecycleAble();

    /// Back to the initial stock, 32 objects.
    void ClearPool() { ResizePool(0); }
    /// To `capacity` objects, 32 when below 1, and the statistics start afresh.
    void ResizePool(int32_t capacity);
    /// The statistics start afresh with a new water level, at least 1.
    void ResetStatus(int32_t waterLevelFreeCount);
    void InitRecorder();
    void UpdateRatio();
    /// Takes a sample of the free count, as the pool does every 2 s.
    void UpdateStatus();

    bool dynamicSortingOrder() const { return m_dynamicSortingOrder; }
    void SetDynamicSortingOrder(bool dynamic) { m_dynamicSortingOrder = dynamic; }

    float freeRatio() const { return m_freeRatio; }
    float avgFreeRatio() const { return m_avgFreeRatio; }
    float recycleProbability() const { return m_recycleProbability; }
    int32_t freeCount() const { return m_freeCount; }
    int32_t avgFreeCount() const { return m_avgFreeCount; }
    int32_t waterLevelFreeCount() const { return m_waterLevelFreeCount; }
    bool tickForRecycle() const { return m_tickForRecycle; }
    bool tickForSupply() const { return m_tickForSupply; }

protected:
    void OnInitialize() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    int32_t ChildCount() const;
    /// Twice the water level, at least 1: the stock at which the ratios are 1.
    float FullStock() const;
    Routine SlowUpdate();
    Routine Recycling();
    Routine Suppling();

    bool m_dynamicSortingOrder = true;
    float m_freeRatio = 0;
    float m_avgFreeRatio = 0;
    float m_recycleProbability = 0;
    int32_t m_freeCount = 0;
    int32_t m_avgFreeCount = 0;
    int32_t m_waterLevelFreeCount = InitCapacity;
    std::array<int32_t, MaxRecord> m_avgFreeRecords{};
    int32_t m_freeRecordSum = 0;
    int32_t m_recordPos = 0;
    bool m_tickForRecycle = false;
    bool m_tickForSupply = false;
    Ref<Transform> m_transform;
};

} // namespace OrvenKit::Gfx
