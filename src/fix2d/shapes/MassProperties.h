#pragma once

#include "fix2d/math/PhysicsMath.h"

namespace Rook::Fix2D {

struct MassDistribution {
    Vector2 LocalCenterOfMass;

    /// At unit density. About the collider's origin for a circle or capsule, about the mean vertex for a hull.
    float InertiaTensor = 1;
};

struct MassProperties {
    Fix2D::MassDistribution MassDistribution;
    float Area = 1;

    /// How far the outline moves for each radian that the body turns.
    float AngularExpansionFactor = 0;

    static constexpr MassProperties Default() { return {}; }
};

/// Scales the inverse masses that the solver sees in one contact.
struct MassFactors {
    float InverseInertiaFactorA = 1;
    float InverseMassFactorA = 1;
    float InverseInertiaFactorB = 1;
    float InverseMassFactorB = 1;
};

} // namespace Rook::Fix2D
