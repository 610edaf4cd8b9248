/*
 * Creates missiles from table rows, sets them flying and splits them into further missiles. A
 * spawn takes a body from the body source, by default a pool of units keyed by model and scale,
 * gives it its components in one move, then fills in their values; flight or orbit set-up follows
 * on the same entity. When a missile dies or ticks, its row may name a next missile, whose targets
 * are searched and which is emitted through the same path. Pools, search lists and delayed
 * routines live in one shared state, so a search result lasts only until the next search.
 * `Prepare` fills pools and makes tables before play, and `ClearMissilePool` empties the pools.
 */
#include "game/units/skills/MissileUtility.h"

#include "engine/core/Routine.h"
#include "engine/core/Service.h"
#include "engine/core/math/Scalar.h"
#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/SkillMissile.h"
#include "game/tools/RandomHelper.h"
#include "game/units/MissileUnit.h"
#include "game/units/skills/SkillDefines.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/base/runtime/singletons/Root.h"
#include "sprites/sheets/SpriteComponents.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace TansyGame {

using DBConfig::SkillMissile;
using ECS::GameWorld;
using ECS::SearchData;
using Engine::Entity;
using Engine::EntityWorld;
using Engine::Vector2;
using Engine::Vector3;
using OrvenKit::List;
using Rook::Fix2D::Position2D;
using namespace ScaleDefine;

