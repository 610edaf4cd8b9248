#pragma once

#include "kit/base/runtime/gfx/RenderStateInfo.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "kit/core/presentation/VFXBase.h"
#include "kit/core/presentation/VFXffect.h"

#include <vector>

namespace Engine {
class Animator;
class ClipPlayer;
class ParticleSystem;
class TrailRenderer;
} // namespace Engine

namespace OrvenKit {

enum class VFXUsageFlags : int32_t { None = 0, UI = 1, World = 2, NoClock = 4 };
enum class VFXOptimizeFlags : int32_t { None = 0, LOD = 1, Overdraw = 2, Batches = 4, SetpassCalls = 8, Layer = 16 };

/// The data on an effect template's root: its parts, sorted by level of detail, with their records and level groups,
/// its length and loop flag. When it wakes, the game's hook makes the effect component from it, so that spawning an
/// effect searches no components.
///
/// A system or trail is of level N when a node named "level_N" lies on its path below the root; the groups are the
/// root's children "level_1" to "level_3".
class VFXffectData final : public BehaviourBinder {
    ENGINE_TYPE(VFXffectData, BehaviourBinder);

public:
    enum class VFXBudgetType : int32_t { Undefined = 0, B1 = 1, B2 = 2, B3 = 3, B4 = 4, C1 = 5, C2 = 6, UI = 100 };

    static constexpr uint8_t Version = 3;
    static constexpr std::string_view AnimatorStateName_finishing = "finishing";
    static constexpr std::string_view AnimatorStateName_finished = "finished";
    static constexpr std::string_view PlaceHolderPrefix = "PlaceHolder_";

    static InitHook& initHook();
    InitHook GetInitHook() const override { return initHook(); }
    bool IsPrefabRootScript() const override { return true; }

    /// Gathers the parts below the effect's root, sorts them by level and works out the groups and the length.
    void CacheComponents();
    void PS_InitOriInfo();
    void TR_InitOriInfo();
    void SetupLODGroups();
    float GetDuration(bool& isLoop) const;
    /// Drops, and switches off, the systems that cannot draw.
    static void FilterPSList(std::vector<Ref<ParticleSystem>>& list);
    /// Nested parts take the higher level of a part above them.
    template <class Info, class Component>
    static void CheckLOD(Ref<Transform> root, const std::vector<Ref<Component>>& components, std::vector<Info>& infos);

    bool doesHaveFinishingState() const;
    VFXffect::Parts ToParts() const;
    /// Fills a new effect on this object, before it first wakes.
    void CopyTo(VFXBase& effect) const;

    VFXUsageFlags usageFlags() const { return m_usageFlags; }
    bool disableSimplifier() const { return m_disableSimplifier; }
    uint8_t version() const { return m_version; }
    const VFXLOD_Groups& lodGroups() const { return m_lodGroups; }
    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return m_parts.particleSystems; }
    const std::vector<Gfx::VFXInfo_PS>& particleSystemsInfo() const { return m_parts.particleSystemsInfo; }
    const std::vector<Ref<TrailRenderer>>& trailRenderers() const { return m_parts.trailRenderers; }
    float duration() const { return m_duration; }
    bool isLoop() const { return m_isLoop; }

    // Authored.
    VFXUsageFlags m_usageFlags = VFXUsageFlags::None;
    bool m_disableSimplifier = false;
    VFXBudgetType m_budgetType = VFXBudgetType::Undefined;
    float m_estimatedBudgetValue = 0;
    VFXOptimizeFlags m_optimizeFlags = VFXOptimizeFlags::None;
    Ref<Transform> m_transform;
    AxisMask m_rotateMask = AxisMask::None;
    uint8_t m_complexRenderPassCount = 0;

private:
    // Captured.
    VFXffect::Parts m_parts;
    VFXLOD_Groups m_lodGroups;
    float m_duration = 0;
    bool m_isLoop = true;
    bool m_isPlaceholder = false;
    uint8_t m_version = 0;
};

} // namespace OrvenKit
