#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Contacts.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

/// The colliders and bodies that take part, and the fixed step: it moves the bodies, pushes apart those that run into
/// something, and tells both sides. Made by the first collider or body.
class PhysicsWorld {
public:
    PhysicsWorld();

    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);

    const std::vector<Ref<Collider>>& colliders() const { return m_colliders; }

    static constexpr Vector3 kDefaultGravity{0, -9.81F, 0};
    Vector3 gravity = kDefaultGravity;

    /// Colliders this close count as touching, so that a body at rest stays in contact.
    static constexpr float kContactTolerance = 0.01F;
    /// Overlap that is left, so that a resting body does not jitter.
    static constexpr float kAllowedOverlap = 0.005F;
    static constexpr float kFriction = 0.6F;

private:
    /// Two colliders that touch, always in the same order.
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        bool isTrigger = false;
        Touch touch;
        Collision toA;
        Collision toB;

        bool Same(const Pair& other) const { return a == other.a && b == other.b; }
    };

    void Step();
    std::vector<Pair> FindPairs() const;
    static void Solve(Pair& pair);
    void Tell(const std::vector<Pair>& pairs);

    std::vector<Ref<Collider>> m_colliders;
    std::vector<Ref<Rigidbody>> m_bodies;
    std::vector<Pair> m_touching;
    Subscription m_fixedStep;
};

} // namespace Engine
