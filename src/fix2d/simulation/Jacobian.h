#pragma once

#include "fix2d/queries/Manifold.h"
#include "fix2d/shapes/MassProperties.h"
#include "fix2d/world/PhysicsBody.h"

#include <array>
#include <cstdint>

namespace Rook::Fix2D {

/// The bits of a contact's and a Jacobian's `Flags`.
struct JacobianFlags {
    enum : uint8_t {
        Disabled = 1,
        EnableMassFactors = 2,
        UserFlag0 = 4,
        UserFlag1 = 8,
        UserFlag2 = 16,
        IsTrigger = 32,
        EnableCollisionEvents = 64,
        EnableSurfaceVelocity = 128,
    };
};

/// What the narrow phase found for a pair of bodies.
struct Contact {
    IndexPair BodyPair;
    uint8_t Flags = 0;

    /// The pair's place in its work item.
    uint8_t PairIndex = 0;
    float CoefficientOfFriction = 0;
    float CoefficientOfRestitution = 0;
    Fix2D::Manifold Manifold;
};

enum class JacobianType : uint8_t {
    Contact,
    Trigger,

    /// A contact of two bodies that nothing can move. Like a trigger, it only raises events.
    InfiniteMassPair,
};

/// One row of a constraint: how an impulse along a direction turns the two bodies.
struct ContactJacobianAngular {
    float AngularA = 0;
    float AngularB = 0;
    float EffectiveMass = 0;

    /// Summed over the step's iterations.
    float Impulse = 0;
};

struct ContactJacAngAndVelToReachCp {
    ContactJacobianAngular Jac;

    /// The least speed at which the bodies must part at this point; negative while there is a gap to close.
    float VelToReachCp = 0;
};

/// What the solver needs of a contact in every iteration. It fills one cache line.
struct alignas(64) Jacobian {
    IndexPair BodyPair;
    Vector2 Normal;
    JacobianType Type = JacobianType::Contact;
    uint8_t Flags = 0;
    uint8_t NumContacts = 0;

    /// Whether its `JacobianModifiers` are filled in and used.
    bool HasModifiers = false;

    /// Set in the last iteration.
    bool RaisesEvent = false;
    std::array<ContactJacAngAndVelToReachCp, Manifold::kMaxContacts> Points;
};

/// What only contacts with friction, mass factors or a surface velocity need.
struct JacobianModifiers {
    /// One row along the surface, at the middle of the contact points.
    ContactJacobianAngular Friction;
    float CoefficientOfFriction = 0;

    /// The velocity of A against B that friction works towards. It starts as zero, for a callback to change.
    Vector2 SurfaceVelocity;
    Fix2D::MassFactors MassFactors;
};

} // namespace Rook::Fix2D
