#pragma once

#include "engine/entities/Entity.h"
#include "fix2d/shapes/Collider.h"

#include <string>

namespace Rook::Fix2D {

/// A collider placed in the world. The default is the ground body, which has neither collider nor entity.
struct PhysicsBody {
    ColliderRef Collider;
    PhysicsTransform WorldTransform;
    Engine::Entity Entity;

    // The collider's queries, with the input still in the collider's space; `BvhLeafProcessor` takes world space.

    bool OverlapPoint(const auto& input, auto& collector) const
    {
        return Collider && Collider->OverlapPoint(input, collector);
    }

    bool OverlapCollider(const auto& input, auto& collector) const
    {
        return Collider && Collider->OverlapCollider(input, collector);
    }

    bool CastRay(const auto& input, auto& collector) const { return Collider && Collider->CastRay(input, collector); }

    bool CastCollider(const auto& input, auto& collector) const
    {
        return Collider && Collider->CastCollider(input, collector);
    }

    bool CalculateDistance(const auto& input, auto& collector) const
    {
        return Collider && Collider->CalculateDistance(input, collector);
    }
};

/// Two bodies, by their indexes in the world; -1 is no body.
struct IndexPair {
    int32_t PhysicsBodyIndexA = -1;
    int32_t PhysicsBodyIndexB = -1;

    bool IsValid() const { return PhysicsBodyIndexA != -1 && PhysicsBodyIndexB != -1; }
    std::string ToString() const
    {
        return "A:" + std::to_string(PhysicsBodyIndexA) + ", B:" + std::to_string(PhysicsBodyIndexB);
    }

    auto operator<=>(const IndexPair&) const = default;
};

/// Constrains nothing. All that a joint does is keep its two bodies from colliding, unless it allows that.
struct Joint {
    IndexPair BodyPair;
    bool EnableCollision = false;
    Engine::Entity Entity;
};

} // namespace Rook::Fix2D
