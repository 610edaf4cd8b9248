#pragma once

#include "fix2d/math/PhysicsMath.h"

#include <array>
#include <span>

namespace Rook::Fix2D {

struct ContactPoint {
    /// On body B. The matching point on A is `Distance` further along the normal.
    Vector2 Position;

    /// Negative when the bodies overlap.
    float Distance = 0;
};

/// Where two bodies touch or are about to, in world space.
struct Manifold {
    static constexpr int32_t kMaxContacts = 2;

    int32_t NumContacts = 0;

    /// From body B towards body A.
    Vector2 Normal;
    std::array<ContactPoint, kMaxContacts> Points;

    std::span<const ContactPoint> contacts() const { return {Points.data(), static_cast<size_t>(NumContacts)}; }

    /// Exchanges the roles of A and B.
    void Flip()
    {
        for (int32_t i = 0; i < NumContacts; ++i) {
            Points[i].Position += Normal * Points[i].Distance;
        }
        Normal = -Normal;
    }
};

} // namespace Rook::Fix2D