namespace {

// The values of `missile_type`.
constexpr int32_t kStraight = 0;
// Flown as a lob that starts and lands on the ground, timed to come down at the aimed place.
constexpr int32_t kParabola = 1;
// Steers towards its target entity when it has one and the row gives four steering values;
// otherwise it just flies at its speed.
constexpr int32_t kHoming = 2;
/// The launch angle of a lob whose row does not give one.
constexpr float kDefaultLaunchDegrees = 60;
using Engine::Math::kDegToRad;
// Bits of `missile_rebound`.
constexpr int32_t kReboundBarriers = 1;
constexpr int32_t kReboundCameraBounds = 2;
constexpr int32_t kReboundEnemies = 4;
// Bits of `damage_type` besides `ECS::kDamageOnce` and `ECS::kDamageRepeated`.
constexpr int32_t kDamageWhenDead = 4;
// The values of `son_type`.
constexpr int32_t kSubOnDeath = 1;
// Splits when `OnMissileTickDone` is called; a row with this value does nothing extra on death.
constexpr int32_t kSubOnTick = 2;
// The values of `son_target`.
constexpr int32_t kSubAhead = 0;
// Aims at units of the opposing camp found around the splitting missile.
constexpr int32_t kSubEnemies = 1;
constexpr int32_t kSubCircle = 2;
// Aims at random points between two radii around the splitting missile.
constexpr int32_t kSubRing = 3;
/// Seconds before an accelerating missile starts to speed up.
constexpr float kAccelerationDelay = 0.1f;

/// Pools of free missile units, by the key of their model and scale.
constexpr int32_t kPoolKeys = 50;
constexpr int32_t kPoolCapacity = MissileUtility::kPoolCapacity;

/// The way a missile of the row faces as it flies off along `moveDir`, as its face direction has it.
Vector2 FacingOf(Vector2 moveDir)
{
    // A zero vector has no direction to normalise, so such a missile faces +x.
    return Engine::Length(moveDir) > 0 ? Engine::Normalized(moveDir) : Vector2(1, 0);
}

// The default body source: takes a unit from the pool of the row's model and scale and puts it at
// its start. A null entity makes `SpawnMissile` give up.
Entity PooledBody(const SkillMissile& row, Vector2 pos, Vector2 moveDir)
{
    const Shared<MissileUnit> unit = MissileUtility::GetOrCreateMissile(row.MissileRes, row.MissileScale / RES_SCALE);
    if (!unit) {
        return Entity::Null;
    }
    unit->SetPosition(pos);
    // Its model is turned only as it moves, and it moves from its flight's first step on: until then a unit from the
    // pool would show the turn of its last flight, or of its template, around the point it starts from.
    if (row.MissileFace != 0) {
        // A row with face 0 is skipped here, and `SpawnMissile` locks its face direction to match.
        unit->TurnTo(FacingOf(moveDir));
    }
    return unit->entity();
}

/// What missile creation keeps between calls.
struct MissileState {
    // Replaceable through `SetBodySource`; everything after the body is the same for each source.
    MissileUtility::BodySource bodySource = PooledBody;
    /// Reused by every `FindTargets`.
    List<TargetInfo> targets;
    // Scratch lists of `SearchTargets`, cleared at its start and kept here so their storage is
    // reused.
    std::vector<SearchData> near;
    std::vector<SearchData> far;
    /// The sub-missile routines that may still be running.
    std::vector<Engine::RoutineHandle> routines;
    // Holds only units waiting for use. One in flight is out of its queue until
    // `RecycleMissileUnit` puts it back.
    Dictionary<std::string, Queue<Shared<MissileUnit>>> pools{kPoolKeys};
    /// The key of the latest look-up, whose storage serves the next.
    std::string key;
};

void DisposeAll(Queue<Shared<MissileUnit>>& queue)
{
    while (queue.Count() > 0) {
        queue.Dequeue()->Dispose();
    }
}

// One instance serves all the static methods, so the lists and the key in it are overwritten from
// call to call.
MissileState& State()
{
    return Engine::Service<MissileState>();
}

using ECS::BattleWorld;

/// Emits one sub-missile to each target, `delay` seconds apart, from wherever the parent has moved to by then. Takes
/// the targets by value: the list it was given is refilled by the next search.
Engine::Routine EmitMissileWithDelay(List<TargetInfo> targets, MissileParams p, Entity missile, float delay,
                                     Vector2 from, Vector2 moveDir)
{
    // The first target is served without a wait and the last is not followed by one: three targets
    // at a delay of 0.2 are served at 0, 0.2 and 0.4 seconds.
    for (int32_t i = 0; i < targets.Count(); ++i) {
        Vector2 start = from;
        Vector2 end = targets[i].pos;
        EntityWorld& world = BattleWorld();
        // Looked up again for each target, since the parent may have moved or died during the
        // wait. A dead parent leaves the start at `from` and the target's place as it was found.
        if (const Position2D* parent = world.Exists(missile) ? world.Find<Position2D>(missile) : nullptr) {
            start = parent->Value;
            // Shifts the aim by as much as the parent has moved, which keeps the direction: from
            // (0, 0) to (3, 0), with the parent now at (1, 1), the shot goes from (1, 1) to (4,
            // 1).
            end += start - from;
        }
        // The target's entity goes along, so a homing missile can follow it even though the aimed
        // place was fixed at the search.
        MissileUtility::Emit(p, start, end, moveDir, targets[i].entity);
        if (i + 1 < targets.Count()) {
            co_await Engine::Seconds(delay);
        }
    }
}

using Engine::ComponentTypes;

/// What `SpawnMissile` gives a missile of the row, besides what its body has.
Engine::ComponentSet MissileComponents(const SkillMissile& row, bool withProps)
{
    Engine::ComponentSet added =
        ComponentTypes::SetOf<ECS::HitTargetComponent, ECS::SkillTag, ECS::MissileIdComponent, SSR::Scale2D,
                              ECS::BulletComponent, ECS::Layer_Tag_Projectiles, ECS::Unit_CampType, ECS::HitType,
                              ECS::LifeAuth, ECS::SkillComponent, ECS::FaceDirComponent>();
    const auto addIf = [&added](bool wanted, const Engine::ComponentSet& components) {
        if (wanted) {
            added |= components;
        }
    };
    addIf((row.MissileRebound & kReboundBarriers) != 0, ComponentTypes::SetOf<ECS::BerrierReflectionComponent>());
    addIf((row.MissileRebound & kReboundCameraBounds) != 0,
          ComponentTypes::SetOf<ECS::CameraBoundsReflectionComponent>());
    addIf((row.MissileRebound & kReboundEnemies) != 0, ComponentTypes::SetOf<ECS::EnemyReflectionComponent>());
    addIf(row.MissileRebound > 0,
          ComponentTypes::SetOf<ECS::ReflectionWithTargetComponent, ECS::ReflectionTypeComponent>());
    addIf(row.MissileTick >= 1, ComponentTypes::SetOf<ECS::BulletTickComponent>());
    addIf((row.DamageType & ECS::kDamageOnce) != 0, ComponentTypes::SetOf<ECS::DamageOnceComponent>());
    addIf((row.DamageType & ECS::kDamageRepeated) != 0, ComponentTypes::SetOf<ECS::DamageCoolDownComponent>());
    addIf((row.DamageType & kDamageWhenDead) != 0, ComponentTypes::SetOf<ECS::DamageWhenDeadComponent>());
    // A row with fewer than four acceleration values counts as one that does not accelerate;
    // `SpawnMissile` makes the same test before it reads them.
    addIf(row.MissileAcc.Length() >= 4, ComponentTypes::SetOf<ECS::VelocityFixComponent>());
    addIf(withProps, ComponentTypes::SetOf<ECS::SkillPropComponent>());
    return added;
}

/// What `SetUpFlight` gives a missile of the row: `homes` when it has a target to home onto, `lands` when a lob has a
/// place to land.
Engine::ComponentSet FlightComponents(const SkillMissile& row, bool homes, bool lands)
{
    // Given to each flight type, so even a row of an unknown type has it.
    Engine::ComponentSet added = ComponentTypes::SetOf<ECS::StopMoveComponent>();
    switch (row.MissileType) {
    case kStraight:
        added |= ComponentTypes::SetOf<ECS::SpeedComponent>();
        break;
    case kHoming:
        added |= ComponentTypes::SetOf<Position2D, ECS::SpeedComponent>();
        if (homes) {
            added |= ComponentTypes::SetOf<ECS::MoveToTargetComponent>();
        }
        break;
    case kParabola:
        // A lob without a landing gets nothing more than the stop component, and keeps the life
        // that `SpawnMissile` gave it.
        if (lands) {
            added |= ComponentTypes::SetOf<ECS::ParabolaComponent, Position2D, ECS::LifeAuth>();
        }
        break;
    default:
        break;
    }
    return added;
}

/// The tables that the row's missiles pass through and fly in, made ahead with room for a pool's worth, so that the
/// first does not make them in the middle of play. They join the walked tables as the first missile comes to each.
void MakeTablesAhead(const SkillMissile& row, BattleResource& resource)
{
    // Asks for the template with the same arguments as `NewUnit`, so the component set read from
    // it is the one the clones start with.
    const Shared<MissileUnit> source =
        resource.GetOrCreateUnitEntity<MissileUnit>(row.MissileRes, row.MissileScale / RES_SCALE, 0, true);
    if (!source) {
        return;
    }
    EntityWorld& world = BattleWorld();
    // A missile's body is a clone of the template's, enabled.
    const Engine::ComponentSet leftOut =
        ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag, Engine::DisabledTag>();
    const Engine::ComponentSet spawned =
        (world.ComponentsOf(source->entity()) & ~leftOut) | MissileComponents(row, true);
    // A table's lists double as they fill: a pool's worth, rounded up as they would be.
    const size_t room = std::bit_ceil(static_cast<size_t>(kPoolCapacity));
    // A missile stays in this table only between `SpawnMissile` and its flight or orbit set-up, so
    // room for one is enough.
    world.MakeAhead(spawned, 1);
    // Whether a missile homes or lands is known only when it is fired, so each combination is
    // covered. For a straight row the four come to the same set.
    for (const bool homes : {false, true}) {
        for (const bool lands : {false, true}) {
            world.MakeAhead(spawned | FlightComponents(row, homes, lands), room);
        }
    }
    // Orbiting missiles skip `SetUpFlight`: `SetUpOrbit` adds this one component to the spawned
    // set.
    world.MakeAhead(spawned | ComponentTypes::SetOf<ECS::BulletSurroundComponent>(), room);
}

} // namespace

