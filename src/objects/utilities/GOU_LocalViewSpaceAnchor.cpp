/*
 * Places an anchor's Home child each frame from an aim point and a camera-space offset, and lets
 * modifiers override the settings through a stack of owners. Step does the placing with whatever
 * Apply last wrote into the anchor's public fields, while Push and Pop decide which override that
 * is. Enabled anchors register in one shared list, which a modifier searches first when it binds.
 * The authored settings are stored at creation, before the first Step, and come back when the
 * stack runs empty. A separate component at the end holds parts of a local pose at rest.
 */
#include "objects/utilities/GOU_LocalViewSpaceAnchor.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CustomTag.h"

#include <algorithm>
#include <cmath>

namespace GOUtility {

using namespace Engine;

namespace {

// A time step long enough that smoothSpeed * dt is clamped to 1 at ordinary speeds, so Home lands
// at its place in one Step instead of swinging there.
constexpr float kJump = 1000;
// A frame with no elapsed time still turns Home a little, as OnFrame raises the step to this.
constexpr float kLeastStep = 0.0001F;
constexpr float kShortest = 0.00001F;
// Compared with a squared length, so it stands for a distance of about 0.00001.
constexpr float kSameVector = 9.9999994e-11F;
constexpr std::string_view kLocalViewSpaceAnchorMainCameraTag = "MainCamera";

struct Anchors {
    std::vector<Ref<GOU_LocalViewSpaceAnchor>> list;
};

std::vector<Ref<GOU_LocalViewSpaceAnchor>>& AnchorList()
{
    return Service<Anchors>().list;
}

// Dividing by a length near zero would blow up, so such a vector becomes zero instead.
Vector3 NormalizedOrZero(Vector3 v)
{
    const float length = Length(v);
    return length < kShortest ? Vector3() : v / length;
}

/// Turns a direction toward another at a steady rate.
Vector3 SlerpDirection(Vector3 from, Vector3 to, float t)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(Dot(from, to), -1.0F, 1.0F);
    const float angle = std::acos(cosine);
    // For nearly equal directions the sine below is close to zero, so a straight blend replaces
    // the division.
    if (angle < kShortest) {
        return from + (to - from) * t;
    }
    const float sine = std::sin(angle);
    // Halfway between directions 90 degrees apart, each weight is sin 45 / sin 90, about 0.707,
    // and the result keeps unit length.
    return from * (std::sin((1 - t) * angle) / sine) + to * (std::sin(t * angle) / sine);
}

bool MasksLayers(uint32_t cullingMask, int32_t wanted)
{
    return static_cast<int32_t>(cullingMask & static_cast<uint32_t>(wanted)) > 0;
}

} // namespace

ENGINE_REGISTER(GOU_LocalViewSpaceAnchor)
{
    type.Field("m_targetOffset", &GOU_LocalViewSpaceAnchor::m_targetOffset);
    type.Field("m_anchorViewOffset", &GOU_LocalViewSpaceAnchor::m_anchorViewOffset);
    type.Field("m_smoothSpeed", &GOU_LocalViewSpaceAnchor::m_smoothSpeed);
    type.Field("m_target", &GOU_LocalViewSpaceAnchor::m_target).Optional();
    type.Field("m_cameraCullingMask", &GOU_LocalViewSpaceAnchor::m_cameraCullingMask);
}

ENGINE_REGISTER(GOU_LocalViewSpaceAnchorModifier)
{
    type.Field("m_targetOffset", &GOU_LocalViewSpaceAnchorModifier::m_targetOffset);
    type.Field("m_targetPosition", &GOU_LocalViewSpaceAnchorModifier::m_targetPosition);
    type.Field("m_anchorViewOffset", &GOU_LocalViewSpaceAnchorModifier::m_anchorViewOffset);
    type.Field("m_smoothSpeed", &GOU_LocalViewSpaceAnchorModifier::m_smoothSpeed);
    type.Field("m_target", &GOU_LocalViewSpaceAnchorModifier::m_target).Optional();
    type.Field("m_priority", &GOU_LocalViewSpaceAnchorModifier::m_priority);
    type.Field("m_deepSearch", &GOU_LocalViewSpaceAnchorModifier::m_deepSearch);
    type.Field("m_valid", &GOU_LocalViewSpaceAnchorModifier::m_valid);
}

