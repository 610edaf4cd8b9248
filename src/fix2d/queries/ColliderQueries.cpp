// The query methods of Collider: each filters, asks the geometry, and places the hit in the world.

#include "fix2d/queries/ColliderCastQueries.h"
#include "fix2d/queries/DistanceQueries.h"
#include "fix2d/queries/OverlapQueries.h"
#include "fix2d/queries/QueryTypes.h"
#include "fix2d/queries/RaycastQueries.h"

namespace Rook::Fix2D {
namespace {

QueryResult ResultIn(const QueryContext& context, float fraction)
{
    return {context.PhysicsBodyIndex, context.Entity, fraction};
}

// For distance queries `MaxFraction` is a distance, not a share of a ray. The comparison is
// strict, so a hit exactly at the limit never reaches the collector. The transform only turns and
// moves, so the local distance holds in the world too.
bool OfferDistance(const DistanceHit& local, const QueryContext& context, ICollector<DistanceHit>& collector)
{
    const PhysicsTransform& toWorld = context.LocalToWorldTransform;
    return local.Distance() < collector.MaxFraction &&
           collector.AddHit({ResultIn(context, local.Distance()), toWorld * local.PointA, toWorld * local.PointB});
}

template <class Hit>
bool OfferCast(const Hit& local, const QueryContext& context, ICollector<Hit>& collector)
{
    // The normal is a direction, so it is turned but not moved. The fraction is the same in both
    // spaces.
    const PhysicsTransform& toWorld = context.LocalToWorldTransform;
    const Hit hit{ResultIn(context, local.Fraction), toWorld * local.Position, toWorld.Rotation * local.SurfaceNormal};
    return hit.Fraction < collector.MaxFraction && collector.AddHit(hit);
}

} // namespace

bool Collider::OverlapPoint(const OverlapPointInput& input, ICollector<OverlapPointHit>& collector) const
{
    // The filter goes first, so geometry is tested only for pairs that may meet. `input.Position`
    // is in this collider's space.
    if (!CollisionFilter::IsCollisionEnabled(input.Filter, m_filter) ||
        !OverlapQueries::PointCollider(input.Position, *this)) {
        return false;
    }
    const QueryContext& context = input.QueryContext;
    return collector.AddHit({ResultIn(context, 0), context.LocalToWorldTransform * input.Position});
}

bool Collider::OverlapCollider(const OverlapColliderInput& input, ICollector<OverlapColliderHit>& collector) const
{
    // An overlap counts as a hit at 0, so a collector whose limit is 0 or less can take none and
    // the shapes need no test.
    if (collector.MaxFraction < kTinyFloat || !input.Collider ||
        !CollisionFilter::IsCollisionEnabled(input.Filter, m_filter)) {
        return false;
    }
    return OverlapQueries::OverlapConvexConvex(input.Transform, input.Collider->Hull(), m_hull) &&
           collector.AddHit({ResultIn(input.QueryContext, 0)});
}

bool Collider::CastRay(const RaycastInput& input, ICollector<RaycastHit>& collector) const
{
    if (!CollisionFilter::IsCollisionEnabled(input.Filter, m_filter)) {
        return false;
    }
    // The ray test gets the collector's limit, and `OfferCast` then refuses a crossing exactly at
    // it.
    const std::optional<RayCrossing> crossing = RaycastQueries::RayCollider(input.Ray, *this, collector.MaxFraction);
    if (!crossing) {
        return false;
    }
    const RaycastHit local{
        {.Fraction = crossing->fraction}, input.Ray.GetLerpPosition(crossing->fraction), crossing->normal};
    return OfferCast(local, input.QueryContext, collector);
}

bool Collider::CastCollider(const ColliderCastInput& input, ICollector<ColliderCastHit>& collector) const
{
    // The null check must come before the filter, which is read from the other collider.
    if (!input.Collider || !CollisionFilter::IsCollisionEnabled(input.Collider->Filter(), m_filter)) {
        return false;
    }
    const Ray reach = Ray::Between(input.Ray.Origin, input.Ray.GetLerpPosition(collector.MaxFraction));
    auto local = ColliderCastQueries::CastCollider(reach, input.Rotation, input.Collider->Hull(), m_hull);
    if (!local) {
        return false;
    }
    // The sweep measured along the shortened ray. With a limit of 0.5, a local fraction of 0.4
    // becomes 0.2 of the full ray.
    local->Fraction *= collector.MaxFraction;
    return OfferCast(*local, input.QueryContext, collector);
}

bool Collider::CalculateDistance(const PointDistanceInput& input, ICollector<DistanceHit>& collector) const
{
    if (!CollisionFilter::IsCollisionEnabled(input.Filter, m_filter)) {
        return false;
    }
    // A point is a shape with one vertex and no radius, already in this collider's space, so the
    // general routine serves it with an identity transform.
    const DistanceProxy point({&input.Position, 1}, 0);
    return OfferDistance(DistanceQueries::ColliderDistance({}, point, m_hull), input.QueryContext, collector);
}

bool Collider::CalculateDistance(const ColliderDistanceInput& input, ICollector<DistanceHit>& collector) const
{
    if (!input.Collider || !CollisionFilter::IsCollisionEnabled(input.Collider->Filter(), m_filter)) {
        return false;
    }
    // `input.Transform` brings the other shape into this collider's space. Its point becomes
    // `PointA`, this collider's `PointB`.
    const DistanceHit local = DistanceQueries::ColliderDistance(input.Transform, input.Collider->Hull(), m_hull);
    return OfferDistance(local, input.QueryContext, collector);
}

} // namespace Rook::Fix2D