// Estimates how many units of the row are in flight together: the casts that overlap within one
// flight, times the shots of each. A flight of 2.5 seconds with a cool-down of 1 gives 3 + 1 = 4
// casts, so 3 shots per cast need 12 units.
int32_t MissileUtility::UnitsAtOnce(const SkillMissile& row, int32_t shotsPerCast, float coolDown)
{
    // A row with a time limit flies that long; one without flies its life distance at its speed.
    const float flight = row.MissileLife == 0 ? static_cast<float>(row.MissileLong) / TIME_SCALE
                         : row.MissileSpeed > 0
                             ? static_cast<float>(row.MissileLong) / static_cast<float>(row.MissileSpeed)
                             : 0;
    // With no usable flight time or cool-down there is nothing to divide, so the full cap is
    // taken.
    if (flight <= 0 || coolDown <= 0) {
        return kPoolCapacity;
    }
    const auto casts = static_cast<int64_t>(std::ceil(flight / coolDown)) + 1;
    // Multiplied in 64 bits and then clamped, because a very short cool-down makes the number of
    // casts huge. A shot count below 1 counts as 1.
    return static_cast<int32_t>(std::clamp<int64_t>(std::max(shotsPerCast, 1) * casts, 1, kPoolCapacity));
}

// Walks the chain of rows that split into one another, and for each fills the pool and makes the
// tables. Without a battle resource there are no templates to clone, so it does nothing.
void MissileUtility::Prepare(int32_t missileId, int32_t shotsPerCast, float coolDown)
{
    const Ref<BattleResource> resource = BattleResource::TryGet();
    if (!resource) {
        return;
    }
    // A chain that leads back into itself ends there; chains are a few rows long.
    std::array<int32_t, 8> visited{};
    size_t count = 0;
    // Ends at an id below 1, at one already visited, or after eight rows. The array's size is a
    // limit of its own, as nothing is allocated here.
    for (int32_t id = missileId; id >= 1 && count < visited.size() &&
                                 std::find(visited.begin(), visited.begin() + count, id) == visited.begin() + count;) {
        visited[count++] = id;
        const Row<SkillMissile> row = SkillMissile::Get(id);
        if (!row) {
            return;
        }
        // Tables are made only when the pool holds at least one unit. A row without a model is
        // passed over, but the chain goes on behind it.
        if (!row->MissileRes.empty() &&
            FillPool(row->MissileRes, row->MissileScale / RES_SCALE, UnitsAtOnce(*row, shotsPerCast, coolDown)) > 0) {
            MakeTablesAhead(*row, *resource);
        }
        // Its split's search fills the one list of a split's targets, and a circle shuffles its slots.
        if (row->SonMissile > 0) {
            // One place more than the row's number of sub-missiles, so that filling the list in
            // play need not grow it.
            State().targets.reserve(static_cast<size_t>(std::max(row->SonNum, 0)) + 1);
            if (row->SonTarget == kSubCircle) {
                SkillUtility::ReserveCircle(row->SonTargetPara);
            }
        }
        // Each missile of the row that splits gives that many of the next.
        shotsPerCast *= std::max(row->SonNum, 1);
        id = row->SonMissile;
    }
}

namespace {

/// The pool of the model at that scale, made with room for its cap; its key is left in `State().key`.
Queue<Shared<MissileUnit>>& PoolOf(std::string_view path, float scale)
{
    // The shared string is rewritten by each call, so whoever needs the key beyond the next
    // look-up has to copy it.
    std::string& key = State().key;
    BattleResource::WriteSoureceEntityKey(key, path, scale);
    Queue<Shared<MissileUnit>>& queue = State().pools.GetOrAdd(key);
    // A queue just added to the map has no capacity yet. It is replaced once by one with room for
    // the cap, before it holds anything.
    if (queue.Capacity() == 0) {
        queue = Queue<Shared<MissileUnit>>(kPoolCapacity);
    }
    return queue;
}

/// A new unit of the pool whose key is `poolKey`, cloned from the battle's template of the model; null when there is
/// no template.
Shared<MissileUnit> NewUnit(const std::string& poolKey, std::string_view path, float scale)
{
    const Ref<BattleResource> resource = BattleResource::TryGet();
    const Shared<MissileUnit> source =
        resource ? resource->GetOrCreateUnitEntity<MissileUnit>(path, scale, 0, true) : nullptr;
    const Shared<MissileUnit> unit = source ? BattleResource::CloneUnitEntity(source, 0) : nullptr;
    if (!unit) {
        return nullptr;
    }
    // The key leads the unit back to its pool in `RecycleMissileUnit`, and the saved template
    // entity is what later uses clone their body from.
    unit->SetResourcePoolKey(poolKey);
    unit->SaveTemplateEntitty(source->entity());
    return unit;
}

} // namespace

