#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

/// The colliders and bodies that take part, and the fixed step that moves the bodies. Made by the first of them.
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

private:
    void Step();

    std::vector<Ref<Collider>> m_colliders;
    std::vector<Ref<Rigidbody>> m_bodies;
    Subscription m_fixedStep;
};

} // namespace Engine
