// The physics step keeps what it needs from one step to the next, in a crowd that the workers share as in one that a
// single thread steps. The game's tests count their allocations, so that promise is held here.

#include "engine/entities/EntityWorld.h"
#include "engine/entities/Jobs.h"
#include "fix2d/simulation/DefaultSimulation.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "support/allocations/Allocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace TansyGame {
namespace {

using namespace Rook::Fix2D;

using PhysicsStepAllocations = Testing::HeapCounted<testing::Test>;

constexpr float kTimeStep = 0.02f;
constexpr float kRadius = 0.3f;

TEST_F(PhysicsStepAllocations, AWarmStepOnFourWorkersTakesNothingFromTheHeap)
{
    constexpr int32_t kWorkers = 4;
    constexpr int32_t kSide = 65;
    constexpr int32_t kMostWarmUpSteps = 100;
    Jobs::SetWorkerCount(kWorkers);
    {
        Engine::EntityWorld world;
        world.SetFixedTimeStep(kTimeStep);
        world.fixedStep().Add<PhysicsSystemGroup>();
        world.Create(PhysicsStepSettings{
            .NumSolverIterations = 4, .Gravity = {}, .TimeStep = kTimeStep, .NumberOfThreadsHint = kWorkers});
        // Circles that touch their neighbours on a grid and are pushed by nothing: the same pairs at every step.
        const ColliderRef circle =
            Collider::Create(CircleGeometry{{}, kRadius}, CollisionFilter::Default(), {.Friction = 0});
        for (int32_t i = 0; i < kSide * kSide; ++i) {
            world.Create(Position2D(Vector2(Vector2Int(i % kSide, i / kSide)) * (2 * kRadius)), Rotation2D(),
                         PhysicsVelocity(), PhysicsMass::CreateDynamic(circle->MassProperties(), 1, true),
                         PhysicsColliderBlob{circle});
        }
        // The first steps take a few allocations, and now and then one of them comes a step or two after the others:
        // warm up until five steps in a row have taken none.
        for (int32_t step = 0, clean = 0; step < kMostWarmUpSteps && clean < 5; ++step) {
            const uint64_t before = Testing::AllocationCount();
            world.Simulate(kTimeStep);
            clean = Testing::AllocationCount() == before ? clean + 1 : 0;
        }
        ASSERT_EQ(world.System<PhysicsWorldSystem>().PhysicsWorld.SliceCount(), kWorkers);

        const uint64_t before = Testing::AllocationCount();
        for (int32_t step = 0; step < 10; ++step) {
            world.Simulate(kTimeStep);
        }
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);

        auto& simulation = static_cast<DefaultSimulation&>(world.System<StepPhysicsWorldSystem>().Simulation());
        size_t contacts = 0;
        for (const WorkItem& item : simulation.WorkItems()) {
            contacts += item.contacts.size();
        }
        EXPECT_GT(contacts, size_t{2 * kSide * (kSide - 1)} - 1);
    }
    Jobs::SetWorkerCount(0);
}

TEST_F(PhysicsStepAllocations, ACrowdGivenItsRoomAheadGrowsIntoItWithoutTheHeap)
{
    constexpr int32_t kWorkers = 4;
    // A crowd that one worker steps, and one that four share in regions of their own.
    struct Case {
        int32_t side;
        int32_t slices;
    };
    Jobs::SetWorkerCount(kWorkers);
    // As a battle does, so that what is counted is the physics' own.
    Jobs::StartWorkers();
    for (const Case c : {Case{35, 1}, Case{65, kWorkers}}) {
        SCOPED_TRACE(c.side);
        Engine::EntityWorld world;
        world.SetFixedTimeStep(kTimeStep);
        world.fixedStep().Add<PhysicsSystemGroup>();
        world.Create(PhysicsStepSettings{
            .NumSolverIterations = 4, .Gravity = {}, .TimeStep = kTimeStep, .NumberOfThreadsHint = kWorkers});
        world.ReserveEntities(static_cast<size_t>(c.side * c.side) + 16);
        // Circles on a grid that touch their neighbours, a row at a time; one in sixteen is a trigger and one in
        // sixty-four asks for collision events, as a crowd's missiles and hero do.
        const auto circle = [](uint32_t flags) {
            return Collider::Create(CircleGeometry{{}, kRadius}, CollisionFilter::Default(),
                                    {.Flags = flags, .Friction = 0});
        };
        const ColliderRef plain = circle(MaterialFlags::None);
        const ColliderRef trigger = circle(MaterialFlags::IsTrigger);
        const ColliderRef reporting = circle(MaterialFlags::EnableCollisionEvents);
        const auto addRow = [&](int32_t row) {
            for (int32_t column = 0; column < c.side; ++column) {
                const int32_t i = row * c.side + column;
                const ColliderRef& collider = i % 64 == 7 ? reporting : i % 16 == 3 ? trigger : plain;
                world.Create(Position2D(Vector2(Vector2Int(column, row)) * (2 * kRadius)), Rotation2D(),
                             PhysicsVelocity(), PhysicsMass::CreateDynamic(collider->MassProperties(), 1, true),
                             PhysicsColliderBlob{collider});
            }
        };
        addRow(0);
        world.Simulate(kTimeStep);
        world.System<PhysicsSystemGroup>().MakeRoomFor(c.side * c.side);

        uint64_t taken = 0;
        size_t mostTriggers = 0;
        size_t mostCollisions = 0;
        ISimulation& simulation = world.System<StepPhysicsWorldSystem>().Simulation();
        for (int32_t row = 1; row < c.side; ++row) {
            addRow(row);
            const uint64_t before = Testing::AllocationCount();
            world.Simulate(kTimeStep);
            taken += Testing::AllocationCount() - before;
            mostTriggers = std::max(mostTriggers, simulation.TriggerEvents().size());
            mostCollisions = std::max(mostCollisions, simulation.CollisionEvents().size());
        }
        EXPECT_EQ(taken, 0u);
        EXPECT_EQ(world.System<PhysicsWorldSystem>().PhysicsWorld.SliceCount(), c.slices);
        EXPECT_GT(mostTriggers, 0u);
        EXPECT_GT(mostCollisions, 0u);
    }
    Jobs::SetWorkerCount(0);
}

TEST_F(PhysicsStepAllocations, WorkersStartedAheadTakeNothingAtTheirFirstJob)
{
    // Each count makes a new set of threads, as the job system does when it is made.
    for (const int32_t workers : {3, 5}) {
        SCOPED_TRACE(workers);
        Jobs::SetWorkerCount(workers);
        Jobs::StartWorkers();
        std::atomic<int32_t> ran{0};
        const uint64_t before = Testing::AllocationCount();
        Jobs::Run(workers, [&](int32_t) { ran.fetch_add(1, std::memory_order_relaxed); });
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        EXPECT_EQ(ran.load(), workers);
    }
    Jobs::SetWorkerCount(0);
}

} // namespace
} // namespace TansyGame
