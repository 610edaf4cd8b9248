/*
 * Runs one effect made of animators, clip players, particle systems and trails. The parts are
 * gathered into lists with records that point into them by index, and playing, ticking, stopping
 * and detail changes all work on those shared lists. Each tick while playing moves the time on,
 * shows the renderers whose key frame is due and then asks whether the parts have ended. An ended
 * effect is finished or paused, depending on whether it plays once. Finishing may first pass
 * through a closing animator state, which the tick watches until it is left or takes too long.
 */
#include "kit/core/presentation/VFXffect.h"

#include "kit/core/presentation/AnimationPlayer.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Clocks.h"
#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/ILayerKeeper.h"
#include "kit/base/runtime/time/Clock.h"

#include <algorithm>

namespace OrvenKit {

ENGINE_REGISTER(VFXffect) {}

namespace {

// Looks at layer 0 alone, the layer whose current state and playback the ending checks read.
bool HasController(const Ref<Animator>& animator)
{
    return animator && !animator->layers.empty() && !animator->layers.front().states.empty();
}

/// A record for each part that is still there, which keeps the part's index in the list.
template <class Part, class Record>
void RecordParts(const std::vector<Ref<Part>>& parts, std::vector<Record>& records, const Ref<Transform>& root)
{
    records.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        // Missing parts get no record, so positions in the two lists can differ: parts {A, null,
        // C} give two records, with indices 0 and 2.
        if (parts[i]) {
            records.emplace_back().Init(static_cast<int32_t>(i), parts[i], root);
        }
    }
}

} // namespace

// Maximums below 2 pass unchanged, so 0 stays 0. Others are scaled but kept between 1 and the
// original: 100 at density 0.25 gives 25, 3 at 0.2 gives 0.6, cut to 0 and raised to 1, and a
// density above 1 adds nothing.
int32_t VFXffect::FixMaxParticle(float density, int32_t maxParticles)
{
    if (maxParticles < 2) {
        return maxParticles;
    }
    const auto scaled = static_cast<int32_t>(static_cast<float>(maxParticles) * density);
    return std::clamp(scaled, 1, maxParticles);
}

// Reads the keys, not the curve between them. The search starts at 0, so a null, empty or wholly
// negative curve gives 0.
float VFXffect::GetMaxValueOfCurve(const Curve* curve)
{
    float highest = 0;
    if (curve != nullptr) {
        for (const CurveKey& key : curve->keys()) {
            highest = std::max(highest, key.value);
        }
    }
    return highest;
}

float VFXffect::GetUpperBoundValueOfMinMaxCurve(const ParticleCurve& curve)
{
    switch (curve.mode) {
    case ParticleCurveMode::Constant:
        return curve.constantMax;
    case ParticleCurveMode::Curve:
        return GetMaxValueOfCurve(&curve.curveMax);
    case ParticleCurveMode::TwoCurves:
        return std::max(GetMaxValueOfCurve(&curve.curveMin), GetMaxValueOfCurve(&curve.curveMax));
    case ParticleCurveMode::TwoConstants:
        return curve.constantMax;
    }
    return 0;
}

// `depth` is the number of levels to pass over before switching starts. With 0 the object itself
// and all its descendants are switched; with 1 the object is left alone and its children and
// everything below them are switched.
void VFXffect::SetAllChildActive(Ref<Transform> t, bool active, int32_t depth)
{
    if (!t) {
        return;
    }
    if (depth <= 0) {
        t->sceneObject()->SetActive(active);
    }
    for (const Ref<Transform>& child : t->children()) {
        SetAllChildActive(child, active, depth - 1);
    }
}

float VFXffect::GetDuration(bool& isLoop)
{
    return LongestDuration(m_parts.animations, m_parts.particleSystems, isLoop);
}

