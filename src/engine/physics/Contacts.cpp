/*
 * Works out whether and how two colliders touch. FindTouch picks a pair test from the concrete
 * shape types, and each test reads the shapes' place and size in the world at the time of the
 * call, so nothing is kept between calls. The tests share one convention: a positive depth is an
 * overlap, a negative one is a gap still within the tolerance, and a wider gap gives no touch. The
 * box and ball test has one fixed order, so the opposite order reuses it with the normal turned
 * round.
 */
#include "engine/physics/Contacts.h"

#include "engine/core/math/Scalar.h"
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr float kDegenerate = 1e-6F;

struct Box {
    Vector3 center;
    std::array<Vector3, 3> axes;
    Vector3 extents;
};

Box WorldBox(const BoxCollider& box)
{
    const Quaternion rotation = box.worldRotation();
    return {box.worldCenter(),
            {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()},
            box.worldExtents()};
}

// Half the length of the box's shadow on `axis`, in world units only if `axis` has unit length. A
// box with half sizes of 1 seen along its face diagonal reaches 0.707 + 0.707 = 1.414.
float ContactsReach(const Box& box, Vector3 axis)
{
    return box.extents.x * std::abs(Dot(box.axes[0], axis)) + box.extents.y * std::abs(Dot(box.axes[1], axis)) +
           box.extents.z * std::abs(Dot(box.axes[2], axis));
}

std::optional<Touch> SphereSphere(const SphereCollider& a, const SphereCollider& b, float tolerance)
{
    const Vector3 offset = b.worldCenter() - a.worldCenter();
    const float distance = Length(offset);
    const float depth = a.worldRadius() + b.worldRadius() - distance;
    if (depth < -tolerance) {
        return std::nullopt;
    }
    // Balls with one centre have no direction between them, so up is taken rather than dividing by
    // zero.
    const Vector3 normal = distance > kDegenerate ? offset / distance : Vector3::Up();
    // The middle of the overlap: with radii of 0.5 and centres 0.9 apart, depth is 0.1 and the
    // point lies 0.45 from the first centre.
    return Touch{normal, depth, a.worldCenter() + normal * (a.worldRadius() - depth / 2)};
}

/// The normal points from the box toward the ball.
std::optional<Touch> BoxSphere(const BoxCollider& box, const SphereCollider& sphere, float tolerance)
{
    const Vector3 center = sphere.worldCenter();
    const float radius = sphere.worldRadius();
    const Vector3 closest = box.ClosestPoint(center);
    const Vector3 offset = center - closest;
    const float distance = Length(offset);
    if (distance > kDegenerate) {
        const float depth = radius - distance;
        if (depth < -tolerance) {
            return std::nullopt;
        }
        return Touch{offset / distance, depth, closest};
    }
    // The centre lies inside the box: out through the nearest face.
    const Box world = WorldBox(box);
    const Vector3 local = center - world.center;
    int32_t nearest = 0;
    float gap = Math::kInfinity;
    for (int32_t axis = 0; axis < 3; ++axis) {
        const float along = Dot(local, world.axes[axis]);
        // What is left between the centre and the nearer of this axis's two faces; the smallest
        // over the three axes is the shortest way out.
        const float left = world.extents[axis] - std::abs(along);
        if (left < gap) {
            gap = left;
            nearest = axis;
        }
    }
    const float side = Dot(local, world.axes[nearest]) < 0 ? -1.0F : 1.0F;
    const Vector3 normal = world.axes[nearest] * side;
    // The ball must travel to the face and then its whole radius further: half sizes of 1, a
    // centre at x = 0.8 and a radius of 0.5 give a gap of 0.2 and a depth of 0.7.
    return Touch{normal, radius + gap, center + normal * gap};
}

/// Separating axes: the faces of both boxes and the crossings of their edges.
std::optional<Touch> BoxBox(const BoxCollider& a, const BoxCollider& b, float tolerance)
{
    const Box first = WorldBox(a);
    const Box second = WorldBox(b);
    const Vector3 between = second.center - first.center;
    std::optional<Touch> least;
    const auto test = [&](Vector3 axis) {
        const float length = Length(axis);
        // Parallel edges have no usable cross product. Skipping the axis counts as not separated,
        // so the others decide.
        if (length < kDegenerate) {
            return true;
        }
        axis = axis / length;
        const float along = Dot(between, axis);
        const float depth = ContactsReach(first, axis) + ContactsReach(second, axis) - std::abs(along);
        if (depth < -tolerance) {
            return false;
        }
        // Keeps the axis of least overlap. An axis must win by more than the margin, so on a near
        // tie the face axes, tested first, stay ahead of the edge crossings.
        if (!least || depth < least->depth - kDegenerate) {
            least = Touch{along < 0 ? -axis : axis, depth, {}};
        }
        return true;
    };
    for (const Vector3& axis : first.axes) {
        if (!test(axis)) {
            return std::nullopt;
        }
    }
    for (const Vector3& axis : second.axes) {
        if (!test(axis)) {
            return std::nullopt;
        }
    }
    for (const Vector3& edge : first.axes) {
        for (const Vector3& other : second.axes) {
            if (!test(Cross(edge, other))) {
                return std::nullopt;
            }
        }
    }
    // Halfway between the points of each box nearest the other's centre.
    least->point = (a.ClosestPoint(second.center) + b.ClosestPoint(first.center)) / 2;
    return least;
}

std::optional<Touch> Flipped(std::optional<Touch> touch)
{
    if (touch) {
        touch->normal = -touch->normal;
    }
    return touch;
}

} // namespace

std::optional<Touch> FindTouch(const Collider& a, const Collider& b, float tolerance)
{
    const auto* boxA = dynamic_cast<const BoxCollider*>(&a);
    const auto* boxB = dynamic_cast<const BoxCollider*>(&b);
    const auto* sphereA = dynamic_cast<const SphereCollider*>(&a);
    const auto* sphereB = dynamic_cast<const SphereCollider*>(&b);
    if (boxA && boxB) {
        return BoxBox(*boxA, *boxB, tolerance);
    }
    if (sphereA && sphereB) {
        return SphereSphere(*sphereA, *sphereB, tolerance);
    }
    if (boxA && sphereB) {
        return BoxSphere(*boxA, *sphereB, tolerance);
    }
    if (sphereA && boxB) {
        return Flipped(BoxSphere(*boxB, *sphereA, tolerance));
    }
    // A shape that is neither box nor ball touches nothing here.
    return std::nullopt;
}

} // namespace Engine
