#pragma once

#include "engine/core/Shared.h"
#include "engine/entities/EntityWorld.h"
#include "game/battle/physics/PhysicsDef.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/MonsterSystem.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "sprites/sheets/SpriteComponents.h"

#include <vector>

namespace Rook::Fix2D {
class PhysicsSystemInterpolateTimeUpdate;
}

namespace SSR {
class SpriteSheetAnimationSystem;
}

namespace TansyGame::ECS {

class SnapshotSystem;

/// The battle's entity world, "Game World", and the order in which its systems run. The battle scene calls `Init` on
/// entering a battle and `UnInit` on leaving it, so each battle runs in a fresh world: a system or component reference
/// kept across battles is stale.
///
/// The helpers do nothing, return false or give a zeroed value for an entity that is gone. Those that end or change
/// entities through the commands take effect at the end of the frame's simulation; the others at once, and so end the
/// life of references into the world's tables.
class GameWorld final : public OrvenKit::Singleton<GameWorld> {
public:
    /// Made at the first use.
    Engine::EntityWorld& world();
    Engine::EntityWorld& entityManager() { return world(); }

    /// Played at the end of the frame's simulation.
    Engine::EntityCommands& commandBufferSystem() { return world().commands(); }

    MonsterSystem& monsterSystem() { return world().System<MonsterSystem>(); }
    SSR::SpriteSheetAnimationSystem& spriteSheetAnimationSystem();
    Rook::Fix2D::PhysicsSystemInterpolateTimeUpdate& interpolateTimeUpdate();
    Engine::SystemGroup& simulationSys() { return world().simulation(); }
    Engine::SystemGroup& fixedStepSimulationGroup() { return world().fixedStep(); }

    void Init();
    void UnInit();
    /// Whether a world has been made and not yet disposed of.
    bool exists() const { return m_world && !m_world->IsDisposed(); }

    template <class T>
    bool HasComponent(Entity entity)
    {
        return world().Has<T>(entity);
    }

    /// Without the entity or the component, `comp` is zeroed and the result false.
    template <class T>
    bool TryGetComponentData(Entity entity, T& comp)
    {
        const T* found = world().Find<T>(entity);
        comp = found ? *found : T{};
        return found != nullptr;
    }

    template <class T>
    void SetOrAddComponentData(Entity entity, T comp)
    {
        if (world().Exists(entity)) {
            world().Add(entity, comp);
        }
    }

    template <class T>
    void SetOrAddComponentDataWithCommand(Entity entity, T comp)
    {
        if (world().Exists(entity)) {
            world().commands().Add(entity, comp);
        }
    }

    /// Keeps the child at the parent's position plus `offeset`. A child that is linked already keeps its old offset.
    void LinkToEntity(Entity child, Entity parent, Vector2 offeset);

    /// Ends the linked children that carry T, and forgets those that are gone.
    template <class T>
    void DelinkFromEntityWithTag(Entity entity)
    {
        Engine::EntityWorld& entities = world();
        if (!entities.Has<Engine::EntityBuffer<LinkedGroup>>(entity)) {
            return;
        }
        auto& group = entities.Edit<Engine::EntityBuffer<LinkedGroup>>(entity);
        for (int32_t index = group.size(); index-- > 0;) {
            const Entity child = group[index].Value;
            if (!entities.Exists(child)) {
                group.RemoveAtSwapBack(index);
            } else if (entities.Has<T>(child)) {
                EndLater(child);
                group.RemoveAtSwapBack(index);
            }
        }
    }

    /// Gives the entity the tag of a physics layer, unless it has it.
    void AddLayerTagToEntity(Entity entity, PhysicsDef::Layer layer);

    /// The frame count of the clip started, 0 when none.
    int32_t PlaySpriteAnimation(Entity entity, SSR::AnimationType type,
                                SSR::SpriteSheetAnimation::RepetitionType repetition, int32_t sample = 0);

    /// Destroyed at the end of the frame's simulation.
    void RemoveEntity(Entity entity);

    /// The living bodies of the player and enemy layers in the sector, nearest first (see `MonsterSystem::Search`). The
    /// list is this object's, and the next search overwrites it: copy what must outlast that.
    const std::vector<SearchData>& Search(Vector2 center, Vector2 dir, float radius, float angle, int32_t campType,
                                          int32_t count);
    /// Makes room for searches that find that many bodies, in the list above and in the search's sort.
    void ReserveSearches(size_t count);
    /// Gives the systems that walk a snapshot of their entities the room of the world's list of entities, once the
    /// battle has reserved its crowd's entities.
    void MakeRoomForTheSnapshots();

private:
    /// Gives the entity a life that has run out, through the commands.
    void EndLater(Entity entity);

    void LayOutFixedStep();
    void LayOutSimulation();

    Engine::Shared<Engine::EntityWorld> m_world;
    /// The game's systems that `Init` listed, to unlist them at `UnInit`.
    std::vector<Engine::EntitySystem*> m_systems;
    std::vector<Engine::EntitySystem*> m_fixedSystems;
    /// Those of them that walk a snapshot.
    std::vector<SnapshotSystem*> m_snapshotSystems;
    std::vector<SearchData> m_SearchResult;
};

/// The battle's entity world, made at the first use.
inline Engine::EntityWorld& BattleWorld()
{
    return GameWorld::sharedInstance().world();
}

} // namespace TansyGame::ECS
