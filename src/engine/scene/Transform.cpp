/*
 * Holds the placement of scene objects and their parent and child links. Local position, rotation
 * and scale are what is stored; the world matrix is a cache, which InvalidateWorld marks stale
 * through the subtree and UpdateWorld rebuilds when it is next read. World setters convert to
 * local values through the parent and then use the local setters, so that each change passes the
 * same invalidation. SetParent moves a transform by Unlink and then Link, and sends its
 * notifications only once the new hierarchy is in place.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

namespace {

// Divides axis by axis, with 0 for an axis whose scale is 0: (6, 4, 5) by (2, 0, 1) gives (3, 0,
// 5).
Vector3 Unscale(Vector3 value, Vector3 scale)
{
    const auto divide = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {divide(value.x, scale.x), divide(value.y, scale.y), divide(value.z, scale.z)};
}

} // namespace

ENGINE_REGISTER(Transform)
{
    type.Field("localPosition", &Transform::m_localPosition);
    type.Field("localRotation", &Transform::m_localRotation);
    type.Field("localScale", &Transform::m_localScale);
    type.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    type.Property("position", &Transform::position, &Transform::SetPosition);
}

void Transform::SetLocalPosition(Vector3 position)
{
    // The new value is stored first and the old one compared with it, so setting an equal position
    // invalidates nothing and calls no hook.
    if (std::exchange(m_localPosition, position) != position) {
        InvalidateWorld();
        OnLocalPositionSet();
    }
}

void Transform::SetLocalRotation(Quaternion rotation)
{
    if (std::exchange(m_localRotation, rotation) != rotation) {
        InvalidateWorld();
    }
}

void Transform::SetLocalScale(Vector3 scale)
{
    if (std::exchange(m_localScale, scale) != scale) {
        InvalidateWorld();
    }
}

void Transform::SetLocalPlacement(Vector3 position, Quaternion rotation, Vector3 scale)
{
    SetLocalPosition(position);
    SetLocalRotation(rotation);
    SetLocalScale(scale);
}

Quaternion Transform::rotation() const
{
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetPosition(Vector3 position)
{
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation)
{
    // World rotation is the parent's times the local one, so the parent's inverse has to be
    // applied from the left.
    SetLocalRotation(m_parent ? Inverse(m_parent->rotation()) * rotation : rotation);
}

Vector3 Transform::worldScale() const
{
    return m_parent ? Scale(m_parent->worldScale(), m_localScale) : m_localScale;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    // Undoes the ancestors from the root down, then this transform's own position, rotation and
    // scale, the reverse of how TRS applies them. No matrix is inverted, so a scale of 0 does no
    // harm here.
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return Unscale(Inverse(m_localRotation) * (inParent - m_localPosition), m_localScale);
}

void Transform::UpdateWorld() const
{
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    // Reading the parent's matrix brings all ancestors up to date first. So a fresh transform
    // never lies below a stale one, which InvalidateWorld relies on when it stops early.
    m_localToWorld = m_parent ? m_parent->localToWorld() * local : local;
    m_isWorldStale = false;
    ++m_worldVersion;
}

void Transform::InvalidateWorld()
{
    // Noted before the test below: a node whose world is stale may still have been drawn from its local placement.
    SceneChanges::Note();
    // All that lies below a stale transform is stale already.
    if (!std::exchange(m_isWorldStale, true)) {
        m_hasChanged = true;
        OnWorldInvalidated();
        for (Transform* child : m_children) {
            child->InvalidateWorld();
        }
    }
}

void Transform::SetHasChanged(bool changed)
{
    m_hasChanged = changed;
    if (!changed) {
        // A stale transform hears no more of its ancestors' moves until it is brought up to date.
        localToWorld();
    }
}

Ref<Transform> Transform::root()
{
    return m_parent ? m_parent->root() : this;
}

void Transform::SetParent(Ref<Transform> parent, KeepWorld keepWorld)
{
    // Setting the same parent again does nothing at all; in particular it does not move the
    // transform to the last place.
    if (parent.get() == m_parent || m_object->isDying()) {
        return;
    }
    // IsChildOf is true of the transform itself too, so this also refuses to make it its own
    // parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("'" + path() + "' cannot be put under '" + parent->path() + "', which lies in it");
        return;
    }
    // Read before Unlink, since all three are worked out through the old parent.
    const Vector3 oldPosition = position();
    const Quaternion oldRotation = rotation();
    const Vector3 oldScale = worldScale();
    const Ref<Transform> oldParent = m_parent;

    Unlink();
    Link(parent.get());
    if (keepWorld == KeepWorld::Yes) {
        // These setters now convert through the new parent. With world x at 10 and an unturned,
        // unscaled parent at 4, local x becomes 6.
        SetPosition(oldPosition);
        SetRotation(oldRotation);
        SetLocalScale(parent ? Unscale(oldScale, parent->worldScale()) : oldScale);
    }

    // With no parent the object stays in the scene it is in, to whose roots Link has just added
    // it.
    m_object->RefreshHierarchy((parent ? parent->m_object : m_object)->scene());
    if (isAlive()) {
        m_object->NotifyAll(&Component::OnParentChanged, true);
    }
    for (const Ref<Transform> changed : {oldParent, parent}) {
        if (changed) {
            changed->m_object->NotifyAll(&Component::OnChildrenChanged, false);
        }
    }
}

std::vector<Transform*>* Transform::siblings() const
{
    if (m_parent) {
        return &m_parent->m_children;
    }
    return m_object->scene() ? &m_object->scene()->m_roots : nullptr;
}

// Appends to the list without looking for an earlier entry, so a transform that is already in one
// must go through Unlink first.
void Transform::Link(Transform* parent)
{
    m_parent = parent;
    if (std::vector<Transform*>* list = siblings()) {
        list->push_back(this);
    }
    InvalidateWorld();
    OnLinked();
}

void Transform::Unlink()
{
    SceneChanges::Note();
    // From the back, where the short-lived objects are.
    if (std::vector<Transform*>* list = siblings()) {
        if (const auto found = std::find(list->rbegin(), list->rend(), this); found != list->rend()) {
            // The base of a reverse iterator lies one place after the element it refers to, so it
            // is advanced by one to make the base point at the element itself.
            list->erase(std::next(found).base());
        }
    }
    m_parent = nullptr;
}

bool Transform::IsChildOf(Ref<Transform> ancestor) const
{
    return ancestor == this || (m_parent && m_parent->IsChildOf(ancestor));
}

Ref<Transform> Transform::child(int32_t index) const
{
    if (index < 0 || index >= childCount()) {
        ThrowBadIndex(index, m_children.size());
    }
    return m_children[index];
}

int32_t Transform::siblingIndex() const
{
    const std::vector<Transform*>* list = siblings();
    return list ? static_cast<int32_t>(std::ranges::find(*list, this) - list->begin()) : 0;
}

void Transform::SetSiblingIndex(int32_t index)
{
    std::vector<Transform*>* list = siblings();
    if (!list || !isAlive()) {
        return;
    }
    const int32_t last = static_cast<int32_t>(list->size()) - 1;
    const int32_t from = siblingIndex();
    // A negative index such as -1 means the last place, as does one that is too large.
    const int32_t to = index < 0 || index > last ? last : index;
    if (from == to) {
        return;
    }
    list->erase(list->begin() + from);
    // The index counts in the list without this transform, which is also its final place: moving a
    // in [a b c d] to 2 leaves [b c d], then gives [b c a d]. The last index equals the shortened
    // size, so it inserts at the end.
    list->insert(list->begin() + to, this);
    SceneChanges::Note();
    if (m_parent) {
        m_parent->m_object->NotifyAll(&Component::OnChildrenChanged, false);
    }
}

Ref<Transform> Transform::Find(std::string_view path)
{
    if (path.empty()) {
        return this;
    }
    const std::string_view first = path.substr(0, path.find('/'));
    const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));
    if (first == "..") {
        return m_parent ? m_parent->Find(rest) : nullptr;
    }
    for (Transform* child : m_children) {
        // Children may share a name, so when the rest of the path fails under one, the next is
        // tried.
        if (const Ref<Transform> found = child->name() == first ? child->Find(rest) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

std::string Transform::path() const
{
    // Costs a string for each level up to the root.
    return m_parent ? m_parent->path() + '/' + name() : name();
}

} // namespace Engine
