#pragma once

#include "fix2d/queries/QueryTypes.h"
#include "fix2d/world/PhysicsBody.h"

#include <span>

namespace Rook::Fix2D {

/// Asks one body of a world, such as one that `OverlapAabb` found. Inputs and hits are in world space, and a hit names
/// its body and entity. A bad body index throws.
class BvhLeafProcessor {
public:
    explicit BvhLeafProcessor(std::span<const PhysicsBody> bodies) : m_bodies(bodies) {}

    bool RayLeaf(RaycastInput input, int32_t bodyIndex, ICollector<RaycastHit>& collector) const;
    bool ColliderCastLeaf(ColliderCastInput input, int32_t bodyIndex, ICollector<ColliderCastHit>& collector) const;
    bool PointLeaf(OverlapPointInput input, int32_t bodyIndex, ICollector<OverlapPointHit>& collector) const;
    bool ColliderLeaf(OverlapColliderInput input, int32_t bodyIndex, ICollector<OverlapColliderHit>& collector) const;
    bool DistanceLeaf(PointDistanceInput input, int32_t bodyIndex, ICollector<DistanceHit>& collector) const;
    bool DistanceLeaf(ColliderDistanceInput input, int32_t bodyIndex, ICollector<DistanceHit>& collector) const;

private:
    /// Points the context at the body, and returns the transform from the world into the body's space.
    PhysicsTransform Enter(int32_t bodyIndex, QueryContext& context) const;

    std::span<const PhysicsBody> m_bodies;
};

} // namespace Rook::Fix2D
