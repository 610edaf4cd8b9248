/*
 * Builds a collider from one geometry: each constructor turns it into a hull and works out mass
 * properties from the same numbers. Boxes and polygons take their mass from the finished hull, so
 * a bevel radius adds none; circles and capsules, whose hulls enclose no area, use the formulas
 * here.
 */
#include "fix2d/shapes/Collider.h"

namespace Rook::Fix2D {
namespace {

MassProperties CircleMass(const CircleGeometry& circle)
{
    const float radiusSquared = circle.Radius * circle.Radius;
    const float area = Math::kPi * radiusSquared;
    // A disc's own inertia, area * r² / 2, moves to the collider's origin by adding area *
    // distance². Radius 2 at (3, 0) gives 4π * (2 + 9) = 44π.
    return {{circle.Center, area * (radiusSquared / 2 + LengthSquared(circle.Center))}, area, 0};
}

MassProperties CapsuleMass(const CapsuleGeometry& capsule)
{
    const float length = Distance(capsule.Vertex0, capsule.Vertex1);
    const float lengthSquared = length * length;
    const float radiusSquared = capsule.Radius * capsule.Radius;
    const float endsArea = Math::kPi * radiusSquared;
    const float middleArea = 2 * capsule.Radius * length;
    const float area = endsArea + middleArea;
    const Vector2 center = (capsule.Vertex0 + capsule.Vertex1) / 2;
    const float inertia = endsArea * (lengthSquared / 4 + radiusSquared / 2) +
                          middleArea * (lengthSquared + radiusSquared) / 12 + area * LengthSquared(center);
    return {{center, inertia}, area, length / 2};
}

} // namespace

// The class must declare the hull before the mass properties: members are built in that order, and
// this reads the hull.
Collider::Collider(const BoxGeometry& box)
    : m_type(ColliderType::Box),
      m_center(box.Center),
      m_size(box.Size),
      m_angle(box.Angle),
      m_hull(ConvexHull::Box(box.Size, {box.Center, box.Angle}, box.BevelRadius)),
      m_massProperties(m_hull.GetMassProperties())
{}

Collider::Collider(const CapsuleGeometry& capsule)
    : m_type(ColliderType::Capsule),
      m_hull(ConvexHull::Segment(capsule.Vertex0, capsule.Vertex1, capsule.Radius)),
      m_massProperties(CapsuleMass(capsule))
{}

Collider::Collider(const CircleGeometry& circle)
    : m_type(ColliderType::Circle),
      m_center(circle.Center),
      m_hull(ConvexHull::Point(circle.Center, circle.Radius)),
      m_massProperties(CircleMass(circle))
{}

Collider::Collider(const PolygonGeometry& polygon)
    : m_type(ColliderType::Polygon),
      m_hull(ConvexHull::GiftWrap(polygon.Vertices, polygon.BevelRadius)),
      m_massProperties(m_hull.GetMassProperties())
{}

void Collider::SetMaterial(const PhysicsMaterial& material)
{
    m_material = material;
    // Counts even an equal material; after 255 comes 0.
    ++m_version;
}

} // namespace Rook::Fix2D