// Tops the pool up to `count`, or to the cap if that is smaller, and returns how many units wait
// there. Units already waiting count, so a second call with the same number adds none.
int32_t MissileUtility::FillPool(std::string_view path, float scale, int32_t count)
{
    Queue<Shared<MissileUnit>>& queue = PoolOf(path, scale);
    // Copied, because the shared key may be rewritten while units are being made.
    const std::string poolKey = State().key;
    EntityWorld& world = BattleWorld();
    while (queue.Count() < std::min(count, kPoolCapacity)) {
        const Shared<MissileUnit> unit = NewUnit(poolKey, path, scale);
        if (!unit) {
            // Without a template no further unit can be made either, so the pool stays at what it
            // has.
            break;
        }
        // A pooled unit waits without an entity: each use clones a fresh one from the template.
        if (unit->positionEntity() != unit->entity()) {
            world.Destroy(unit->positionEntity());
        }
        world.Destroy(unit->entity());
        // Comes last, after the entities are gone. The loop itself does not enqueue, so its end
        // relies on this call handing the unit back to the queue by way of its pool key.
        unit->UnInit();
    }
    return queue.Count();
}

// An empty pool gives a new unit with the entity it was cloned with; otherwise a waiting unit is
// taken out and given a fresh entity. Both ways add the unit to the scene if there is one.
Shared<MissileUnit> MissileUtility::GetOrCreateMissile(std::string_view path, float scale)
{
    Queue<Shared<MissileUnit>>& queue = PoolOf(path, scale);
    EntityWorld& world = BattleWorld();
    if (queue.Count() == 0) {
        const Shared<MissileUnit> unit = NewUnit(State().key, path, scale);
        if (!unit) {
            return nullptr;
        }
        if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
            scene->AddUnit(unit);
        }
        return unit;
    }
    const Shared<MissileUnit> unit = queue.Dequeue();
    const Entity source = unit->templateTriggerEntity();
    // The template can be gone while its units still wait, and then there is nothing to clone a
    // body from.
    if (!world.Exists(source)) {
        return nullptr;
    }
    // The template is enabled just for the cloning, so that the clone comes out enabled, and is
    // then disabled again to stay out of play itself.
    world.SetEnabled(source, true);
    const Entity entity = world.Clone(source);
    world.SetEnabled(source, false);
    // The unit has to take on its new entity before the scene gets it, as it came out of the pool
    // without one.
    unit->Reset(entity);
    world.Add<ECS::UpdateUnitPositionComponent>(entity);
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->AddUnit(unit);
    }
    return unit;
}

void MissileUtility::RecycleMissileUnit(MissileUnit& unit)
{
    // The queue shares ownership, so the plain reference is first turned back into a shared
    // handle.
    const Shared<MissileUnit> held = std::static_pointer_cast<MissileUnit>(unit.weak_from_this().lock());
    Queue<Shared<MissileUnit>>* queue =
        unit.resourcePoolKey().empty() ? nullptr : State().pools.Find(unit.resourcePoolKey());
    // A unit goes back only to a pool that still exists. One that was in flight when its pool was
    // cleared, or that never had a key, is disposed here instead.
    if (held && queue) {
        queue->Enqueue(held);
    } else {
        unit.Dispose();
    }
}

void MissileUtility::SetBodySource(BodySource source)
{
    // An empty source brings the pooled bodies back, so `bodySource` can be called without a test.
    State().bodySource = source ? std::move(source) : BodySource(PooledBody);
}

