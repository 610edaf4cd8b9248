/*
 * Registers the fields of the authoring types and holds the two computations they need.
 * `CalculateColliderArea` gives the area from which a body's mass is worked out during conversion,
 * and `Convert` writes the physics settings onto an entity.
 */
#include "fix2d/authoring/PhysicsAuthoring.h"

#include "engine/core/types/Register.h"
#include "fix2d/systems/PhysicsWorldSystem.h"

#include <numeric>

namespace Rook::Fix2D::Authoring {
namespace {

// Adds up the signed triangles between the mean point and each edge, with the modulo closing the
// last edge back to the first point. The unit square gives four triangles of 0.25, so 1. Taking
// the absolute value at the end makes clockwise and counterclockwise outlines equal. With no
// points the loop does not run and the area is 0.
float PolygonArea(const std::vector<Vector2>& points)
{
    const Vector2 mean = std::accumulate(points.begin(), points.end(), Vector2()) / static_cast<float>(points.size());
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        area += Cross(points[i] - mean, points[(i + 1) % points.size()] - mean) / 2;
    }
    return std::abs(area);
}

} // namespace

ENGINE_REGISTER(PhysicsMaterialAuth)
{
    type.Field("MassDensity", &PhysicsMaterialAuth::MassDensity);
    type.Field("Bounciness", &PhysicsMaterialAuth::Bounciness);
    type.Field("Friction", &PhysicsMaterialAuth::Friction);
}

ENGINE_REGISTER(PhysicsBodyAuth)
{
    type.Field("Type", &PhysicsBodyAuth::Type);
    type.Field("Shape", &PhysicsBodyAuth::Shape);
    // May be left unset: conversion then uses a density of 1 and the default friction and
    // restitution.
    type.Field("Material", &PhysicsBodyAuth::Material).Optional();
    type.Field("IsTrigger", &PhysicsBodyAuth::IsTrigger);
    type.Field("LinearDrag", &PhysicsBodyAuth::LinearDrag);
    type.Field("AngularDrag", &PhysicsBodyAuth::AngularDrag);
    type.Field("GravityScale", &PhysicsBodyAuth::GravityScale);
    type.Field("FireEvents", &PhysicsBodyAuth::FireEvents);
    type.Field("FreezeRotation", &PhysicsBodyAuth::FreezeRotation);
    type.Field("BoxSize", &PhysicsBodyAuth::BoxSize);
    type.Field("CircleRadius", &PhysicsBodyAuth::CircleRadius);
    type.Field("BoxAndCircleOffset", &PhysicsBodyAuth::BoxAndCircleOffset);
    type.Field("PolygonPoints", &PhysicsBodyAuth::PolygonPoints);
}

ENGINE_REGISTER(FixTransformAuth)
{
    type.Field("LocalPosition", &FixTransformAuth::LocalPosition);
    type.Field("LocalRotation", &FixTransformAuth::LocalRotation);
    type.Field("LocalScale", &FixTransformAuth::LocalScale);
    type.Field("Parent", &FixTransformAuth::Parent).Optional();
    type.Field("SiblingIndex", &FixTransformAuth::SiblingIndex);
}

ENGINE_REGISTER(PhysicsSettingsAuthoring)
{
    type.Field("Gravity", &PhysicsSettingsAuthoring::Gravity);
    type.Field("NumberOfThreadsHint", &PhysicsSettingsAuthoring::NumberOfThreadsHint);
    type.Field("SimulationType", &PhysicsSettingsAuthoring::SimulationType);
}

// Only the shape selected by `Shape` counts; the fields of the others are ignored. The default
// circle of radius 0.5 gives 0.25 * 3.1416 = 0.7854.
float PhysicsBodyAuth::CalculateColliderArea() const
{
    constexpr float kRoughPi = 3.1416f;
    switch (Shape) {
    case ColliderShape::Box:
        return BoxSize.x * BoxSize.y;
    case ColliderShape::Polygon:
        return PolygonArea(PolygonPoints);
    default:
        return CircleRadius * (CircleRadius * kRoughPi);
    }
}

void PhysicsSettingsAuthoring::Convert(Entity entity, EntityConversion& conversion)
{
    // Starts from a copy of the world's current settings, so the fields not overwritten below keep
    // their values. The conversion's world must therefore have a `PhysicsWorldSystem`.
    PhysicsStepSettings settings = conversion.world().System<PhysicsWorldSystem>().PhysicsWorld.StepSettings;
    settings.Gravity = Gravity;
    settings.NumberOfThreadsHint = NumberOfThreadsHint;
    settings.SimulationType = SimulationType;
    conversion.world().Add(entity, settings);
}

} // namespace Rook::Fix2D::Authoring
