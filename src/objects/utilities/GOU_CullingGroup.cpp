/*
 * Shows and hides a list of objects by the visibility and distance band of one bounding sphere for
 * each. Init creates the engine's culling group, sets it up and has Rebuild hand over the spheres.
 * From then on OnStateChanged applies single changes, while RefreshCulling reads and applies the
 * state of the whole list. An object's place in m_cullingObjects is its sphere's index, so a
 * change to the list or its bounds needs a Rebuild. Disabling and teardown put the recorded states
 * back.
 */
#include "objects/utilities/GOU_CullingGroup.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_CullingGroup::Status)
{
    type.Field("sceneObject", &GOU_CullingGroup::Status::sceneObject).Optional();
    type.Field("renderer", &GOU_CullingGroup::Status::renderer).Optional();
    type.Field("initActiveStatus", &GOU_CullingGroup::Status::initActiveStatus);
}

ENGINE_REGISTER(GOU_CullingGroup::CullingObject)
{
    type.Field("bounds", &GOU_CullingGroup::CullingObject::bounds);
    type.Field("status", &GOU_CullingGroup::CullingObject::status);
    type.Field("statusList", &GOU_CullingGroup::CullingObject::statusList);
}

ENGINE_REGISTER(GOU_CullingGroup)
{
    type.Field("m_initOnAwake", &GOU_CullingGroup::m_initOnAwake);
    type.Field("m_targetCamera", &GOU_CullingGroup::m_targetCamera).Optional();
    type.Field("m_referenceMode", &GOU_CullingGroup::m_referenceMode);
    type.Field("m_distanceReferencePoint", &GOU_CullingGroup::m_distanceReferencePoint);
    type.Field("m_distanceReferenceNode", &GOU_CullingGroup::m_distanceReferenceNode).Optional();
    type.Field("m_distanceBias", &GOU_CullingGroup::m_distanceBias);
    type.Field("m_boundingDistances", &GOU_CullingGroup::m_boundingDistances);
    type.Field("m_onCullingGroupEvent", &GOU_CullingGroup::m_onCullingGroupEvent);
    type.Field("m_cullingObjects", &GOU_CullingGroup::m_cullingObjects);
    type.Method("Init", &GOU_CullingGroup::Init);
    type.Method("RefreshCulling", &GOU_CullingGroup::RefreshCulling);
    type.Method("Restore", &GOU_CullingGroup::Restore);
}

// A renderer takes precedence: it alone is switched and the scene object stays as it is. With
// neither set, nothing happens.
void GOU_CullingGroup::Status::Apply(bool visible) const
{
    if (renderer) {
        renderer->SetEnabled(visible);
    } else if (sceneObject) {
        sceneObject->SetActive(visible);
    }
}

void GOU_CullingGroup::CullingObject::SetVisible(bool visible) const
{
    status.Apply(visible);
    for (const Status& part : statusList) {
        part.Apply(visible);
    }
}

// Each part returns to its own recorded state, so one recorded as hidden does not come back
// visible.
void GOU_CullingGroup::CullingObject::Reset() const
{
    status.Apply(status.initActiveStatus);
    for (const Status& part : statusList) {
        part.Apply(part.initActiveStatus);
    }
}

void GOU_CullingGroup::Init()
{
    // Releases the former group before the new one is made; the assignment alone would let both
    // exist for a moment.
    m_cullingGroup.reset();
    m_cullingGroup = std::make_unique<CullingGroup>();
    std::vector<float> bands;
    if (!m_boundingDistances.empty()) {
        // Sorts the stored list itself, because Rebuild takes its band numbers from the same
        // order. The x values become the band edges and y stays with its x: (30, 5), (10, 1)
        // becomes (10, 1), (30, 5), with edges 10 and 30.
        std::ranges::stable_sort(m_boundingDistances, {}, &Vector2::x);
        for (const Vector2 band : m_boundingDistances) {
            bands.push_back(band.x);
        }
    }
    m_cullingGroup->SetBoundingDistances(std::move(bands));
    if (m_targetCamera) {
        m_cullingGroup->SetTargetCamera(m_targetCamera);
    }
    switch (m_referenceMode) {
    case ReferenceMode::Default:
        // The node counts only without a target camera; otherwise the fixed point is used.
        if (m_distanceReferenceNode && !m_targetCamera) {
            m_cullingGroup->SetDistanceReferencePoint(m_distanceReferenceNode);
        } else {
            m_cullingGroup->SetDistanceReferencePoint(m_distanceReferencePoint);
        }
        break;
    case ReferenceMode::Point:
        m_cullingGroup->SetDistanceReferencePoint(m_distanceReferencePoint);
        break;
    case ReferenceMode::Transform:
        // Without a node, the new group keeps the reference it was created with. The camera mode
        // does the same without a camera.
        if (m_distanceReferenceNode) {
            m_cullingGroup->SetDistanceReferencePoint(m_distanceReferenceNode);
        }
        break;
    case ReferenceMode::Camera:
        if (m_targetCamera) {
            m_cullingGroup->SetDistanceReferencePoint(m_targetCamera->transform());
        }
        break;
    }
    m_cullingGroup->onStateChanged = [this](const CullingGroupEvent& event) { OnStateChanged(event); };
    Rebuild();
    // Enabled last, when bands, reference, handler and spheres are in place.
    m_cullingGroup->SetEnabled(true);
}