// The longest part decides. A particle system counts until its last particle could die: duration
// 2, delay up to 0.5 and lifetime up to 1.5 make 4. One looping part is enough to set `isLoop`,
// and any wrap other than Once counts as looping. Animators aren't considered.
float VFXffect::LongestDuration(std::span<const Ref<ClipPlayer>> animations,
                                std::span<const Ref<ParticleSystem>> particleSystems, bool& isLoop)
{
    isLoop = false;
    float longest = 0;
    for (const Ref<ClipPlayer>& animation : animations) {
        if (const Ref<AnimationClip> clip = animation ? animation->defaultClip() : nullptr) {
            longest = std::max(longest, clip->length);
            isLoop = isLoop || clip->wrap != ClipWrap::Once;
        }
    }
    for (const Ref<ParticleSystem>& system : particleSystems) {
        if (!system) {
            continue;
        }
        const ParticleMain& main = system->main;
        longest = std::max(longest, main.duration + GetUpperBoundValueOfMinMaxCurve(main.startDelay) +
                                        GetUpperBoundValueOfMinMaxCurve(main.startLifetime));
        isLoop = isLoop || main.loop;
    }
    return longest;
}

void VFXffect::CacheComponents()
{
    // A parent prefab keeps the parts it was given instead of searching its children.
    if (m_isParentPrefab) {
        return;
    }
    VFXBase::CacheComponents();
    m_parts.particleSystems.clear();
    m_parts.trailRenderers.clear();
    m_parts.particleSystemsInfo.clear();
    m_parts.trailRenderersInfo.clear();
    const Ref<SceneObject> root = sceneObject();
    if (auto animations = root->GetComponentsInChildren<ClipPlayer>(Inactive::Include); !animations.empty()) {
        std::erase_if(animations, [](const Ref<ClipPlayer>& a) { return a->clips.empty(); });
        m_parts.animations = std::move(animations);
    }
    if (auto animators = root->GetComponentsInChildren<Animator>(Inactive::Include); !animators.empty()) {
        std::erase_if(animators, [](const Ref<Animator>& a) { return !HasController(a); });
        m_parts.animators = std::move(animators);
    }
    m_parts.particleSystems = root->GetComponentsInChildren<ParticleSystem>(Inactive::Include);
    m_parts.trailRenderers = root->GetComponentsInChildren<TrailRenderer>(Inactive::Include);
    for (const Ref<TrailRenderer>& trail : m_parts.trailRenderers) {
        // The lists and records keep referring to the trails, and release clears them, so they
        // must not remove themselves when they run out.
        trail->autodestruct = false;
    }
    // Without its records an effect would count its particles as ended at once, and finish on its first tick.
    PS_InitOriInfo();
    TR_InitOriInfo();
    // Rows go in by animator, then layer, then state. OnPlay relies on this order: the first row
    // it meets for a layer is the state it starts.
    m_parts.animatorStatesInfo.clear();
    for (const Ref<Animator>& animator : m_parts.animators) {
        for (size_t layer = 0; layer < animator->layers.size(); ++layer) {
            const std::vector<AnimatorState>& states = animator->layers[layer].states;
            for (size_t index = 0; index < states.size(); ++index) {
                const Ref<AnimationClip>& clip = states[index].clip;
                m_parts.animatorStatesInfo.push_back({animator, static_cast<int32_t>(layer),
                                                      static_cast<int32_t>(index), states[index].name,
                                                      clip && clip->isLooping(), clip ? clip->length : 0.0F});
            }
        }
    }
    // Has to come after the lists are filled, because the duration is read from them.
    m_duration = GetDuration(m_isLoop);
    m_time = 0;
}

void VFXffect::SetParts(Parts parts)
{
    m_parts = std::move(parts);
    // The index points into the timeline just replaced, so it starts over.
    m_particleSystemTimelineKeyFrameIndex = 0;
}

// Records find their system by index, so the new system takes over the old one's record, with its
// particle maximum. An index out of range is ignored.
void VFXffect::ReplaceParticleSystem(int32_t index, Ref<ParticleSystem> system)
{
    if (index >= 0 && static_cast<size_t>(index) < m_parts.particleSystems.size()) {
        m_parts.particleSystems[static_cast<size_t>(index)] = system;
    }
}

// `keyFrame` is a position in the timeline list, not a time; one out of range is ignored.
void VFXffect::SetTimelineRenderer(int32_t keyFrame, Ref<Renderer> renderer)
{
    if (keyFrame >= 0 && static_cast<size_t>(keyFrame) < m_parts.particleSystemTimeline.size()) {
        m_parts.particleSystemTimeline[static_cast<size_t>(keyFrame)].renderer = renderer;
    }
}

void VFXffect::RebindAnimators()
{
    for (const Ref<Animator>& animator : m_parts.animators) {
        if (animator) {
            animator->Rebind();
        }
    }
}

