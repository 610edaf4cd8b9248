#pragma once

#include "engine/core/Shared.h"
#include "fix2d/shapes/CollisionFilter.h"
#include "fix2d/shapes/ConvexHull.h"
#include "fix2d/shapes/Geometry.h"
#include "fix2d/shapes/PhysicsMaterial.h"

namespace Rook::Fix2D {

class Collider;
struct ColliderCastHit;
struct ColliderCastInput;
struct ColliderDistanceInput;
struct DistanceHit;
struct OverlapColliderHit;
struct OverlapColliderInput;
struct OverlapPointHit;
struct OverlapPointInput;
struct PointDistanceInput;
struct RaycastHit;
struct RaycastInput;
template <class Hit>
struct ICollector;

/// Any number of bodies may share one collider. It is freed with the last reference.
using ColliderRef = Shared<Collider>;

enum class ColliderType { Invalid, Box, Polygon, Circle, Capsule };

/// One convex shape, with its filter, material and mass properties. The shape never changes. The outline of a box or a
/// polygon is its hull: only distance queries and casts add the bevel radius around it.
class Collider {
public:
    /// From any of the four geometries. Throws std::invalid_argument for a bad one.
    template <class Geometry>
    static ColliderRef Create(const Geometry& geometry, const CollisionFilter& filter = CollisionFilter::Default(),
                              const PhysicsMaterial& material = {}, uint32_t userData = 0)
    {
        geometry.Validate();
        Collider collider(geometry);
        collider.m_filter = filter;
        collider.m_material = material;
        collider.m_userData = userData;
        return MakeShared<Collider>(collider);
    }

    Fix2D::ColliderType ColliderType() const { return m_type; }
    const CollisionFilter& Filter() const { return m_filter; }
    uint32_t UserData() const { return m_userData; }

    /// 1 when made; counts the material's assignments, and wraps.
    uint8_t Version() const { return m_version; }

    /// A change reaches every body that shares the collider.
    const PhysicsMaterial& Material() const { return m_material; }
    void SetMaterial(const PhysicsMaterial& material);

    const Fix2D::MassProperties& MassProperties() const { return m_massProperties; }
    void SetMassProperties(const Fix2D::MassProperties& properties) { m_massProperties = properties; }

    const ConvexHull& Hull() const { return m_hull; }
    int32_t VertexCount() const { return m_hull.Length(); }
    std::span<const Vector2> Vertices() const { return m_hull.Vertices(); }
    float Radius() const { return m_hull.ConvexRadius(); }
    float BevelRadius() const { return m_hull.ConvexRadius(); }

    /// Of a box or a circle.
    Vector2 Center() const { return m_center; }

    /// Of a box.
    Vector2 Size() const { return m_size; }
    float Angle() const { return m_angle; }

    /// Of a capsule.
    Vector2 Vertex0() const { return Vertices().front(); }
    Vector2 Vertex1() const { return Vertices().back(); }

    /// A circle or a capsule: a shape whose radius is part of its outline.
    bool IsRound() const { return m_hull.Length() < 3; }

    Aabb CalculateAabb(const PhysicsTransform& transform) const
    {
        Aabb box = m_hull.CalculateAabb(transform);
        box.Inflate(IsRound() ? Radius() : 0);
        return box;
    }

    // Each query takes its input in this collider's space, and tells whether the collector took a hit. The hit is
    // placed in the world by the input's context. The records are in QueryTypes.h.

    /// Ignores the collector's `MaxFraction`.
    bool OverlapPoint(const OverlapPointInput& input, ICollector<OverlapPointHit>& collector) const;

    /// Touching counts. Finds nothing once the collector's `MaxFraction` is 0.
    bool OverlapCollider(const OverlapColliderInput& input, ICollector<OverlapColliderHit>& collector) const;

    /// A ray that starts inside finds nothing.
    bool CastRay(const RaycastInput& input, ICollector<RaycastHit>& collector) const;

    /// A shape that starts in contact finds nothing.
    bool CastCollider(const ColliderCastInput& input, ICollector<ColliderCastHit>& collector) const;

    /// The collector's `MaxFraction` is the distance to look. A distance is never negative.
    bool CalculateDistance(const PointDistanceInput& input, ICollector<DistanceHit>& collector) const;
    bool CalculateDistance(const ColliderDistanceInput& input, ICollector<DistanceHit>& collector) const;

private:
    explicit Collider(const BoxGeometry& box);
    explicit Collider(const CapsuleGeometry& capsule);
    explicit Collider(const CircleGeometry& circle);
    explicit Collider(const PolygonGeometry& polygon);

    Fix2D::ColliderType m_type;
    CollisionFilter m_filter;
    PhysicsMaterial m_material;
    Vector2 m_center;
    Vector2 m_size;
    float m_angle = 0;
    ConvexHull m_hull;
    Fix2D::MassProperties m_massProperties;
    uint32_t m_userData = 0;
    uint8_t m_version = 1;
};

} // namespace Rook::Fix2D
