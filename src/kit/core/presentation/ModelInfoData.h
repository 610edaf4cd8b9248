#pragma once

#include "engine/core/Shared.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "kit/core/presentation/ModelInfoCache.h"

#include <vector>

namespace Engine {
class Renderer;
class Shape2D;
} // namespace Engine

namespace OrvenKit {

/// The authored description of a character or effect model on its template's root. When it wakes, the game's hook adds
/// the model's information cache, which takes this data as it wakes in turn.
class ModelInfoData final : public BehaviourBinder {
    ENGINE_TYPE(ModelInfoData, BehaviourBinder);

public:
    static InitHook& initHook();
    InitHook GetInitHook() const override { return initHook(); }
    bool IsPrefabRootScript() const override { return true; }

    /// Fills a cache on this object before it first wakes.
    void CopyTo(ModelInfoCache& cache) const;

    bool m_isPlaceholder = false;
    int32_t m_defaultVFXLOD = 3;
    float m_modelHeight = 1;
    Ref<Transform> m_transform;
    Ref<ClipPlayer> m_animation;
    Ref<Animator> m_animator;
    std::vector<Ref<Renderer>> m_mainRenderers;
    std::vector<Ref<Renderer>> m_otherRenderers;
    std::vector<Shared<Gfx::SkinnedMeshInfo>> m_skinnedMeshInfos;
    std::vector<Ref<ParticleSystem>> m_particleSystems;
    std::vector<Ref<TrailRenderer>> m_trailRenderers;
    std::vector<Gfx::VFXInfo_PS> m_particleSystemsInfo;
    std::vector<Gfx::VFXInfo_TR> m_trailRenderersInfo;
    std::vector<Ref<Transform>> m_subSlots;
    std::vector<Ref<Shape2D>> m_allColliders;
    AxisMask m_rotateMask = AxisMask::None;
    std::vector<AnimVfxInfo> m_animVfxInfos;
    Ref<LocalClock> m_clock;
    Ref<Timeline> m_timeline;
    std::vector<Ref<TimelineChild>> m_timelineChildren;
    int32_t m_complexRenderPassCount = 0;
    int32_t m_outlineRenderPassCount = 0;
};

/// Carries a skinned mesh's information and writes it out. The client gives it no hook, so it makes no component.
class SkinnedMeshInfoData final : public BehaviourBinder {
    ENGINE_TYPE(SkinnedMeshInfoData, BehaviourBinder);

public:
    static InitHook& initHook();
    InitHook GetInitHook() const override { return initHook(); }
    /// Anything but a skinned mesh's information clears it.
    void SetSimpleInternalData(const std::any& data) override;
    /// As the table's first entry.
    void SerializeToTable(DataTableEx& table) const override;
    /// Nothing without information; a failure is logged and gives 0.
    int32_t SerializeToBin(Bytes& out) const override;
    bool IsPrefabRootScript() const override { return false; }

    Shared<Gfx::SkinnedMeshInfo> m_data;
};

} // namespace OrvenKit