ENGINE_REGISTER(GOU_LocalPoseLocker)
{
    type.Field("m_lockComponents", &GOU_LocalPoseLocker::m_lockComponents);
    type.Field("m_runInUpdate", &GOU_LocalPoseLocker::m_runInUpdate);
    type.Field("m_runInLateUpdate", &GOU_LocalPoseLocker::m_runInLateUpdate);
}

// The anchor.

const std::vector<Ref<GOU_LocalViewSpaceAnchor>>& GOU_LocalViewSpaceAnchor::anchors()
{
    return AnchorList();
}

void GOU_LocalViewSpaceAnchor::OnCreate()
{
    // Taken before Step can fill in m_target. An anchor authored without a target therefore stores
    // none, and after a reset Step picks the parent it has at that moment.
    if (!m_initValid) {
        m_initParams = {m_targetOffset, m_anchorViewOffset, m_smoothSpeed, m_target.isSet(), m_target};
        m_initValid = true;
    }
    // An existing child of that name is reused, so a Home placed in the scene by hand keeps its
    // own children and components.
    for (const Ref<Transform>& child : transform()->children()) {
        if (child->sceneObject()->name() == HomeName) {
            m_home = child;
            break;
        }
    }
    if (!m_home) {
        m_home = SceneObject::Create(HomeName, transform())->transform();
        m_home->SetLocalPlacement({}, {}, {1, 1, 1});
    }
    Step(kJump);
}

void GOU_LocalViewSpaceAnchor::OnEnabled()
{
    AnchorList().push_back(this);
    Step(kJump);
}

void GOU_LocalViewSpaceAnchor::OnDisabled()
{
    auto& list = AnchorList();
    bool metDead = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == this) {
            // The last entry fills the gap, so removal doesn't keep the list's order.
            // FindOwnerTargetInParent takes the first match, so that order can decide which anchor
            // it returns.
            list[i] = list.back();
            list.pop_back();
            break;
        }
        metDead = metDead || !list[i];
    }
    // The loop stops at this anchor and may not have reached dead entries behind it, hence the
    // second search.
    if (metDead || std::ranges::find(list, nullptr) != list.end()) {
        std::erase_if(list, [](const Ref<GOU_LocalViewSpaceAnchor>& anchor) { return !anchor; });
    }
}

void GOU_LocalViewSpaceAnchor::OnFrame()
{
    Step(std::max(Time::smoothDelta(), kLeastStep));
}

// Tries the main camera, then cameras on objects with the custom tag, then untagged cameras, and
// takes the first that draws a wanted layer. A mask of 0 accepts the main camera as it is. The
// result can be null, in which case Step leaves Home where it stands.
Ref<Camera> GOU_LocalViewSpaceAnchor::ChooseCamera() const
{
    const Ref<Camera> main = Camera::main();
    if (m_cameraCullingMask == 0 || !main || MasksLayers(main->cullingMask(), m_cameraCullingMask)) {
        return main;
    }
    std::vector<Ref<SceneObject>> tagged;
    GOU_CustomTag::FindSceneObjectsWithCustomTag(kLocalViewSpaceAnchorMainCameraTag, &tagged, false, false);
    for (const Ref<SceneObject>& object : tagged) {
        const Ref<Camera> camera = object ? object->GetComponent<Camera>() : nullptr;
        if (camera && MasksLayers(camera->cullingMask(), m_cameraCullingMask)) {
            return camera;
        }
    }
    std::vector<Ref<Camera>> cameras;
    Camera::CollectAll(cameras);
    for (const Ref<Camera>& camera : cameras) {
        if (MasksLayers(camera->cullingMask(), m_cameraCullingMask) &&
            camera->sceneObject()->tag() == SceneObject::kUntagged) {
            return camera;
        }
    }
    return nullptr;
}

