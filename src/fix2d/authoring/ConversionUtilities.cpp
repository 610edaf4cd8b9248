/*
 * Builds colliders from two kinds of authored source: a `Shape2D`, which may belong to a `Body2D`,
 * and a `PhysicsBodyAuth`, which holds its one shape itself. For both, `CreateCollider` checks the
 * scale first, turns the authored fields into a geometry and ends in `ColliderOf`, which adds the
 * collision filter and the material. Ask `CanConvertCollider` beforehand, because `CreateCollider`
 * does not repeat that test. The layer rule is the only state kept between calls, and it affects
 * just the colliders made after it is set.
 */
#include "fix2d/authoring/ConversionUtilities.h"

#include "engine/core/Service.h"
#include "engine/scene/Transform.h"

#include <stdexcept>

#include <fmt/format.h>

namespace Rook::Fix2D::Authoring::ConversionUtilities {
namespace {

// The least rounding that boxes, capsules and polygons get: a box with an edge radius of 0 still
// ends up with 0.01.
constexpr float kMinimumBevel = 0.01f;
constexpr float kMinimumCircleRadius = 0.0001f;
constexpr float kMaximumCircleRadius = 1'000'000;

struct LayerRule {
    std::function<CollisionFilter(int32_t)> filterOf;
};

/// The warning that a skipped shape gets names the argument at fault at its end.
[[noreturn]] void ThrowInvalidArgument(std::string_view message, std::string_view parameter)
{
    throw std::invalid_argument(fmt::format("{} (Parameter '{}')", message, parameter));
}

// Templates count whatever their active state; any other object must be active and its component
// enabled.
bool IsLive(const Component& component)
{
    return component.sceneObject()->isTemplate() || component.isActiveAndEnabled();
}

// Negative scales are refused as well as zero. The finite test is needed on its own because NaN
// passes both comparisons with 0. Z is not looked at.
Vector2 CheckedScale(Vector3 scale)
{
    if (!PhysicsMath::IsFinite(scale.xy()) || scale.x <= 0 || scale.y <= 0) {
        ThrowInvalidArgument("Transform XY scale cannot be zero or Infinite/NaN.", "Transform XY scale.");
    }
    return scale.xy();
}

// A circle stays a circle under uneven scale by following the larger axis: radius 0.5 at scale (2,
// 3) gives 1.5. The clamp also lifts a zero or negative radius to the minimum.
float ScaledRadius(float radius, Vector2 scale)
{
    return PhysicsMath::clamp(radius * std::max(scale.x, scale.y), kMinimumCircleRadius, kMaximumCircleRadius);
}

// The type of `source` selects the material overload, so both kinds of authored shape can share
// this last step.
template <class Source>
ColliderRef ColliderOf(const auto& geometry, const Source& source)
{
    return Collider::Create(geometry, GetCollisionFilterFromCollider(source), GetPhysicsMaterialFromCollider(source));
}

/// Reads the geometry of the engine's shapes, in the space of their body.
class ShapeReader {
public:
    // Throws for a bad scale, so a reader that exists has a finite, positive one.
    explicit ShapeReader(const Shape2D& shape)
        : m_scale(CheckedScale(shape.transform()->worldScale())),
          m_toBody(GetColliderLocalToWorld(shape)),
          m_offset(shape.offset)
    {}

    BoxGeometry Read(const BoxShape2D& box) const
    {
        return {Scale(box.size, m_scale), Place({}), PhysicsMath::ZRotationFromQuaternion(m_toBody.rotation()),
                PhysicsMath::max(box.edgeRadius, kMinimumBevel)};
    }

    CapsuleGeometry Read(const CapsuleShape2D& capsule) const
    {
        const Vector2 half = Scale(capsule.size, m_scale) / 2;
        // The ends are the centres of the round caps, so the radius is taken off the half length.
        // A vertical capsule of size (1, 3) at scale 1 has ends at (0, 1) and (0, -1) and radius
        // 0.5, which adds up to the full height of 3.
        const Vector2 end = capsule.isVertical ? Vector2(0, half.y - half.x) : Vector2(half.x - half.y, 0);
        return {Place(end), Place(-end), PhysicsMath::max(capsule.isVertical ? half.x : half.y, kMinimumBevel)};
    }

    CircleGeometry Read(const CircleShape2D& circle) const { return {Place({}), ScaledRadius(circle.radius, m_scale)}; }

    PolygonGeometry Read(const std::vector<Vector2>& path) const
    {
        PolygonGeometry polygon{.BevelRadius = kMinimumBevel};
        for (const Vector2 point : path) {
            polygon.Vertices.push_back(Place(point));
        }
        return polygon;
    }

private:
    // The offset is added before the matrix is applied, so it is in the shape's own space and
    // turns with the shape.
    Vector2 Place(Vector2 point) const { return m_toBody.MultiplyPoint(m_offset + point).xy(); }

