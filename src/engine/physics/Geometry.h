#pragma once

#include "engine/core/math/Vector.h"

#include <optional>

/// Where a ray, from `origin` along the unit `direction`, enters simple shapes. None of them counts a ray that starts
/// inside the shape.
namespace Engine::Geometry {

std::optional<float> RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius);

/// A box about the origin with half sizes `extents`; `normal` is the face entered.
std::optional<float> RayBox(Vector3 origin, Vector3 direction, Vector3 extents, Vector3* normal = nullptr);

/// The points within `radius` of the segment from `a` to `b`.
std::optional<float> RayCapsule(Vector3 origin, Vector3 direction, Vector3 a, Vector3 b, float radius);

Vector3 ClosestOnSegment(Vector3 point, Vector3 a, Vector3 b);

} // namespace Engine::Geometry
