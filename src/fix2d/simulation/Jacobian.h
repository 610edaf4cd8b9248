#pragma once

#include "fix2d/queries/Manifold.h"
#include "fix2d/shapes/MassProperties.h"
#include "fix2d/world/PhysicsBody.h"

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

/// What the solver needs of a contact in every iteration. It holds the first contact point only, so that a crowd's
/// contacts, most of which touch at one point, stream through the solver's iterations in 40 bytes each.
struct Jacobian {
    IndexPair BodyPair;
    Vector2 Normal;
    JacobianType Type = JacobianType::Contact;
    uint8_t Flags = 0;
    uint8_t NumContacts = 0;

    /// Whether its `JacobianModifiers` are filled in and used.
    bool HasModifiers : 1 = false;

    /// Set in the last iteration.
    bool RaisesEvent : 1 = false;
    ContactJacAngAndVelToReachCp FirstPoint;
};
static_assert(sizeof(Jacobian) == 40);

/// What only some contacts need: the second point of one that touches at two, and the rest for contacts with
/// friction, mass factors or a surface velocity.
struct JacobianModifiers {
    /// Filled in where `NumContacts` is 2, whether or not `HasModifiers` is set.
    ContactJacAngAndVelToReachCp SecondPoint;

    /// One row along the surface, at the middle of the contact points.
    ContactJacobianAngular Friction;
    float CoefficientOfFriction = 0;

    /// The velocity of A against B that friction works towards. It starts as zero, for a callback to change.
    Vector2 SurfaceVelocity;
    Fix2D::MassFactors MassFactors;
};

} // namespace Rook::Fix2D