void VFXffect::PS_InitOriInfo()
{
    RecordParts(m_parts.particleSystems, m_parts.particleSystemsInfo, transform());
}

void VFXffect::TR_InitOriInfo()
{
    RecordParts(m_parts.trailRenderers, m_parts.trailRenderersInfo, transform());
}

bool VFXffect::OnCreateVFX()
{
    // A name left over from an earlier run would make Finish believe that the closing state is
    // already playing.
    m_animatorState.clear();
    m_particleSystemTimelineKeyFrameIndex = 0;
    return true;
}

void VFXffect::OnReleaseVFX()
{
    if (m_lodGroups.valid) {
        // Level 1 stays on; OnLODChanged switches the higher groups on again when the level calls
        // for them.
        for (const VFXLOD level : {VFXLOD::_2, VFXLOD::_3}) {
            const VFXLOD_Group& group = m_lodGroups[level];
            if (group.childCount > 0 && group.group && group.group->activeSelf()) {
                group.group->SetActive(false);
            }
        }
    }
    // Hides the timeline's renderers, so that the next run shows each one only when its key frame
    // is reached.
    ResetTimelineKeyFrameStatus(false);
    m_animatorState.clear();
    m_particleSystemTimelineKeyFrameIndex = 0;
    for (const Ref<TrailRenderer>& trail : m_parts.trailRenderers) {
        if (trail) {
            trail->Clear();
        }
    }
    if (ILayerKeeper* keeper = ILayerKeeper::Find(*sceneObject())) {
        keeper->ResetLayer(true, 0);
    }
}

void VFXffect::OnAwake()
{
    VFXBase::OnAwake();
    if (!m_isParentPrefab) {
        CacheComponents();
    }
}

void VFXffect::OnEnabled()
{
    // Tick pauses an effect that doesn't play once when it ends or its object goes inactive.
    // Enabling lets it go on from the time it had reached.
    if (m_state == VFXState::Pause) {
        m_state = VFXState::Playing;
    }
}

// The test relies on the order of VFXState: Invalid and New come before Playing and have nothing
// to stop. The state itself is left as it is, for Stop and Finish to set according to their own
// rules.
bool VFXffect::InternalStop()
{
    if (m_state < VFXState::Playing) {
        return false;
    }
    m_time = 0;
    for (const Ref<Animator>& animator : m_parts.animators) {
        if (animator) {
            animator->speed = 1;
        }
    }
    for (const Ref<ClipPlayer>& animation : m_parts.animations) {
        if (animation) {
            animation->Stop();
        }
    }
    return true;
}

bool VFXffect::OnPlay(bool playOnce)
{
    // Finished is final here, while a Stoped or Paused effect can be played again.
    if (m_state == VFXState::Finished) {
        return false;
    }
    if (m_state == VFXState::Playing) {
        Stop();
    }
    m_lastTime = 0;
    m_time = 0;
    m_playOnce = playOnce;
    if (m_clock) {
        m_clock->localTimeScale = m_baseSpeedScale;
    }
    bool played = false;
    if (!m_parts.animatorStatesInfo.empty()) {
        std::vector<int32_t> layersPlayed;
        for (const VFXAnimatorStateInfo& entry : m_parts.animatorStatesInfo) {
            if (!entry.animator || std::ranges::find(layersPlayed, entry.layer) != layersPlayed.end()) {
                continue;
            }
            layersPlayed.push_back(entry.layer);
            entry.animator->Play(entry.name, entry.layer, 0);
            played = true;
        }
    } else {
        // Reached when there are no state rows, as can happen with lists given through SetParts.
        // The current state of each layer is then played again.
        for (const Ref<Animator>& animator : m_parts.animators) {
            if (!animator) {
                continue;
            }
            animator->speed = m_baseSpeedScale;
            for (size_t layer = 0; layer < animator->layers.size(); ++layer) {
                animator->Play(animator->CurrentState(static_cast<int32_t>(layer)).name, static_cast<int32_t>(layer));
            }
            played = true;
        }
    }
    for (const Ref<ClipPlayer>& animation : m_parts.animations) {
        if (animation && animation->defaultClip()) {
            animation->Play();
            played = played || animation->isPlaying();
        }
    }
    m_state = VFXState::Playing;
    // Particle systems and trails count as something to play although nothing here starts them.
    // The state is Playing even when the result is false.
    return played || !m_parts.particleSystems.empty() || !m_parts.trailRenderers.empty();
}