Entity MissileUtility::SpawnMissile(const MissileParams& params)
{
    const Row<SkillMissile> row = SkillMissile::Get(params.missileId);
    if (!row) {
        return Entity::Null;
    }
    MissileParams p = params;
    // The row decides the hit type, whatever the caller or the parent missile put into the
    // parameters.
    p.hitType = row->HitType;
    EntityWorld& world = BattleWorld();
    // Checked before a body is taken, so a host that has died costs no unit from the pool.
    if (!world.Exists(p.host)) {
        return Entity::Null;
    }
    const Entity missile = State().bodySource(*row, p.pos, p.moveDir);
    if (!world.Exists(missile)) {
        return Entity::Null;
    }
    // The components in one move, then their values: added one at a time, the first missile of a row passed through
    // a new table for each.
    const Entity propHost = p.propHost.IsNull() ? p.host : p.propHost;
    const bool rebounds = row->MissileRebound > 0;
    const bool accelerates = row->MissileAcc.Length() >= 4;
    // `Set` below writes into components that this call has put in place, so a value set under a
    // condition missing from `MissileComponents` would have nowhere to go.
    world.EnsureAll(missile, MissileComponents(*row, world.Exists(propHost)));

    world.Set(missile, ECS::HitTargetComponent{});
    world.Set(missile, ECS::SkillTag{});
    world.Set(missile, ECS::MissileIdComponent{p.missileId});
    world.Set(missile, SSR::Scale2D{row->MissileScale / RES_SCALE});
    world.Set(missile, ECS::BulletComponent{0, p.missileLifeDistance});
    world.Set(missile, ECS::Layer_Tag_Projectiles{});
    world.Set(missile, ECS::Unit_CampType{static_cast<int32_t>(p.campType)});
    world.Set(missile, ECS::HitType{p.hitType});
    if ((row->MissileRebound & kReboundBarriers) != 0) {
        world.Set(missile, ECS::BerrierReflectionComponent{});
    }
    if ((row->MissileRebound & kReboundCameraBounds) != 0) {
        world.Set(missile, ECS::CameraBoundsReflectionComponent{});
    }
    if ((row->MissileRebound & kReboundEnemies) != 0) {
        world.Set(missile, ECS::EnemyReflectionComponent{});
    }
    if (rebounds) {
        world.Set(missile, ECS::ReflectionWithTargetComponent{});
        world.Set(missile, ECS::ReflectionTypeComponent{-1});
    }
    if (row->MissileTick >= 1) {
        // The count starts at 0 and the interval comes from the row, not from `hurtInterval`,
        // which goes to the repeated damage below.
        world.Set(missile, ECS::BulletTickComponent{0, row->MissileTick / TIME_SCALE});
    }
    // A row without a time limit still ends where its flying distance runs out.
    world.Set(missile,
              row->MissileLife != 0 ? ECS::LifeAuth{0, false} : ECS::LifeAuth{row->MissileLong / TIME_SCALE, true});
    if ((row->DamageType & ECS::kDamageOnce) != 0) {
        world.Set(missile, ECS::DamageOnceComponent{});
    }
    if ((row->DamageType & ECS::kDamageRepeated) != 0) {
        world.Set(missile, ECS::DamageCoolDownComponent{p.hurtInterval});
    }
    if ((row->DamageType & kDamageWhenDead) != 0) {
        // Copies the host, camp and damage values, so the blast at death does not depend on
        // looking them up again.
        world.Set(missile, ECS::DamageWhenDeadComponent{p.isHitBack, p.host, p.propHost, p.skillId,
                                                        static_cast<int32_t>(p.campType), p.hitType, p.explodeRange,
                                                        p.damage, p.damageFix, p.damagePre});
    }
    world.Set(missile,
              ECS::SkillComponent{p.isHitBack, row->FontPos == 1, p.host, p.propHost, p.skillId, row->MissileHit,
                                  p.damage, p.damageFix, p.damagePre, row->MissileBorn / TIME_SCALE});
    if (accelerates) {
        const auto& acc = row->MissileAcc;
        const float limit = acc[3] / SPEED_SCALE;
        const float lasts = acc[2] / TIME_SCALE;
        // The first two values are the acceleration, the third how long it lasts and the fourth
        // the speed limit. A limit or duration of 0 switches that bound off rather than stopping
        // the missile at once.
        world.Set(missile, ECS::VelocityFixComponent{Vector2(acc[0], acc[1]) / SPEED_SCALE, limit > 0, limit, 0,
                                                     lasts > 0, lasts, kAccelerationDelay});
    }
    ECS::FaceDirComponent face;
    face.value = FacingOf(p.moveDir);
    // A row with face 0 keeps the direction given here; any other leaves it free to change.
    face.SetLockState(ECS::FaceDirComponent::Lock, row->MissileFace == 0);
    world.Set(missile, face);
    // Uses the same choice of host as `MissileComponents` was given above: the property host, or
    // the firing host when there is none.
    SkillHelper::SetSkillProps(world, missile, p.propHost.IsNull() ? p.host : p.propHost, p.damagePre);
    return missile;
}

// Spawns, then sets up the flight in that order, as the set-up writes to the entity. It does not
// derive `moveDir` from the two places: `Emit` does that for sub-missiles, and other callers bring
// their own.
Entity MissileUtility::SpawnLinnerMissile(MissileParams p, Vector2 startPos, Vector2 endPos, Entity targetEntity)
{
    const Entity missile = SpawnMissile(p);
    if (missile.IsNull() || !SetUpFlight(BattleWorld(), missile, p, startPos, endPos, targetEntity)) {
        return Entity::Null;
    }
    return missile;
}

Entity MissileUtility::SpawnSurroundMissile(MissileParams p, Vector2 startPos, Vector2 endPos, float angleSpeed,
                                            int32_t surroundDir)
{
    // Before the spawn, because the body's turn and the face direction are both taken from
    // `moveDir` there.
    PrepareOrbit(p, startPos, endPos);
    const Entity missile = SpawnMissile(p);
    if (!missile.IsNull()) {
        SetUpOrbit(BattleWorld(), missile, p, startPos, endPos, angleSpeed, surroundDir);
    }
    return missile;
}

void MissileUtility::ClearMissilePool(int32_t missileId)
{
    // Every row of the chain is visited once: a chain that leads back into itself ends there.
    std::vector<int32_t> visited;
    for (int32_t id = missileId; id >= 1 && std::find(visited.begin(), visited.end(), id) == visited.end();) {
        visited.push_back(id);
        const Row<SkillMissile> row = SkillMissile::Get(id);
        if (!row || row->MissileRes.empty()) {
            return;
        }
        const std::string key = BattleResource::GetSoureceEntityKey(row->MissileRes, row->MissileScale / RES_SCALE);
        // Only waiting units are disposed. Those in flight find no pool when they come back,
        // unless it has been made anew by then.
        if (Queue<Shared<MissileUnit>>* queue = State().pools.Find(key)) {
            DisposeAll(*queue);
            State().pools.Remove(key);
        }
        id = row->SonMissile;
    }
}

void MissileUtility::ClearMissilePool()
{
    // The routines would otherwise reach a world that the battle's end has taken down.
    for (const Engine::RoutineHandle& routine : std::exchange(State().routines, {})) {
        routine.Stop();
    }
    // Disposes through references to the queues and clears the map afterwards, so the map is not
    // changed while it is walked.
    for (auto& [key, queue] : State().pools) {
        DisposeAll(queue);
    }
    State().pools.Clear();
}

// Splits a row set to split on death. The ids and numbers of the row are tested here, so
// `EmitSubMissile` starts from a row that names a next missile.
void MissileUtility::OnMissileDead(int32_t missileId, Entity missileEntity, Vector2 pos, Vector2 moveDir)
{
    const Row<SkillMissile> row = SkillMissile::Get(missileId);
    if (row && row->SonType == kSubOnDeath && row->SonMissile > 0 && row->SonNum > 0) {
        EmitSubMissile(missileId, missileEntity, pos, moveDir);
    }
}

