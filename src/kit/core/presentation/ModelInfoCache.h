#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/gfx/RenderStateInfo.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/core/assets/spawning/ISpawnable.h"
#include "kit/core/presentation/VFXTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class ClipPlayer;
class LocalClock;
class ParticleSystem;
class Timeline;
class TimelineChild;
class TrailRenderer;
} // namespace Engine

namespace OrvenKit {

class SpawnPool;

namespace Gfx {
class BaseMaterialsCache;
}

/// Objects that an animation shows by name, at three levels.
struct AnimVfxInfo {
    std::string groupName;
    std::vector<Ref<SceneObject>> animVfxs_Level0;
    std::vector<Ref<SceneObject>> animVfxs_Level1;
    std::vector<Ref<SceneObject>> animVfxs_Level2;
};

/// Sits on the root of every model and holds what others need of it without searching: its attachment slots, its
/// renderers as they were, its particle systems with their levels and caps, and its effect groups. It applies the
/// effect level (the global one, or the model's own) and the global particle density to its particle systems, shows
/// and hides the model, and puts it back as it was when it returns to its pool.
class ModelInfoCache final : public CachedBehaviour, public ISpawnable {
    ENGINE_TYPE(ModelInfoCache, CachedBehaviour);

public:
    static constexpr int32_t VFXLOD_Min = 1;
    static constexpr int32_t VFXLOD_Max = 3;

    using ClassOverrideHandler = std::function<bool(ModelInfoCache&)>;
    using AwakeHook = std::function<void(ModelInfoCache&)>;

    // For the run.

    static int32_t globalVFXLOD();
    /// Clamped to 1 to 3; a change refreshes the models that follow it.
    static void SetGlobalVFXLOD(int32_t value);
    static float particleDensity();
    /// Clamped to 0 to 1; a change refreshes them with force.
    static void SetParticleDensity(float value);
    static ClassOverrideHandler& classOverrideHandler();
    static void SetClassOverrideHandler(ClassOverrideHandler handler);
    static AwakeHook& awakeHook();
    /// The enabled models.
    static int32_t activeCount();
    static int32_t complexRenderPassCount();
    static int32_t outlineRenderPassCount();
    static void ReflushLOD(bool force);
    /// Below 1 gives 0, above 3 gives 3.
    static int32_t FixLOD(int32_t value);
    static int32_t FixMaxParticle(float density, int32_t maxParticles);
    static void ForEach(const std::function<void(ModelInfoCache&)>& func);

    // This model.

    int32_t selfVFXLOD() const { return m_selfVFXLOD; }
    /// 0 follows the global level again.
    void SetSelfVFXLOD(int32_t value);
    /// The particles shown, plus 1 when it has trails; 0 when nothing was applied.
    int32_t ReflushSelfLOD(bool force);
    void EnableLODCheck(bool enable);

    float curScale() const;
    bool castShadows() const { return m_castShadows; }
    void SetCastShadows(bool cast) { m_castShadows = cast; }
    bool isPlaceholder() const { return m_isPlaceholder; }
    bool isParentPrefab() const { return m_isParentPrefab; }
    AxisMask rotateMask() const { return m_curRotateMask; }
    void SetRotateMask(AxisMask mask) { m_curRotateMask = mask; }
    std::vector<Ref<Transform>> subSlots() const override { return m_subSlots; }
    Event<ModelInfoCache&>& userTicker() { return m_userTicker; }

    void InitSerializeFields(Ref<Transform> thisTransform, AxisMask rotateMask);
    void HandleClassOverride(bool force);

    /// By slot value, then, for a name, by the sub-slots' names, which are in ascending order.
    Ref<Transform> GetSlot(int32_t slot);
    Ref<Transform> GetSlot(std::string_view name);
    Gfx::RendererInfo* FindRenderer(Ref<Renderer> renderer);
    /// The model's own renderers, as recorded.
    const std::vector<Gfx::RendererInfo>& mainRenderers() const { return m_mainRenderers; }
    /// Those of its attachments, as recorded.
    const std::vector<Gfx::RendererInfo>& otherRenderers() const { return m_otherRenderers; }

    /// The recorded flags; the renderers themselves wait for the next restoration. Particles and trails at once.
    void EnableAllRenderers(bool enable);
    /// Without a value, each part as it was recorded or as its object is.
    void SetModelActive(std::optional<bool> active = std::nullopt);
    void ResetAllRenderers();
    int32_t SetGraphicLayer(int32_t layer);
    int32_t SetGraphicLayerRecursively(int32_t layer);
    /// The colliders' objects.
    int32_t SetPhysicsLayer(int32_t layer);
    int32_t SetPhysicsLayerRecursively(int32_t layer);
    /// The models attached under its slots, itself first.
    int32_t FillSubsTo(std::vector<Ref<ModelInfoCache>>& models);
    int32_t FillSubsTo(std::vector<Ref<Gfx::BaseMaterialsCache>>& caches);
    void SetAnimVfxActive(std::string_view name, bool active);
    static void SetAnimVfxActive(const std::vector<Ref<SceneObject>>& objects, bool active);

    void OnSpawned();
    void OnDespawned() override;

    // Authored.
    bool m_isPlaceholder = false;
    std::string m_classOverride;
    int32_t m_defaultVFXLOD = 3;
    float m_modelHeight = 1;
    std::vector<Gfx::RendererInfo> m_mainRenderers;
    std::vector<Gfx::RendererInfo> m_otherRenderers;
    /// Held for the material caches, which switch the meshes between their two forms.
    std::vector<Shared<Gfx::SkinnedMeshInfo>> m_skinnedMeshInfos;
    std::vector<Ref<ParticleSystem>> m_particleSystems;
    std::vector<Gfx::VFXInfo_PS> m_particleSystemsInfo;
    std::vector<Ref<TrailRenderer>> m_trailRenderers;
    std::vector<Gfx::VFXInfo_TR> m_trailRenderersInfo;
    /// In ascending name order.
    std::vector<Ref<Transform>> m_subSlots;
    std::vector<Gfx::ColliderInfo> m_allColliders;
    Ref<Animator> m_animator;
    Ref<ClipPlayer> m_animation;
    std::vector<AnimVfxInfo> m_animVfxInfos;
    Ref<LocalClock> m_clock;
    Ref<Timeline> m_timeline;
    std::vector<Ref<TimelineChild>> m_timelineChildren;
    int32_t m_complexRenderPassCount = 0;
    int32_t m_outlineRenderPassCount = 0;
    AxisMask m_rotateMask = AxisMask::None;

protected:
    void OnAwake() override;
    void OnFinish() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void InitSubSlotsLut();
    template <class Visit>
    int32_t WalkSubModels(Visit&& visit);
    /// Its own count, and that of every model attached below its slots.
    int32_t Recursively(int32_t (ModelInfoCache::*set)(int32_t), int32_t layer);

    /// (slot, index) by slot.
    std::optional<std::vector<std::pair<int32_t, int32_t>>> m_subSlotsLut;
    int32_t m_selfVFXLOD = 0;
    int32_t m_realVFXLOD = 0;
    bool m_castShadows = false;
    AxisMask m_curRotateMask = AxisMask::None;
    Event<ModelInfoCache&> m_userTicker;
    bool m_isParentPrefab = false;
    Ref<SpawnPool> m_fromPool;
};

} // namespace OrvenKit
