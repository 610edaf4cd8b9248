/*
 * Sets up an entity world in which tests can place bodies and step physics with zero gravity. The
 * constructor gives the world and the physics settings the same step length, the helpers create
 * colliders and entities, and Step then advances the world for PositionOf and VelocityOf to read.
 * The two references at the end reach into the world, so they are valid only as long as it is.
 */
#pragma once

#include "RandomScene.h"
#include "fix2d/systems/PhysicsSystems.h"

namespace Rook::Fix2D::Tests {

/// An entity world with physics and no gravity.
struct Arena {
    // One 32nd of a second, which a float holds exactly: 32 steps add up to 1 with no rounding.
    static constexpr float kStep = 0.03125f;

    Arena()
    {
        world.SetFixedTimeStep(kStep);
        world.fixedStep().Add<PhysicsSystemGroup>();
        world.simulation().Add<PhysicsSystemInterpolateTimeUpdate>();
        settings.TimeStep = kStep;
        settings.Gravity = {};
    }

    static ColliderRef Ball(const PhysicsMaterial& material = {})
    {
        return Collider::Create(CircleGeometry{{}, 0.5f}, CollisionFilter::Default(), material);
    }

    static ColliderRef Box(Vector2 size, const PhysicsMaterial& material = {})
    {
        return Collider::Create(BoxGeometry{size}, CollisionFilter::Default(), material);
    }

    Entity AddStatic(const ColliderRef& collider, Vector2 position)
    {
        return world.Create(Position2D(position), PhysicsColliderBlob{collider});
    }

    /// A mass of 0 makes it kinematic.
    Entity AddMoving(const ColliderRef& collider, Vector2 position, Vector2 velocity = {}, float mass = 1)
    {
        return world.Create(Position2D(position), Rotation2D(), PhysicsVelocity{velocity},
                            PhysicsColliderBlob{collider},
                            PhysicsMass::CreateDynamic(collider->MassProperties(), mass, false));
    }

    void Step(int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i) {
            world.Simulate(kStep);
        }
    }

    Vector2 PositionOf(Entity entity) const { return world.Get<Position2D>(entity).Value; }
    Vector2 VelocityOf(Entity entity) const { return world.Get<PhysicsVelocity>(entity).Linear; }
    ISimulation& simulation() { return world.System<StepPhysicsWorldSystem>().Simulation(); }

    EntityWorld world;
    // Members are initialised in the order declared, so this must stay after the world and before
    // the settings taken from it.
    PhysicsWorldSystem& physics = world.System<PhysicsWorldSystem>();
    PhysicsStepSettings& settings = physics.PhysicsWorld.StepSettings;
};

} // namespace Rook::Fix2D::Tests