void GOU_LocalViewSpaceAnchor::Step(float dt)
{
    if (m_stack && !m_stack->empty()) {
        // An owner may be destroyed without calling Pop. Its override is dropped here, and once
        // none are left the authored settings return before this step uses them.
        std::erase_if(*m_stack, [](const Settings& settings) { return !settings.owner; });
        if (m_stack->empty()) {
            ResetToInitialStatus();
        }
    }
    const Ref<Transform> own = transform();
    if (!m_target) {
        m_target = own->parent() ? own->parent() : own;
    }
    const Vector3 aim = m_target == own ? own->position() + m_targetOffset : own->TransformPoint(m_targetOffset);
    const Ref<Camera> camera = ChooseCamera();
    if (!camera || !m_home) {
        return;
    }
    m_tagetCamera = camera;
    // Without an offset, Home has no direction to look along, so it sits on the aim point and
    // keeps its rotation.
    if (Dot(m_anchorViewOffset, m_anchorViewOffset) == 0) {
        m_home->SetPosition(aim);
        return;
    }
    // The offset is added in view space and the sum taken back to the world, so Home keeps its
    // place on screen while the camera turns.
    const Vector3 inView = camera->worldToCamera().MultiplyPoint(aim);
    const Vector3 wanted = camera->cameraToWorld().MultiplyPoint(inView + m_anchorViewOffset);
    const Vector3 current = m_home->position();
    const Vector3 gap = wanted - current;
    if (Dot(gap, gap) > 0) {
        const Vector3 from = NormalizedOrZero(current - aim);
        const Vector3 to = NormalizedOrZero(wanted - aim);
        // The direction from the aim point is turned, not the position, so Home travels on an arc
        // and doesn't cut through the aim point's surroundings. With a speed of 5 and a step of
        // 0.02 s, it covers a tenth of the remaining angle.
        const Vector3 turned = NormalizedOrZero(SlerpDirection(from, to, std::clamp(m_smoothSpeed * dt, 0.0F, 1.0F)));
        // The distance is set afresh from the offset: (1, 2, 4) keeps Home about 4.58 units from
        // the aim point, however far off it was before.
        m_home->SetPosition(aim + turned * Length(m_anchorViewOffset));
    }
    const Vector3 facing = aim - m_home->position();
    // A zero vector gives LookRotation no direction to face.
    if (Dot(facing, facing) > 0) {
        m_home->SetRotation(Quaternion::LookRotation(facing));
    }
}

// Fills the gaps of an override from the settings now in force: a missing target, and a speed of
// zero or less. A modifier left at its default speed of 0 thus keeps the anchor's.
GOU_LocalViewSpaceAnchor::Settings GOU_LocalViewSpaceAnchor::Completed(Settings settings) const
{
    if (!settings.target) {
        settings.target = m_target;
    }
    if (settings.smoothSpeed <= 0) {
        settings.smoothSpeed = m_smoothSpeed;
    }
    return settings;
}

void GOU_LocalViewSpaceAnchor::Apply(const Settings& settings)
{
    m_targetOffset = settings.targetOffset;
    m_anchorViewOffset = settings.anchorViewOffset;
    m_smoothSpeed = settings.smoothSpeed;
    m_target = settings.target;
}

bool GOU_LocalViewSpaceAnchor::Push(Ref<Object> owner, Settings settings)
{
    if (!m_stack) {
        m_stack.emplace();
    }
    std::vector<Settings>& stack = *m_stack;
    for (size_t i = stack.size(); i-- > 0;) {
        if (stack[i].owner == owner && owner.isSet()) {
            stack[i] = settings;
            // A replaced override keeps its place in the stack, whatever its new priority. It
            // takes effect at once if it is on top; lower down, it is just stored.
            if (i + 1 == stack.size()) {
                Apply(Completed(settings));
            }
            return true;
        }
    }
    if (!owner) {
        return false;
    }
    // Equal priority goes on top, a higher value is refused. Over a top of priority 2, a push of 2
    // or 1 succeeds and a push of 3 returns false.
    if (!stack.empty() && stack.back().priority < settings.priority) {
        return false;
    }
    settings.owner = owner;
    // Must come before Apply, which overwrites the fields that the gaps are filled from.
    settings = Completed(settings);
    Apply(settings);
    stack.push_back(settings);
    return true;
}

