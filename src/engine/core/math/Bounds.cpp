/*
 * Ray, containment and growth tests for planes and axis-aligned boxes. Boxes are stored as centre
 * and extents, so the work is done on the corners from min() and max().
 */
#include "engine/core/math/Bounds.h"

namespace Engine {

namespace {

bool NowhereAbove(Vector3 a, Vector3 b)
{
    return a.x <= b.x && a.y <= b.y && a.z <= b.z;
}

} // namespace

std::optional<float> Plane::Raycast(const Ray& ray) const
{
    const float along = -DistanceTo(ray.origin) / Dot(ray.direction, normal);
    // A parallel ray divides by 0, and isfinite rejects the resulting infinity or NaN; a negative
    // distance lies behind the origin.
    return std::isfinite(along) && along >= 0 ? std::optional(along) : std::nullopt;
}

void Bounds::Encapsulate(Vector3 point)
{
    Encapsulate(Bounds(point, Vector3::Zero()));
}

void Bounds::Encapsulate(const Bounds& other)
{
    *this = MinMax(Min(min(), other.min()), Max(max(), other.max()));
}

bool Bounds::Contains(Vector3 point) const
{
    return NowhereAbove(min(), point) && NowhereAbove(point, max());
}

Vector3 Bounds::ClosestPoint(Vector3 point) const
{
    return Min(Max(point, min()), max());
}

std::optional<float> Bounds::Raycast(const Ray& ray) const
{
    float enter = 0;
    float leave = Math::kInfinity;
    for (int32_t axis = 0; axis < 3; ++axis) {
        const float low = min()[axis] - ray.origin[axis];
        const float high = max()[axis] - ray.origin[axis];
        const float speed = ray.direction[axis];
        // Each axis narrows the stretch of ray inside the box: 2 to 4 on one and 5 to 6 on another
        // leave enter 5 above leave 4, a miss. Without movement, the origin must already lie
        // between the faces.
        if (speed != 0) {
            enter = std::max(enter, std::min(low / speed, high / speed));
            leave = std::min(leave, std::max(low / speed, high / speed));
        } else if (low > 0 || high < 0) {
            return std::nullopt;
        }
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

} // namespace Engine
