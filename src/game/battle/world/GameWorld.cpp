/*
 * Owns the battle's entity world from creation to disposal and fixes the order in which its
 * systems run. Init makes the world if needed, ties the sprite sheets and time steps to it and
 * fills both system groups; UnInit undoes this and drops the world. The system lists hold plain
 * pointers into that world, so they must be emptied along with it. The remaining methods link,
 * tag, animate, search and remove entities, and reach the world through world(), which makes one
 * on demand.
 */
#include "game/battle/world/GameWorld.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/entities/EntityWorlds.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/tiles/CameraBoundsColliders.h"
#include "game/battle/world/BulletSystems.h"
#include "game/battle/world/KnockBackSystems.h"
#include "game/battle/world/LifeSystems.h"
#include "game/battle/world/MonsterSkillSystems.h"
#include "game/battle/world/MovementSystems.h"
#include "game/battle/world/PathSystems.h"
#include "game/battle/world/PhysicsPairSystems.h"
#include "game/battle/world/PositionSafetySystems.h"
#include "game/battle/world/UnitPositionSystems.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteSheetCache.h"
#include "sprites/sheets/SpriteSheetManager.h"
#include "sprites/sheets/SpriteSystems.h"

#include <type_traits>

namespace TansyGame::ECS {

using Engine::EntityBuffer;
using Engine::EntitySystem;
using Engine::EntityWorld;
using Rook::Fix2D::PhysicsSystemGroup;
using Rook::Fix2D::PhysicsSystemInterpolateTimeUpdate;
using Rook::Fix2D::Position2D;

namespace {

/// Lists the system among those whose snapshot takes the room of the world's entities, if it keeps one.
template <class System>
void ListIfItWalksASnapshot(std::vector<SnapshotSystem*>& systems, System& system)
{
    // The test has to be made at compile time, since the push would not compile for a system that
    // is not a SnapshotSystem.
    if constexpr (std::is_base_of_v<SnapshotSystem, System>) {
        systems.push_back(&system);
    }
}

template <class Tag>
void AddTagOnce(EntityWorld& world, Entity entity)
{
    // Skipping a tag already present makes repeated calls harmless. The caller has checked that
    // the entity exists.
    if (!world.Has<Tag>(entity)) {
        world.Add(entity, Tag{});
    }
}

} // namespace

EntityWorld& GameWorld::world()
{
    // A disposed world counts as none. The new one starts with just the physics and sprite
    // systems; the game's own are listed by Init.
    if (!m_world || m_world->IsDisposed()) {
        m_world = Engine::Service<Engine::EntityWorlds>().Create("Game World");
        m_world->fixedStep().Add<PhysicsSystemGroup>();
        m_world->simulation().Add<PhysicsSystemInterpolateTimeUpdate>();
        SSR::AddSpriteSystems(*m_world);
    }
    return *m_world;
}

SSR::SpriteSheetAnimationSystem& GameWorld::spriteSheetAnimationSystem()
{
    return world().System<SSR::SpriteSheetAnimationSystem>();
}

PhysicsSystemInterpolateTimeUpdate& GameWorld::interpolateTimeUpdate()
{
    return world().System<PhysicsSystemInterpolateTimeUpdate>();
}

// Expects to be paired with UnInit: the layouts append to the system lists, so a second call in a
// row would list each system twice.
void GameWorld::Init()
{
    SSR::SpriteSheetCache::Clear();
    SSR::DynamicBufferManager::Clear();
    // Comes before SetWorld, because m_world may be null until this call has made the world.
    EntityWorld& entities = world();
    SSR::SpriteSheetManager::SetWorld(m_world);
    entities.SetMaximumDeltaTime(Engine::Time::maxDelta());
    entities.SetFixedTimeStep(Engine::Time::fixedDelta());
    // The physics step takes the same length as the group's fixed step, so that one pass and the
    // physics inside it cover the same time.
    entities.System<Rook::Fix2D::PhysicsWorldSystem>().PhysicsWorld.StepSettings.TimeStep = Engine::Time::fixedDelta();
    interpolateTimeUpdate().PhysicsGraphicalSmoothing = true;
    LayOutFixedStep();
    LayOutSimulation();
}

/// Each pass of the fixed step, in this order. The physics step comes third, so that velocities written after it are
/// integrated by the next step.
void GameWorld::LayOutFixedStep()
{
    Engine::SystemGroup& group = world().fixedStep();
    // world() has already put the physics group in here. It is taken out so that it can be added
    // again in third place.
    group.Remove(world().System<PhysicsSystemGroup>());
    // A template, so that the system's static type reaches ListIfItWalksASnapshot, which decides
    // by it. The pointers kept here do not own the systems.
    const auto add = [&]<class System>(System& system) {
        group.Add(system);
        m_fixedSystems.push_back(&system);
        ListIfItWalksASnapshot(m_snapshotSystems, system);
    };
    add(world().System<SkillSystem>());
    add(world().System<ExpMoveSystem>());
    add(world().System<PhysicsSystemGroup>());
    add(world().System<AttractedSystem>());
    add(world().System<BulletMoveSystem>());
    add(world().System<FixVelocitySystem>());
    add(world().System<MoveToTargetSystem>());
    add(world().System<ProtectedHurtSystem>());
    // Positions written here come after this pass's physics, so the next physics step is the first
    // to see them.
    add(world().System<BulletSurroundSystem>());
    add(world().System<ChargeCoolDownSystem>());
    add(world().System<ItemMoveToTargetSystem>());
    add(world().System<MoveWithParabolaSystem>());
    add(world().System<StopMoveComponentSystem>());
    add(world().System<UpdateUnitPositionSystem>());
    add(world().System<MoveSystem>());
    add(world().System<UpdateCameraBoundsCollidersSystem>());
}

/// Each frame, after the fixed steps and in this order.
void GameWorld::LayOutSimulation()
{
    Engine::SystemGroup& group = world().simulation();
    // Taken out for the same reason as the physics group: it goes back in below, after the
    // positions have been checked.
    group.Remove(interpolateTimeUpdate());
    const auto add = [&]<class System>(System& system) {
        group.Add(system);
        m_systems.push_back(&system);
        ListIfItWalksASnapshot(m_snapshotSystems, system);
    };
    add(world().System<BuffSystem>());
    add(world().System<HitBackSystem>());
    add(monsterSystem());
    add(world().System<BulletTickSystem>());
    add(world().System<LinkedGroupSystem>());
    add(world().System<MonsterLifeSystem>());
    add(world().System<MonsterSkillSystem>());
    add(world().System<PhysicsTriggerSystem>());
    add(world().System<HitBackCoolDownSystem>());
    add(world().System<MoveToPlayerSystem>());
    add(world().System<MonsterBornTimeSystem>());
    add(world().System<MonsterSelfKillSystem>());
    add(world().System<PhysicsColliderSystem>());
    add(world().System<MonsterSkillRangeSystem>());
    add(world().System<ReverseSpriteBodySystem>());
    add(world().System<FixMonsterPositionSystem>());
    add(world().System<MonsterSkillShutLineSystem>());
    add(world().System<MonsterSkillDelayEmitSystem>());
    add(world().System<CheckAndFixNaNPositionSystem>());
    // Added to the group directly and so not kept in m_systems: UnInit does not unlist it, and it
    // stays in the group until the world is disposed of.
    group.Add(interpolateTimeUpdate());
    add(world().System<MonsterSkillShutScatteringSystem>());
    // A LifeAuth recorded through the commands during this frame is played after the simulation,
    // so this system first meets it in the next frame.
    add(world().System<LifeSystem>());
    add(world().System<UpdateUnitPositionSystemForPresentation>());
}

// Can be called with no world made or with one already disposed of: the removals are skipped and
// the lists and caches are still cleared.
void GameWorld::UnInit()
{
    if (m_world && !m_world->IsDisposed()) {
        // The systems leave their groups before Dispose, while the pointers to them are still
        // good.
        for (EntitySystem* system : m_systems) {
            m_world->simulation().Remove(*system);
        }
        for (EntitySystem* system : m_fixedSystems) {
            m_world->fixedStep().Remove(*system);
        }
        m_world->Dispose();
    }
    m_world = nullptr;
    m_systems.clear();
    m_fixedSystems.clear();
    // Left filled, this list would have MakeRoomForTheSnapshots call into systems of the old
    // world.
    m_snapshotSystems.clear();
    m_SearchResult.clear();
    SSR::SpriteSheetCache::Clear();
    SSR::DynamicBufferManager::Clear();
    SSR::SpriteSheetManager::SetWorld(nullptr);
}

void GameWorld::LinkToEntity(Entity child, Entity parent, Vector2 offeset)
{
    EntityWorld& entities = world();
    if (!entities.Exists(parent)) {
        return;
    }
    auto& group = entities.Ensure<EntityBuffer<LinkedGroup>>(parent);
    // A child appears at most once in the parent's buffer. Linking it again just ensures its
    // position and leaves LinkedWith as it was.
    for (const LinkedGroup& linked : group) {
        if (linked.Value == child) {
            entities.Ensure<Position2D>(child);
            return;
        }
    }
    group.Add({child});
    // The child's changes are structural: the parent's buffer is not touched after them.
    entities.Ensure<Position2D>(child);
    // The link is kept on both sides: the parent lists the child, and the child names its parent
    // and carries the offset.
    entities.Add(child, LinkedWith{.Value = parent, .offeset = offeset});
}

void GameWorld::EndLater(Entity entity)
{
    // Being deferred, this moves no tables at once, which lets DelinkFromEntityWithTag go on using
    // its reference to the parent's buffer after the call.
    world().commands().Add(entity, LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = false, .dead = false});
}

