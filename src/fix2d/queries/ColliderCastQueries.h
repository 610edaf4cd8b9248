#pragma once

#include "fix2d/queries/QueryTypes.h"
#include "fix2d/queries/Simplex.h"

#include <optional>

namespace Rook::Fix2D::ColliderCastQueries {

/// Sweeps `source` along the ray, in the target's space. Shapes without a radius stop 0.01 short of touching, and
/// rounded ones 0.01 past it.
std::optional<ColliderCastHit> CastCollider(const Ray& ray, const Matrix2x2& rotation, const DistanceProxy& source,
                                            const DistanceProxy& target);

} // namespace Rook::Fix2D::ColliderCastQueries
