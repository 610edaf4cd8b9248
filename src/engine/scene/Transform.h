#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace Engine {

/// Where a scene object is, and its place among its parent's ordered children.
class Transform : public Component {
    ENGINE_TYPE(Transform, Component);

public:
    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalScale(Vector3 scale);
    void SetLocalPlacement(Vector3 position, Quaternion rotation, Vector3 scale);

    Vector3 position() const { return m_parent ? localToWorld().position() : m_localPosition; }
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    /// The product of the scales from the root down: exact unless a rotated child lies under an uneven scale.
    Vector3 worldScale() const;

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    const Matrix4x4& localToWorld() const
    {
        if (m_isWorldStale) {
            UpdateWorld();
        }
        return m_localToWorld;
    }

    Matrix4x4 worldToLocal() const { return Inverse(localToWorld()); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorld().MultiplyPoint(local); }

    /// An axis whose scale is 0 gives 0.
    Vector3 InverseTransformPoint(Vector3 world) const;

    /// Changes whenever localToWorld() may have: for those who cache what they derive from it.
    uint32_t worldVersion() const
    {
        localToWorld();
        return m_worldVersion;
    }

    /// Whether it has moved, turned or scaled, or an ancestor has, since the flag was last cleared. True at first.
    bool hasChanged() const { return m_hasChanged; }
    void SetHasChanged(bool changed);

    Ref<Transform> parent() const { return m_parent; }
    Ref<Transform> root();

    /// Makes this the last child of `parent`, or with null the last root of its scene. The object joins its parent's
    /// scene and inherits its active state. Refused with an error if it would make a loop; ignored while it is being
    /// destroyed.
    void SetParent(Ref<Transform> parent, KeepWorld keepWorld = KeepWorld::Yes);

    /// True also of the transform itself.
    bool IsChildOf(Ref<Transform> ancestor) const;

    int32_t childCount() const { return static_cast<int32_t>(m_children.size()); }
    /// Room for that many children in all, so that as many can come under it without its list growing.
    void ReserveChildren(int32_t count) { m_children.reserve(static_cast<size_t>(std::max(count, 0))); }
    Ref<Transform> child(int32_t index) const;

    /// The children themselves, for walks of every frame that cannot afford a reference for each. The list changes with
    /// the hierarchy: index it afresh after anything that may change it, rather than keep an iterator.
    const std::vector<Transform*>& childList() const { return m_children; }

    /// A copy, which stays good while the hierarchy changes.
    std::vector<Ref<Transform>> children() const { return {m_children.begin(), m_children.end()}; }

    int32_t siblingIndex() const;

    /// An index that is out of range means the last place.
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

    /// A descendant by its path of names, "body/hand", active or not; this transform for an empty path.
    Ref<Transform> Find(std::string_view path);

    /// The names from the root down, joined by slashes.
    std::string path() const;

    void OnFieldsLoaded() override { InvalidateWorld(); }

protected:
    // For derived transforms. They run in the middle of a change, also in templates, and must not touch the hierarchy.

    /// It has been put under a parent, or at a root.
    virtual void OnLinked() {}

    /// SetLocalPosition has stored a new position.
    virtual void OnLocalPositionSet() {}

    /// localToWorld() has gone out of date. Not called again until it has been read.
    virtual void OnWorldInvalidated() {}

private:
    friend class Cloner;
    friend class Scene;
    friend class SceneObject;

    void UpdateWorld() const;
    void InvalidateWorld();

    /// The list that this transform is in: its parent's children or its scene's roots. Null for the root of a template.
    std::vector<Transform*>* siblings() const;
    void Link(Transform* parent);
    void Unlink();

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale{1, 1, 1};

    // A transform is unlinked before it is retired, so these never dangle.
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    mutable Matrix4x4 m_localToWorld;
    mutable uint32_t m_worldVersion = 0;
    mutable bool m_isWorldStale = true;
    bool m_hasChanged = true;
};

} // namespace Engine