void GameWorld::AddLayerTagToEntity(Entity entity, PhysicsDef::Layer layer)
{
    EntityWorld& entities = world();
    if (!entities.Exists(entity)) {
        return;
    }
    // Tags add up: an entity tagged for Player and later for Enemy carries both, as no earlier tag
    // is taken off. A layer without a case of its own gets the default tag.
    switch (layer) {
    case PhysicsDef::Layer::Player:
        return AddTagOnce<Layer_Tag_Player>(entities, entity);
    case PhysicsDef::Layer::Enemy:
        return AddTagOnce<Layer_Tag_Monster>(entities, entity);
    case PhysicsDef::Layer::Barrier:
        return AddTagOnce<Layer_Tag_Barrier>(entities, entity);
    case PhysicsDef::Layer::CameraBounds:
        return AddTagOnce<Layer_Tag_CameraBounds>(entities, entity);
    case PhysicsDef::Layer::Items:
        return AddTagOnce<Layer_Tag_Items>(entities, entity);
    case PhysicsDef::Layer::Projectiles:
        return AddTagOnce<Layer_Tag_Projectiles>(entities, entity);
    case PhysicsDef::Layer::HitArea_Enemy:
        return AddTagOnce<Layer_Tag_HitArea_Enemy>(entities, entity);
    case PhysicsDef::Layer::HitArea_Player:
        return AddTagOnce<Layer_Tag_HitArea_Player>(entities, entity);
    case PhysicsDef::Layer::Player_Collider:
        return AddTagOnce<Layer_Tag_Player_Collider>(entities, entity);
    default:
        return AddTagOnce<Layer_Tag_Default>(entities, entity);
    }
}

