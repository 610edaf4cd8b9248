#pragma once

#include "engine/core/types/Enum.h"
#include "engine/entities/EntityConversion.h"
#include "fix2d/world/PhysicsStepSettings.h"

#include <vector>

namespace Rook::Fix2D::Authoring {

/// An asset.
class PhysicsMaterialAuth final : public Object {
    ENGINE_TYPE(PhysicsMaterialAuth, Object);

public:
    /// Tons per m3. Water = 1, Wood = 0.6, Steel = 8, Flesh = 1.1, Air = 0.001
    float MassDensity = 1;

    /// From 0 to 1.
    float Bounciness = 0;
    float Friction = 0.4f;
};

enum class BodyType : int32_t { Static, Kinematic, Dynamic };
ENGINE_ENUM(BodyType, Static, Kinematic, Dynamic);

enum class ColliderShape : int32_t { Circle, Box, Polygon };
ENGINE_ENUM(ColliderShape, Circle, Box, Polygon);

/// One body with one shape. Its object must be the root of what is converted.
class PhysicsBodyAuth final : public Component {
    ENGINE_TYPE(PhysicsBodyAuth, Component);

public:
    /// Without the object's scale.
    float CalculateColliderArea() const;

    BodyType Type = BodyType::Dynamic;
    ColliderShape Shape = ColliderShape::Circle;
    Ref<PhysicsMaterialAuth> Material;
    bool IsTrigger = false;
    float LinearDrag = 0;
    float AngularDrag = 0.05f;
    float GravityScale = 1;

    /// Raises collision events. Ignored for a trigger.
    bool FireEvents = false;
    bool FreezeRotation = false;
    Vector2 BoxSize{1, 1};
    float CircleRadius = 0.5f;
    Vector2 BoxAndCircleOffset;
    std::vector<Vector2> PolygonPoints;
};

/// Gives an object that is no body a `Position2D` and a `Rotation2D`. They come from its transform, not from the fields
/// here, which are only stored.
class FixTransformAuth final : public Component {
    ENGINE_TYPE(FixTransformAuth, Component);

public:
    Vector3 LocalPosition;
    Quaternion LocalRotation{0, 0, 0, 0};
    Vector3 LocalScale{1, 1, 1};
    Ref<FixTransformAuth> Parent;
    int32_t SiblingIndex = 0;
};

/// Becomes the `PhysicsStepSettings` singleton. What it does not say stays as the physics world has it.
class PhysicsSettingsAuthoring final : public EntityAuthoring {
    ENGINE_TYPE(PhysicsSettingsAuthoring, EntityAuthoring);

public:
    void Convert(Entity entity, EntityConversion& conversion) override;

    /// The Gravity applied to any Dynamic Physics Body.
    Vector2 Gravity = PhysicsStepSettings::Default().Gravity;

    /// The number of available threads that the Physics System can use.
    int32_t NumberOfThreadsHint = PhysicsStepSettings::Default().NumberOfThreadsHint;

    /// The type of simulation to be used when simulating a physics world.
    Fix2D::SimulationType SimulationType = Fix2D::SimulationType::Default;
};

} // namespace Rook::Fix2D::Authoring
