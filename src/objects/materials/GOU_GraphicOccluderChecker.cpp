/*
 * Fades scenery that stands between the camera and a target. At intervals CheckTick casts along
 * the view line and passes each collider to Hit, which starts or refreshes an entry in
 * m_activeList. Fade then moves each entry's weight every frame, writes it to the renderer's
 * properties, and drops the entry once it has faded back. Entries are keyed by collider, and their
 * state and last hit time are all that links the checks to the fading.
 */
#include "objects/materials/GOU_GraphicOccluderChecker.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/types/Register.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTime.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "objects/materials/SceneObjectCache.h"
#include "objects/utilities/GOU_RenderHelpers.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;

// CheckTick can also be called by name; such a call runs at once and leaves the interval countdown
// untouched.
ENGINE_REGISTER(GOU_GraphicOccluderChecker)
{
    type.Field("m_target", &GOU_GraphicOccluderChecker::m_target);
    type.Field("m_targetOffset", &GOU_GraphicOccluderChecker::m_targetOffset);
    type.Field("m_checkLayers", &GOU_GraphicOccluderChecker::m_checkLayers);
    type.Field("m_disableWhenTargetLost", &GOU_GraphicOccluderChecker::m_disableWhenTargetLost);
    type.Field("m_viewRayRadius", &GOU_GraphicOccluderChecker::m_viewRayRadius);
    type.Field("m_maxDistance", &GOU_GraphicOccluderChecker::m_maxDistance);
    type.Field("m_checkInterval", &GOU_GraphicOccluderChecker::m_checkInterval);
    type.Field("m_easyInTime", &GOU_GraphicOccluderChecker::m_easyInTime);
    type.Field("m_easyOutTime", &GOU_GraphicOccluderChecker::m_easyOutTime);
    type.Method("CheckTick", &GOU_GraphicOccluderChecker::CheckTick);
}

ENGINE_REGISTER(GOU_GraphicOccluderTrigger) {}

namespace {

using State = GOU_GraphicOccluderChecker::OccluderInstance::State;

// Compared with a squared length, so it stands for a distance of about 3.2e-8. Anything shorter
// gives no usable direction to normalize.
constexpr float kNoLength = 1e-15F;

/// The casts of every checker write here.
struct SharedHits {
    // Contents last only until the next cast by any checker, so they must be used up before
    // another cast starts.
    Physics::HitBuffer hits;
};

// A mask of 10 (binary 1010) accepts layers 1 and 3; layer 2 gives 4 & 10 = 0 and is refused.
bool InMask(uint32_t mask, int32_t layer)
{
    return (mask & ShiftLeft(1U, layer)) != 0;
}

/// Whether the linker names the occluder's renderer; a template names it by its object.
bool Links(const GOU_ObjectsLinker& linker, const Ref<Renderer>& renderer)
{
    const Ref<Object> linked = linker.m_link.reference;
    return linked == Ref<Object>(renderer) || linked == Ref<Object>(renderer->sceneObject());
}

bool HasBinding(const SceneObjectCache& cache, int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < cache.graphicOccluders().size();
}

} // namespace

// Switches the occluder's material binding and keeps the renderer's properties in step with it.
// Does nothing if the cache, the binding, the renderer or the block is gone.
void GOU_GraphicOccluderChecker::OccluderInstance::Active(bool enable)
{
    if (!owner || !HasBinding(*owner, linkerId) || !renderer || !mpb) {
        return;
    }
    if (enable && !renderer->properties().empty()) {
        return;
    }
    SceneObjectCache::ActiveMaterialDynamicBinding(owner->graphicOccluders()[linkerId], enable, nullptr);
    if (enable) {
        renderer->properties() = *mpb;
    } else {
        // Empty properties also let Hit take this renderer again later.
        renderer->properties().Clear();
    }
}

// The order matters: a check comes before the fade, so a new occluder gets its first step in the
// same frame, and the shutdown test comes last, so it sees the entries that Fade has just removed.
void GOU_GraphicOccluderChecker::OnFrame()
{
    const float deltaTime = Time::delta();
    m_checkIntervalTimeout -= deltaTime;
    if (m_checkIntervalTimeout <= 0) {
        m_checkIntervalTimeout = m_checkInterval;
        CheckTick();
    }
    if (m_activeList) {
        Fade(deltaTime);
    }
    // Losing the target isn't enough: the checker stays on until the list is empty, so that no
    // renderer is left half faded.
    if (m_disableWhenTargetLost && !m_target && (!m_activeList || m_activeList->Count() == 0)) {
        SetEnabled(false);
    }
}