int32_t GameWorld::PlaySpriteAnimation(Entity entity, SSR::AnimationType type,
                                       SSR::SpriteSheetAnimation::RepetitionType repetition, int32_t sample)
{
    auto* animations = world().FindSystem<SSR::SpriteSheetAnimationSystem>();
    return animations ? animations->PlayAnimation(entity, type, repetition, sample) : 0;
}

const std::vector<SearchData>& GameWorld::Search(Vector2 center, Vector2 dir, float radius, float angle,
                                                 int32_t campType, int32_t count)
{
    // Clearing keeps the capacity, so room made by ReserveSearches lasts from search to search.
    // Without a monster system the result is empty.
    m_SearchResult.clear();
    if (auto* monsters = world().FindSystem<MonsterSystem>()) {
        monsters->Search(m_SearchResult, center, dir, radius, angle, campType, count);
    }
    return m_SearchResult;
}

void GameWorld::ReserveSearches(size_t count)
{
    m_SearchResult.reserve(count);
    if (auto* monsters = world().FindSystem<MonsterSystem>()) {
        monsters->ReserveSearches(count);
    }
}

void GameWorld::MakeRoomForTheSnapshots()
{
    // Read at the time of the call, so entities must be reserved first, and Init must have filled
    // the list. With a room of 4096, BulletTickSystem reserves 4096 entities and as many times.
    const size_t room = world().indexRoom();
    for (SnapshotSystem* system : m_snapshotSystems) {
        system->MakeRoom(room);
    }
}

void GameWorld::RemoveEntity(Entity entity)
{
    // Null and vanished entities are ignored. One that passes still exists until the commands are
    // played, so code later in the frame can still find it.
    if (!entity.IsNull() && world().Exists(entity)) {
        world().commands().Destroy(entity);
    }
}

} // namespace TansyGame::ECS
