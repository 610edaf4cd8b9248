#include "Allocations.h"
#include "fix2d/simulation/DefaultSimulation.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "fix2d/world/Broadphase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>

namespace {

using namespace Rook::Fix2D;

constexpr float kRadius = 0.3f;
constexpr float kJitter = 0.15f;
constexpr float kSpeed = 2;
constexpr float kTimeStep = 0.02f;
constexpr int32_t kWarmUpSteps = 300;
constexpr int32_t kTimedSteps = 200;

/// Circles that all push towards the origin, as monsters do towards the hero.
class Crowd {
public:
    Crowd(int32_t count, int32_t workers)
    {
        m_world.SetFixedTimeStep(kTimeStep);
        m_world.fixedStep().Add<PhysicsSystemGroup>();
        m_world.Create(PhysicsStepSettings{
            .NumSolverIterations = 4, .Gravity = {}, .TimeStep = kTimeStep, .NumberOfThreadsHint = workers});

        const ColliderRef circle =
            Collider::Create(CircleGeometry{{}, kRadius}, CollisionFilter::Default(), {.Friction = 0});
        const auto side = static_cast<int32_t>(std::ceil(std::sqrt(count)));
        std::mt19937 random(1);
        std::uniform_real_distribution<float> jitter(-kJitter, kJitter);
        for (int32_t i = 0; i < count; ++i) {
            const Vector2 cell = Vector2(Vector2Int(i % side, i / side)) - Vector2(Vector2Int(side - 1, side - 1)) / 2;
            m_world.Create(Position2D(cell + Vector2{jitter(random), jitter(random)}), Rotation2D(), PhysicsVelocity(),
                           PhysicsMass::CreateDynamic(circle->MassProperties(), 1, true), PhysicsColliderBlob{circle});
        }
    }

    /// The whole of a step: from the entities, through the tree and the solver, back to the entities.
    void Step()
    {
        m_world.Query().ParallelForEach([](const Position2D& position, PhysicsVelocity& velocity) {
            velocity.Linear = Normalized(position.Value) * -kSpeed;
        });
        m_world.Simulate(kTimeStep);
    }

    int32_t TouchingPairs()
    {
        int32_t count = 0;
        auto& simulation = static_cast<DefaultSimulation&>(m_world.System<StepPhysicsWorldSystem>().Simulation());
        for (const WorkItem& item : simulation.WorkItems()) {
            for (const Contact& contact : item.contacts) {
                count += contact.Manifold.Points[0].Distance <= 0;
            }
        }
        return count;
    }

private:
    EntityWorld m_world;
};

/// Reports the median of the timed steps, as the crowd's programs on other engines do: a mean under load holds every
/// step that lost its core, and a median of single steps does not. The allocations are those of a step.
void RunCrowd(benchmark::State& state, int32_t workers)
{
    Jobs::SetWorkerCount(workers);
    Crowd crowd(static_cast<int32_t>(state.range(0)), workers);
    for (int32_t step = 0; step < kWarmUpSteps; ++step) {
        crowd.Step();
    }
    std::array<double, kTimedSteps> seconds{};
    const uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        for (double& took : seconds) {
            const auto start = std::chrono::steady_clock::now();
            crowd.Step();
            took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        std::sort(seconds.begin(), seconds.end());
        state.SetIterationTime((seconds[kTimedSteps / 2 - 1] + seconds[kTimedSteps / 2]) / 2);
    }
    state.counters["allocations"] = static_cast<double>(AllocationCount() - allocationsBefore) / kTimedSteps;
    state.counters["touching"] = crowd.TouchingPairs();
    Jobs::SetWorkerCount(0);
}

/// Targets: 0.2 ms, 0.9 ms and 5 ms a step, and no allocation.
void PhysicsCrowd(benchmark::State& state)
{
    RunCrowd(state, 1);
}
BENCHMARK(PhysicsCrowd)->Arg(500)->Arg(2000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Target: three times as fast as on one worker.
void PhysicsCrowdParallel(benchmark::State& state)
{
    RunCrowd(state, 8);
}
BENCHMARK(PhysicsCrowdParallel)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A box of 4 by 4 units over 5,000 monsters' boxes on a jittered grid of one unit, as an attack's search asks.
void BoxQuery(benchmark::State& state)
{
    constexpr int32_t kBoxes = 5000;
    constexpr int32_t kSide = 71;
    constexpr int32_t kQueries = 1024;
    std::mt19937 random(1);
    std::uniform_real_distribution<float> jitter(-kJitter, kJitter);
    std::uniform_real_distribution<float> anywhere(0, kSide);
    BoundingVolumeHierarchy tree;
    tree.Reset(kBoxes);
    for (int32_t i = 0; i < kBoxes; ++i) {
        const Vector2 centre = Vector2(Vector2Int(i % kSide, i / kSide)) + Vector2{jitter(random), jitter(random)};
        const Vector2 half(kRadius + Broadphase::kAabbMargin, kRadius + Broadphase::kAabbMargin);
        tree.items()[i] = {{centre - half, centre + half}, CollisionFilter::Default(), true};
    }
    tree.Build();
    std::vector<Aabb> queries(kQueries);
    for (Aabb& query : queries) {
        const Vector2 corner{anywhere(random), anywhere(random)};
        query = {corner, corner + Vector2(4, 4)};
    }

    std::vector<int32_t> found;
    found.reserve(kBoxes);
    size_t next = 0;
    size_t total = 0;
    for (auto _ : state) {
        found.clear();
        tree.AabbOverlap(queries[next++ % kQueries], [&](int32_t item) { found.push_back(item); });
        total += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BoxQuery)->Unit(benchmark::kMicrosecond);

} // namespace
