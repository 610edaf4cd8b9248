#pragma once

#include "engine/entities/EntityWorld.h"
#include "fix2d/world/PhysicsCallbacks.h"
#include "fix2d/world/PhysicsWorld.h"

namespace Rook::Fix2D {

/// Owns the physics world, and fills it from the entities at the start of every step.
class PhysicsWorldSystem final : public EntitySystem {
public:
    /// Throws unless the owner has set `PhysicsWorldFullyUpdated`.
    Fix2D::PhysicsWorld& PhysicsWorldSafe();

    /// Static bodies come in the order of their query, after the moving ones.
    EntityQuery StaticEntityGroup() const;
    EntityQuery DynamicEntityGroup() const;

    /// For one step only: the one that is under way, or else the next.
    void ScheduleCallback(PhysicsCallbacks::Phase phase, PhysicsCallbacks::Callback callback)
    {
        Callbacks.Enqueue(phase, std::move(callback));
    }

    /// -1 for an entity that was no body at the latest step.
    int32_t GetPhysicsBodyIndex(Entity entity) const
    {
        const auto key = static_cast<size_t>(entity.index);
        const int32_t index = key < m_bodyIndexes.size() && !entity.IsNull() ? m_bodyIndexes[key] : -1;
        const auto bodies = PhysicsWorld.AllBodies();
        return static_cast<size_t>(index) < bodies.size() && bodies[index].Entity == entity ? index : -1;
    }

    /// A body without collider or entity when there is none.
    PhysicsBody GetPhysicsBody(Entity entity) const;

    /// The moving body of each entity of the moving query, in the query's order, as long as none of its entities has
    /// come, gone or moved to another table since the latest build; otherwise empty.
    std::span<const int32_t> MovingBodiesByRow() const;

    /// Makes room in the world and in the lists of its builds for that many moving bodies and for as many static ones
    /// as their tables have room for, and that many more yet to come, so that a crowd that grows to it takes nothing
    /// more as it comes. Tells how many static bodies that is, the ground's included.
    int32_t MakeRoomFor(int32_t dynamicBodyCount, int32_t staticBodiesToCome);

    /// A `PhysicsStepSettings` singleton, while there is one, overwrites its settings.
    Fix2D::PhysicsWorld PhysicsWorld;
    bool PhysicsWorldFullyUpdated = false;
    PhysicsCallbacks Callbacks;

protected:
    void OnUpdate() override;

private:
    bool HaveStaticBodiesChanged(int32_t staticBodyCount) const;
    void TakeMovingColliders();
    ColliderRef* TakenCollider(int32_t body, Entity entity);
    void NumberBodies(int32_t dynamicCount, int32_t staticCount);
    void CreateBodies(const EntityChunk& chunk, std::span<const int32_t> bodies);
    void CreateMotions(const EntityChunk& chunk, std::span<const int32_t> bodies);

    /// By entity index. Never cleared: an entry counts only if its body names the same entity.
    std::vector<int32_t> m_bodyIndexes;

    /// The body of each entity of the moving query and then of the static one, in their orders.
    std::vector<int32_t> m_bodyOfRow;
    /// The world's version at the latest build, and where each of the moving query's tables began in its order then,
    /// and ended.
    uint64_t m_builtAt = 0;
    std::vector<std::pair<size_t, size_t>> m_movingTables;
    std::vector<uint16_t> m_cellOfRow;
    std::vector<uint32_t> m_cellStarts;
    /// Where each worker's range of the cells begins in the numbering.
    std::vector<uint32_t> m_rangeStarts;

    /// The colliders and entities of the last step's moving bodies, by their numbers then.
    std::vector<ColliderRef> m_takenColliders;
    std::vector<Entity> m_takenEntities;
};

} // namespace Rook::Fix2D