// Removes the owner's override wherever it sits in the stack, then puts the remaining top back in
// force. The result tells whether the owner had one.
bool GOU_LocalViewSpaceAnchor::Pop(Ref<Object> owner)
{
    if (!owner || !m_stack) {
        return false;
    }
    std::vector<Settings>& stack = *m_stack;
    bool removed = false;
    if (const auto found = std::ranges::find(stack, owner, &Settings::owner); found != stack.end()) {
        stack.erase(found);
        removed = true;
    }
    // Dead owners on top are dropped as well, so that Apply gets the settings of a live one.
    while (!stack.empty() && !stack.back().owner) {
        stack.pop_back();
    }
    if (stack.empty()) {
        ResetToInitialStatus();
        return removed;
    }
    Apply(stack.back());
    return removed;
}

bool GOU_LocalViewSpaceAnchor::IsCurrent(Ref<Object> owner) const
{
    return owner && m_stack && !m_stack->empty() && m_stack->back().owner == owner;
}

// Clears the overrides of every owner, not just the caller's. A null target here is normal: the
// next Step replaces it with the parent, or with the anchor itself if it has none.
void GOU_LocalViewSpaceAnchor::ResetToInitialStatus()
{
    if (m_stack) {
        m_stack->clear();
    }
    if (m_initValid) {
        m_targetOffset = m_initParams.targetOffset;
        m_anchorViewOffset = m_initParams.anchorViewOffset;
        m_smoothSpeed = m_initParams.smoothSpeed;
        m_target = m_initParams.targetExists && m_initParams.target ? m_initParams.target : nullptr;
    }
}

// The modifier.

Ref<GOU_LocalViewSpaceAnchor> GOU_LocalViewSpaceAnchorModifier::SearchInChildren(const Ref<Transform>& node,
                                                                                 std::set<Ref<Transform>>& visited,
                                                                                 bool skipChildren)
{
    // The set is shared by all calls of one deep search, so a branch already looked through is
    // skipped when the climb reaches its parent.
    if (!visited.insert(node).second) {
        return nullptr;
    }
    if (const Ref<GOU_LocalViewSpaceAnchor> anchor = node->GetComponent<GOU_LocalViewSpaceAnchor>()) {
        return anchor;
    }
    if (!skipChildren) {
        for (const Ref<Transform>& child : node->children()) {
            if (const Ref<GOU_LocalViewSpaceAnchor> anchor = SearchInChildren(child, visited, false)) {
                return anchor;
            }
        }
    }
    return nullptr;
}

Ref<GOU_LocalViewSpaceAnchor> GOU_LocalViewSpaceAnchorModifier::FindOwnerTargetInParent(bool deepSearch) const
{
    for (const Ref<GOU_LocalViewSpaceAnchor>& anchor : GOU_LocalViewSpaceAnchor::anchors()) {
        if (!anchor) {
            continue;
        }
        const Ref<Transform> parent = anchor->transform()->parent();
        if (!parent) {
            continue;
        }
        // The scope is the anchor's grandparent if there is one. An anchor at A/B/Anchor serves
        // modifiers anywhere below A, and the first match in the list wins, not the nearest.
        const Ref<Transform> scope = parent->parent() ? parent->parent() : parent;
        if (transform()->IsChildOf(scope)) {
            return anchor;
        }
    }
    if (!deepSearch) {
        return nullptr;
    }
    std::set<Ref<Transform>> visited;
    // The direct parent is checked alone; from the grandparent upward, whole subtrees are
    // searched.
    bool first = true;
    for (Ref<Transform> node = transform()->parent(); node; node = node->parent()) {
        if (const Ref<GOU_LocalViewSpaceAnchor> anchor = SearchInChildren(node, visited, first)) {
            return anchor;
        }
        first = false;
    }
    return nullptr;
}

