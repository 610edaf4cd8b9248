/*
 * Sizes the world's arrays, builds the trees over its bodies and brings the bodies back in line
 * with their motions. A step's data passes through in that order: `Reset`, the caller filling in
 * bodies and motions, then `BuildBroadphase`. Body i and motion i belong together.
 */
#include "fix2d/world/PhysicsWorld.h"

#include "engine/entities/Jobs.h"
#include "fix2d/simulation/DispatchPair.h"

#include <bit>
#include <stdexcept>

namespace Rook::Fix2D {

void CollisionWorld::Reset(int32_t staticBodyCount, int32_t dynamicBodyCount)
{
    Broadphase.Reset(staticBodyCount, dynamicBodyCount);
    m_bodies.resize(staticBodyCount + dynamicBodyCount);
}

void CollisionWorld::Reserve(int32_t staticBodyCount, int32_t dynamicBodyCount, int32_t staticSlices,
                             int32_t dynamicSlices)
{
    Broadphase.ReserveStatic(staticBodyCount, staticSlices);
    Broadphase.ReserveDynamic(dynamicBodyCount, dynamicSlices);
    // Rounded up to a power of two: 1000 bodies make room for 1024. The `max` keeps a negative sum
    // from becoming a huge unsigned size.
    m_bodies.reserve(std::bit_ceil(static_cast<size_t>(std::max(staticBodyCount + dynamicBodyCount, 0))));
}

void DynamicsWorld::Reset(int32_t bodyMotionCount, int32_t jointCount)
{
    BodyMotionData.resize(bodyMotionCount);
    BodyMotionVelocity.resize(bodyMotionCount);
    Joints.resize(jointCount);
}

void PhysicsWorld::Reset(int32_t staticBodyCount, int32_t dynamicBodyCount, int32_t jointCount)
{
    // Checked before anything is resized, so a world that is refused stays as it was.
    if (staticBodyCount + dynamicBodyCount > DispatchPair::kInvalidBodyIndex ||
        jointCount > DispatchPair::kInvalidJointIndex) {
        throw std::length_error("Too many bodies or joints for one physics world");
    }
    CollisionWorld.Reset(staticBodyCount, dynamicBodyCount);
    DynamicsWorld.Reset(dynamicBodyCount, jointCount);
}

void PhysicsWorld::Reserve(int32_t staticBodyCount, int32_t dynamicBodyCount)
{
    CollisionWorld.Reserve(staticBodyCount, dynamicBodyCount, SlicesFor(staticBodyCount), SlicesFor(dynamicBodyCount));
    const size_t motions = std::bit_ceil(static_cast<size_t>(std::max(dynamicBodyCount, 0)));
    DynamicsWorld.BodyMotionData.reserve(motions);
    DynamicsWorld.BodyMotionVelocity.reserve(motions);
}

void PhysicsWorld::BuildBroadphase(bool buildStaticTree)
{
    if (buildStaticTree) {
        CollisionWorld.Broadphase.BuildStaticTree(StaticBodies(), SlicesFor(StaticBodyCount()));
    }
    CollisionWorld.Broadphase.BuildDynamicTree(DynamicBodies(), BodyMotionVelocity(), StepSettings.Gravity,
                                               StepSettings.TimeStep, SliceCount());
}

void PhysicsWorld::UpdateDynamicTree()
{
    Jobs::ForRanges(BodyMotionData().size(), WorkShares(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const MotionData& motion = BodyMotionData()[i];
            PhysicsTransform transform = motion.WorldTransform();
            // The motion's position is the centre of mass, the body's is its origin. With a local
            // centre of (1, 0), half a turn and a position of (5, 5), the origin is (6, 5).
            transform.Translation -= transform.Rotation * motion.LocalCenterOfMass;
            AllBodies()[i].WorldTransform = transform;
        }
    });
    // Only after all transforms are written, as the tree is built from them.
    BuildBroadphase(false);
}

int32_t PhysicsWorld::SlicesFor(int32_t bodyCount) const
{
    // A hint of 0 still gives one worker.
    return std::clamp(StepSettings.NumberOfThreadsHint, 1, Jobs::SliceCount(bodyCount, kBodiesPerWorker));
}

} // namespace Rook::Fix2D
