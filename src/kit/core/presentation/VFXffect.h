#pragma once

#include "kit/base/runtime/gfx/RenderStateInfo.h"
#include "kit/core/presentation/VFXBase.h"

#include <span>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class ClipPlayer;
struct ParticleCurve;
class ParticleSystem;
class Renderer;
class TrailRenderer;
class Curve;
} // namespace Engine

namespace OrvenKit {

/// A state of one of the effect's animators, as authored.
struct VFXAnimatorStateInfo {
    Ref<Animator> animator;
    int32_t layer = 0;
    int32_t index = 0;
    std::string name;
    bool isLooping = false;
    float length = 0;
};

/// A renderer that an effect switches on at a time after it starts.
struct VFXInfo_ActiveKeyFrame {
    static constexpr uint16_t kNoComponent = 0xFFFF;

    uint16_t componentIndex = kNoComponent;
    uint16_t timeInMS = 0;
    Ref<Renderer> renderer;
};

/// The pooled effect: particle systems, trails, animators and clip players below its object. It ends by itself once
/// every part has ended, shows its level groups by the level, and caps its particles by the density.
class VFXffect final : public VFXBase {
    ENGINE_TYPE(VFXffect, VFXBase);

public:
    /// The effect's parts and their records: gathered below its object, or given by authored data that gathered them
    /// ahead.
    struct Parts {
        std::vector<Ref<Animator>> animators;
        std::vector<Ref<ClipPlayer>> animations;
        std::vector<Ref<ParticleSystem>> particleSystems;
        std::vector<Ref<TrailRenderer>> trailRenderers;
        std::vector<Gfx::VFXInfo_PS> particleSystemsInfo;
        std::vector<Gfx::VFXInfo_TR> trailRenderersInfo;
        std::vector<VFXAnimatorStateInfo> animatorStatesInfo;
        /// In order of time.
        std::vector<VFXInfo_ActiveKeyFrame> particleSystemTimeline;
    };

    static constexpr std::string_view AnimatorStateName_finishing = "finishing";
    static constexpr std::string_view AnimatorStateName_finished = "finished";
    /// Logged when a closing animation has run longer than `MaxLifeTime`.
    static constexpr std::string_view kFinishingTimeoutLine = "finishing state timeout.";

    /// At least 1 and at most `maxParticles`, unless that is below 2.
    static int32_t FixMaxParticle(float density, int32_t maxParticles);
    static float GetMaxValueOfCurve(const Curve* curve);
    /// Without the multiplier.
    static float GetUpperBoundValueOfMinMaxCurve(const ParticleCurve& curve);
    /// The longest of the clips' lengths and the particle systems' durations with their delays and lifetimes;
    /// `isLoop` tells whether any of them repeats.
    static float LongestDuration(std::span<const Ref<ClipPlayer>> animations,
                                 std::span<const Ref<ParticleSystem>> particleSystems, bool& isLoop);
    /// Sets every object at least `depth` levels below `t` (0 is `t` itself).
    static void SetAllChildActive(Ref<Transform> t, bool active, int32_t depth);

    float GetDuration(bool& isLoop) override;
    void CacheComponents() override;
    bool Stop() override;
    bool Finish() override;
    void StopEmitting() override;
    void Tick(float deltaTime) override;
    bool HasFinishingState() override;

    /// False before it has played.
    bool InternalStop();
    void ResetTimelineKeyFrameStatus(bool enabled);
    void AdvanceTimelineKeyFrameStatus();
    /// For an awake hook, before InitSerializeFields.
    void SetParts(Parts parts);
    /// One record for each particle system and each trail, with its level from the names above it.
    void PS_InitOriInfo();
    void TR_InitOriInfo();
    /// For parts rebuilt in place: nothing for an index outside the list, or for a negative one.
    void ReplaceParticleSystem(int32_t index, Ref<ParticleSystem> system);
    void SetTimelineRenderer(int32_t keyFrame, Ref<Renderer> renderer);
    void RebindAnimators();

    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return m_parts.particleSystems; }
    const std::vector<Ref<TrailRenderer>>& trailRenderers() const { return m_parts.trailRenderers; }
    const std::vector<Gfx::VFXInfo_PS>& particleSystemsInfo() const { return m_parts.particleSystemsInfo; }
    const std::string& animatorState() const { return m_animatorState; }

protected:
    /// Gathers its parts when no authored data filled it.
    void OnAwake() override;
    void OnEnabled() override;
    void OnParticleDensityChanged() override;
    void OnLODChanged() override;
    bool OnCreateVFX() override;
    void OnReleaseVFX() override;
    bool OnPlay(bool playOnce) override;
    void Sample(float time, float dt) override;

private:
    /// The record's particle system; null, and the record marked as having none, once it has gone.
    Ref<ParticleSystem> SystemOf(Gfx::VFXInfo_PS& record) const;
    void SetGroupParticleDensity(VFXLOD_Group& group, float density);
    bool StillFinishing();
    bool AnimationsEnded() const;
    bool AnimatorsEnded() const;
    bool ParticlesEnded();
    bool TimelineReached() const;

    Parts m_parts;
    int32_t m_particleSystemTimelineKeyFrameIndex = 0;
    std::string m_animatorState;
};

} // namespace OrvenKit
