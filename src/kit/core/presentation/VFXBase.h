#pragma once

#include "engine/core/math/Vector.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/core/assets/spawning/ISpawnable.h"
#include "kit/core/presentation/VFXTypes.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class LocalClock;
class Timeline;
class TimelineChild;
} // namespace Engine

namespace OrvenKit {

class SpawnPool;
class VFXBase;

/// One group of an effect's objects that shows from a level on.
struct VFXLOD_Group {
    Ref<SceneObject> group;
    VFXLOD lod = VFXLOD::_0;
    /// The group's first particle record, and how many it has.
    uint8_t particleOffset = 0;
    uint8_t particleCount = 0;
    uint8_t complexRenderPassCount = 0;
    /// Its emitters.
    uint8_t childCount = 0;
};

struct VFXLOD_Groups {
    VFXLOD_Group& operator[](VFXLOD lod) { return groups.at(static_cast<size_t>(lod) - 1); }
    const VFXLOD_Group& operator[](VFXLOD lod) const { return groups.at(static_cast<size_t>(lod) - 1); }

    /// Levels 1, 2 and 3.
    std::array<VFXLOD_Group, 3> groups;
    bool valid = false;
};

/// Called with the effect on each tick while it is set; false or a throw drops it.
using VFXClockSynchronizer = std::function<bool(VFXBase&)>;

/// The base of every pooled effect: its id and tag for the manager, its state, time, speed, level and density, and its
/// life between spawning and despawning. The one concrete effect is VFXffect.
class VFXBase : public CachedBehaviour, public ISpawnable {
    ENGINE_TYPE(VFXBase, CachedBehaviour);

public:
    static constexpr float MaxLifeTime = 30.0F;
    static constexpr int32_t InvalidId = 0;
    static constexpr std::string_view PlaceHolderPrefix = "PlaceHolder_";

    /// Fills an effect that the game's set-up adds to a template with authored data.
    using AwakeHook = std::function<void(VFXBase&)>;
    /// Applies an owner mask to the effect's objects as it starts.
    using OwnerMaskHook = std::function<void(Ref<Transform>, int32_t ownerMask)>;

    struct TimeControlInitParams {
        Ref<Timeline> timeline;
        Ref<LocalClock> clock;
        std::vector<Ref<TimelineChild>> subTimelines;
    };

    /// From 1, for the run.
    static int32_t GenId();
    static int32_t TagToMask(int32_t tag) { return 1 << (tag & 31); }
    /// A tag outside 0 to 31 becomes 0.
    static void CheckTag(int32_t& tag);
    static AwakeHook& awakeHook();
    static OwnerMaskHook& applyOwnerMask();
    /// Over the effects whose level is applied.
    static int32_t totalComplexRenderPassCount();
    static int32_t totalActiveEmmiterCount();

    int32_t id() const { return m_instId; }
    int32_t GenInstanceId(int32_t instId);
    std::optional<int32_t> vfxTag() const { return m_vfxTag; }
    /// Nothing leaves the tag as it is.
    void SetVfxTag(std::optional<int32_t> tag);
    VFXState state() const { return m_state; }
    bool isPlaceholder() const { return m_isPlaceholder; }
    bool isLoop() const { return m_isLoop; }
    bool isParentPrefab() const { return m_isParentPrefab; }
    float duration() const { return m_duration; }
    float time() const { return m_time; }
    float randomSeed() const { return m_randomSeed; }
    void SetRandomSeed(float seed) { m_randomSeed = seed; }
    float baseSpeedScale() const { return m_baseSpeedScale; }
    void SetBaseSpeedScale(float scale) { m_baseSpeedScale = scale; }
    /// The clock's own scale, 1 without a clock.
    float speedScale() const;
    AxisMask rotateMask() const { return m_curRotateMask; }
    void SetRotateMask(AxisMask mask) { m_curRotateMask = mask; }
    VFXLOD curLOD() const { return m_curLOD; }
    float curParticleDensity() const { return m_curParticleDensity; }
    /// The highest level whose group has children.
    VFXLOD maxLOD() const;
    Ref<Timeline> timeline() const { return m_timeline; }
    Ref<LocalClock> clock() const { return m_clock; }
    /// The pool that spawned it; null between a despawn and the next spawn.
    Ref<SpawnPool> fromPool() const { return m_fromPool; }
    /// The weak handles of an effect resolve only while it is in use.
    int64_t GetRefID() const;

