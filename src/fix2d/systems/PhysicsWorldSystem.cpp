#include "fix2d/systems/PhysicsWorldSystem.h"

#include "engine/core/Arithmetic.h"
#include "engine/entities/Jobs.h"
#include "fix2d/systems/PhysicsComponents.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace Rook::Fix2D {
namespace {

/// From this many moving bodies on, the step is shared out, and its workers keep to bodies of their own when the
/// bodies' numbers follow their places: a worker's share of the pairs, in the order of their first bodies, then lies
/// in one part of the crowd.
constexpr int32_t kNumberedByPlaceFrom = 2 * PhysicsWorld::kBodiesPerWorker;

/// Square cells about the size of a monster, numbered along a curve that keeps neighbours close, in a pattern of
/// 64 by 64 that repeats: bodies that far apart seldom share a pair anyway.
constexpr float kCellSize = 1;
constexpr uint32_t kCellMask = 63;
constexpr size_t kCellCount = 64 * 64;

/// The tables of moving bodies that a world made room for is ready to walk: those of a crowd's kinds and of their
/// states, of its hero and of their missiles come to a few dozen.
constexpr size_t kMovingTablesRoom = 64;

uint32_t SpreadBits(uint32_t bits)
{
    bits = (bits | bits << 4) & 0x0F0Fu;
    bits = (bits | bits << 2) & 0x3333u;
    return (bits | bits << 1) & 0x5555u;
}

uint32_t CellOf(Vector2 place)
{
    const auto column = static_cast<uint32_t>(Engine::FloorToInt(place.x / kCellSize)) & kCellMask;
    const auto row = static_cast<uint32_t>(Engine::FloorToInt(place.y / kCellSize)) & kCellMask;
    return SpreadBits(column) | SpreadBits(row) << 1;
}

template <class T>
T ValueOrDefault(std::span<const T> column, size_t row)
{
    return column.empty() ? T() : column[row];
}

/// Into the range from -pi to pi.
float Wrapped(float angle)
{
    return angle == 0 ? 0 : PhysicsMath::angle(Matrix2x2::Rotate(angle));
}

} // namespace

PhysicsWorld& PhysicsWorldSystem::PhysicsWorldSafe()
{
    if (!PhysicsWorldFullyUpdated) {
        throw std::logic_error("Physics world not updated, make sure your system updates after PhysicsWorldSystem.");
    }
    return PhysicsWorld;
}

EntityQuery PhysicsWorldSystem::StaticEntityGroup() const
{
    return world().Query<PhysicsColliderBlob>().WithAny<Position2D, Rotation2D>().Without<PhysicsVelocity>();
}

EntityQuery PhysicsWorldSystem::DynamicEntityGroup() const
{
    return world().Query<PhysicsVelocity, Position2D, Rotation2D>();
}

PhysicsBody PhysicsWorldSystem::GetPhysicsBody(Entity entity) const
{
    const int32_t index = GetPhysicsBodyIndex(entity);
    return index < 0 ? PhysicsBody() : PhysicsWorld.AllBodies()[index];
}

