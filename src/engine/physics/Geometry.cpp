/*
 * Solves for the distance at which a ray enters a ball, a box or a capsule, and for the point of a
 * segment nearest a given point. The ray formulas leave out the direction's squared length, so the
 * distances hold only for a unit direction. The capsule is put together from the side of a
 * cylinder and two balls at its ends, of which the nearest entry counts.
 */
#include "engine/physics/Geometry.h"

#include "engine/core/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace Engine::Geometry {

namespace {

constexpr float kGeometryParallel = 1e-12F;

} // namespace

std::optional<float> RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius)
{
    const Vector3 offset = origin - center;
    // Positive only when the origin lies outside the ball; a start on the surface is refused as
    // well.
    const float c = Dot(offset, offset) - radius * radius;
    if (c <= 0) {
        return std::nullopt;
    }
    const float b = Dot(offset, direction);
    const float discriminant = b * b - c;
    // With `b` positive the ray leads away from the centre; with a negative discriminant its line
    // misses the ball.
    if (b > 0 || discriminant < 0) {
        return std::nullopt;
    }
    // The nearer root of t² + 2bt + c = 0. From 5 away, aimed at the centre of a ball of radius 1:
    // b = -5, c = 24, the discriminant is 1 and t = 4.
    return std::max(0.0F, -b - std::sqrt(discriminant));
}

std::optional<float> RayBox(Vector3 origin, Vector3 direction, Vector3 extents, Vector3* normal)
{
    float enter = -Math::kInfinity;
    float leave = Math::kInfinity;
    int32_t enterAxis = -1;
    bool inside = true;
    for (int32_t axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        const float e = extents[axis];
        if (o < -e || o > e) {
            inside = false;
        }
        // A ray parallel to this pair of faces cannot cross them: it misses if it starts outside
        // them, else the axis sets no limit. This also avoids dividing by a zero direction.
        if (std::abs(d) < kGeometryParallel) {
            if (o < -e || o > e) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-e - o) / d;
        float far = (e - o) / d;
        if (near > far) {
            std::swap(near, far);
        }
        // The ray is in the box once it has passed the entry face of each axis, so the latest
        // entry counts, and its axis gives the normal. From (-3, 0, 0) along +x with half sizes of
        // 1, it enters at 2, leaves at 4 and meets the -x face.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    if (inside || enterAxis < 0 || leave < 0 || enter < 0) {
        return std::nullopt;
    }
    if (normal) {
        *normal = Vector3();
        (*normal)[enterAxis] = direction[enterAxis] > 0 ? -1.0F : 1.0F;
    }
    return enter;
}

std::optional<float> RayCapsule(Vector3 origin, Vector3 direction, Vector3 a, Vector3 b, float radius)
{
    std::optional<float> best;
    const auto keep = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) {
            best = t;
        }
    };
    const Vector3 axis = b - a;
    const float axisLengthSquared = Dot(axis, axis);
    if (axisLengthSquared > kGeometryParallel) {
        // The side of the cylinder between the end caps.
        const Vector3 offset = origin - a;
        // Taking out the parts along the axis turns the side into a circle seen end on, leaving a
        // quadratic in t.
        const Vector3 sideways = direction - axis * (Dot(direction, axis) / axisLengthSquared);
        const Vector3 apart = offset - axis * (Dot(offset, axis) / axisLengthSquared);
        const float qa = Dot(sideways, sideways);
        const float qb = 2 * Dot(apart, sideways);
        const float qc = Dot(apart, apart) - radius * radius;
        const float discriminant = qb * qb - 4 * qa * qc;
        // A ray along the axis has almost no sideways part and can only meet the end balls.
        if (qc > 0 && qa > kGeometryParallel && discriminant >= 0) {
            const float t = (-qb - std::sqrt(discriminant)) / (2 * qa);
            const float along = Dot(offset + direction * t, axis) / axisLengthSquared;
            // The quadratic describes an endless cylinder; hits beyond either end are left to the
            // balls.
            if (t >= 0 && along >= 0 && along <= 1) {
                keep(t);
            }
        }
    }
    keep(RaySphere(origin, direction, a, radius));
    keep(RaySphere(origin, direction, b, radius));
    return best;
}

Vector3 ClosestOnSegment(Vector3 point, Vector3 a, Vector3 b)
{
    const Vector3 axis = b - a;
    const float lengthSquared = Dot(axis, axis);
    // A segment of no length would divide by zero; either end will do.
    if (lengthSquared <= kGeometryParallel) {
        return a;
    }
    return a + axis * std::clamp(Dot(point - a, axis) / lengthSquared, 0.0F, 1.0F);
}

} // namespace Engine::Geometry
