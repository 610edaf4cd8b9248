/*
 * Small scene helpers: camera rendering events passed on to an object's own subscribers, sorting
 * layer lookups, null-tolerant access to a renderer, named object links, a one-time random turn,
 * and a lock that holds parts of a world pose. They share no state with one another. The random
 * turn and the pose lock both guard their first run with `isInit`. The pose lock depends on order:
 * creation stores the local pose, the first lock stores the world pose to hold, and despawning
 * restores the former and forgets the latter.
 */
#include "objects/utilities/GOU_RenderHelpers.h"

#include "engine/core/Random.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/render/renderers/SortingLayers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace GOUtility {

using namespace Engine;

namespace {

// The comparison is strict, so a value of exactly 0.0001 does not count as zero.
constexpr float kNearlyZero = 0.0001F;

} // namespace

ENGINE_REGISTER(GOU_SRPCameraCallbackProxy) {}

ENGINE_REGISTER(GOU_RendererSortingOrderHelper)
{
    type.Property("isPartOfStaticBatch", &GOU_RendererSortingOrderHelper::isPartOfStaticBatch);
}

ENGINE_REGISTER(GOU_ObjectsLinker::Link)
{
    type.Field("name", &GOU_ObjectsLinker::Link::name);
    type.Field("reference", &GOU_ObjectsLinker::Link::reference).Optional();
}

ENGINE_REGISTER(GOU_ObjectsLinker)
{
    type.Field("m_id", &GOU_ObjectsLinker::m_id);
    type.Field("m_link", &GOU_ObjectsLinker::m_link);
    type.Field("m_links", &GOU_ObjectsLinker::m_links);
}

ENGINE_REGISTER(GOU_RandomRotate)
{
    type.Field("lockComponents", &GOU_RandomRotate::lockComponents);
    type.Field("rotateChildren", &GOU_RandomRotate::rotateChildren);
    type.Field("rotateAngle", &GOU_RandomRotate::rotateAngle);
    type.Method("OnDespawned", &GOU_RandomRotate::OnDespawned);
}

// Registers the settings and `OnDespawned`; the stored poses and `isInit` are left out, being
// runtime state.
ENGINE_REGISTER(GOU_WorldPoseLocker)
{
    type.Field("m_lockComponents", &GOU_WorldPoseLocker::m_lockComponents);
    type.Field("m_runInUpdate", &GOU_WorldPoseLocker::m_runInUpdate);
    type.Field("m_runInLateUpdate", &GOU_WorldPoseLocker::m_runInLateUpdate);
    type.Method("OnDespawned", &GOU_WorldPoseLocker::OnDespawned);
}

// The camera proxy.

Ref<Camera> GOU_SRPCameraCallbackProxy::camera()
{
    if (!m_camera) {
        m_camera = sceneObject()->GetOrAddComponent<Camera>();
    }
    return m_camera;
}

// Both events are passed on for whichever camera is rendered, with no comparison against
// `camera()`. A subscriber interested in one camera must check the `rendered` argument itself.
void GOU_SRPCameraCallbackProxy::OnAwake()
{
    WhileAlive(CameraRendering::onBegin().Subscribe([this](const RenderContext& context, Camera& rendered) {
        onBeginCameraRendering.Raise(*this, context, rendered);
    }));
    WhileAlive(CameraRendering::onEnd().Subscribe([this](const RenderContext& context, Camera& rendered) {
        onEndCameraRendering.Raise(*this, context, rendered);
    }));
}

void GOU_SRPCameraCallbackProxy::OnFinish()
{
    onBeginCameraRendering.Clear();
    onEndCameraRendering.Clear();
}

// Sorting layers.

std::vector<std::string> SortingLayerHelper::GetSortingLayerNames()
{
    std::vector<std::string> names;
    for (const SortingLayer& layer : kSortingLayers) {
        names.emplace_back(layer.name);
    }
    return names;
}