void PhysicsWorldSystem::OnUpdate()
{
    if (const auto settings = world().Query().Singleton<PhysicsStepSettings>()) {
        PhysicsWorld.StepSettings = *settings;
        PhysicsWorld.StepSettings.Validate();
    }
    Callbacks.RunCallbacksForPhase(PhysicsCallbacks::Phase::PreBuild, PhysicsWorld);

    const int32_t staticAndGroundCount = StaticEntityGroup().Count() + 1;
    const int32_t dynamicCount = DynamicEntityGroup().Count();
    const bool buildStaticTree = HaveStaticBodiesChanged(staticAndGroundCount);
    TakeMovingColliders();
    // Static bodies such as the drops on the ground pile up a few at a time; their tables keep room ahead.
    PhysicsWorld.CollisionWorld.Broadphase.ReserveStatic(static_cast<int32_t>(StaticEntityGroup().Room()) + 1);
    PhysicsWorld.Reset(staticAndGroundCount, dynamicCount);
    // With the room of the world's list of entities, which a crowd's first seconds take to new highs.
    m_bodyIndexes.reserve(world().indexRoom());
    m_bodyIndexes.resize(world().indexLimit());
    m_builtAt = world().version();
    m_movingTables.clear();
    DynamicEntityGroup().ForEachChunk([this](const EntityChunk& chunk) {
        m_movingTables.emplace_back(chunk.firstIndex(), chunk.firstIndex() + chunk.size());
    });

    NumberBodies(dynamicCount, staticAndGroundCount - 1);

    const auto createMovingBodies = [this](const EntityChunk& chunk) {
        const std::span<const int32_t> bodies = std::span(m_bodyOfRow).subspan(chunk.firstIndex(), chunk.size());
        CreateBodies(chunk, bodies);
        CreateMotions(chunk, bodies);
    };
    // In a few shares a worker, as the other passes over the bodies are, so that a worker without a core holds it up
    // by a share; each worker's own run of them is the rows that it numbered.
    DynamicEntityGroup().ParallelForEachChunk(createMovingBodies, PhysicsWorld.WorkShares());
    StaticEntityGroup().ForEachChunk([&](const EntityChunk& chunk) {
        CreateBodies(chunk, std::span(m_bodyOfRow).subspan(dynamicCount + chunk.firstIndex(), chunk.size()));
    });
    PhysicsWorld.AllBodies().back() = {};
    // What is left was of entities that are gone, or that have another collider now.
    Jobs::ForRanges(m_takenColliders.size(), PhysicsWorld.WorkShares(), [this](size_t first, size_t end) {
        std::fill(m_takenColliders.begin() + static_cast<ptrdiff_t>(first),
                  m_takenColliders.begin() + static_cast<ptrdiff_t>(end), nullptr);
    });

    PhysicsWorld.BuildBroadphase(buildStaticTree);
}

int32_t PhysicsWorldSystem::MakeRoomFor(int32_t dynamicBodyCount, int32_t staticBodiesToCome)
{
    const auto staticAndGroundCount =
        static_cast<int32_t>(StaticEntityGroup().Room()) + 1 + std::max(staticBodiesToCome, 0);
    const int32_t bodyCount = staticAndGroundCount + dynamicBodyCount;
    PhysicsWorld.Reserve(staticAndGroundCount, dynamicBodyCount);
    const size_t moving = std::bit_ceil(static_cast<size_t>(std::max(dynamicBodyCount, 1)));
    m_takenColliders.reserve(moving);
    m_takenEntities.reserve(moving);
    m_cellOfRow.reserve(moving);
    m_bodyOfRow.reserve(std::bit_ceil(static_cast<size_t>(bodyCount)));
    const auto slices = static_cast<size_t>(PhysicsWorld.SlicesFor(dynamicBodyCount));
    m_cellStarts.reserve(kCellCount * slices);
    m_rangeStarts.reserve(slices + 1);
    m_bodyIndexes.reserve(world().indexRoom());
    m_movingTables.reserve(kMovingTablesRoom);
    return staticAndGroundCount;
}

std::span<const int32_t> PhysicsWorldSystem::MovingBodiesByRow() const
{
    size_t table = 0;
    bool isAsBuilt = true;
    DynamicEntityGroup().ForEachChunk([&](const EntityChunk& chunk) {
        isAsBuilt = isAsBuilt && table < m_movingTables.size() && !chunk.ChangedSince<>(m_builtAt) &&
                    m_movingTables[table] == std::pair(chunk.firstIndex(), chunk.firstIndex() + chunk.size());
        ++table;
    });
    const auto moving = static_cast<size_t>(PhysicsWorld.DynamicBodyCount());
    const bool fits =
        table == m_movingTables.size() && (m_movingTables.empty() ? 0 : m_movingTables.back().second) == moving;
    return isAsBuilt && fits && moving <= m_bodyOfRow.size() ? std::span(m_bodyOfRow).first(moving)
                                                             : std::span<const int32_t>();
}