    void SetLOD(VFXLOD lod, bool force);
    /// Clamped to 0 to 1.
    void SetParticleDensity(float value);
    bool Play(int32_t ownerMask, bool playOnce);
    /// False when it is in that state already. Entering Finished calls `onFinish`.
    bool ChangeState(VFXState state);
    /// Scrubs to a time.
    void SetTimeline(float time);
    void SetLookAt(Vector3 target);
    void InitSerializeFields(Ref<Transform> thisTransform, float duration, bool isLoop, bool isPlaceholder,
                             AxisMask initRotateMask, std::optional<TimeControlInitParams> timeControl,
                             int32_t complexRenderPassCount, std::optional<VFXLOD_Groups> lodGroups);

    /// Taken from its pool; called by the pool with that pool current.
    virtual void OnSpawned();
    /// Given back; the effect becomes Invalid with id 0.
    void OnDespawned() override;
    virtual float GetDuration(bool& isLoop);
    /// Gathers what it needs from its objects, when no authored data filled it.
    virtual void CacheComponents();
    virtual bool Stop() = 0;
    virtual bool Finish() = 0;
    virtual void StopEmitting() {}
    virtual void Tick(float deltaTime);
    virtual bool HasFinishingState() { return false; }
    virtual bool OnUpdateScale() { return false; }

    std::function<void()> onFinish;
    VFXClockSynchronizer userClockSynchronizer;

protected:
    virtual void OnParticleDensityChanged() {}
    virtual void OnLODChanged() {}
    /// Resets what the subclass keeps, as the pool hands the effect out.
    virtual bool OnCreateVFX() { return true; }
    virtual void OnReleaseVFX() {}
    virtual bool OnPlay(bool playOnce) = 0;
    virtual void Sample(float /*time*/, float /*dt*/) {}

    void OnAwake() override;
    /// Keeps the locked world angles at 0.
    void UpdateRotate();
    /// The timeline's time step, or the frame's.
    float Advance(float deltaTime) const;
    void AddToTotals(int32_t emitters, int32_t renderPasses);
    void TakeBackFromTotals();

    // Authored.
    bool m_isPlaceholder = false;
    float m_duration = 0;
    bool m_isLoop = true;
    AxisMask m_initRotateMask = AxisMask::None;
    Ref<Timeline> m_timeline;
    Ref<LocalClock> m_clock;
    std::vector<Ref<TimelineChild>> m_subTimelines;
    int32_t m_complexRenderPassCount = 0;
    VFXLOD_Groups m_lodGroups;

    // At run time.
    int32_t m_instId = InvalidId;
    float m_randomSeed = 0;
    float m_baseSpeedScale = 1;
    float m_time = 0;
    float m_finishingTime = 0;
    float m_lastTime = -1;
    bool m_playOnce = true;
    VFXState m_state = VFXState::Invalid;
    AxisMask m_curRotateMask = AxisMask::None;
    std::optional<int32_t> m_vfxTag;
    bool m_isParentPrefab = false;
    VFXLOD m_curLOD = VFXLOD::_3;
    float m_curParticleDensity = 1;
    std::array<float, 3> m_curParticleDensityLOD{1, 1, 1};
    int16_t m_activeEmmiterCount = 0;
    int16_t m_activeComplexRenderPassCount = 0;
    Ref<SpawnPool> m_fromPool;
};

} // namespace OrvenKit