void GOU_CullingGroup::Rebuild()
{
    m_cullingSphereArray.clear();
    if (m_cullingGroup) {
        // An empty object list skips the hand-over at the end, so without this the group would
        // keep its former spheres.
        m_cullingGroup->SetBoundingSphereCount(0);
    }
    for (CullingObject& object : m_cullingObjects) {
        object.index = static_cast<int32_t>(m_cullingSphereArray.size());
        // The radius is the length of the extents: (1, 2, 2) gives 3.
        m_cullingSphereArray.push_back({object.bounds.center, Length(object.bounds.extents)});
    }
    // Without bands maxDistanceBand is left alone, and the callers of IsShown do not ask it then.
    if (!m_boundingDistances.empty()) {
        for (CullingObject& object : m_cullingObjects) {
            const float radius = m_cullingSphereArray[static_cast<size_t>(object.index)].radius;
            // Finds the farthest band in which the object still shows, by its size. With y values
            // 1, 5, 20, a radius of 3 gives band 1, and a radius of 25 passes them all and gives
            // 3.
            const auto tooLarge =
                std::ranges::find_if(m_boundingDistances, [radius](Vector2 band) { return band.y > radius; });
            object.maxDistanceBand = static_cast<int32_t>(tooLarge - m_boundingDistances.begin());
        }
    }
    if (m_cullingGroup && !m_cullingSphereArray.empty()) {
        m_cullingGroup->SetBoundingSpheres(m_cullingSphereArray);
        m_cullingGroup->SetBoundingSphereCount(static_cast<int32_t>(m_cullingSphereArray.size()));
    }
}

void GOU_CullingGroup::Restore()
{
    for (const CullingObject& object : m_cullingObjects) {
        object.Reset();
    }
}

// The bias shifts the limit by whole bands. For a maximum of 1, band 1 shows with bias 0, is
// hidden with bias 1 since 2 > 1, and with bias -1 even band 2 shows.
bool GOU_CullingGroup::IsShown(const CullingObject& object, bool sphereVisible) const
{
    return object.curDistanceBand + m_distanceBias <= object.maxDistanceBand && sphereVisible;
}

void GOU_CullingGroup::RefreshCulling()
{
    if (!m_cullingGroup) {
        return;
    }
    for (size_t i = 0; i < m_cullingObjects.size(); ++i) {
        CullingObject& object = m_cullingObjects[i];
        const auto index = static_cast<int32_t>(i);
        // Stored as well as used, so the object holds the same band that an event would have left.
        object.curDistanceBand = m_cullingGroup->GetDistance(index);
        const bool visible = m_cullingGroup->IsVisible(index);
        object.SetVisible(m_boundingDistances.empty() ? visible : IsShown(object, visible));
    }
}

bool GOU_CullingGroup::IsVisible(int32_t index) const
{
    return m_cullingGroup && m_cullingGroup->IsVisible(index);
}

int32_t GOU_CullingGroup::GetDistance(int32_t index) const
{
    // Without a group there is no band, which -1 stands for.
    return m_cullingGroup ? m_cullingGroup->GetDistance(index) : -1;
}

void GOU_CullingGroup::SetTargetCamera(Ref<Camera> camera)
{
    // Kept for a later Init and passed on to a group that already exists. The reference mode is
    // not evaluated again here; Init does that.
    m_targetCamera = camera;
    if (m_cullingGroup) {
        m_cullingGroup->SetTargetCamera(camera);
    }
}

void GOU_CullingGroup::OnStateChanged(const CullingGroupEvent& event)
{
    if (event.index >= 0 && event.index < static_cast<int32_t>(m_cullingObjects.size())) {
        CullingObject& object = m_cullingObjects[static_cast<size_t>(event.index)];
        object.curDistanceBand = event.currentDistance;
        // With bands, any event decides anew from band and visibility together, so a change of
        // band alone can hide an object. Without bands, or with a negative one, only a change of
        // visibility switches it.
        if (object.curDistanceBand >= 0 && !m_boundingDistances.empty()) {
            object.SetVisible(IsShown(object, event.isVisible));
        } else if (event.hasBecomeVisible()) {
            object.SetVisible(true);
        } else if (event.hasBecomeInvisible()) {
            object.SetVisible(false);
        }
    }
    // Listeners also get events whose index matches no object, so the group can serve without a
    // list. The debug print stands in when there are neither listeners nor objects.
    if (m_onCullingGroupEvent.hasCalls() || m_onCullingGroupEvent.hasListeners()) {
        m_onCullingGroupEvent.Invoke(event);
    } else if (OrvenKit::UDebug::enabled() && m_cullingObjects.empty()) {
        const OrvenKit::UDebug::SetColor color(event.isVisible ? OrvenKit::ColorIndex::Green
                                                               : OrvenKit::ColorIndex::Red);
        OrvenKit::UDebug::Print(
            fmt::format("CullingGroupEvent Received.\nculling sphere index: {}\nvisible: {}\ndistance: {}", event.index,
                        event.isVisible, event.currentDistance));
    }
}

void GOU_CullingGroup::OnCreate()
{
    // Otherwise nothing is culled until Init is called from elsewhere.
    if (m_initOnAwake) {
        Init();
    }
}

void GOU_CullingGroup::OnEnabled()
{
    if (m_cullingGroup) {
        m_cullingGroup->SetEnabled(true);
        // OnDisabled put the recorded states back, so the culled state is applied again at once
        // instead of at the next change.
        RefreshCulling();
    }
}

void GOU_CullingGroup::OnDisabled()
{
    if (m_cullingGroup) {
        // Stopped before Restore, so that culling does not hide again what Restore brings back.
        m_cullingGroup->SetEnabled(false);
        Restore();
    }
}

void GOU_CullingGroup::OnTeardown()
{
    // Restore walks m_cullingObjects, so the list may be cleared only after it.
    Restore();
    m_cullingGroup.reset();
    m_cullingObjects.clear();
}

} // namespace GOUtility
