/*
 * Answers ray and capsule queries against the colliders registered in the physics world. A query
 * walks the colliders that pass the layer and trigger filter, asks each for its first hit,
 * collects the hits and then copies the nearest into the caller's span. Balls are swept exactly,
 * while other shapes meet the capsule as a row of spheres. Without a world the queries find
 * nothing and gravity reads as its default.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Asks the collider at the time of the call, so the answer follows a body added or removed since
// the cast. A hit that was not filled in gives null.
Ref<Rigidbody> RaycastHit::rigidbody() const
{
    return collider ? collider->attachedRigidbody() : Ref<Rigidbody>();
}

Ref<Transform> RaycastHit::transform() const
{
    return collider ? collider->transform() : Ref<Transform>();
}

// Queries

namespace {

bool Takes(const Collider& collider, uint32_t layerMask, QueryTriggers triggers)
{
    if (collider.isTrigger() && triggers == QueryTriggers::Ignore) {
        return false;
    }
    const int32_t layer = collider.sceneObject()->layer();
    // One bit for each layer: layer 3 passes when the mask contains 8. The layer must lie in 0 to
    // 31, as a wider shift is undefined.
    return (layerMask & (1U << static_cast<uint32_t>(layer))) != 0;
}

/// Keeps the nearest `hits.size()` of the hits found, nearest first; equal distances stay in the colliders' order.
class NearestHits {
public:
    void Add(const Ref<Collider>& collider, const ShapeHit& hit)
    {
        m_found.push_back({collider, hit.point, hit.normal, hit.distance});
    }

    int32_t CopyTo(std::span<RaycastHit> hits)
    {
        // Colliders come in no order of distance, so all hits are gathered and sorted before the
        // list is cut to the span's size. The stable sort is what keeps equal distances in order.
        std::stable_sort(m_found.begin(), m_found.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        const size_t count = std::min(hits.size(), m_found.size());
        std::copy_n(m_found.begin(), count, hits.begin());
        return static_cast<int32_t>(count);
    }

private:
    std::vector<RaycastHit> m_found;
};

template <class Visit>
void EachCollider(uint32_t layerMask, QueryTriggers triggers, Visit&& visit)
{
    const PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) {
        return;
    }
    // Walks the world's own list, not a copy, so `visit` must not add or remove colliders.
    for (const Ref<Collider>& collider : world->colliders()) {
        if (collider && Takes(*collider, layerMask, triggers)) {
            visit(collider);
        }
    }
}

/// The spheres whose union stands for a capsule: no two neighbours further apart than half the radius.
std::vector<Vector3> CapsuleSamples(Vector3 point1, Vector3 point2, float radius)
{
    constexpr float kMostSamples = 64;
    const float length = Distance(point1, point2);
    // A capsule without thickness is a segment, swept as finely as the samples allow.
    const float spacing = radius > 0 ? radius / 2 : length / kMostSamples;
    // At most 64 gaps, hence 65 spheres. Length 1 and radius 0.5 give a spacing of 0.25, 4 gaps
    // and 5 spheres; beyond a length of 32 radii the limit holds and the spacing grows. Two equal
    // points with no radius give no gaps and a single sample.
    const float gaps = spacing > 0 ? std::min(std::ceil(length / spacing), kMostSamples) : 0;
    std::vector<Vector3> samples;
    samples.reserve(static_cast<size_t>(gaps) + 1);
    for (float i = 0; i <= gaps; ++i) {
        // The last `i / gaps` is exactly 1, so both ends are among the samples.
        samples.push_back(gaps > 0 ? Lerp(point1, point2, i / gaps) : point1);
    }
    return samples;
}

std::optional<ShapeHit> SweepCapsule(const Collider& collider, Vector3 point1, Vector3 point2, float radius,
                                     Vector3 direction, float maxDistance)
{
    // The answer for a sweep that begins in contact: there is no single point of impact, so the
    // point stays zero and the normal opposes the motion.
    const ShapeHit atStart{0, Vector3(), -direction};
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // Exact: the sphere's centre, moving against the sweep, meets the capsule grown by the sphere's radius.
        const Vector3 center = sphere->worldCenter();
        const float own = sphere->worldRadius();
        if (Distance(center, Geometry::ClosestOnSegment(center, point1, point2)) <= radius + own) {
            return atStart;
        }
        // The capsule stands still and the ball's centre moves the opposite way, which gives the
        // same distance. Growing the capsule by the ball's radius lets the ball be treated as a
        // point.
        const std::optional<float> t = Geometry::RayCapsule(center, -direction, point1, point2, radius + own);
        if (!t || *t > maxDistance) {
            return std::nullopt;
        }
        // Back in the world, the capsule is moved to the moment of impact. The normal runs from
        // the ball's centre to the nearest point of the capsule's axis, and the hit lies on the
        // ball's surface along it.
        const Vector3 moved = Geometry::ClosestOnSegment(center, point1 + direction * *t, point2 + direction * *t);
        const Vector3 normal = Normalized(moved - center);
        return ShapeHit{*t, center + normal * own, normal};
    }
    const std::vector<Vector3> samples = CapsuleSamples(point1, point2, radius);
    std::optional<ShapeHit> best;
    // All samples are checked for contact at the start before any is swept. SweepSphere gives
    // nothing for a sphere already touching, so a single loop could report another sample's later
    // hit instead of distance 0.
    for (const Vector3& sample : samples) {
        if (collider.DistanceTo(sample) <= radius) {
            return atStart;
        }
    }
    for (const Vector3& sample : samples) {
        const std::optional<ShapeHit> hit = collider.SweepSphere(sample, radius, direction, maxDistance);
        // The capsule stops where the first of its spheres stops; on a tie the sample nearer
        // `point1` is kept.
        if (hit && (!best || hit->distance < best->distance)) {
            best = hit;
        }
    }
    return best;
}

} // namespace

namespace Physics {

Vector3 gravity()
{
    const PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->gravity : PhysicsWorld::kDefaultGravity;
}

void SetGravity(Vector3 gravity)
{
    PhysicsWorld::Get().gravity = gravity;
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers)
{
    RaycastHit hit;
    // A span of one slot keeps just the nearest hit.
    if (RaycastNonAlloc(ray, std::span(&hit, 1), maxDistance, layerMask, triggers) == 0) {
        return std::nullopt;
    }
    return hit;
}

int32_t RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, uint32_t layerMask,
                        QueryTriggers triggers)
{
    NearestHits found;
    if (LengthSquared(ray.direction) == 0) {
        return 0;
    }
    EachCollider(layerMask, triggers, [&](const Ref<Collider>& collider) {
        if (const std::optional<ShapeHit> hit = collider->Raycast(ray.origin, ray.direction, maxDistance)) {
            found.Add(collider, *hit);
        }
    });
    return found.CopyTo(hits);
}

int32_t CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction, std::span<RaycastHit> hits,
                            float maxDistance, uint32_t layerMask, QueryTriggers triggers)
{
    NearestHits found;
    // A zero direction has no unit vector to sweep along, and a negative radius describes no
    // capsule.
    if (LengthSquared(direction) == 0 || radius < 0) {
        return 0;
    }
    // Distances are measured along the direction, so it needs unit length for them and
    // `maxDistance` to be in world units.
    const Vector3 unit = Normalized(direction);
    EachCollider(layerMask, triggers, [&](const Ref<Collider>& collider) {
        if (const std::optional<ShapeHit> hit = SweepCapsule(*collider, point1, point2, radius, unit, maxDistance)) {
            found.Add(collider, *hit);
        }
    });
    return found.CopyTo(hits);
}

} // namespace Physics

} // namespace Engine
