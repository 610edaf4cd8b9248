/*
 * Puts colliders into the physics world while they are enabled and answers rays, distances and
 * sphere sweeps against their shapes in world space. A box turns each question into its own frame,
 * where it is centred on the origin and lies along the axes, and turns the answer back; a sphere
 * needs only its centre and radius. Centres, extents and radii are worked out from the transform
 * at each call, so a moved object needs no update here. A hit's distance is compared with
 * `maxDistance` and also multiplies `direction`, so directions must have unit length.
 */
#include "engine/physics/Colliders.h"

#include "engine/core/types/Register.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(Collider)
{
    type.Field("isTrigger", &Collider::m_isTrigger).Optional();
}

ENGINE_REGISTER(BoxCollider)
{
    type.Field("center", &BoxCollider::m_center).Optional();
    type.Field("size", &BoxCollider::m_size).Optional();
}

ENGINE_REGISTER(SphereCollider)
{
    type.Field("center", &SphereCollider::m_center).Optional();
    type.Field("radius", &SphereCollider::m_radius).Optional();
}

namespace {

Vector3 CollidersAbs(Vector3 v)
{
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// The extents must not be negative, since `std::clamp` needs its lower bound to be no greater than
// its upper one.
Vector3 Clamp(Vector3 v, Vector3 extents)
{
    return {std::clamp(v.x, -extents.x, extents.x), std::clamp(v.y, -extents.y, extents.y),
            std::clamp(v.z, -extents.z, extents.z)};
}

// The limit is on the squared length, so a vector shorter than about 1e-6 gives the fallback
// instead of a division by almost nothing.
Vector3 UnitOr(Vector3 v, Vector3 fallback)
{
    return LengthSquared(v) > 1e-12F ? Normalized(v) : fallback;
}

} // namespace

// Collider

Ref<Rigidbody> Collider::attachedRigidbody() const
{
    return GetComponentInParent<Rigidbody>(Inactive::Include);
}

void Collider::OnEnabled()
{
    PhysicsWorld::Get().Add(this);
}

void Collider::OnDisabled()
{
    // Unlike `OnEnabled`, this allows for there being no world, in which case there is nothing to
    // leave.
    if (PhysicsWorld* world = PhysicsWorld::Find()) {
        world->Remove(this);
    }
}

// BoxCollider

Vector3 BoxCollider::worldCenter() const
{
    return transform()->TransformPoint(m_center);
}

Quaternion BoxCollider::worldRotation() const
{
    return transform()->rotation();
}

Vector3 BoxCollider::worldExtents() const
{
    // Half the size along each axis. A mirrored object has a negative scale, and the absolute
    // value keeps the extents fit for `Clamp`: size 2 at scale -3 gives 3.
    return CollidersAbs(Scale(m_size, transform()->worldScale())) / 2;
}

Bounds BoxCollider::bounds() const
{
    const Quaternion rotation = worldRotation();
    const Vector3 extents = worldExtents();
    // Each half axis is turned into the world, and the absolute parts add up to the farthest that
    // any corner reaches. A box with extents of 0.5, turned by 45 degrees about y, reaches 0.354 +
    // 0.354 = 0.707 along x, so its bounds are 1.414 wide.
    const Vector3 reach = CollidersAbs(rotation * Vector3(extents.x, 0, 0)) +
                          CollidersAbs(rotation * Vector3(0, extents.y, 0)) +
                          CollidersAbs(rotation * Vector3(0, 0, extents.z));
    return {worldCenter(), reach * 2};
}

std::optional<ShapeHit> BoxCollider::Raycast(Vector3 origin, Vector3 direction, float maxDistance) const
{
    const Quaternion rotation = worldRotation();
    const Quaternion inverse = Inverse(rotation);
    const Vector3 center = worldCenter();
    Vector3 normal;
    // Turning and shifting keep lengths, so the distance found in the box's frame holds in the
    // world too. Only the normal has to be turned back.
    const std::optional<float> t =
        Geometry::RayBox(inverse * (origin - center), inverse * direction, worldExtents(), &normal);
    if (!t || *t > maxDistance) {
        return std::nullopt;
    }
    return ShapeHit{*t, origin + direction * *t, rotation * normal};
}

float BoxCollider::DistanceTo(Vector3 point) const
{
    const Vector3 local = Inverse(worldRotation()) * (point - worldCenter());
    // A point inside is its own clamped point, so its distance is 0.
    return Length(local - Clamp(local, worldExtents()));
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const
{
    const Quaternion rotation = worldRotation();
    const Vector3 center = worldCenter();
    return center + rotation * Clamp(Inverse(rotation) * (point - center), worldExtents());
}

std::optional<ShapeHit> BoxCollider::SweepSphere(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance) const
{
    // A sphere that already touches the box at the start gives no hit, rather than one at distance
    // 0.
    if (DistanceTo(origin) <= radius) {
        return std::nullopt;
    }
    const Quaternion rotation = worldRotation();
    const Quaternion inverse = Inverse(rotation);
    const Vector3 center = worldCenter();
    const Vector3 e = worldExtents();
    const Vector3 o = inverse * (origin - center);
    const Vector3 d = inverse * direction;

    // The box grown by the radius is three boxes, each grown along one axis, and twelve capsules along its edges.
    std::optional<float> best;
    // Keeps the nearest hit of all the shapes tried below.
    const auto keep = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) {
            best = t;
        }
    };
    for (int32_t axis = 0; axis < 3; ++axis) {
        Vector3 grown = e;
        grown[axis] += radius;
        keep(Geometry::RayBox(o, d, grown));
        const int32_t u = (axis + 1) % 3;
        const int32_t v = (axis + 2) % 3;
        // The signs pick the four edges that run along `axis`. For axis 0 they lie at y = ±e.y and
        // z = ±e.z and go from -e.x to e.x; three axes make the twelve. The capsules' round ends
        // cover the corners.
        for (const float su : {-1.0F, 1.0F}) {
            for (const float sv : {-1.0F, 1.0F}) {
                Vector3 a;
                a[u] = su * e[u];
                a[v] = sv * e[v];
                a[axis] = -e[axis];
                Vector3 b = a;
                b[axis] = e[axis];
                keep(Geometry::RayCapsule(o, d, a, b, radius));
            }
        }
    }
    if (!best || *best > maxDistance) {
        return std::nullopt;
    }
    // `at` is the centre of the moving sphere when it touches. Clamped to the box as it was before
    // growing, it gives the point of contact, and the way from there to the centre is the normal.
    // With a radius of 0 the two points meet, so the normal falls back to facing the motion.
    const Vector3 at = o + d * *best;
    const Vector3 touch = Clamp(at, e);
    const Vector3 normal = UnitOr(at - touch, -d);
    return ShapeHit{*best, center + rotation * touch, rotation * normal};
}

