#pragma once

#include "engine/core/math/Vector.h"

#include <optional>

namespace Engine {

class Collider;

/// How two colliders touch: `normal` points from the first toward the second, `depth` is how far they overlap
/// (negative while a gap smaller than the tolerance is left), `point` lies between their surfaces.
struct Touch {
    Vector3 normal;
    float depth = 0;
    Vector3 point;
};

/// Nothing when they lie further apart than `tolerance`.
std::optional<Touch> FindTouch(const Collider& a, const Collider& b, float tolerance);

} // namespace Engine
