#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/entities/Authoring2D.h"
#include "fix2d/authoring/PhysicsAuthoring.h"
#include "fix2d/shapes/Collider.h"

#include <functional>

/// How authored shapes become colliders.
namespace Rook::Fix2D::Authoring::ConversionUtilities {

/// The slot for the game's own rule, which lasts for the run. While it is empty, the `LayerCollisionMatrix` decides.
std::function<CollisionFilter(int32_t layer)>& GetCollisionFilterFromLayer();

bool CanConvertCollider(const Shape2D& shape);
bool CanConvertCollider(const PhysicsBodyAuth& body);

CollisionFilter GetCollisionFilterFromCollider(const Component& shape);

PhysicsMaterial GetPhysicsMaterialFromCollider(const Shape2D& shape);
PhysicsMaterial GetPhysicsMaterialFromCollider(const PhysicsBodyAuth& body);

/// From the shape's space into that of the body it belongs to.
Matrix4x4 GetColliderLocalToWorld(const Shape2D& shape);

/// Both throw std::invalid_argument for a bad scale or bad geometry. The first gives null for a polygon that has
/// several paths or too many points.
ColliderRef CreateCollider(const Shape2D& shape);
ColliderRef CreateCollider(const PhysicsBodyAuth& body);

} // namespace Rook::Fix2D::Authoring::ConversionUtilities
