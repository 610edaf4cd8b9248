/*
 * Carries a pooled effect through one use. A spawn resets it to New, Play applies the owner mask
 * and hands over to the subclass, a tick moves its time, and a despawn releases it, takes its
 * share out of the run's totals and makes it Invalid. The hooks, the totals and the id counter sit
 * in one shared service and not in the effects. Callbacks and speed have to be set after the
 * spawn, since spawning or despawning clears them.
 */
#include "kit/core/presentation/VFXBase.h"

#include "engine/animation/Clocks.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"

namespace OrvenKit {

ENGINE_REGISTER(VFXBase)
{
    type.Field("m_isPlaceholder", &VFXBase::m_isPlaceholder).Optional();
    type.Field("m_duration", &VFXBase::m_duration).Optional();
    type.Field("m_isLoop", &VFXBase::m_isLoop).Optional();
    type.Field("m_initRotateMask", &VFXBase::m_initRotateMask).Optional();
    type.Field("m_complexRenderPassCount", &VFXBase::m_complexRenderPassCount).Optional();
    type.Method("OnSpawned", &VFXBase::OnSpawned);
    type.Method("OnDespawned", &VFXBase::OnDespawned);
}

namespace {

/// What all effects share for a run.
struct VFXBaseStatics {
    VFXBase::AwakeHook awakeHook;
    VFXBase::OwnerMaskHook applyOwnerMask;
    int32_t totalComplexRenderPassCount = 0;
    int32_t totalActiveEmmiterCount = 0;
    int32_t instanceIdGen = 0;
};

VFXBaseStatics& BaseStatics()
{
    return Service<VFXBaseStatics>();
}

// Leading blanks are skipped, so "  PlaceHolder_A" matches; an empty or blank name does not.
bool StartsWithPlaceholderPrefix(std::string_view name)
{
    const auto first = name.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && name.substr(first).starts_with(VFXBase::PlaceHolderPrefix);
}

} // namespace

int32_t VFXBase::GenId()
{
    // Counting before returning keeps 0 free for InvalidId.
    return ++BaseStatics().instanceIdGen;
}

void VFXBase::CheckTag(int32_t& tag)
{
    // TagToMask would fold -1 into bit 31; here it becomes tag 0 instead.
    if (tag < 0 || tag > 31) {
        tag = 0;
    }
}

VFXBase::AwakeHook& VFXBase::awakeHook()
{
    return BaseStatics().awakeHook;
}

VFXBase::OwnerMaskHook& VFXBase::applyOwnerMask()
{
    return BaseStatics().applyOwnerMask;
}

int32_t VFXBase::totalComplexRenderPassCount()
{
    return BaseStatics().totalComplexRenderPassCount;
}

int32_t VFXBase::totalActiveEmmiterCount()
{
    return BaseStatics().totalActiveEmmiterCount;
}

int32_t VFXBase::GenInstanceId(int32_t instId)
{
    // InvalidId asks for a fresh id; a caller that drew one beforehand gets it back unchanged.
    m_instId = instId == InvalidId ? GenId() : instId;
    return m_instId;
}

void VFXBase::SetVfxTag(std::optional<int32_t> tag)
{
    if (tag) {
        m_vfxTag = tag;
    }
}

float VFXBase::speedScale() const
{
    return m_clock ? m_clock->localTimeScale : 1.0F;
}

// Without valid groups the effect counts as level 3. Otherwise the search runs downward, and level
// 1 is the answer when neither 3 nor 2 has emitters.
VFXLOD VFXBase::maxLOD() const
{
    if (!m_lodGroups.valid) {
        return VFXLOD::_3;
    }
    for (const VFXLOD level : {VFXLOD::_3, VFXLOD::_2}) {
        if (m_lodGroups[level].childCount > 0) {
            return m_lodGroups[level].lod;
        }
    }
    return VFXLOD::_1;
}

int64_t VFXBase::GetRefID() const
{
    const bool inUse = m_state == VFXState::Playing || m_state == VFXState::Pause || m_state == VFXState::Stoped;
    return inUse ? m_instId : 0;
}

void VFXBase::SetLOD(VFXLOD lod, bool force)
{
    if (lod == m_curLOD && !force) {
        return;
    }
    // Stored before OnLODChanged, so that the subclass reads the new level there.
    m_curLOD = lod;
    Silently([this] { OnLODChanged(); });
}

void VFXBase::SetParticleDensity(float value)
{
    value = std::clamp(value, 0.0F, 1.0F);
    // An unchanged density is skipped only without level groups; with them it is applied again.
    if (value == m_curParticleDensity && !m_lodGroups.valid) {
        return;
    }
    m_curParticleDensity = value;
    Silently([this] { OnParticleDensityChanged(); });
}

bool VFXBase::Play(int32_t ownerMask, bool playOnce)
{
    if (const OwnerMaskHook& hook = applyOwnerMask()) {
        hook(transform(), ownerMask);
    }
    return OnPlay(playOnce);
}

bool VFXBase::ChangeState(VFXState state)
{
    if (m_state == state) {
        return false;
    }
    // The new state is in place before the callback runs, so a callee that asks for Finished again
    // gets false and is not called twice.
    m_state = state;
    if (state == VFXState::Finished && onFinish) {
        // The callee may clear or replace it.
        const std::function<void()> callee = onFinish;
        callee();
    }
    return true;
}

void VFXBase::SetTimeline(float time)
{
    const float old = m_time;
    m_lastTime = old;
    // Negative times become 0. The step may be negative: going from 2 back to 0.5 samples at 0.5
    // with a step of -1.5.
    m_time = time > 0 ? time : 0;
    Sample(m_time, m_time - old);
}

void VFXBase::SetLookAt(Vector3 target)
{
    const Ref<Transform> t = transform();
    // The limit is a squared length, a distance of about 0.00001; a closer target gives no usable
    // direction, and the rotation stays.
    if (t && LengthSquared(target - t->position()) >= 1e-10F) {
        t->SetRotation(Quaternion::LookRotation(target - t->position()));
    }
}

void VFXBase::InitSerializeFields(Ref<Transform> /*thisTransform*/, float duration, bool isLoop, bool isPlaceholder,
                                  AxisMask initRotateMask, std::optional<TimeControlInitParams> timeControl,
                                  int32_t complexRenderPassCount, std::optional<VFXLOD_Groups> lodGroups)
{
    // Makes CacheComponents return early, which would otherwise overwrite the authored duration
    // and placeholder flag.
    m_isParentPrefab = true;
    m_duration = duration;
    m_isLoop = isLoop;
    m_isPlaceholder = isPlaceholder;
    m_initRotateMask = initRotateMask;
    m_complexRenderPassCount = complexRenderPassCount;
    if (lodGroups && lodGroups->valid) {
        m_lodGroups = *lodGroups;
    }
    if (timeControl) {
        m_timeline = timeControl->timeline;
        m_clock = timeControl->clock;
        m_subTimelines = timeControl->subTimelines;
    }
    // Comes last because OnSpawned copies the authored rotate mask into the current one.
    OnSpawned();
}

void VFXBase::OnAwake()
{
    if (const AwakeHook& hook = awakeHook()) {
        Silently([&] { hook(*this); });
    }
}

void VFXBase::CacheComponents()
{
    if (m_isParentPrefab) {
        return;
    }
    m_isPlaceholder = StartsWithPlaceholderPrefix(sceneObject()->name());
    m_duration = GetDuration(m_isLoop);
}

float VFXBase::GetDuration(bool& isLoop)
{
    isLoop = false;
    return 1;
}

void VFXBase::OnSpawned()
{
    // A recorded pool means that this use has begun already, so a second call changes nothing.
    // Where no pool is current, the check for New below does the same job.
    if (m_fromPool) {
        return;
    }
    m_fromPool = SpawnPool::current();
    if (m_state == VFXState::New) {
        return;
    }
    m_time = 0;
    m_finishingTime = 0;
    m_instId = InvalidId;
    m_activeEmmiterCount = 0;
    m_activeComplexRenderPassCount = 0;
    m_playOnce = true;
    m_state = VFXState::New;
    m_curRotateMask = m_initRotateMask;
    onFinish = nullptr;
    userClockSynchronizer = nullptr;
    Silently([this] { OnCreateVFX(); });
}

void VFXBase::OnDespawned()
{
    if (UDebug::enabled() && SceneObjectPool::valid()) {
        const Ref<SpawnPool> current = SpawnPool::current();
        // A debug build catches an effect that is given back to a pool it did not come from.
        if (current && m_fromPool && current != m_fromPool) {
            const Ref<SpawnPool> owner = m_fromPool;
            // The despawn is handed to the pool of origin, and nothing is reset here.
            Silently([&] { owner->Despawn(transform()); });
            return;
        }
    }
    // Cleared even when the effect is Invalid already, since OnSpawned does nothing while a pool
    // is recorded.
    m_fromPool = nullptr;
    if (m_state == VFXState::Invalid) {
        return;
    }
    // The subclass releases first, while id, state and clock still have their values.
    Silently([this] { OnReleaseVFX(); });
    TakeBackFromTotals();
    onFinish = nullptr;
    userClockSynchronizer = nullptr;
    // With id 0 the manager's entry for this use no longer matches, and its old id stops
    // resolving.
    m_instId = InvalidId;
    m_state = VFXState::Invalid;
    m_curRotateMask = m_initRotateMask;
    m_vfxTag = 0;
    m_baseSpeedScale = 1;
    m_curLOD = VFXLOD::_3;
    // Scale and parent belong to the use that ends; the next one would otherwise run at a foreign
    // speed.
    if (m_clock) {
        m_clock->localTimeScale = 1;
        m_clock->SetParent(nullptr);
    }
    if (m_timeline) {
        m_timeline->ResetTime();
        m_timeline->clockKey.clear();
    }
}

void VFXBase::Tick(float deltaTime)
{
    // Time moves first, so the synchronizer sees this tick's time and has the last word on it.
    m_time += Advance(deltaTime);
    if (userClockSynchronizer) {
        try {
            if (!userClockSynchronizer(*this)) {
                userClockSynchronizer = nullptr;
            }
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
            userClockSynchronizer = nullptr;
        }
    }
    UpdateRotate();
}

void VFXBase::UpdateRotate()
{
    const Ref<Transform> t = transform();
    if (m_curRotateMask == AxisMask::None || !t) {
        return;
    }
    // Masked axes go to 0 and the others keep their angle: X and Z locked turn (30, 45, 10) into
    // (0, 45, 0).
    const auto mask = static_cast<int32_t>(m_curRotateMask);
    Vector3 angles = t->eulerAngles();
    angles.x = (mask & static_cast<int32_t>(AxisMask::X)) != 0 ? 0 : angles.x;
    angles.y = (mask & static_cast<int32_t>(AxisMask::Y)) != 0 ? 0 : angles.y;
    angles.z = (mask & static_cast<int32_t>(AxisMask::Z)) != 0 ? 0 : angles.z;
    t->SetEulerAngles(angles);
}

float VFXBase::Advance(float deltaTime) const
{
    return m_timeline ? m_timeline->deltaTime() : deltaTime;
}

// The effect keeps its share negated: 3 emitters and 2 passes raise the totals by 3 and 2 and are
// stored as -3 and -2. The share is overwritten, not summed, so TakeBackFromTotals has to come
// before another call. Both counts must fit 16 bits.
void VFXBase::AddToTotals(int32_t emitters, int32_t renderPasses)
{
    VFXBaseStatics& statics = BaseStatics();
    statics.totalActiveEmmiterCount += emitters;
    statics.totalComplexRenderPassCount += renderPasses;
    m_activeEmmiterCount = static_cast<int16_t>(-emitters);
    m_activeComplexRenderPassCount = static_cast<int16_t>(-renderPasses);
}

void VFXBase::TakeBackFromTotals()
{
    VFXBaseStatics& statics = BaseStatics();
    // Adding the negative share lowers the total. The share is zeroed afterwards, so a repeated
    // call takes nothing more.
    if (m_activeEmmiterCount < 0) {
        statics.totalActiveEmmiterCount += m_activeEmmiterCount;
    }
    if (m_activeComplexRenderPassCount < 0) {
        statics.totalComplexRenderPassCount += m_activeComplexRenderPassCount;
    }
    m_activeEmmiterCount = 0;
    m_activeComplexRenderPassCount = 0;
}

} // namespace OrvenKit