void GOU_GraphicOccluderChecker::Fade(float deltaTime)
{
    if (_ShaderPropId_GFXOccluder_CrossFade == kNoProperty) {
        _ShaderPropId_GFXOccluder_CrossFade = PropertyIdOf(kCrossFadeProperty);
    }
    std::vector<Ref<Collider>> faded;
    for (auto& [collider, instance] : *m_activeList) {
        if (instance.state == State::FadeIn) {
            // With an ease time of 0.5 and frames of 0.125, each frame adds 0.25 and the fade
            // takes four frames. A time of 0 or less finishes in one step.
            instance.weight += m_easyInTime > 0 ? deltaTime / m_easyInTime : 1;
            if (instance.weight >= 1) {
                instance.weight = 1;
                instance.state = State::Normal;
            }
        } else if (instance.state == State::FadeOut) {
            instance.weight -= m_easyOutTime > 0 ? deltaTime / m_easyOutTime : 1;
            if (instance.weight <= 0) {
                instance.weight = 0;
                instance.state = State::None;
                instance.Active(false);
                // Only noted here, because removing an entry would disturb the loop over the list.
                // The write below is skipped, as it would refill the properties just cleared.
                faded.push_back(collider);
                continue;
            }
        }
        if (instance.state != State::None && instance.mpb && instance.renderer) {
            // The shader value runs opposite to the weight: 1 when an occluder is first hit, 0.75
            // at weight 0.25, and 0 when fully faded in.
            instance.mpb->SetFloat(_ShaderPropId_GFXOccluder_CrossFade, Math::Clamp01(1 - instance.weight));
            instance.renderer->properties() = *instance.mpb;
        }
    }
    for (const Ref<Collider>& collider : faded) {
        m_activeList->Remove(collider);
    }
}

void GOU_GraphicOccluderChecker::CheckTick()
{
    const Ref<Camera> camera = OrvenKit::EngineUtils::mainCamera();
    if (m_checkLayers == 0 || !camera) {
        return;
    }
    const Vector3 origin = camera->transform()->position();
    Vector3 direction = camera->transform()->forward();
    // Without a target the cast follows the camera's forward axis for the full distance.
    float length = m_maxDistance;
    if (m_target) {
        const Vector3 toTarget = m_target->position() + m_targetOffset - origin;
        if (LengthSquared(toTarget) > kNoLength) {
            direction = Normalized(toTarget);
            // With a target 10 away and a maximum of 6, only the 6 nearest the camera are checked.
            length = std::min(Length(toTarget), m_maxDistance);
        }
    }
    // From the target back to the camera, so that the target's own colliders do not hide the scenery before it.
    const Vector3 end = origin + direction * length;
    Physics::HitBuffer& hits = Service<SharedHits>().hits;
    const int32_t count =
        m_viewRayRadius > 0
            ? Physics::CapsuleCastNonAlloc(end, origin, m_viewRayRadius, -direction, hits, length, m_checkLayers)
            : Physics::RaycastNonAlloc(Ray(end, -direction), hits, length, m_checkLayers);
    const float now = SceneTime::sinceLoaded();
    for (int32_t i = 0; i < count; ++i) {
        Hit(hits[static_cast<size_t>(i)].collider, now);
    }
    if (m_activeList) {
        for (auto& [collider, instance] : *m_activeList) {
            // One missed cast doesn't end the effect; an entry must go unhit for kHoldTime. The
            // test runs only on ticks, so with a hold of 0.5 and ticks 0.2 apart, fading out would
            // begin 0.6 after the last hit.
            if (now - instance.activeTime >= kHoldTime) {
                instance.state = State::FadeOut;
            }
        }
    }
}

void GOU_GraphicOccluderChecker::Hit(const Ref<Collider>& collider, float now)
{
    if (!collider) {
        return;
    }
    const Ref<SceneObject> object = collider->sceneObject();
    if (!object || !InMask(m_checkLayers, object->layer())) {
        return;
    }
    const Ref<GOU_ObjectsLinker> linker = object->GetComponent<GOU_ObjectsLinker>();
    if (!linker) {
        return;
    }
    const int32_t id = linker->m_id;
    // An id is just an index into a cache's list, so it can be in range in several caches. Links
    // below tells which one really holds this occluder.
    for (const Ref<SceneObjectCache>& cache : SceneObjectCache::sharedInstances()) {
        if (!cache || !HasBinding(*cache, id)) {
            continue;
        }
        if (!m_activeList) {
            m_activeList.emplace();
        }
        if (OccluderInstance* known = m_activeList->Find(collider)) {
            // The weight is kept, so an occluder hit again while fading out at 0.4 rises from 0.4
            // without a jump.
            known->activeTime = now;
            known->state = State::FadeIn;
            continue;
        }
        const Ref<Renderer> renderer = cache->graphicOccluders()[id].renderer;
        // A renderer that already carries properties is left alone, since Fade would overwrite
        // them and Active(false) would clear them.
        if (!renderer || !Links(*linker, renderer) || !renderer->properties().empty()) {
            continue;
        }
        OccluderInstance instance{.state = State::FadeIn,
                                  .weight = 0,
                                  .activeTime = now,
                                  .mpb = PropertyBlock(),
                                  .renderer = renderer,
                                  .linkerId = id,
                                  .owner = cache};
        // Must come before the move below, which hands the block and references over to the list.
        instance.Active(true);
        m_activeList->Add(collider, std::move(instance));
    }
}

} // namespace GOUtility
