/*
 * Makes the fields of the 2D material, body and shape classes reachable by name, and edits the
 * table of layers that ignore each other. The registrations run during static construction;
 * SetCollides runs whenever it is called, and MaskOf reads its result.
 */
#include "engine/entities/Authoring2D.h"

#include "engine/core/types/Register.h"

namespace Engine {

ENGINE_REGISTER(SurfaceMaterial2D)
{
    type.Field("friction", &SurfaceMaterial2D::friction);
    type.Field("bounciness", &SurfaceMaterial2D::bounciness);
}

ENGINE_REGISTER(Body2D)
{
    type.Field("kind", &Body2D::kind);
    type.Field("simulated", &Body2D::simulated);
    type.Field("mass", &Body2D::mass);
    type.Field("linearDrag", &Body2D::linearDrag);
    type.Field("angularDrag", &Body2D::angularDrag);
    type.Field("gravityScale", &Body2D::gravityScale);
    type.Field("constraints", &Body2D::constraints);
    type.Field("velocity", &Body2D::velocity);
    type.Field("angularVelocity", &Body2D::angularVelocity);
    type.Field("material", &Body2D::material).Optional();
}

// Registered once for the shapes derived from it: FindMember goes on to the base when a class has
// no such member itself.
ENGINE_REGISTER(Shape2D)
{
    type.Field("offset", &Shape2D::offset);
    type.Field("isTrigger", &Shape2D::isTrigger);
    type.Field("isMerged", &Shape2D::isMerged);
    type.Field("material", &Shape2D::material).Optional();
}

ENGINE_REGISTER(BoxShape2D)
{
    type.Field("size", &BoxShape2D::size);
    type.Field("edgeRadius", &BoxShape2D::edgeRadius);
}

ENGINE_REGISTER(CapsuleShape2D)
{
    type.Field("size", &CapsuleShape2D::size);
    type.Field("isVertical", &CapsuleShape2D::isVertical);
}

ENGINE_REGISTER(CircleShape2D)
{
    type.Field("radius", &CircleShape2D::radius);
}

ENGINE_REGISTER(PolygonShape2D)
{
    type.Field("paths", &PolygonShape2D::paths);
}

void LayerCollisionMatrix::SetCollides(int32_t layerA, int32_t layerB, bool collides)
{
    // Both lookups come before any change, so a bad layer throws and leaves the matrix as it was.
    // Both rows are written to keep the relation symmetric: SetCollides(3, 5, false) sets bit 5
    // (32) in row 3 and bit 3 (8) in row 5.
    uint32_t& ignoredByA = m_ignored.at(layerA);
    uint32_t& ignoredByB = m_ignored.at(layerB);
    ignoredByA = collides ? ignoredByA & ~(1u << layerB) : ignoredByA | 1u << layerB;
    ignoredByB = collides ? ignoredByB & ~(1u << layerA) : ignoredByB | 1u << layerA;
}

} // namespace Engine
