#pragma once

#include "engine/platform/RoomAllocator.h"
#include "fix2d/world/Broadphase.h"
#include "fix2d/world/PhysicsStepSettings.h"

#include <span>
#include <vector>

namespace Rook::Fix2D {

/// The bodies and the trees over them. The moving bodies come first, then the static ones.
class CollisionWorld {
public:
    /// Bodies this close get contacts, even when they stand still.
    static constexpr float kCollisionTolerance = 0.1f;

    /// Sizes the world for the caller to fill in. Its storage only grows.
    void Reset(int32_t staticBodyCount, int32_t dynamicBodyCount);
    /// The same ahead, for bodies yet to come and trees built on that many workers.
    void Reserve(int32_t staticBodyCount, int32_t dynamicBodyCount, int32_t staticSlices, int32_t dynamicSlices);

    int32_t BodyCount() const { return static_cast<int32_t>(m_bodies.size()); }
    /// How many bodies the world holds before its storage grows.
    int32_t BodyRoom() const { return static_cast<int32_t>(m_bodies.capacity()); }
    int32_t StaticBodyCount() const { return Broadphase.StaticBodyCount(); }
    int32_t DynamicBodyCount() const { return Broadphase.DynamicBodyCount(); }

    std::span<PhysicsBody> AllBodies() { return m_bodies; }
    std::span<const PhysicsBody> AllBodies() const { return m_bodies; }

    Fix2D::Broadphase Broadphase;

private:
    std::vector<PhysicsBody, Engine::RoomAllocator<PhysicsBody>> m_bodies;
};

/// The motions of the moving bodies, under the bodies' indexes, and the joints.
struct DynamicsWorld {
    void Reset(int32_t bodyMotionCount, int32_t jointCount);

    std::vector<MotionData> BodyMotionData;
    std::vector<MotionVelocity> BodyMotionVelocity;
    std::vector<Joint> Joints;
};

/// All that one step works on.
class PhysicsWorld {
public:
    /// Throws std::length_error beyond the limits of `DispatchPair`.
    void Reset(int32_t staticBodyCount, int32_t dynamicBodyCount, int32_t jointCount = 0);
    /// Makes room for a world of that many bodies, so that `Reset` and the trees' builds up to it take no more.
    void Reserve(int32_t staticBodyCount, int32_t dynamicBodyCount);

    int32_t BodyCount() const { return CollisionWorld.BodyCount(); }
    int32_t BodyRoom() const { return CollisionWorld.BodyRoom(); }
    int32_t StaticBodyCount() const { return CollisionWorld.StaticBodyCount(); }
    int32_t DynamicBodyCount() const { return CollisionWorld.DynamicBodyCount(); }
    int32_t GroundBodyIndex() const { return BodyCount() - 1; }

    std::span<PhysicsBody> AllBodies() { return CollisionWorld.AllBodies(); }
    std::span<const PhysicsBody> AllBodies() const { return CollisionWorld.AllBodies(); }
    std::span<const PhysicsBody> DynamicBodies() const { return AllBodies().first(DynamicBodyCount()); }
    std::span<const PhysicsBody> StaticBodies() const { return AllBodies().subspan(DynamicBodyCount()); }
    std::span<MotionData> BodyMotionData() { return DynamicsWorld.BodyMotionData; }
    std::span<const MotionData> BodyMotionData() const { return DynamicsWorld.BodyMotionData; }
    std::span<MotionVelocity> BodyMotionVelocity() { return DynamicsWorld.BodyMotionVelocity; }
    std::span<const MotionVelocity> BodyMotionVelocity() const { return DynamicsWorld.BodyMotionVelocity; }
    std::span<Joint> Joints() { return DynamicsWorld.Joints; }
    std::span<const Joint> Joints() const { return DynamicsWorld.Joints; }

    /// Of any body: a static one's is all zero.
    const MotionVelocity& VelocityOf(int32_t body) const
    {
        return body < std::ssize(DynamicsWorld.BodyMotionVelocity) ? DynamicsWorld.BodyMotionVelocity[body]
                                                                   : kStaticVelocity;
    }

    Vector2 MotionPositionOf(int32_t body) const
    {
        return body < std::ssize(DynamicsWorld.BodyMotionData) ? DynamicsWorld.BodyMotionData[body].WorldPosition
                                                               : Vector2();
    }

    /// Appends the indexes of the bodies whose broadphase boxes overlap the input's and whose filters accept it. Tells
    /// whether there were any.
    bool OverlapAabb(const OverlapAabbInput& input, std::vector<int32_t>& physicsBodyIndices) const
    {
        return CollisionWorld.Broadphase.OverlapAabb(input, physicsBodyIndices);
    }

    /// Once the bodies are filled in. The static tree may be kept while the static bodies stay as they were.
    void BuildBroadphase(bool buildStaticTree);

    /// Moves the bodies to where their motions are, and builds their tree again.
    void UpdateDynamicTree();

    /// With fewer, a worker's share of a solver phase takes less time than handing it over.
    static constexpr int32_t kBodiesPerWorker = 1024;

    /// How many workers a pass over the moving bodies or their contacts is worth: 1 in a small world.
    int32_t SliceCount() const { return SlicesFor(DynamicBodyCount()); }
    /// The same for a pass over that many bodies.
    int32_t SlicesFor(int32_t bodyCount) const;

    /// How many shares a pass over the moving bodies or their contacts is cut into: a few for each worker, so that a
    /// worker that has no core when the pass begins holds the others up by a small share. What a pass gives does not
    /// depend on it.
    int32_t WorkShares() const { return SliceCount() > 1 ? SliceCount() * kSharesPerWorker : 1; }

    Fix2D::CollisionWorld CollisionWorld;
    Fix2D::DynamicsWorld DynamicsWorld;
    PhysicsStepSettings StepSettings;

private:
    static constexpr MotionVelocity kStaticVelocity{};
    static constexpr int32_t kSharesPerWorker = 4;
};

} // namespace Rook::Fix2D