// True while a layer 0 animator is still in the closing state; moving on to any other state ends
// the wait.
bool VFXffect::StillFinishing()
{
    for (const VFXAnimatorStateInfo& entry : m_parts.animatorStatesInfo) {
        if (entry.layer == 0 && entry.animator && HasController(entry.animator) &&
            entry.animator->CurrentState(0).name == AnimatorStateName_finishing) {
            return true;
        }
    }
    return false;
}

bool VFXffect::AnimationsEnded() const
{
    return std::ranges::none_of(m_parts.animations, [](const Ref<ClipPlayer>& a) { return a && a->isPlaying(); });
}

bool VFXffect::AnimatorsEnded() const
{
    for (const Ref<Animator>& animator : m_parts.animators) {
        // Animators that are switched off or have no states can't progress, so they must not hold
        // the effect open.
        if (!HasController(animator) || !animator->isActiveAndEnabled()) {
            continue;
        }
        const ClipPlayback& playback = animator->CurrentPlayback(0);
        // A looping clip never ends. One that doesn't loop ends at normalized time 1, so 0.8 is
        // still running. A looping playback without a clip counts as ended.
        if (playback.isLooping() ? playback.clip() != nullptr : playback.normalizedTime() < 1) {
            return false;
        }
    }
    return true;
}

// Keeps an effect alive through a gap in which no system emits but a later key frame has yet to
// show its renderer. An empty timeline counts as reached.
bool VFXffect::TimelineReached() const
{
    return m_parts.particleSystemTimeline.empty() ||
           m_particleSystemTimelineKeyFrameIndex >= static_cast<int32_t>(m_parts.particleSystemTimeline.size());
}

bool VFXffect::ParticlesEnded()
{
    if (m_parts.particleSystemsInfo.empty()) {
        return true;
    }
    int32_t emitting = 0;
    for (Gfx::VFXInfo_PS& record : m_parts.particleSystemsInfo) {
        const Ref<ParticleSystem> system = SystemOf(record);
        if (!system) {
            continue;
        }
        // A system whose emission is off no longer counts, which is how StopEmitting lets a
        // playing effect come to its end.
        if (system->sceneObject()->activeInHierarchy() && !system->isStopped() && system->emission.enabled) {
            ++emitting;
        }
    }
    return emitting == 0 && TimelineReached();
}

void VFXffect::Tick(float deltaTime)
{
    if (m_state == VFXState::Finishing) {
        if (m_animatorState != AnimatorStateName_finishing) {
            return;
        }
        m_lastTime = m_time;
        m_finishingTime += Advance(deltaTime);
        // An animator that never leaves the closing state would keep the effect forever, so it is
        // cut off after MaxLifeTime and the case is logged.
        const bool timedOut = m_finishingTime > MaxLifeTime;
        if (timedOut) {
            ULogFile::sharedInstance().LogError(kFinishingTimeoutLine);
        }
        if (timedOut || !StillFinishing()) {
            ChangeState(VFXState::Finished);
        }
        return;
    }
    if (m_state != VFXState::Playing) {
        return;
    }
    UpdateRotate();
    m_lastTime = m_time;
    if (userClockSynchronizer) {
        // Called before the time moves on. One that throws is logged and dropped, so the effect
        // plays on without it and the error doesn't come back on the next tick.
        try {
            userClockSynchronizer(*this);
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
            userClockSynchronizer = nullptr;
        }
    }
    m_time += Advance(deltaTime);
    // Must run before the ending check, which asks whether the last key frame has been passed.
    AdvanceTimelineKeyFrameStatus();
    const bool gone = !sceneObject() || !sceneObject()->activeInHierarchy();
    if (gone || (AnimationsEnded() && AnimatorsEnded() && ParticlesEnded())) {
        // Pause leaves the effect ready for OnEnabled to resume; Finished does not.
        ChangeState(m_playOnce ? VFXState::Finished : VFXState::Pause);
    }
}

void VFXffect::ResetTimelineKeyFrameStatus(bool enabled)
{
    for (const VFXInfo_ActiveKeyFrame& entry : m_parts.particleSystemTimeline) {
        // Entries without a component are left alone, and renderers already in the wanted state
        // aren't touched.
        if (entry.componentIndex != VFXInfo_ActiveKeyFrame::kNoComponent && entry.renderer &&
            entry.renderer->enabled() != enabled) {
            entry.renderer->SetEnabled(enabled);
        }
    }
}