    Vector2 m_scale;
    Matrix4x4 m_toBody;
    Vector2 m_offset;
};

} // namespace

std::function<CollisionFilter(int32_t)>& GetCollisionFilterFromLayer()
{
    // Returns the stored function itself, so assigning to the result installs the rule.
    return Service<LayerRule>().filterOf;
}

bool CanConvertCollider(const Shape2D& shape)
{
    const Ref<Body2D> body = shape.attachedBody();
    // A shape without a body may convert; one whose body is not simulated may not.
    return (!body || body->simulated) && shape.enabled() && !shape.isMerged && IsLive(shape);
}

bool CanConvertCollider(const PhysicsBodyAuth& body)
{
    return IsLive(body);
}

CollisionFilter GetCollisionFilterFromCollider(const Component& shape)
{
    const int32_t layer = shape.sceneObject()->layer();
    if (const auto& filterOf = GetCollisionFilterFromLayer()) {
        return filterOf(layer);
    }
    // A layer is one bit of the filter: layer 3 becomes 8.
    return {1u << layer, Service<LayerCollisionMatrix>().MaskOf(layer), 0};
}

PhysicsMaterial GetPhysicsMaterialFromCollider(const Shape2D& shape)
{
    PhysicsMaterial material{.Flags = shape.isTrigger ? MaterialFlags::IsTrigger : MaterialFlags::None};
    const Ref<Body2D> body = shape.attachedBody();
    // The shape's own material wins, then that of its body. With neither, the defaults of
    // `PhysicsMaterial` stay.
    if (const Ref<SurfaceMaterial2D> surface = shape.material || !body ? shape.material : body->material) {
        material.Friction = surface->friction;
        material.Restitution = surface->bounciness;
    }
    return material;
}

PhysicsMaterial GetPhysicsMaterialFromCollider(const PhysicsBodyAuth& body)
{
    PhysicsMaterial material;
    // Trigger is tested first, so a trigger with `FireEvents` set gets only the trigger flag.
    if (body.IsTrigger) {
        material.Flags = MaterialFlags::IsTrigger;
    } else if (body.FireEvents) {
        material.Flags = MaterialFlags::EnableCollisionEvents;
    }
    if (body.Material) {
        material.Friction = body.Material->Friction;
        material.Restitution = body.Material->Bounciness;
    }
    return material;
}

Matrix4x4 GetColliderLocalToWorld(const Shape2D& shape)
{
    const Ref<Body2D> body = shape.attachedBody();
    // A shape on the body's own object, or one without a body, is already in the right space.
    if (!body || body->sceneObject() == shape.sceneObject()) {
        return Matrix4x4::Identity();
    }
    // Undoes the body's turn about Z and its position, but not its scale. For an unturned body at
    // (3, 0), a shape point at world (5, 0) comes out at (2, 0).
    const Quaternion intoBody = Inverse(PhysicsMath::ZQuaternionFromQuaternion(body->transform()->rotation()));
    return Matrix4x4::TRS(intoBody * -body->transform()->position(), intoBody, Vector3::One()) *
           shape.transform()->localToWorld();
}

ColliderRef CreateCollider(const Shape2D& shape)
{
    const ShapeReader reader(shape);
    if (shape.Is<BoxShape2D>()) {
        return ColliderOf(reader.Read(static_cast<const BoxShape2D&>(shape)), shape);
    }
    if (shape.Is<CapsuleShape2D>()) {
        return ColliderOf(reader.Read(static_cast<const CapsuleShape2D&>(shape)), shape);
    }
    if (shape.Is<CircleShape2D>()) {
        return ColliderOf(reader.Read(static_cast<const CircleShape2D&>(shape)), shape);
    }
    if (shape.Is<PolygonShape2D>()) {
        const auto& paths = static_cast<const PolygonShape2D&>(shape).paths;
        if (paths.size() == 1 && paths.front().size() <= ConvexHull::kMaxVertices) {
            return ColliderOf(reader.Read(paths.front()), shape);
        }
    }
    // Also reached by shape types not handled above. The caller gets null and no exception, so no
    // warning follows.
    return nullptr;
}

ColliderRef CreateCollider(const PhysicsBodyAuth& body)
{
    const Vector2 scale = CheckedScale(body.transform()->localScale());
    switch (body.Shape) {
    case ColliderShape::Box:
        return ColliderOf(BoxGeometry{Scale(body.BoxSize, scale), body.BoxAndCircleOffset, 0, kMinimumBevel}, body);
    case ColliderShape::Polygon:
        // Too many points throw here, whereas a `PolygonShape2D` with too many gives null.
        if (body.PolygonPoints.size() > ConvexHull::kMaxVertices) {
            ThrowInvalidArgument(fmt::format("Polygon cannot have more than {0} vertices.", ConvexHull::kMaxVertices),
                                 "Polygon Vertices.");
        }
        return ColliderOf(PolygonGeometry{body.PolygonPoints, kMinimumBevel}, body);
    default:
        return ColliderOf(CircleGeometry{body.BoxAndCircleOffset, ScaledRadius(body.CircleRadius, scale)}, body);
    }
}

} // namespace Rook::Fix2D::Authoring::ConversionUtilities
