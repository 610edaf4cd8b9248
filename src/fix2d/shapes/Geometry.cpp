/*
 * Rejects numbers that no collider can be built from, by throwing at the first bad one.
 * `Collider::Create` validates before it constructs, so the hull and mass code starts from finite
 * input.
 */
#include "fix2d/shapes/Geometry.h"

#include <stdexcept>

#include <fmt/format.h>

namespace Rook::Fix2D {
namespace {

void RequireFinite(Vector2 value, std::string_view what)
{
    if (!PhysicsMath::IsFinite(value)) {
        throw std::invalid_argument(fmt::format("{} cannot be Infinite/NaN.", what));
    }
}

void RequireLength(float value, std::string_view what)
{
    // NaN is not less than 0, so the sign test alone would let it through. Zero is accepted: a box
    // may be flat.
    if (!std::isfinite(value) || value < 0) {
        throw std::invalid_argument(fmt::format("{} cannot be negative or Infinite/NaN.", what));
    }
}

} // namespace

void BoxGeometry::Validate() const
{
    RequireLength(Size.x, "Box width");
    RequireLength(Size.y, "Box height");
    RequireFinite(Center, "Box center");
    // The angle borrows the vector check, with a harmless 0 beside it.
    RequireFinite({Angle, 0}, "Box angle");
    RequireLength(BevelRadius, "Bevel radius");
}

void CapsuleGeometry::Validate() const
{
    RequireFinite(Vertex0, "Capsule vertex");
    RequireFinite(Vertex1, "Capsule vertex");
    RequireLength(Radius, "Capsule radius");
}

void CircleGeometry::Validate() const
{
    RequireFinite(Center, "Circle center");
    RequireLength(Radius, "Circle radius");
}

void PolygonGeometry::Validate() const
{
    // An empty list passes; the vertex count and enclosed area are left to `ConvexHull::GiftWrap`,
    // which throws for them.
    for (const Vector2 vertex : Vertices) {
        RequireFinite(vertex, "Polygon vertex");
    }
    RequireLength(BevelRadius, "Bevel radius");
}

} // namespace Rook::Fix2D