void VFXffect::AdvanceTimelineKeyFrameStatus()
{
    if (m_parts.particleSystemTimeline.empty() || m_parts.particleSystems.empty()) {
        return;
    }
    const int32_t now = Utils::TimeSecToMS(m_time);
    // Expects key frames in ascending time, since it stops at the first one still ahead. With
    // frames at 0, 200 and 500 ms and a time of 0.25 s, the first two are shown and the index
    // rests at 2. A long tick can pass several at once.
    while (m_particleSystemTimelineKeyFrameIndex < static_cast<int32_t>(m_parts.particleSystemTimeline.size())) {
        const VFXInfo_ActiveKeyFrame& entry = m_parts.particleSystemTimeline[m_particleSystemTimelineKeyFrameIndex];
        if (entry.timeInMS > now) {
            break;
        }
        if (entry.componentIndex < m_parts.particleSystems.size() && m_parts.particleSystems[entry.componentIndex] &&
            entry.renderer) {
            entry.renderer->SetEnabled(true);
        }
        // Moves on even when the renderer or system is gone; otherwise the timeline would never be
        // reached and the effect could not end by itself.
        ++m_particleSystemTimelineKeyFrameIndex;
    }
}

// False when the effect was never started. One that plays once is finished for good, any other
// rests in Stoped and can be played again.
bool VFXffect::Stop()
{
    if (!InternalStop()) {
        return false;
    }
    if (m_playOnce) {
        ChangeState(VFXState::Finished);
    } else {
        m_state = VFXState::Stoped;
    }
    return true;
}

// An effect that never played goes straight to Finished. Otherwise a layer 0 state with the
// finishing name is tried, and only when an animator really enters it does the effect wait in
// Finishing, with Tick completing the change. Without such a state it finishes at once.
bool VFXffect::Finish()
{
    if (!InternalStop()) {
        return ChangeState(VFXState::Finished);
    }
    // The closing state has already been started; playing it again would restart it.
    if (!m_animatorState.empty()) {
        return true;
    }
    for (const VFXAnimatorStateInfo& entry : m_parts.animatorStatesInfo) {
        if (entry.layer != 0 || !entry.animator || entry.name != AnimatorStateName_finishing) {
            continue;
        }
        entry.animator->Play(entry.name, 0);
        // A zero step lets the Play take hold, so that the check below reads the new state and not
        // the one before.
        entry.animator->Advance(0);
        if (entry.animator->CurrentState(0).name == AnimatorStateName_finishing) {
            m_animatorState = AnimatorStateName_finishing;
        }
    }
    if (!m_animatorState.empty()) {
        if (m_state == VFXState::Finishing) {
            return false;
        }
        m_finishingTime = 0;
        ChangeState(VFXState::Finishing);
        return true;
    }
    return ChangeState(VFXState::Finished);
}

// Both names must occur in layer 0, though they may belong to different animators.
bool VFXffect::HasFinishingState()
{
    bool finishing = false;
    bool finished = false;
    for (const VFXAnimatorStateInfo& entry : m_parts.animatorStatesInfo) {
        if (entry.layer == 0 && entry.animator) {
            finishing = finishing || entry.name == AnimatorStateName_finishing;
            finished = finished || entry.name == AnimatorStateName_finished;
        }
    }
    return finishing && finished;
}

void VFXffect::StopEmitting()
{
    for (const Ref<ParticleSystem>& system : m_parts.particleSystems) {
        if (system && system->sceneObject()->activeInHierarchy()) {
            system->emission.enabled = false;
        }
    }
}

