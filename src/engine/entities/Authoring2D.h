#pragma once

#include "engine/core/math/Vector.h"
#include "engine/core/types/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <array>
#include <vector>

// How a designer describes 2D bodies and shapes on scene objects. These components do nothing by themselves: a physics
// library reads them when their objects are converted to entities.

namespace Engine {

/// An asset.
class SurfaceMaterial2D final : public Object {
    ENGINE_TYPE(SurfaceMaterial2D, Object);

public:
    float friction = 0.4f;
    float bounciness = 0;
};

enum class BodyKind2D : int32_t { Dynamic, Kinematic, Static };
ENGINE_ENUM(BodyKind2D, Dynamic, Kinematic, Static);

/// Makes one body of the shapes on its object and below it.
class Body2D final : public Component {
    ENGINE_TYPE(Body2D, Component);

public:
    // The bits of `constraints`.
    static constexpr uint32_t kFreezeX = 1;
    static constexpr uint32_t kFreezeY = 2;
    static constexpr uint32_t kFreezeRotation = 4;

    BodyKind2D kind = BodyKind2D::Dynamic;
    bool simulated = true;
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    uint32_t constraints = 0;
    Vector2 velocity;

    /// Radians a second.
    float angularVelocity = 0;

    /// For its shapes that have none.
    Ref<SurfaceMaterial2D> material;
};

class Shape2D : public Component {
    ENGINE_TYPE(Shape2D, Component);

public:
    /// The nearest body on this object or above it, or null.
    Ref<Body2D> attachedBody() const { return GetComponentInParent<Body2D>(Inactive::Include); }

    Vector2 offset;
    bool isTrigger = false;

    /// Only a part of a larger outline, and no shape by itself.
    bool isMerged = false;
    Ref<SurfaceMaterial2D> material;
};

class BoxShape2D final : public Shape2D {
    ENGINE_TYPE(BoxShape2D, Shape2D);

public:
    Vector2 size{1, 1};
    float edgeRadius = 0;
};

class CapsuleShape2D final : public Shape2D {
    ENGINE_TYPE(CapsuleShape2D, Shape2D);

public:
    Vector2 size{1, 2};
    bool isVertical = true;
};

class CircleShape2D final : public Shape2D {
    ENGINE_TYPE(CircleShape2D, Shape2D);

public:
    float radius = 0.5f;
};

class PolygonShape2D final : public Shape2D {
    ENGINE_TYPE(PolygonShape2D, Shape2D);

public:
    /// Closed outlines.
    std::vector<std::vector<Vector2>> paths;
};

/// Which layers collide with which, as `Service<LayerCollisionMatrix>()`. At first all do. A bad layer throws.
class LayerCollisionMatrix {
public:
    /// A bit for each layer that this one collides with.
    uint32_t MaskOf(int32_t layer) const { return ~m_ignored.at(layer); }

    void SetCollides(int32_t layerA, int32_t layerB, bool collides);

private:
    std::array<uint32_t, Layers::kCount> m_ignored{};
};

} // namespace Engine