// SphereCollider

Vector3 SphereCollider::worldCenter() const
{
    return transform()->TransformPoint(m_center);
}

float SphereCollider::worldRadius() const
{
    const Vector3 scale = CollidersAbs(transform()->worldScale());
    // A sphere stays a sphere under uneven scale and takes the largest: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    return m_radius * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::bounds() const
{
    return {worldCenter(), Vector3::One() * (worldRadius() * 2)};
}

std::optional<ShapeHit> SphereCollider::Raycast(Vector3 origin, Vector3 direction, float maxDistance) const
{
    const Vector3 center = worldCenter();
    const std::optional<float> t = Geometry::RaySphere(origin, direction, center, worldRadius());
    if (!t || *t > maxDistance) {
        return std::nullopt;
    }
    const Vector3 point = origin + direction * *t;
    return ShapeHit{*t, point, UnitOr(point - center, -direction)};
}

float SphereCollider::DistanceTo(Vector3 point) const
{
    // Without the lower limit, a point inside would have a negative distance.
    return std::max(0.0F, Distance(point, worldCenter()) - worldRadius());
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const
{
    const Vector3 center = worldCenter();
    const float radius = worldRadius();
    const Vector3 offset = point - center;
    // A point inside is its own closest point. This also keeps an offset of zero length away from
    // `Normalized`.
    if (LengthSquared(offset) <= radius * radius) {
        return point;
    }
    return center + Normalized(offset) * radius;
}

std::optional<ShapeHit> SphereCollider::SweepSphere(Vector3 origin, float radius, Vector3 direction,
                                                    float maxDistance) const
{
    const Vector3 center = worldCenter();
    const float own = worldRadius();
    if (Distance(origin, center) <= radius + own) {
        return std::nullopt;
    }
    // A sphere moving towards another is the same as a ray towards one with both radii added. With
    // radii 1 and 2 and a centre 10 straight ahead, the hit comes at 7.
    const std::optional<float> t = Geometry::RaySphere(origin, direction, center, radius + own);
    if (!t || *t > maxDistance) {
        return std::nullopt;
    }
    const Vector3 normal = UnitOr(origin + direction * *t - center, -direction);
    // The point of contact lies on this collider's own surface, not on the grown sphere that the
    // ray met.
    return ShapeHit{*t, center + normal * own, normal};
}

} // namespace Engine