void VFXffect::OnLODChanged()
{
    // The totals still hold what this effect added last time. Taking that back before adding the
    // new counts keeps it from being counted twice.
    TakeBackFromTotals();
    int32_t emitters = 0;
    int32_t renderPasses = 0;
    if (m_lodGroups.valid) {
        for (const VFXLOD level : {VFXLOD::_1, VFXLOD::_2, VFXLOD::_3}) {
            VFXLOD_Group& group = m_lodGroups[level];
            if (!group.group) {
                continue;
            }
            // Groups up to the current level are on: at _2, groups 1 and 2 show and group 3 is
            // switched off.
            if (group.childCount > 0 && m_curLOD >= group.lod) {
                renderPasses += group.complexRenderPassCount;
                emitters += group.childCount;
                if (!group.group->activeSelf()) {
                    group.group->SetActive(true);
                }
                // Comes after the group is switched on, because the density is not applied to a
                // group that is inactive in the hierarchy.
                SetGroupParticleDensity(group, m_curParticleDensity);
            } else if (group.group->activeSelf()) {
                group.group->SetActive(false);
            }
        }
    } else {
        renderPasses = m_complexRenderPassCount;
        emitters = static_cast<int32_t>(m_parts.particleSystems.size() + m_parts.trailRenderers.size());
    }
    AddToTotals(emitters, renderPasses);
}

void VFXffect::OnParticleDensityChanged()
{
    if (m_lodGroups.valid) {
        for (const VFXLOD level : {VFXLOD::_1, VFXLOD::_2, VFXLOD::_3}) {
            SetGroupParticleDensity(m_lodGroups[level], m_curParticleDensity);
        }
        return;
    }
    const size_t count = std::min(m_parts.particleSystemsInfo.size(), m_parts.particleSystems.size());
    for (size_t i = 0; i < count; ++i) {
        Gfx::VFXInfo_PS& record = m_parts.particleSystemsInfo[i];
        if (record.lod >= static_cast<int16_t>(m_curLOD)) {
            continue;
        }
        const Ref<ParticleSystem> system = SystemOf(record);
        if (!system) {
            continue;
        }
        // Scales the recorded maximum, not the current one, so changes don't pile up: 100 at 0.5
        // gives 50, and a return to 1 gives 100 again.
        system->main.maxParticles = FixMaxParticle(m_curParticleDensity, record.maxParticle);
    }
}

// A record whose system is missing is marked with -1 and stays empty from then on. A system put in
// that place later is found only after PS_InitOriInfo has rebuilt the records.
Ref<ParticleSystem> VFXffect::SystemOf(Gfx::VFXInfo_PS& record) const
{
    if (record.index < 0) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(record.index);
    if (index < m_parts.particleSystems.size() && m_parts.particleSystems[index]) {
        return m_parts.particleSystems[index];
    }
    record.index = -1;
    return nullptr;
}

void VFXffect::SetGroupParticleDensity(VFXLOD_Group& group, float density)
{
    const auto level = static_cast<int32_t>(group.lod);
    if (group.particleCount == 0 || level == 0 || group.lod > m_curLOD || !group.group ||
        !group.group->activeInHierarchy()) {
        return;
    }
    // Levels 1 to 3 use slots 0 to 2, hence the early return for level 0. The slot remembers the
    // density last applied, so a repeated call costs no pass over the systems.
    float& applied = m_curParticleDensityLOD.at(static_cast<size_t>(level) - 1);
    if (applied == density) {
        return;
    }
    applied = density;
    // The group's range counts records, not systems, and is cut at the end of the list: offset 4
    // and count 3 cover 4 to 6, but only 4 and 5 when there are 6 records.
    const size_t end = std::min<size_t>(group.particleOffset + group.particleCount, m_parts.particleSystemsInfo.size());
    for (size_t i = group.particleOffset; i < end; ++i) {
        Gfx::VFXInfo_PS& record = m_parts.particleSystemsInfo[i];
        const Ref<ParticleSystem> system = SystemOf(record);
        if (!system) {
            continue;
        }
        system->main.maxParticles = FixMaxParticle(density, record.maxParticle);
    }
}

void VFXffect::Sample(float time, float /*dt*/)
{
    for (const Ref<ClipPlayer>& animation : m_parts.animations) {
        if (animation && animation->defaultClip()) {
            // Played first so that there is a playback whose time can be set.
            animation->Play();
            if (ClipPlayback* playback = animation->FindPlayback()) {
                AnimationPlayer::SetNewTimeToAnimStateSafe(*playback, time);
            }
        }
    }
    for (const Ref<ParticleSystem>& system : m_parts.particleSystems) {
        // Systems are only started, not moved to `time`, and only when their duration reaches
        // beyond it. Child systems have entries of their own in the list, so they aren't started
        // through their parent.
        if (system && system->isStopped() && system->main.duration > time) {
            system->Play(WithChildren::No);
        }
    }
}

} // namespace OrvenKit
