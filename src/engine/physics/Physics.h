#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Scalar.h"

#include <array>
#include <optional>
#include <span>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

/// A collider met by a ray or a swept shape. A shape that touches a collider where its sweep starts meets it at
/// distance 0, with a zero point and a normal against the sweep.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    Ref<Rigidbody> rigidbody() const;
    Ref<Transform> transform() const;
};

/// Whether queries meet triggers.
enum class QueryTriggers : uint8_t { Ignore, Collide };

/// The scene's 3D physics: its settings and its queries. Queries see every enabled collider on an active object whose
/// layer is in the mask, and answer the nearest hits first.
namespace Physics {

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFU;
/// As many hits as the casts of the scene objects look at.
inline constexpr int32_t kMaxHits = 32;
using HitBuffer = std::array<RaycastHit, kMaxHits>;

/// (0, -9.81, 0) at first.
Vector3 gravity();
void SetGravity(Vector3 gravity);

/// The nearest hit within `maxDistance`.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::kInfinity, uint32_t layerMask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore);

/// Fills `hits` with the nearest hits and answers how many; a collider is met once at most.
int32_t RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = Math::kInfinity,
                        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

/// The same for a capsule, the points within `radius` of the segment from `point1` to `point2`, moved along
/// `direction`. Against a box, where it starts overlapping is found to within a few hundredths of the radius.
int32_t CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction, std::span<RaycastHit> hits,
                            float maxDistance = Math::kInfinity, uint32_t layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);

} // namespace Physics

} // namespace Engine
