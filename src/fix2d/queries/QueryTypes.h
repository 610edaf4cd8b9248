#pragma once

#include "engine/entities/Entity.h"
#include "fix2d/shapes/Collider.h"

#include <optional>
#include <vector>

namespace Rook::Fix2D {

struct Ray {
    Vector2 Origin;
    Vector2 Displacement;

    static constexpr Ray Between(Vector2 start, Vector2 end) { return {start, end - start}; }

    constexpr Vector2 End() const { return Origin + Displacement; }
    constexpr Vector2 GetLerpPosition(float fraction) const { return Origin + Displacement * fraction; }
};

/// Whose collider a query looks at. With the default, hits name no body and stay in the collider's space.
struct QueryContext {
    int32_t PhysicsBodyIndex = -1;
    Engine::Entity Entity;
    PhysicsTransform LocalToWorldTransform;
};

struct RaycastInput {
    Fix2D::Ray Ray;
    CollisionFilter Filter = CollisionFilter::Default();
    Fix2D::QueryContext QueryContext;
};

/// Sweeps a collider's origin along the ray. The collider's own filter is used.
struct ColliderCastInput {
    ColliderRef Collider;
    Fix2D::Ray Ray;
    Matrix2x2 Rotation;
    Fix2D::QueryContext QueryContext;
};

struct PointDistanceInput {
    Vector2 Position;
    CollisionFilter Filter = CollisionFilter::Default();
    Fix2D::QueryContext QueryContext;
};

/// The collider's own filter is used.
struct ColliderDistanceInput {
    ColliderRef Collider;
    PhysicsTransform Transform;
    Fix2D::QueryContext QueryContext;
};

struct OverlapAabbInput {
    Fix2D::Aabb Aabb;
    CollisionFilter Filter = CollisionFilter::Default();

    /// The index of a body to leave out.
    std::optional<int32_t> Ignore;
};

struct OverlapPointInput {
    Vector2 Position;
    CollisionFilter Filter = CollisionFilter::Default();
    Fix2D::QueryContext QueryContext;
};

/// `Filter` is used, not the collider's own.
struct OverlapColliderInput {
    ColliderRef Collider;
    PhysicsTransform Transform;
    CollisionFilter Filter = CollisionFilter::Default();
    Fix2D::QueryContext QueryContext;
};

/// What every hit says.
struct QueryResult {
    int32_t PhysicsBodyIndex = -1;
    Engine::Entity Entity;

    /// How far along the ray for a cast, the distance for a distance query, 0 for an overlap.
    float Fraction = 0;
};

struct RaycastHit : QueryResult {
    Vector2 Position;
    Vector2 SurfaceNormal;
};

/// The position and the normal are the target's.
struct ColliderCastHit : QueryResult {
    Vector2 Position;
    Vector2 SurfaceNormal;
};

struct DistanceHit : QueryResult {
    /// The closest points, on the query's shape and on the target.
    Vector2 PointA;
    Vector2 PointB;

    float Distance() const { return Fraction; }
};

struct OverlapPointHit : QueryResult {
    Vector2 Position;
};

struct OverlapColliderHit : QueryResult {};

/// Decides which hits to keep. A cast or a distance query offers only those strictly below `MaxFraction`.
template <class Hit>
struct ICollector {
    explicit ICollector(float maxFraction) : MaxFraction(maxFraction) {}
    virtual ~ICollector() = default;

    virtual bool AddHit(const Hit& hit) = 0;

    float MaxFraction;
};

template <class Hit>
struct AnyHitCollector final : ICollector<Hit> {
    using ICollector<Hit>::ICollector;

    bool AddHit(const Hit&) override { return true; }
};

template <class Hit>
struct ClosestHitCollector final : ICollector<Hit> {
    using ICollector<Hit>::ICollector;

    bool AddHit(const Hit& hit) override
    {
        this->MaxFraction = hit.Fraction;
        ClosestHit = hit;
        return true;
    }

    std::optional<Hit> ClosestHit;
};

template <class Hit>
struct AllHitsCollector final : ICollector<Hit> {
    using ICollector<Hit>::ICollector;

    bool AddHit(const Hit& hit) override
    {
        AllHits.push_back(hit);
        return true;
    }

    std::vector<Hit> AllHits;
};

} // namespace Rook::Fix2D