/// A moving body's number changes from step to step, but its entity's collider seldom does. Taken out of the last
/// step's bodies, the collider goes to the entity's new body without its count being touched: many bodies share one
/// collider, and workers that count it up and down in turn wait for each other. The workers wrote the bodies in their
/// entities' order, and take their colliders in the bodies' order, a range each.
void PhysicsWorldSystem::TakeMovingColliders()
{
    const std::span<PhysicsBody> moving = PhysicsWorld.AllBodies().first(PhysicsWorld.DynamicBodyCount());
    m_takenColliders.resize(moving.size());
    m_takenEntities.resize(moving.size());
    Jobs::ForRanges(moving.size(), PhysicsWorld.WorkShares(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            m_takenColliders[i] = std::move(moving[i].Collider);
            m_takenEntities[i] = moving[i].Entity;
        }
    });
}

/// Only the worker of the entity's chunk asks for the body that the entity had, so no two ask for the same.
ColliderRef* PhysicsWorldSystem::TakenCollider(int32_t body, Entity entity)
{
    const bool wasIts = body >= 0 && body < std::ssize(m_takenEntities) && m_takenEntities[body] == entity;
    return wasIts ? &m_takenColliders[body] : nullptr;
}

/// Static bodies follow the moving ones in their queries' order. So do the moving ones in a small world; in a large one
/// they go by their cells, and in a cell by the query's order, which a single thread and several give alike: each
/// worker counts the cells of its run of rows, and a cell's bodies are numbered run by run.
void PhysicsWorldSystem::NumberBodies(int32_t dynamicCount, int32_t staticCount)
{
    m_bodyOfRow.resize(static_cast<size_t>(dynamicCount) + staticCount);
    std::iota(m_bodyOfRow.begin() + dynamicCount, m_bodyOfRow.end(), dynamicCount);
    if (dynamicCount < kNumberedByPlaceFrom) {
        std::iota(m_bodyOfRow.begin(), m_bodyOfRow.begin() + dynamicCount, 0);
        return;
    }
    const int32_t slices = PhysicsWorld.SliceCount();
    m_cellOfRow.resize(dynamicCount);
    DynamicEntityGroup().ParallelForEachChunk(
        [&](const EntityChunk& chunk) {
            const auto positions = chunk.Read<Position2D>();
            for (size_t i = 0; i < chunk.size(); ++i) {
                m_cellOfRow[chunk.firstIndex() + i] = static_cast<uint16_t>(CellOf(positions[i].Value));
            }
        },
        PhysicsWorld.WorkShares());

    const auto firstRow = [&](int32_t slice) { return static_cast<size_t>(dynamicCount) * slice / slices; };
    m_cellStarts.resize(kCellCount * slices);
    const auto startsOf = [&](int32_t slice) {
        return std::span(m_cellStarts).subspan(kCellCount * slice, kCellCount);
    };
    // Each worker clears and counts its own, so that the counts' lines stay in its cache.
    Jobs::Run(slices, [&](int32_t slice) {
        const std::span<uint32_t> starts = startsOf(slice);
        std::ranges::fill(starts, 0);
        for (size_t row = firstRow(slice); row < firstRow(slice + 1); ++row) {
            ++starts[m_cellOfRow[row]];
        }
    });
    // The bodies go by cell, and in a cell by run of rows. Each worker numbers a range of the cells from 0, and each
    // range then begins where the ranges before it end.
    const size_t cellsPerRange = (kCellCount + slices - 1) / slices;
    m_rangeStarts.resize(static_cast<size_t>(slices) + 1);
    Jobs::Run(slices, [&](int32_t range) {
        uint32_t body = 0;
        const size_t first = std::min(kCellCount, cellsPerRange * range);
        for (size_t cell = first; cell < std::min(kCellCount, first + cellsPerRange); ++cell) {
            for (int32_t slice = 0; slice < slices; ++slice) {
                body += std::exchange(startsOf(slice)[cell], body);
            }
        }
        m_rangeStarts[range + 1] = body;
    });
    m_rangeStarts[0] = 0;
    std::partial_sum(m_rangeStarts.begin(), m_rangeStarts.end(), m_rangeStarts.begin());
    Jobs::Run(slices, [&](int32_t slice) {
        const std::span<uint32_t> starts = startsOf(slice);
        for (size_t row = firstRow(slice); row < firstRow(slice + 1); ++row) {
            const uint16_t cell = m_cellOfRow[row];
            m_bodyOfRow[row] = static_cast<int32_t>(m_rangeStarts[cell / cellsPerRange] + starts[cell]++);
        }
    });
}