// The counterpart of `OnMissileDead` for rows that split on their tick; a missile may split this
// way many times in its life.
void MissileUtility::OnMissileTickDone(int32_t missileId, Entity missileEntity, Vector2 pos, Vector2 moveDir)
{
    const Row<SkillMissile> row = SkillMissile::Get(missileId);
    if (row && row->SonType == kSubOnTick && row->SonMissile > 0 && row->SonNum > 0) {
        EmitSubMissile(missileId, missileEntity, pos, moveDir);
    }
}

void MissileUtility::EmitSubMissile(int32_t missileId, Entity missileEntity, Vector2 pos, Vector2 moveDir)
{
    const Row<SkillMissile> row = SkillMissile::Get(missileId);
    const Row<SkillMissile> sub = row ? SkillMissile::Get(row->SonMissile) : Row<SkillMissile>{};
    if (!sub) {
        return;
    }
    EntityWorld& world = BattleWorld();
    const ECS::HitTargetComponent* lastHit =
        world.Exists(missileEntity) ? world.Find<ECS::HitTargetComponent>(missileEntity) : nullptr;
    // The unit hit last is left out of the search, so a missile that splits on a hit does not send
    // its parts straight back into it.
    const Entity excluded = lastHit ? lastHit->value : Entity::Null;
    const MissileParams p = GetParamsFromParent(world, missileEntity, missileId, row->SonMissile, pos, moveDir);
    // The direction type is read from the row of the sub-missile, whereas number, targets and
    // delay come from the parent's row.
    const Vector2 dir = FixMissileMoveDir(world, missileEntity, pos, moveDir, sub->MissileDirection);
    const List<TargetInfo>& targets = FindTargets(excluded, missileId, pos, dir, p.campType);
    // A split that finds no target emits nothing.
    if (targets.Count() == 0) {
        return;
    }
    const float delay = row->SonDelay / TIME_SCALE;
    if (delay > 0) {
        // Without the coroutine root a delayed split is dropped, not emitted at once.
        const Ref<OrvenKit::RootCoroutine> coro = OrvenKit::Root::coro();
        if (!coro) {
            return;
        }
        std::vector<Engine::RoutineHandle>& routines = State().routines;
        // Finished routines are dropped before each new one, so the list holds only what
        // `ClearMissilePool` may still have to stop.
        std::erase_if(routines, [](const Engine::RoutineHandle& routine) { return !routine.isRunning(); });
        routines.push_back(coro->RunCoroutine(EmitMissileWithDelay(targets, p, missileEntity, delay, pos, dir)));
        return;
    }
    // Copied: an emission may search again, and the search refills the list.
    auto aims = OrvenKit::GlobalBuffer<TargetInfo>::Get();
    aims.AddRange(targets);
    for (const TargetInfo& target : aims) {
        Emit(p, pos, target.pos, dir, target.entity);
    }
}

Entity MissileUtility::Emit(MissileParams p, Vector2 from, Vector2 to, Vector2 moveDir, Entity targetEntity)
{
    p.pos = from;
    // Keeps `moveDir` when the target lies exactly at the start, as a zero vector cannot be
    // normalised.
    p.moveDir = from != to ? Engine::Normalized(to - from) : moveDir;
    return SpawnLinnerMissile(p, from, to, targetEntity);
}

// Returns the shared list, which the next search clears and refills, so a caller that goes on to
// emit must copy it first. A missing row, a number of 0 or parameters of the wrong length give an
// empty list.
const List<TargetInfo>& MissileUtility::FindTargets(Entity excludeTarget, int32_t missileId, Vector2 pos,
                                                    Vector2 moveDir, UnitCampType campType)
{
    List<TargetInfo>& results = State().targets;
    results.Clear();
    const Row<SkillMissile> row = SkillMissile::Get(missileId);
    if (!row || row->SonNum == 0) {
        return results;
    }
    const OrvenKit::TArrayView<int32_t> para = row->SonTargetPara;
    switch (row->SonTarget) {
    case kSubAhead:
        // A single aim, whatever the row's number. Its distance is the length of `moveDir`, which
        // matters for a lob, since that is where it lands.
        results.Add({pos + moveDir, Entity::Null, false});
        break;
    case kSubEnemies:
        if (para.Length() == 5) {
            // The camp given is the missile's own, and the search is for the other one; any camp
            // but the player's aims at the player's.
            const UnitCampType enemies = campType == UnitCampType::player ? UnitCampType::enemy : UnitCampType::player;
            // The row gives the outer radius first and the inner second, while the search takes
            // them the other way round. Both are widened by the same margin.
            SearchTargets(results, excludeTarget, pos, moveDir, para[1] / DISTANCE_SCALE + SkillUtility::kSearchMargin,
                          para[0] / DISTANCE_SCALE + SkillUtility::kSearchMargin, static_cast<float>(para[2]),
                          row->SonNum, para[3], enemies, para[4] == 1);
            // Fills up with the first target when too few are found: for 4 missiles and targets A
            // and B, the list becomes A, B, A, A. With none found it stays empty.
            if (row->SonRepeat == 1 && results.Count() > 0) {
                const TargetInfo first = results[0];
                while (results.Count() < row->SonNum) {
                    results.Add(first);
                }
            }
        }
        break;
    case kSubCircle:
        if (para.Length() == 5) {
            SkillUtility::CirclePoints(results, pos, moveDir, para, row->SonNum);
        }
        break;
    case kSubRing:
        if (para.Length() == 2) {
            const float a = para[0] / DISTANCE_SCALE;
            const float b = para[1] / DISTANCE_SCALE;
            for (int32_t i = 0; i < row->SonNum; ++i) {
                // The two radii may stand in the row in either order, hence the min and max. These
                // aims carry no entity, so nothing homes onto them.
                results.Add(
                    {RandomHelper::GetPointsWithCircle(pos, std::min(a, b), std::max(a, b)), Entity::Null, false});
            }
        }
        break;
    default:
        break;
    }
    return results;
}

