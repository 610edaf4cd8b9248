/*
 * Finds how far one convex shape can move along a ray before it meets another. The sweep sees bare
 * vertices, with the radii folded into the gap at which it stops. The fraction starts at 0 and
 * only grows, and the hit is in the target's space.
 */
#include "fix2d/queries/ColliderCastQueries.h"

#include "fix2d/queries/OverlapQueries.h"

namespace Rook::Fix2D::ColliderCastQueries {
namespace {

constexpr float kSkin = 0.01f;
constexpr float kTolerance = 0.0025f;

} // namespace

// Conservative advancement: find a line that separates the shapes, move up to it, and repeat until the gap is closed.
std::optional<ColliderCastHit> CastCollider(const Ray& ray, const Matrix2x2& rotation, const DistanceProxy& source,
                                            const DistanceProxy& target)
{
    const PhysicsTransform start(ray.Origin, rotation);
    const bool isRound = source.Vertices.size() < 3 || target.Vertices.size() < 3;
    // The simplex is built from vertices alone, so an overlap that comes only from the radii has
    // to be caught before the sweep.
    if (isRound && OverlapQueries::OverlapConvexConvex(start, source, target)) {
        return std::nullopt;
    }

    const Matrix2x2 intoSource = rotation.Inverse();
    const auto facingAlong = [&](Vector2 direction) {
        const int32_t onSource = source.GetSupport(intoSource * direction);
        const int32_t onTarget = target.GetSupport(-direction);
        return Simplex::Vertex{start * source.Vertices[onSource], target.Vertices[onTarget], onSource, onTarget};
    };
    // Radii 0.5 and 0.25 give 0.74, no radii give 0.01. It stays above zero because the hit's
    // normal is the direction of the gap.
    const float wantedGap = PhysicsMath::max(source.ConvexRadius + target.ConvexRadius - kSkin, kSkin);

    Simplex simplex;
    float fraction = 0;
    Vector2 gap = facingAlong(ray.Displacement).W();
    for (int32_t i = 0; i < Simplex::kMaxIterations && std::abs(Length(gap) - wantedGap) > kTolerance; ++i) {
        Simplex::Vertex vertex = facingAlong(gap);
        const Vector2 direction = PhysicsMath::NormalizeOrZero(gap);
        const float room = Dot(vertex.W(), direction) - wantedGap;
        const float approach = Dot(ray.Displacement, direction);
        // The line still separates the shapes at this fraction. Room 3 and approach 4 allow a move
        // to 0.75; without approach, or past 1, the ray ends in a miss.
        if (room > fraction * approach) {
            if (approach <= 0 || room / approach > 1) {
                return std::nullopt;
            }
            fraction = room / approach;
            // The old vertices were placed at the previous fraction and no longer fit.
            simplex.Clear();
        }
        vertex.SupportA += ray.Displacement * fraction;
        simplex.AddAndSolve(vertex);
        if (simplex.EnclosesOrigin()) {
            return std::nullopt;
        }
        gap = simplex.GetClosestPoint();
    }
    // The first gap was already the wanted one, so no vertex was added and there are no witness
    // points.
    if (simplex.Count() == 0) {
        return std::nullopt;
    }

    const Vector2 normal = -PhysicsMath::NormalizeOrZero(gap);
    return ColliderCastHit{
        {.Fraction = fraction}, simplex.GetWitnessPoints().second + normal * target.ConvexRadius, normal};
}

} // namespace Rook::Fix2D::ColliderCastQueries
