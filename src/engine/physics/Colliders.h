#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Quaternion.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Engine {

class Rigidbody;

/// Where a ray or a swept shape first touches a collider.
struct ShapeHit {
    float distance = 0;
    /// On the collider's surface.
    Vector3 point;
    /// Out of the collider's surface, toward the caster.
    Vector3 normal;
};

/// A solid shape on a scene object, in the physics of its scene. Queries find it through its object's layer. A collider
/// with a rigid body on its object or above moves with that body; one without is static. A trigger is passed through,
/// and only tells when something enters, stays in or leaves it.
class Collider : public Component {
    ENGINE_TYPE(Collider, Component);

public:
    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger) { m_isTrigger = isTrigger; }

    /// The body that moves it: on its object or the nearest above; null for a static collider.
    Ref<Rigidbody> attachedRigidbody() const;

    /// Axis-aligned, in the world.
    virtual Bounds bounds() const = 0;
    /// A ray that starts inside the shape does not hit it.
    virtual std::optional<ShapeHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const = 0;
    /// The distance from `point` to the shape, 0 inside it.
    virtual float DistanceTo(Vector3 point) const = 0;
    /// A sphere moving from `origin` along `direction`; nothing when it touches the shape at the start.
    virtual std::optional<ShapeHit> SweepSphere(Vector3 origin, float radius, Vector3 direction,
                                                float maxDistance) const = 0;
    /// The point of the shape nearest `point`; `point` itself inside it.
    virtual Vector3 ClosestPoint(Vector3 point) const = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool m_isTrigger = false;
};

/// An oriented box: `center` and `size` in the object's own space, turned and scaled with it.
class BoxCollider final : public Collider {
    ENGINE_TYPE(BoxCollider, Collider);

public:
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }
    Vector3 size() const { return m_size; }
    void SetSize(Vector3 size) { m_size = size; }

    /// The box in the world: its centre, turn and half sizes.
    Vector3 worldCenter() const;
    Quaternion worldRotation() const;
    Vector3 worldExtents() const;

    Bounds bounds() const override;
    std::optional<ShapeHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const override;
    float DistanceTo(Vector3 point) const override;
    std::optional<ShapeHit> SweepSphere(Vector3 origin, float radius, Vector3 direction,
                                        float maxDistance) const override;
    Vector3 ClosestPoint(Vector3 point) const override;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::One();
};

/// A ball, its `radius` scaled by the object's largest scale.
class SphereCollider final : public Collider {
    ENGINE_TYPE(SphereCollider, Collider);

public:
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }
    float radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    Vector3 worldCenter() const;
    float worldRadius() const;

    Bounds bounds() const override;
    std::optional<ShapeHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const override;
    float DistanceTo(Vector3 point) const override;
    std::optional<ShapeHit> SweepSphere(Vector3 origin, float radius, Vector3 direction,
                                        float maxDistance) const override;
    Vector3 ClosestPoint(Vector3 point) const override;

private:
    Vector3 m_center;
    float m_radius = 0.5F;
};

} // namespace Engine