// Appends up to `num` units of `campType`, those within `minRadius` before those further out. With
// an inner radius of 3 and units found at 2, 5, 1 and 7, three targets come out as 2, 1, 5 when
// there is no shuffle.
void MissileUtility::SearchTargets(List<TargetInfo>& results, Entity excludeTarget, Vector2 center, Vector2 moveDir,
                                   float minRadius, float maxRadius, float angle, int32_t num, int32_t selectType,
                                   UnitCampType campType, bool needFixPos)
{
    MissileState& state = State();
    state.near.clear();
    state.far.clear();
    for (const SearchData& found :
         GameWorld::sharedInstance().Search(center, moveDir, maxRadius, angle, static_cast<int32_t>(campType), 0)) {
        if (found.entity != excludeTarget) {
            (found.distance <= minRadius ? state.near : state.far).push_back(found);
        }
    }
    // Each group is shuffled on its own, so even a random choice takes the near units first. Other
    // select types keep the order of the search.
    if (selectType == 0) {
        SkillUtility::ListRandom(state.near);
        SkillUtility::ListRandom(state.far);
    }
    for (const std::vector<SearchData>* pool : {&state.near, &state.far}) {
        for (const SearchData& candidate : *pool) {
            if (results.Count() >= num) {
                return;
            }
            // Compares with the results too, so a unit that is found twice or is already listed
            // takes up one place.
            const bool listed = std::any_of(results.begin(), results.end(),
                                            [&](const TargetInfo& aim) { return aim.entity == candidate.entity; });
            if (!listed) {
                results.Add({candidate.pos, candidate.entity, needFixPos});
            }
        }
    }
}

// Builds parameters from a row, with the caller's values taking precedence. A negative value means
// "take the row's": damage -1 becomes the row's damage over its scale, while damage 0 stays 0. An
// unknown id gives default parameters.
MissileParams MissileUtility::CreateMissileParams(int32_t missileId, Entity host, Entity propHost, Vector2 pos,
                                                  Vector2 moveDir, int32_t skillId, float speed, float damage,
                                                  float hurtInterval, float explodeRange, bool isHitBack,
                                                  UnitCampType campType, float missileLifeDistance, int32_t hitType,
                                                  float damageFix)
{
    const Row<SkillMissile> row = SkillMissile::Get(missileId);
    if (!row) {
        return {};
    }
    MissileParams p;
    p.missileId = missileId;
    p.skillId = skillId;
    p.host = host;
    p.propHost = propHost;
    p.pos = pos;
    p.moveDir = moveDir;
    p.speed = speed < 0 ? row->MissileSpeed / SPEED_SCALE : speed;
    p.damage = damage < 0 ? row->Damage / DAMAGE_SCALE : damage;
    p.hurtInterval = hurtInterval < 0 ? row->MissileTick / TIME_SCALE : hurtInterval;
    p.explodeRange = explodeRange < 0 ? row->ExplodeRange / DISTANCE_SCALE : explodeRange;
    p.missileLifeDistance = missileLifeDistance < 0 ? row->MissileLong / DISTANCE_SCALE : missileLifeDistance;
    // There is no override for this share: it comes from the row in each case.
    p.damagePre = row->DamagePre / DAMAGE_SCALE;
    p.damageFix = damageFix;
    p.isHitBack = isHitBack;
    p.campType = campType;
    p.hitType = hitType;
    return p;
}

// Gives a spawned missile what its flight type needs, and returns false only if the row or the
// entity does not exist. A null target is allowed; a homing missile then flies without steering.
bool MissileUtility::SetUpFlight(EntityWorld& world, Entity missile, const MissileParams& p, Vector2 start, Vector2 end,
                                 Entity targetEntity)
{
    const Row<SkillMissile> row = SkillMissile::Get(p.missileId);
    if (!row || !world.Exists(missile)) {
        return false;
    }
    // Worked out before the components are added, because the same answer decides both what is
    // added and what is set below.
    const bool homes = !targetEntity.IsNull() && row->MissileTypePra.Length() == 4;
    float launch = 0;
    float ground = 0;
    float time = 0;
    if (row->MissileType == kParabola) {
        const float degrees =
            row->MissileTypePra.Length() == 1 ? static_cast<float>(row->MissileTypePra[0]) : kDefaultLaunchDegrees;
        launch = degrees * kDegToRad;
        // The part of the speed that covers ground. At speed 10 and 60 degrees it is 5, so a
        // target 10 away is reached in 2 seconds.
        ground = p.speed * std::cos(launch);
        // A lob that makes no headway (no speed, or straight up) never lands: it flies as the missile it is.
        time = ground > 0 ? Engine::Distance(start, end) / ground : 0;
    }
    // In one move, as the missile's own components are.
    world.EnsureAll(missile, FlightComponents(*row, homes, time > 0));
    world.Set(missile, ECS::StopMoveComponent{false, 0, 0});
    switch (row->MissileType) {
    case kStraight:
        world.Set(missile, ECS::SpeedComponent{p.speed});
        break;
    case kHoming:
        world.Set(missile, Position2D(start));
        world.Set(missile, ECS::SpeedComponent{p.speed});
        if (homes) {
            const auto& pra = row->MissileTypePra;
            world.Set(missile, ECS::MoveToTargetComponent{targetEntity, pra[0] / TIME_SCALE, pra[1] / TIME_SCALE, 0,
                                                          pra[2] / ANGLE_SCALE, pra[3] / TIME_SCALE, 0});
        }
        break;
    case kParabola:
        // Also false when start and end are the same place, which keeps the normalising and the
        // division below from working on zero.
        if (time > 0) {
            const Vector2 across = Engine::Normalized(end - start) * ground;
            const float lift = p.speed * std::sin(launch);
            // The downward pull is chosen so that the height is back at 0 exactly at `time`: a
            // lift of 8.66 over 2 seconds needs -8.66, and 8.66 * 2 - 8.66 * 2 * 2 / 2 = 0.
            world.Set(missile, ECS::ParabolaComponent{time, -2 * lift / time, Vector3(across.x, across.y, lift),
                                                      Vector3(start.x, start.y, 0)});
            world.Set(missile, Position2D(start));
            // Replaces the life set by `SpawnMissile`, so the lob ends as it lands.
            world.Set(missile, ECS::LifeAuth{time, true});
        }
        break;
    default:
        break;
    }
    return true;
}