// Returns an index into `kSortingLayers`, or -1 when the value falls outside it. If the layer with
// id 0 sits at index 2, value 0 gives index 2, value -1 gives index 1, and value -3 gives -1.
int32_t SortingLayerHelper::GetSortingLayerIndexFromValue(int32_t value)
{
    // A layer's value is its place in the drawing order, counted from the one at 0.
    const auto origin = std::ranges::find(kSortingLayers, 0, &SortingLayer::id) - kSortingLayers.begin();
    for (size_t i = 0; i < kSortingLayers.size(); ++i) {
        if (static_cast<int32_t>(i) - static_cast<int32_t>(origin) == value) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Unlike the lookup by value, this matches the layer's id, which need not follow the drawing
// order; -1 when no layer has it.
int32_t SortingLayerHelper::GetSortingLayerIndexFromSortingLayerID(int32_t id)
{
    const auto found = std::ranges::find(kSortingLayers, id, &SortingLayer::id);
    return found == kSortingLayers.end() ? -1 : static_cast<int32_t>(found - kSortingLayers.begin());
}

// The renderer helper.

Ref<Renderer> GOU_RendererSortingOrderHelper::renderer() const
{
    return GetComponent<Renderer>();
}

bool GOU_RendererSortingOrderHelper::isPartOfStaticBatch() const
{
    const Ref<Renderer> found = renderer();
    return found && found->isPartOfStaticBatch();
}

// Without a renderer the result is a default `Bounds`, which callers cannot tell apart from a real
// one of that value.
Bounds GOU_RendererSortingOrderHelper::bounds() const
{
    const Ref<Renderer> found = renderer();
    return found ? found->bounds() : Bounds();
}

Bounds GOU_RendererSortingOrderHelper::localBounds() const
{
    const Ref<Renderer> found = renderer();
    if (!found) {
        return {};
    }
    const Bounds world = found->bounds();
    return {found->transform()->InverseTransformPoint(world.center), world.size()};
}

void GOU_RendererSortingOrderHelper::SetLocalBounds(const Bounds& bounds)
{
    if (const Ref<Renderer> found = renderer()) {
        found->SetLocalBounds(bounds);
    }
}

// Links.

void GOU_ObjectsLinker::SetLink(const std::string& name, Ref<Object> reference)
{
    m_links.clear();
    m_link = reference ? Link{name, reference} : Link{};
}

// The single link wins over the list, but only while it has a reference. In the list the first
// matching name decides, even if its reference is null, so later duplicates are never reached.
Ref<Object> GOU_ObjectsLinker::Get(std::string_view key) const
{
    if (m_link.reference && m_link.name == key) {
        return m_link.reference;
    }
    for (const Link& link : m_links) {
        if (link.name == key) {
            return link.reference;
        }
    }
    return nullptr;
}

void GOU_ObjectsLinker::SetLinks(const std::vector<Link>& /*links*/)
{
    m_links.clear();
    m_link = {};
}

// Random turns.

void GOU_RandomRotate::OnEnabled()
{
    if (isInit) {
        return;
    }
    isInit = true;
    const Vector3 axis{(lockComponents & RotationX) != 0 ? 1.0F : 0.0F, (lockComponents & RotationY) != 0 ? 1.0F : 0.0F,
                       (lockComponents & RotationZ) != 0 ? 1.0F : 0.0F};
    // Drawn before the axis check, so the global random sequence advances even when no axis is
    // selected.
    const float angle = Random::Global().Range(0.0F, rotateAngle);
    if (axis == Vector3()) {
        return;
    }
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    if (rotateChildren) {
        // Every child gets the same turn, and it replaces the child's local rotation. The object's
        // own turn below is instead added to the rotation it already has.
        for (const Ref<Transform>& child : transform()->children()) {
            child->SetLocalRotation(turn);
        }
    } else {
        transform()->SetLocalRotation(transform()->localRotation() * turn);
    }
}

// World pose locks.

bool GOU_WorldPoseLocker::FloatIsZero(float value)
{
    return std::abs(value) < kNearlyZero;
}

// Reaches a world scale by correcting the local one by the ratio of target to current, per axis.
// With local 2 under a parent scaled by 3, world is 6; a target of 3 gives 3 * 2 / 6 = 1, and 1
// under that parent is 3. A nearly zero world scale is replaced by 1 to keep the division finite.
void GOU_WorldPoseLocker::SetTrsLossyScale(const Ref<Transform>& node, Vector3 scale)
{
    const Vector3 world = node->worldScale();
    const Vector3 local = node->localScale();
    const auto axis = [](float target, float localScale, float worldScale) {
        return target * localScale / (FloatIsZero(worldScale) ? 1.0F : worldScale);
    };
    node->SetLocalScale(
        {axis(scale.x, local.x, world.x), axis(scale.y, local.y, world.y), axis(scale.z, local.z, world.z)});
}

// Kept in local space, so that `OnDespawned` restores the pose relative to the parent.
void GOU_WorldPoseLocker::OnCreate()
{
    m_originPosition = transform()->localPosition();
    m_originRotation = transform()->localEulerAngles();
    m_originScale = transform()->localScale();
}

void GOU_WorldPoseLocker::Dolock()
{
    const Ref<Transform> node = transform();
    // The pose to hold is taken at the first lock, not at creation, so placement done in between
    // is respected. All three parts are stored before anything is written.
    if (!isInit) {
        isInit = true;
        m_initPosition = node->position();
        m_initRotation = node->eulerAngles();
        m_initScale = node->worldScale();
    }
    // A group with none of its bits set is not written at all, leaving other code free to move it.
    if ((m_lockComponents & LockComponent_Position) != 0) {
        node->SetPosition(Pick(m_initPosition, node->position(), m_lockComponents, PositionX, PositionY, PositionZ));
    }
    if ((m_lockComponents & LockComponent_Rotation) != 0) {
        node->SetEulerAngles(
            Pick(m_initRotation, node->eulerAngles(), m_lockComponents, RotationX, RotationY, RotationZ));
    }
    if ((m_lockComponents & LockComponent_Scale) != 0) {
        SetTrsLossyScale(node, Pick(m_initScale, node->worldScale(), m_lockComponents, ScaleX, ScaleY, ScaleZ));
    }
}

void GOU_WorldPoseLocker::OnDespawned()
{
    // Makes the next lock capture a fresh world pose; otherwise a reused object would be pulled
    // back to where it was held before.
    isInit = false;
    transform()->SetLocalPosition(m_originPosition);
    transform()->SetLocalEulerAngles(m_originRotation);
    transform()->SetLocalScale(m_originScale);
}

void GOU_WorldPoseLocker::OnFrame()
{
    if (m_runInUpdate) {
        Dolock();
    }
}

// With both flags set the lock runs twice a frame; this later pass also overrides movement made
// since `OnFrame`.
void GOU_WorldPoseLocker::OnLateFrame()
{
    if (m_runInLateUpdate) {
        Dolock();
    }
}

} // namespace GOUtility