void GOU_LocalViewSpaceAnchorModifier::BindOwnerTarget()
{
    if (!m_ownerTarget) {
        m_ownerTarget = FindOwnerTargetInParent(m_deepSearch);
    }
    if (!m_valid || !m_ownerTarget || !m_ownerTarget->isActiveAndEnabled() || !isActiveAndEnabled()) {
        return;
    }
    GOU_LocalViewSpaceAnchor::Settings settings{m_targetOffset, m_anchorViewOffset, m_smoothSpeed, m_target,
                                                this,           m_priority};
    // After a refusal the anchor is forgotten, so Unbind has nothing to pop and the next bind
    // searches again.
    if (!m_ownerTarget->Push(this, settings)) {
        m_ownerTarget = nullptr;
    }
}

void GOU_LocalViewSpaceAnchorModifier::Unbind()
{
    if (m_valid && m_ownerTarget) {
        m_ownerTarget->Pop(this);
        m_ownerTarget = nullptr;
    }
}

// The modifier takes over the anchor's restored values. Its speed goes to 0 so that a later Push
// inherits the anchor's.
void GOU_LocalViewSpaceAnchorModifier::ResetToInitialStatus()
{
    if (m_valid && m_ownerTarget) {
        m_ownerTarget->ResetToInitialStatus();
        m_targetOffset = m_ownerTarget->m_targetOffset;
        m_anchorViewOffset = m_ownerTarget->m_anchorViewOffset;
        m_target = m_ownerTarget->m_target;
        m_smoothSpeed = 0;
    }
}

void GOU_LocalViewSpaceAnchorModifier::OnEnabled()
{
    BindOwnerTarget();
    const Vector3 gap = m_targetPosition - Vector3();
    // A position at the origin counts as not set, so the target stays where it is. The move
    // doesn't depend on whether binding succeeded.
    if (Dot(gap, gap) >= kSameVector && m_target) {
        m_target->SetPosition(m_targetPosition);
    }
}

void GOU_LocalViewSpaceAnchorModifier::OnDisabled()
{
    Unbind();
}

void GOU_LocalViewSpaceAnchorModifier::OnParentChanged()
{
    if (isActiveAndEnabled()) {
        // Unbinding first clears the remembered anchor; BindOwnerTarget would otherwise keep the
        // old one instead of searching from the new parent.
        Unbind();
        BindOwnerTarget();
    }
}

// The local pose locker.

void GOU_LocalPoseLocker::Dolock()
{
    const Ref<Transform> node = transform();
    const auto cleared = [this](Vector3 value, int32_t x, int32_t y, int32_t z, float to) {
        return Pick({to, to, to}, value, m_lockComponents, x, y, z);
    };
    if ((m_lockComponents & LockComponent_Position) != 0) {
        node->SetLocalPosition(cleared(node->localPosition(), PositionX, PositionY, PositionZ, 0));
    }
    if ((m_lockComponents & LockComponent_Rotation) != 0) {
        node->SetLocalEulerAngles(cleared(node->localEulerAngles(), RotationX, RotationY, RotationZ, 0));
    }
    if ((m_lockComponents & LockComponent_Scale) != 0) {
        // Scale rests at 1, since 0 would flatten the object.
        node->SetLocalScale(cleared(node->localScale(), ScaleX, ScaleY, ScaleZ, 1));
    }
}

void GOU_LocalPoseLocker::OnFrame()
{
    if (m_runInUpdate) {
        Dolock();
    }
}

// With both flags on, the lock runs twice a frame, and this pass also undoes changes made since
// the first.
void GOU_LocalPoseLocker::OnLateFrame()
{
    if (m_runInLateUpdate) {
        Dolock();
    }
}

} // namespace GOUtility
