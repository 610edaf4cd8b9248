#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;

/// Where two colliders touch. The normal points out of the other collider, toward this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    /// Negative while they overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// What one side of a collision is told about the other.
struct Collision {
    Ref<Collider> collider;
    /// The other's body; null for a static collider.
    Ref<Rigidbody> rigidbody;
    /// The other's velocity less this one's, before the step pushed them apart.
    Vector3 relativeVelocity;
    /// What the step gave this side to push the two apart; zero once they no longer touch.
    Vector3 impulse;
    /// Empty once they no longer touch.
    std::vector<ContactPoint> contacts;

    Ref<SceneObject> sceneObject() const;
};

/// Told by the physics, at the end of each fixed step, what the colliders of its object, and of the objects below it
/// that one rigid body moves, run into and pass through. A component that implements it is told while it is enabled on
/// an active object. Two colliders collide only where one of them has a body that is not kinematic, and a trigger tells
/// only where one of them has a body.
class ICollisionHandler {
public:
    virtual void OnTriggerEnter(const Ref<Collider>& /*other*/) {}
    virtual void OnTriggerStay(const Ref<Collider>& /*other*/) {}
    virtual void OnTriggerExit(const Ref<Collider>& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    ~ICollisionHandler() = default;
};

} // namespace Engine