bool PhysicsWorldSystem::HaveStaticBodiesChanged(int32_t staticBodyCount) const
{
    return staticBodyCount != PhysicsWorld.StaticBodyCount() ||
           !StaticEntityGroup().ChangedSince<Position2D, Rotation2D, PhysicsColliderBlob>(lastVersion()).IsEmpty();
}

void PhysicsWorldSystem::CreateBodies(const EntityChunk& chunk, std::span<const int32_t> bodies)
{
    const bool isPlaced = !chunk.Has<ParentLink>();
    const auto positions = isPlaced ? chunk.Read<Position2D>() : std::span<const Position2D>();
    const auto rotations = isPlaced ? chunk.Read<Rotation2D>() : std::span<const Rotation2D>();
    const auto colliders = chunk.Read<PhysicsColliderBlob>();
    const auto entities = chunk.entities();

    for (size_t i = 0; i < chunk.size(); ++i) {
        PhysicsBody& body = PhysicsWorld.AllBodies()[bodies[i]];
        body.WorldTransform = {ValueOrDefault(positions, i).Value, ValueOrDefault(rotations, i).Value};
        body.Entity = entities[i];
        const int32_t lastBody = std::exchange(m_bodyIndexes[entities[i].index], bodies[i]);

        // Mostly it is the same as at the last step, and then its reference count need not be touched.
        if (colliders.empty()) {
            body.Collider = nullptr;
        } else if (body.Collider.get() != colliders[i].Collider.get()) {
            ColliderRef* taken = TakenCollider(lastBody, entities[i]);
            if (taken && taken->get() == colliders[i].Collider.get()) {
                body.Collider = std::move(*taken);
            } else {
                body.Collider = colliders[i].Collider;
            }
        }
    }
}

void PhysicsWorldSystem::CreateMotions(const EntityChunk& chunk, std::span<const int32_t> bodies)
{
    const auto positions = chunk.Read<Position2D>();
    const auto rotations = chunk.Read<Rotation2D>();
    const auto velocities = chunk.Read<PhysicsVelocity>();
    const auto masses = chunk.Read<PhysicsMass>();
    const auto dampings = chunk.Read<PhysicsDamping>();
    const auto gravities = chunk.Read<PhysicsGravity>();

    for (size_t i = 0; i < chunk.size(); ++i) {
        const int32_t index = bodies[i];
        const Collider* collider = PhysicsWorld.AllBodies()[index].Collider.get();
        const PhysicsMass mass = ValueOrDefault(masses, i);
        const PhysicsDamping damping = ValueOrDefault(dampings, i);
        const float defaultGravity = mass.InverseMass >= kTinyFloat ? 1 : 0;
        PhysicsWorld.BodyMotionData()[index] = {
            .WorldPosition = positions[i].Value,
            .WorldAngle = Wrapped(rotations[i].Value),
            .LocalCenterOfMass = mass.LocalCenterOfMass,
            .LinearDamping = damping.Linear,
            .AngularDamping = damping.Angular,
        };
        PhysicsWorld.BodyMotionVelocity()[index] = {
            .LinearVelocity = velocities[i].Linear,
            .AngularVelocity = velocities[i].Angular,
            .InverseMass = mass.InverseMass,
            .InverseInertia = mass.InverseInertia,
            .AngularExpansionFactor = collider ? collider->MassProperties().AngularExpansionFactor : 0,
            .GravityFactor = gravities.empty() ? defaultGravity : gravities[i].Scale,
        };
    }
}

} // namespace Rook::Fix2D