void MissileUtility::PrepareOrbit(MissileParams& p, Vector2 start, Vector2 end)
{
    // The direction points outwards from the centre to the place where the orbit begins. It is not
    // normalised, as `FacingOf` does that.
    p.moveDir = end - start;
}

void MissileUtility::SetUpOrbit(EntityWorld& world, Entity missile, const MissileParams& p, Vector2 start, Vector2 end,
                                float angleSpeed, int32_t surroundDir)
{
    if (!world.Exists(missile)) {
        return;
    }
    // The arm gives both the radius and the starting angle. From (0, 0) to (0, -2) the radius is
    // 2, and the angle of -90 degrees is brought to 270 before it is stored in radians.
    const Vector2 arm = end - start;
    float degrees = std::atan2(arm.y, arm.x) / kDegToRad;
    if (degrees < 0) {
        degrees += 360;
    }
    // Added here rather than set, since it is not among the components of the spawn. `start` only
    // shapes the arm; what is stored to orbit around is the host.
    world.Add(missile, ECS::BulletSurroundComponent{Engine::Length(arm), angleSpeed * kDegToRad, -surroundDir,
                                                    degrees * kDegToRad, p.host});
}

// Builds a sub-missile's parameters from what its parent still carries. A parent without a skill
// component, or whose host is gone, gives default parameters.
MissileParams MissileUtility::GetParamsFromParent(const EntityWorld& world, Entity parent, int32_t parentId,
                                                  int32_t subId, Vector2 start, Vector2 moveDir)
{
    const std::optional<ECS::SkillComponent> skill =
        world.Exists(parent) ? world.TryGet<ECS::SkillComponent>(parent) : std::nullopt;
    if (!skill || !world.Exists(skill->hostEntity)) {
        return {};
    }
    const std::optional<ECS::Unit_CampType> camp = world.TryGet<ECS::Unit_CampType>(parent);
    // A parent without a camp counts as the enemy's.
    const auto campType = camp ? static_cast<UnitCampType>(camp->type) : UnitCampType::enemy;
    if (subId != parentId) {
        // A different missile takes speed, damage, interval, range and distance from its own row,
        // hence the -1 for each. Host, skill, camp and fixed damage carry over from the parent.
        return CreateMissileParams(subId, skill->hostEntity, skill->propEntity, start, moveDir, skill->skillId, -1, -1,
                                   -1, -1, false, campType, -1, 0, skill->hurtFix);
    }
    // A missile that splits into copies of itself passes on how it flies and hurts.
    const auto speed = world.TryGet<ECS::SpeedComponent>(parent);
    const auto interval = world.TryGet<ECS::DamageCoolDownComponent>(parent);
    const auto explosion = world.TryGet<ECS::DamageWhenDeadComponent>(parent);
    const auto bullet = world.TryGet<ECS::BulletComponent>(parent);
    const auto hitType = world.TryGet<ECS::HitType>(parent);
    // A component the parent lacks is passed as -1, which falls back to the row. A lob, for one,
    // gets no speed component from `SetUpFlight`.
    return CreateMissileParams(subId, skill->hostEntity, skill->propEntity, start, moveDir, skill->skillId,
                               speed ? speed->value : -1, skill->hurt, interval ? interval->coolInterval : -1,
                               explosion ? explosion->range : -1, skill->hitBack, campType,
                               bullet ? bullet->lifeDistance : -1, hitType ? hitType->type : 0, skill->hurtFix);
}

// Derives the direction of a split from where the missile is as seen from its host, not from how
// it flew. If the missile or its host is gone, `moveDir` is returned unchanged.
Vector2 MissileUtility::FixMissileMoveDir(const EntityWorld& world, Entity missile, Vector2 pos, Vector2 moveDir,
                                          int32_t subMissileDirType)
{
    const std::optional<ECS::SkillComponent> skill =
        world.Exists(missile) ? world.TryGet<ECS::SkillComponent>(missile) : std::nullopt;
    if (!skill || !world.Exists(skill->hostEntity)) {
        return moveDir;
    }
    const std::optional<Position2D> hostPos = world.TryGet<Position2D>(skill->hostEntity);
    // A host without a position counts as standing at the origin. The length is kept, so the
    // result is as long as the distance to the host.
    const Vector2 r = pos - (hostPos ? hostPos->Value : Vector2{});
    // Type 1 turns the outward direction a quarter clockwise, 2 a quarter the other way, 3 points
    // back at the host, and the rest go straight out. For r = (2, 1) these are (1, -2), (-1, 2),
    // (-2, -1) and (2, 1).
    switch (subMissileDirType) {
    case 1:
        return {r.y, -r.x};
    case 2:
        return {-r.y, r.x};
    case 3:
        return {-r.x, -r.y};
    default:
        return r;
    }
}

} // namespace TansyGame
