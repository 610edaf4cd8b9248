#pragma once

#include "fix2d/math/PhysicsMath.h"

#include <vector>

// What a collider is made from, in the collider's own space. `Validate` throws std::invalid_argument for a number that
// is not finite and for a negative size or radius.

namespace Rook::Fix2D {

struct BoxGeometry {
    Vector2 Size;
    Vector2 Center;
    float Angle = 0;
    float BevelRadius = 0;

    void Validate() const;
    bool operator==(const BoxGeometry&) const = default;
};

/// Every point within `Radius` of a segment.
struct CapsuleGeometry {
    Vector2 Vertex0;
    Vector2 Vertex1;
    float Radius = 0;

    void Validate() const;
    bool operator==(const CapsuleGeometry&) const = default;
};

struct CircleGeometry {
    Vector2 Center;
    float Radius = 0;

    void Validate() const;
    bool operator==(const CircleGeometry&) const = default;
};

/// The convex hull of some points.
struct PolygonGeometry {
    std::vector<Vector2> Vertices;
    float BevelRadius = 0;

    void Validate() const;
    bool operator==(const PolygonGeometry&) const = default;
};

} // namespace Rook::Fix2D
