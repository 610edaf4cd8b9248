/*
 * Runs a fixed physics step as a chain of systems: the world is built from the entities, a
 * simulation steps it, the results go back to the entities and the step's callbacks are dropped.
 * The systems share the bodies, settings and callbacks held by `PhysicsWorldSystem`, so stepping
 * and exporting rely on the build before them. Apart from that chain, a per-frame system blends
 * each position between its last two steps, using the time that the group records when a step
 * ends.
 */
#include "fix2d/systems/PhysicsSystems.h"

#include "fix2d/authoring/PhysicsConversion.h"
#include "fix2d/debug/DebugDisplaySystems.h"
#include "fix2d/simulation/DefaultSimulation.h"

namespace Rook::Fix2D {
namespace {

// Any type other than `Default` gets a `NoSimulation`, so the result is never null.
std::unique_ptr<ISimulation> CreateSimulation(SimulationType type)
{
    if (type == SimulationType::Default) {
        return std::make_unique<DefaultSimulation>();
    }
    return std::make_unique<NoSimulation>();
}

bool IsAtRest(const Position2D& position)
{
    // Both tests are needed: a position that is not interpolated but was moved from 2 to 3 still
    // shows 2, so it must be written once more before it counts as at rest.
    return position.InterpolateType == Position2D::kNotInterpolated && position.InterpolatedValue == position.Value;
}

} // namespace

void PhysicsSystemGroup::OnCreate()
{
    using namespace Debugging;
    Add<PhysicsDebugStreamSystem, DebugDisplayBroadphaseSystem, DebugDisplayColliderAabbSystem,
        DebugDisplayColliderSystem>();
    Add<PhysicsColliderBlobDisposalSystem, PhysicsWorldSystem, StepPhysicsWorldSystem, ExportPhysicsWorldSystem>();
    Add<DebugDisplayCollisionEventsSystem, DebugDisplayTriggerEventsSystem, EndFramePhysicsSystem>();
    world().conversionSteps().emplace_back(&Authoring::ConvertPhysics);
}

void PhysicsSystemGroup::OnUpdate()
{
    // Read before the group's systems run, so it tells of the world as the previous build left it.
    const int32_t workers = world().System<PhysicsWorldSystem>().PhysicsWorld.SliceCount();
    Jobs::KeepWorkersReady(workers, [this] { SystemGroup::OnUpdate(); });
    m_lastFixedUpdate = world().time();
}

void PhysicsSystemGroup::MakeRoomFor(int32_t dynamicBodyCount, size_t morePairs, int32_t staticBodiesToCome)
{
    PhysicsWorldSystem& built = world().System<PhysicsWorldSystem>();
    // The count includes the ground and the bodies yet to come: tables with room for 100 and 20 to
    // come give 121, and with 500 moving bodies the simulation is told 621.
    const int32_t staticBodyCount = built.MakeRoomFor(dynamicBodyCount, staticBodiesToCome);
    world().System<StepPhysicsWorldSystem>().Simulation().MakeRoomFor(built.PhysicsWorld, dynamicBodyCount,
                                                                      staticBodyCount + dynamicBodyCount, morePairs);
    // The first step that shares its work out, or the first static tree built on the workers, would otherwise start
    // them, in the middle of play. A world whose steps and builds one thread takes leaves them unstarted, as the
    // threads hold memory.
    const Fix2D::PhysicsWorld& physics = built.PhysicsWorld;
    if (physics.SlicesFor(dynamicBodyCount) > 1 || physics.SlicesFor(staticBodyCount) > 1) {
        Jobs::StartWorkers();
    }
}

void PhysicsColliderBlobDisposalSystem::OnUpdate()
{
    for (const Entity entity : world().Query<PhysicsColliderBlobOwner>().Without<PhysicsColliderBlob>().Entities()) {
        world().Remove<PhysicsColliderBlobOwner>(entity);
    }
}

// Made here so that `Simulation()` has something to return, and `MakeRoomFor` something to fill,
// before the first step.
StepPhysicsWorldSystem::StepPhysicsWorldSystem() : m_simulation(CreateSimulation(SimulationType::Default)) {}

void StepPhysicsWorldSystem::OnUpdate()
{
    PhysicsWorldSystem& built = world().System<PhysicsWorldSystem>();
    // Checked after the build, which may have overwritten the settings. The old simulation's
    // events and reserved room go with it.
    if (const SimulationType wanted = built.PhysicsWorld.StepSettings.SimulationType; wanted != m_simulation->Type()) {
        m_simulation = CreateSimulation(wanted);
    }
    m_simulation->Step(built.PhysicsWorld, built.Callbacks);
}

void ExportPhysicsWorldSystem::OnUpdate()
{
    PhysicsWorldSystem& built = world().System<PhysicsWorldSystem>();
    const std::span<const MotionData> motions = built.PhysicsWorld.BodyMotionData();
    // By the query's order when it is as it was at the build; else a callback has changed it since, and each entity's
    // body is looked up.
    const std::span<const int32_t> bodyOfRow = built.MovingBodiesByRow();
    const auto exportChunk = [&](const EntityChunk& chunk) {
        const auto positions = chunk.Write<Position2D>();
        const auto rotations = chunk.Write<Rotation2D>();
        const auto velocities = chunk.Write<PhysicsVelocity>();
        for (size_t i = 0; i < chunk.size(); ++i) {
            const int32_t body =
                bodyOfRow.empty() ? built.GetPhysicsBodyIndex(chunk.entities()[i]) : bodyOfRow[chunk.firstIndex() + i];
            // Motions exist for moving bodies only, and static ones are numbered after them: with
            // 10 moving bodies, index 10 is static. An entity that a callback made movable since
            // the build is skipped here, as is one without a body (-1).
            if (body < 0 || body >= std::ssize(motions)) {
                continue;
            }
            // Saved first, as the assignment below replaces the whole component; it is where the
            // blend to the new position starts.
            const Vector2 before = positions[i].Value;
            positions[i] = Position2D(motions[body].WorldPosition, Position2D::kInterpolated);
            positions[i].LastValue = before;
            rotations[i].Value = motions[body].WorldAngle;
            velocities[i] = built.PhysicsWorld.BodyMotionVelocity()[body].Velocity();
        }
    };
    built.DynamicEntityGroup().ParallelForEachChunk(exportChunk, built.PhysicsWorld.WorkShares());
    // After all chunks are written, so that these callbacks find the entities up to date.
    built.Callbacks.RunCallbacksForPhase(PhysicsCallbacks::Phase::PostExport, built.PhysicsWorld);
}

void EndFramePhysicsSystem::OnUpdate()
{
    world().System<PhysicsWorldSystem>().Callbacks.Clear();
}

void PhysicsSystemInterpolateTimeUpdate::OnUpdate()
{
    const WorldTime& lastStep = world().System<PhysicsSystemGroup>().LastFixedUpdateTimeData();
    const auto timeAhead = static_cast<float>(world().time().elapsed - lastStep.elapsed);
    // A zero delta, as before the first step, would be divided by below.
    if (lastStep.delta == 0 || timeAhead < 0) {
        return;
    }
    // With steps of 0.02 s, a frame 0.005 s after the last one gives 0.25, which shows a move from
    // 2 to 4 at 2.5. The clamp keeps a late frame from running past the simulated position.
    const float fraction = PhysicsMath::clamp(timeAhead / lastStep.delta, 0, 1);

    world().Query<Position2D>().ParallelForEachChunk([&](const EntityChunk& chunk) {
        // Opening the walls' positions for writing would have the static tree built again at every step.
        if (std::ranges::all_of(chunk.Read<Position2D>(), IsAtRest)) {
            return;
        }
        for (Position2D& position : chunk.Write<Position2D>()) {
            const bool isSmooth = PhysicsGraphicalSmoothing && position.InterpolateType == Position2D::kInterpolated;
            position.InterpolatedValue =
                isSmooth ? LerpUnclamped(position.LastValue, position.Value, fraction) : position.Value;
            // The snap has just been shown unblended; later frames blend again.
            if (position.InterpolateType == Position2D::kSnapOnce) {
                position.InterpolateType = Position2D::kInterpolated;
            }
        }
    });
}

} // namespace Rook::Fix2D
