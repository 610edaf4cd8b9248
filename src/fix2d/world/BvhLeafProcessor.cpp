/*
 * Puts single-body queries to a body in its own space. Each query takes its input by value, has
 * `Enter` check the index and fill the query context, moves the input's geometry from world to
 * body space, and hands it to the body with the caller's collector. The caller's input therefore
 * stays unchanged.
 */
#include "fix2d/world/BvhLeafProcessor.h"

#include <stdexcept>

namespace Rook::Fix2D {
namespace {

Ray Transformed(const PhysicsTransform& transform, const Ray& ray)
{
    // Both ends are moved as points and the ray rebuilt from them, so the translation cancels out
    // of its direction: moved by (-5, 0), a ray from (5, 0) to (8, 0) runs from (0, 0) to (3, 0).
    return Ray::Between(transform * ray.Origin, transform * ray.End());
}

} // namespace

bool BvhLeafProcessor::RayLeaf(RaycastInput input, int32_t bodyIndex, ICollector<RaycastHit>& collector) const
{
    // `Enter` must come before `m_bodies[bodyIndex]`, which checks no bounds itself.
    input.Ray = Transformed(Enter(bodyIndex, input.QueryContext), input.Ray);
    return m_bodies[bodyIndex].CastRay(input, collector);
}

bool BvhLeafProcessor::ColliderCastLeaf(ColliderCastInput input, int32_t bodyIndex,
                                        ICollector<ColliderCastHit>& collector) const
{
    const PhysicsTransform intoBody = Enter(bodyIndex, input.QueryContext);
    input.Ray = Transformed(intoBody, input.Ray);
    // The cast shape turns with its path: at 90 degrees in the world, against a body at 30, it
    // stands at 60.
    input.Rotation = intoBody.Rotation * input.Rotation;
    return m_bodies[bodyIndex].CastCollider(input, collector);
}

bool BvhLeafProcessor::PointLeaf(OverlapPointInput input, int32_t bodyIndex,
                                 ICollector<OverlapPointHit>& collector) const
{
    input.Position = Enter(bodyIndex, input.QueryContext) * input.Position;
    return m_bodies[bodyIndex].OverlapPoint(input, collector);
}

bool BvhLeafProcessor::ColliderLeaf(OverlapColliderInput input, int32_t bodyIndex,
                                    ICollector<OverlapColliderHit>& collector) const
{
    // Applied right to left: from the collider's space to the world, then into the body's.
    input.Transform = Enter(bodyIndex, input.QueryContext) * input.Transform;
    return m_bodies[bodyIndex].OverlapCollider(input, collector);
}

bool BvhLeafProcessor::DistanceLeaf(PointDistanceInput input, int32_t bodyIndex,
                                    ICollector<DistanceHit>& collector) const
{
    input.Position = Enter(bodyIndex, input.QueryContext) * input.Position;
    return m_bodies[bodyIndex].CalculateDistance(input, collector);
}

bool BvhLeafProcessor::DistanceLeaf(ColliderDistanceInput input, int32_t bodyIndex,
                                    ICollector<DistanceHit>& collector) const
{
    input.Transform = Enter(bodyIndex, input.QueryContext) * input.Transform;
    return m_bodies[bodyIndex].CalculateDistance(input, collector);
}

PhysicsTransform BvhLeafProcessor::Enter(int32_t bodyIndex, QueryContext& context) const
{
    // The cast turns a negative index into a huge one, so a single comparison catches both ends.
    if (static_cast<size_t>(bodyIndex) >= m_bodies.size()) {
        throw std::out_of_range("No physics body has the index " + std::to_string(bodyIndex));
    }
    const PhysicsBody& body = m_bodies[bodyIndex];
    // The context keeps the body-to-world transform, the opposite of the one returned.
    context = {bodyIndex, body.Entity, body.WorldTransform};
    return PhysicsMath::inverse(body.WorldTransform);
}

} // namespace Rook::Fix2D
