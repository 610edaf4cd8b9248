#pragma once

#include "fix2d/queries/QueryTypes.h"
#include "fix2d/world/BoundingVolumeHierarchy.h"
#include "fix2d/world/Motion.h"
#include "fix2d/world/PhysicsBody.h"

#include <functional>
#include <span>
#include <vector>

namespace Rook::Fix2D {

/// The pairs that one worker found. Each list has a cache line to itself, since workers append side by side.
struct alignas(64) BodyPairList {
    std::vector<IndexPair> pairs;
};

/// Finds the bodies that are near a box or near each other, with a tree of the static bodies and a tree of the moving
/// ones. A body with a position or velocity that is not finite is never found. A body with no collider is a point: box
/// queries never find it, and only a static one may pair.
class Broadphase {
public:
    static constexpr float kAabbMargin = 0.005f;

    /// A tree whose count changes is empty until it is built.
    void Reset(int32_t staticBodyCount, int32_t dynamicBodyCount);
    /// Makes room in the static tree for that many bodies, which come a few at a time, built on that many workers, so
    /// that it does not grow by steps as they come.
    void ReserveStatic(int32_t staticBodyCount, int32_t slices = 1) { m_staticTree.Reserve(staticBodyCount, slices); }
    /// The same for the moving bodies' tree, built on that many workers, for a crowd that is yet to come.
    void ReserveDynamic(int32_t dynamicBodyCount, int32_t slices);

    int32_t StaticBodyCount() const { return static_cast<int32_t>(m_staticTree.items().size()); }
    int32_t DynamicBodyCount() const { return static_cast<int32_t>(m_dynamicTree.items().size()); }
    const BoundingVolumeHierarchy& StaticTree() const { return m_staticTree; }
    const BoundingVolumeHierarchy& DynamicTree() const { return m_dynamicTree; }

    void BuildStaticTree(std::span<const PhysicsBody> staticBodies, int32_t slices);

    /// A body's box covers where it is and where one step will take it.
    void BuildDynamicTree(std::span<const PhysicsBody> dynamicBodies, std::span<const MotionVelocity> velocities,
                          Vector2 gravity, float timeStep, int32_t slices);

    /// Appends the world indexes of the bodies found, the static ones first. Tells whether there were any.
    bool OverlapAabb(const OverlapAabbInput& input, std::vector<int32_t>& physicsBodyIndices) const;

    /// Refills the lists, a worker each, with every pair whose boxes overlap, whose filters agree and of which at least
    /// one body moves. The pairs are in no particular order. With `beside`, each worker first calls it with the number
    /// of its list, for other work of the step that neither the search nor the trees touch.
    void FindOverlaps(std::span<BodyPairList> lists, const std::function<void(int32_t)>& beside = {}) const;

private:
    BoundingVolumeHierarchy m_staticTree;
    BoundingVolumeHierarchy m_dynamicTree;

    /// Which search last took each branch of the moving bodies' tree.
    mutable std::vector<uint32_t> m_claims;
    mutable uint32_t m_searchNumber = 0;
};

} // namespace Rook::Fix2D
