// The spawning of monster records: records from rows, templates, and the entities and units made from them.

#include "engine/entities/EntityWorld.h"
#include "fix2d/shapes/Collider.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Monster.h"
#include "game/tables/SkillMonster.h"
#include "game/tables/runtime/Scales.h"
#include "game/units/MonsterUnit.h"
#include "game/units/Unit.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/collections/List.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteTweens.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

constexpr int32_t kHpCur = static_cast<int32_t>(UnitPropTypeIndex::CUR_HP);
constexpr int32_t kHpMax = static_cast<int32_t>(UnitPropTypeIndex::MAX_HP);
constexpr int32_t kAtk = static_cast<int32_t>(UnitPropTypeIndex::ATK);
constexpr int32_t kSpeed = static_cast<int32_t>(UnitPropTypeIndex::SPEED);
constexpr int32_t kPropCount = static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX);

/// Property indexes come from tables: one that names no property is left out rather than growing a buffer to it.
bool IsPropIndex(int32_t index)
{
    return index >= 0 && index < kPropCount;
}

/// The states that a monster passes through on its way from its spawn to its end, in the order in which its
/// components change along each way: a hit's flash and then its squash, which stay on it; what links to it, such as a
/// mark that a skill aims with; and its death, either in place (stopped, its body taken from the physics, then given
/// the time its dying lasts) or at once (given its time straight away, as when the crowd's keeper removes it).
std::span<const Engine::ComponentChanges> PassingStates()
{
    using Engine::ComponentChange;
    using Engine::ComponentTypes;
    const auto change = [](const Engine::ComponentSet& added, const Engine::ComponentSet& removed = {}) {
        return ComponentChange{.added = added, .removed = removed};
    };
    static const std::array hurt{
        change(ComponentTypes::SetOf<SSR::TweenColorData>()),
        change(ComponentTypes::SetOf<SSR::TweenColorData, SSR::TweenScale>()),
    };
    static const std::array linked{change(ComponentTypes::SetOf<Engine::EntityBuffer<LinkedGroup>>())};
    static const Engine::ComponentSet stopped = ComponentTypes::SetOf<DeadTag, StopMoveComponent, PhysicsMassBake>();
    static const Engine::ComponentSet bodiless = ComponentTypes::SetOf<Rook::Fix2D::PhysicsColliderBlob>();
    static const std::array dying{
        change(ComponentTypes::SetOf<DeadTag>()),
        change(stopped, bodiless),
        change(stopped | ComponentTypes::SetOf<LifeAuth>(), bodiless),
        change(ComponentTypes::SetOf<DeadTag, LifeAuth>()),
    };
    static const std::array<Engine::ComponentChanges, 3> ways{hurt, linked, dying};
    return ways;
}

/// The states that a monster made as a unit passes through: only its dying, in place or at once, since a hit neither
/// flashes nor squashes a unit's model and none comes in crowds. A body without mass, as an event's shrine has, keeps
/// none as it is stopped. The shrine dies as its life ends, a minute after it came.
std::span<const Engine::ComponentChanges> UnitsPassingStates(bool massive)
{
    if (massive) {
        static const std::array<Engine::ComponentChanges, 1> ways{PassingStates().back()};
        return ways;
    }
    using Engine::ComponentChange;
    using Engine::ComponentTypes;
    static const Engine::ComponentSet stopped = ComponentTypes::SetOf<DeadTag, StopMoveComponent>();
    static const Engine::ComponentSet bodiless = ComponentTypes::SetOf<Rook::Fix2D::PhysicsColliderBlob>();
    static const std::array dying{
        ComponentChange{.added = ComponentTypes::SetOf<DeadTag>()},
        ComponentChange{.added = stopped, .removed = bodiless},
        ComponentChange{.added = stopped | ComponentTypes::SetOf<LifeAuth>(), .removed = bodiless},
        ComponentChange{.added = ComponentTypes::SetOf<DeadTag, LifeAuth>()},
    };
    static const std::array<Engine::ComponentChanges, 1> ways{dying};
    return ways;
}

/// The states of `PassingStates` that much of a crowd is in at once: a monster that has been hit keeps its squash for
/// the rest of its life, and those that die of their hits wait out their dying, in place or at once, with it; in a
/// crowd of a thousand, those that the crowd's keeper takes away unhit wait out theirs too. Their tables take their
/// share of the crowd's room with it, where the crowd's first seconds took each there in one step of some 42 lists.
/// The others hold a few at a time and keep their few rows.
std::span<const Engine::ComponentChange> CrowdedStates()
{
    using Engine::ComponentChange;
    using Engine::ComponentTypes;
    static const Engine::ComponentSet squashed = ComponentTypes::SetOf<SSR::TweenColorData, SSR::TweenScale>();
    static const Engine::ComponentSet bodiless = ComponentTypes::SetOf<Rook::Fix2D::PhysicsColliderBlob>();
    static const std::array crowded{
        ComponentChange{.added = squashed},
        ComponentChange{.added =
                            squashed | ComponentTypes::SetOf<DeadTag, StopMoveComponent, PhysicsMassBake, LifeAuth>(),
                        .removed = bodiless},
        ComponentChange{.added = squashed | ComponentTypes::SetOf<DeadTag, LifeAuth>()},
        ComponentChange{.added = ComponentTypes::SetOf<DeadTag, LifeAuth>()},
    };
    return crowded;
}

/// The states in which a monster's dying ends, as it is removed and the links that it holds are taken off
/// (`LifeSystem::RemoveAllLinkedEntity`): dying in place or at once, unhit, flashed or squashed, without the links. A
/// monster spawned with links, as one with skills is, comes to them from its own states; one linked only later comes
/// back to a state of `PassingStates`.
std::span<const Engine::ComponentChange> UnlinkedEnds()
{
    using Engine::ComponentChange;
    using Engine::ComponentTypes;
    static const Engine::ComponentSet links = ComponentTypes::SetOf<Engine::EntityBuffer<LinkedGroup>>();
    static const Engine::ComponentSet bodiless = ComponentTypes::SetOf<Rook::Fix2D::PhysicsColliderBlob>();
    static const Engine::ComponentSet inPlace =
        ComponentTypes::SetOf<DeadTag, StopMoveComponent, PhysicsMassBake, LifeAuth>();
    static const Engine::ComponentSet atOnce = ComponentTypes::SetOf<DeadTag, LifeAuth>();
    static const Engine::ComponentSet flashed = ComponentTypes::SetOf<SSR::TweenColorData>();
    static const Engine::ComponentSet squashed = ComponentTypes::SetOf<SSR::TweenColorData, SSR::TweenScale>();
    static const std::array ends{
        ComponentChange{.added = inPlace, .removed = bodiless | links},
        ComponentChange{.added = inPlace | flashed, .removed = bodiless | links},
        ComponentChange{.added = inPlace | squashed, .removed = bodiless | links},
        ComponentChange{.added = atOnce, .removed = links},
        ComponentChange{.added = atOnce | flashed, .removed = links},
        ComponentChange{.added = atOnce | squashed, .removed = links},
    };
    return ends;
}

bool IsBoss(int32_t monsterType)
{
    return monsterType == 2 || monsterType == 3;
}

UnitCampType CampOf(int32_t camp)
{
    switch (camp) {
    case 1:
        return UnitCampType::player;
    case 2:
        return UnitCampType::enemy;
    default:
        return UnitCampType::unkown;
    }
}

float ValueAt(const MonsterEntityInfo& info, UnitPropTypeIndex type)
{
    for (size_t i = 0; i < info.propIndices.size() && i < info.propValues.size(); ++i) {
        if (info.propIndices[i] == static_cast<int32_t>(type)) {
            return info.propValues[i];
        }
    }
    return 0;
}

/// Mirrors the sprite so that it faces along `dir`.
void FaceSprite(Engine::EntityWorld& manager, Entity entity, Vector2 dir)
{
    if (SSR::SpriteSheetScale* scale =
            manager.Has<SSR::SpriteSheetScale>(entity) ? &manager.Edit<SSR::SpriteSheetScale>(entity) : nullptr) {
        const float width = std::fabs(scale->value.x);
        scale->value.x = dir.x > 0 ? width : -width;
    }
}

/// A friendly monster reports its collisions. Its collider is its own from then on, since the template's is shared.
void EnableCollisionEvents(Engine::EntityWorld& manager, Entity entity)
{
    const auto* blob = manager.Find<Rook::Fix2D::PhysicsColliderBlob>(entity);
    if (!blob || !blob->Collider) {
        return;
    }
    auto own = MakeShared<Rook::Fix2D::Collider>(*blob->Collider);
    Rook::Fix2D::PhysicsMaterial material = own->Material();
    material.Flags |= Rook::Fix2D::MaterialFlags::EnableCollisionEvents;
    own->SetMaterial(material);
    manager.Add(entity, Rook::Fix2D::PhysicsColliderBlob{own});
}

} // namespace

MonsterEntityInfo MonsterFactory::CreateMonsterBaseInfo(const DBConfig::Monster& cfg)
{
    MonsterEntityInfo info;
    FillMonsterBaseInfo(info, cfg);
    return info;
}

void MonsterFactory::FillMonsterBaseInfo(MonsterEntityInfo& info, const DBConfig::Monster& cfg)
{
    // Every field starts anew, but the lists and the path keep their room.
    std::vector<int32_t> propIndices = std::move(info.propIndices);
    std::vector<float> propValues = std::move(info.propValues);
    std::vector<int32_t> skills = std::move(info.skills);
    std::string ringPath = std::move(info.ringPath);
    info = MonsterEntityInfo{};
    propIndices.clear();
    propValues.clear();
    info.propIndices = std::move(propIndices);
    info.propValues = std::move(propValues);
    info.skills = std::move(skills);
    info.ringPath = std::move(ringPath);

    info.id = cfg.id;
    info.scale = DBConfig::FromHundredths(cfg.ResScale);
    info.lifeTime = DBConfig::FromMilliseconds(cfg.LifeTime);
    info.moveSpeed = DBConfig::FromHundredths(cfg.SpdMonster);
    info.speedMin = DBConfig::FromHundredths(cfg.SpdMinMonster);
    info.speedLimit = info.moveSpeed > info.speedMin;
    info.skills.assign(cfg.Skill.begin(), cfg.Skill.end());
    info.hitBackCoolDown = DBConfig::FromMilliseconds(cfg.RepelCd);
    info.lockFaceDir = cfg.FaceType == 0;
    info.mass = static_cast<float>(cfg.Mass);
    info.monsterType = cfg.Type;
    info.arrowNum = cfg.UiMark;
    info.ringPath.assign(cfg.RingRes);
    info.ringScale = DBConfig::FromHundredths(cfg.RingSacal);
    if (cfg.RingOffset.Length() == 2) {
        info.ringOffeset = {DBConfig::FromHundredths(cfg.RingOffset[0]), DBConfig::FromHundredths(cfg.RingOffset[1])};
    }
    info.isReflection = cfg.MoveType == 1;
    info.shadowHight = DBConfig::FromHundredths(cfg.ShadowHeight);
    info.shadowOffsetX = DBConfig::FromHundredths(cfg.ShadowOffset);
    info.shadowScaleX = DBConfig::FromHundredths(cfg.ShadowXScale);
    info.campType = CampOf(cfg.Camp);
    info.damageCoolDown = DBConfig::FromMilliseconds(cfg.AtkCd);
    info.skillRange = DBConfig::FromHundredths(cfg.KillRange);
    info.bornTime = DBConfig::FromMilliseconds(cfg.Borntime);
    info.hpInfinite = cfg.HpType == 1;
    info.raceType = cfg.Race;
}

MonsterEntityInfo MonsterFactory::CreateMonsterInfo(const DBConfig::Monster& cfg, Vector2 pos, Vector2 moveDir,
                                                    float atk, float hp, UnitCampType campType, MonsterProps* props,
                                                    int32_t timeLineId, bool gameEndWhenDead, bool lockByTimeLine)
{
    MonsterEntityInfo info;
    FillMonsterInfo(info, cfg, pos, moveDir, atk, hp, campType, props, timeLineId, gameEndWhenDead, lockByTimeLine);
    return info;
}

void MonsterFactory::FillMonsterInfo(MonsterEntityInfo& info, const DBConfig::Monster& cfg, Vector2 pos,
                                     Vector2 moveDir, float atk, float hp, UnitCampType campType, MonsterProps* props,
                                     int32_t timeLineId, bool gameEndWhenDead, bool lockByTimeLine)
{
    FillMonsterBaseInfo(info, cfg);
    info.timeLineId = timeLineId;
    info.gameEnd = gameEndWhenDead;
    info.hp = hp;
    info.atk = atk;
    info.position = pos;
    if (campType != UnitCampType::unkown) {
        info.campType = campType;
    }
    const float length = std::sqrt(moveDir.x * moveDir.x + moveDir.y * moveDir.y);
    info.dir = length > 0 ? Vector2{moveDir.x / length, moveDir.y / length} : Vector2{1, 0};
    if (lockByTimeLine) {
        info.lockFaceDir = true;
    }
    if (info.monsterType == 4) {
        info.mass = 0;
        info.atk = 0;
    }
    if (props) {
        for (const TArrayView<int32_t> row : cfg.Props) {
            if (row.Length() == 2 && row[0] > 0) {
                props->GetOrAdd(row[0]).value += static_cast<float>(row[1]);
            }
        }
    }
    FixProps(info, props);
}

void MonsterFactory::FixProps(MonsterEntityInfo& info, const MonsterProps* props)
{
    if (!props) {
        return;
    }
    info.propIndices = {kSpeed, kAtk, kHpCur, kHpMax};
    info.propValues = {info.moveSpeed, info.atk, info.hp, info.hp};
    for (const auto& [key, change] : *props) {
        const float m = 1 + change.percent / 10000;
        switch (key) {
        case kHpCur:
        case kHpMax:
            info.hp = m * info.hp + change.value;
            info.propValues[2] = info.hp;
            info.propValues[3] = info.hp;
            break;
        case kAtk:
            info.atk = m * info.atk + change.value;
            info.propValues[1] = info.atk;
            break;
        case kSpeed: {
            const float speed = m * info.moveSpeed + change.value;
            info.speedMin += speed - info.moveSpeed;
            info.moveSpeed = speed;
            info.propValues[0] = speed;
            break;
        }
        default:
            if (IsPropIndex(key)) {
                info.propIndices.push_back(key);
                info.propValues.push_back(change.value);
            }
            break;
        }
    }
}

namespace {

/// The components that a monster of this record needs on top of its template's.
Engine::ComponentSet SpawnedComponents(const MonsterEntityInfo& info)
{
    using Engine::ComponentTypes;
    Engine::ComponentSet added =
        ComponentTypes::SetOf<Engine::EntityBuffer<PropElementData>, TimeLineCompoent, MonsterTypeComponent,
                              BodyScaleComponent, DamageCoolDownComponent, HitBackCoolDownComponent, SpeedComponent,
                              StopMoveComponent, SpeedLimitComponent, FaceDirComponent, Layer_Tag_Monster,
                              SkillPropComponent, KillSelfCompnent, Position2DBake, MonsterBornTimeComponent,
                              Unit_CampType, MonsterRaceComponent>();
    if (info.hp > 0) {
        added |= ComponentTypes::SetOf<HealthComponent>();
    }
    if (info.campType == UnitCampType::enemy) {
        added |= ComponentTypes::SetOf<EnemyComponent, MoveToPlayerComponent>();
    }
    added |= IsBoss(info.monsterType) ? ComponentTypes::SetOf<BossComponent>()
                                      : ComponentTypes::SetOf<MonsterComponent, OutViewLifeTime>();
    if (info.lifeTime > 0) {
        added |= ComponentTypes::SetOf<MonsterLifeTimeCompoent>();
    }
    if (info.isReflection) {
        added |= ComponentTypes::SetOf<ReflectionTypeComponent>();
    }
    return added;
}

} // namespace

void MonsterFactory::AddComponents(Entity entity, const MonsterEntityInfo& info)
{
    Engine::EntityWorld& manager = BattleWorld();
    if (!manager.Exists(entity)) {
        return;
    }
    // In one move: added one at a time, the first monster of a kind passed through a new table for each.
    manager.EnsureAll(entity, SpawnedComponents(info));
}

Entity MonsterFactory::CreateMonsterTemplate(std::string_view resPath, float scale, const MonsterEntityInfo& info)
{
    const Ref<BattleResource> resource = BattleResource::TryGet();
    if (!resource) {
        return {};
    }
    // The shared sprite serves every monster and missile of this picture: the monster's components go on a copy.
    const Entity own = resource->CreateOwnSpriteEntity(resPath, scale);
    AddComponents(own, info);
    return own;
}

void MonsterFactory::SpawnMonster(Entity srcEntity, std::span<const MonsterEntityInfo> infos,
                                  const std::vector<int32_t>& buffs, const std::vector<int32_t>& effects,
                                  std::vector<Entity>* entities, size_t room)
{
    Engine::EntityWorld& manager = BattleWorld();
    if (!manager.Exists(srcEntity) || infos.empty()) {
        return;
    }
    // The clones wait in the template's table, less its tag, each until it is set up: it takes room for them all at
    // once, where a row's first spawn of sixty grew it by steps.
    using Engine::ComponentTypes;
    manager.MakeAhead(manager.ComponentsOf(srcEntity) &
                          ~(ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>()),
                      infos.size());
    auto spawned = GlobalBuffer<Entity>::Get();
    for (size_t i = 0; i < infos.size(); ++i) {
        spawned.Add(manager.Clone(srcEntity));
    }
    // Each sprite takes a slot of its sheet's buffers; a template without a known material is not drawn.
    auto slots = GlobalBuffer<int32_t>::Get();
    int32_t bufferEntity = 0;
    const SSR::SpriteSheetMaterial* material = manager.Find<SSR::SpriteSheetMaterial>(srcEntity);
    const bool drawn = material && SSR::DynamicBufferManager::CheckMaterial(material->material);
    if (drawn) {
        const Ref<Material> sheet = material->material;
        SSR::DynamicBufferManager::UpdateBuffers(sheet, slots, static_cast<int32_t>(spawned.size()));
        bufferEntity = SSR::DynamicBufferManager::GetEntityBufferID(sheet);
    }
    for (size_t i = 0; i < spawned.size(); ++i) {
        const Entity entity = spawned[static_cast<int64_t>(i)];
        const MonsterEntityInfo& info = infos[i];
        if (drawn && static_cast<int32_t>(i) < slots.Count()) {
            manager.Add(entity, SSR::BufferHook{slots[static_cast<int32_t>(i)], bufferEntity});
        }
        if (SSR::SpriteSheetScale* scale =
                manager.Has<SSR::SpriteSheetScale>(entity) ? &manager.Edit<SSR::SpriteSheetScale>(entity) : nullptr) {
            scale->value.z = info.shadowOffsetX;
            scale->value.w = info.shadowHight;
        }
        if (SSR::SpriteMatrix* matrix =
                manager.Has<SSR::SpriteMatrix>(entity) ? &manager.Edit<SSR::SpriteMatrix>(entity) : nullptr) {
            matrix->matrix.x = info.position.x;
            matrix->matrix.y = info.position.y;
            matrix->matrix.w = info.shadowScaleX;
        }
        SetMonsterInfo(entity, info);
        AddBuff(entity, buffs);
        AddEffect(entity, effects);
        // Monsters come in crowds and pass through states, hurt and dying, whose tables are made with the first of a
        // kind and take room for their share of the crowd at once, rather than being made or reaching new highs by
        // steps in the middle of a fight.
        manager.GrowChangesWith(entity, PassingStates(), CrowdedStates());
        if (entities) {
            entities->push_back(entity);
        }
    }
    // The row's monsters' table has the room of its first spawns from the battle's start, and takes the row's whole
    // room at once when it could not take another spawn like this one: a row that the hero keeps down to a few never
    // does, and one that comes minutes in or never holds little until then.
    if (room > 0 && spawned.size() > 0 && manager.Exists(spawned[0]) &&
        manager.RoomLike(spawned[0]) < manager.CountLike(spawned[0]) + infos.size()) {
        const size_t had = manager.RoomLike(spawned[0]);
        manager.ReserveLike(spawned[0], room);
        // What links to each of them, its skills and an elite's ring, takes the same step.
        const size_t more = manager.RoomLike(spawned[0]) - had;
        if (const auto* linked = manager.Find<Engine::EntityBuffer<LinkedGroup>>(spawned[0]); linked && more > 0) {
            for (int32_t i = 0; i < linked->size(); ++i) {
                const Entity follower = (*linked)[i].Value;
                manager.ReserveLike(follower, manager.RoomLike(follower) + more);
            }
        }
    }
}

namespace {

/// The tables that one monster passes through on its way through `SpawnMonster`, followed on sets of components
/// rather than on an entity, each made ahead as it is reached.
class SpawnPath {
public:
    SpawnPath(Engine::EntityWorld& world, const Engine::ComponentSet& cloned, size_t clones = 1)
        : m_world(world), m_at(cloned)
    {
        m_world.MakeAhead(m_at, clones);
    }

    template <class T>
    bool Has() const
    {
        return m_at[Engine::ComponentTypes::Of<T>()];
    }
    /// One `Add` or `Ensure`: a move of its own when the component is new.
    template <class T>
    void Add()
    {
        Reach(m_at | Engine::ComponentTypes::SetOf<T>());
    }
    template <class T>
    void Remove()
    {
        Reach(m_at & ~Engine::ComponentTypes::SetOf<T>());
    }
    /// One `EnsureAll`.
    void AddAll(const Engine::ComponentSet& added) { Reach(m_at | added); }
    const Engine::ComponentSet& at() const { return m_at; }

private:
    void Reach(const Engine::ComponentSet& next)
    {
        if (next != m_at) {
            m_at = next;
            m_world.MakeAhead(m_at, 1);
        }
    }

    Engine::EntityWorld& m_world;
    Engine::ComponentSet m_at;
};

/// The steps of `SetEntityBaseData` on a path.
void FollowBaseData(SpawnPath& path, const MonsterEntityInfo& info)
{
    if (info.campType == UnitCampType::player) {
        path.Remove<MoveToPlayerComponent>();
    }
    path.Add<MonsterBornTimeComponent>();
    path.Add<TimeLineCompoent>();
    path.Add<MonsterTypeComponent>();
    path.Add<MonsterRaceComponent>();
    path.Add<BodyScaleComponent>();
    path.Add<DamageCoolDownComponent>();
    path.Add<HitBackCoolDownComponent>();
    path.Add<SpeedComponent>();
    path.Add<StopMoveComponent>();
    path.Add<SpeedLimitComponent>();
    path.Add<FaceDirComponent>();
    path.Add<Position2D>();
    path.Add<Unit_CampType>();
    if (info.hp > 0) {
        path.Add<HealthComponent>();
    }
    if (info.lifeTime > 0) {
        path.Add<MonsterLifeTimeCompoent>();
    }
    if (path.Has<Rook::Fix2D::PhysicsMass>()) {
        path.Add<PhysicsMassBake>();
    }
    if (info.skillRange > 0) {
        path.Add<KillSelfCompnent>();
    }
}

} // namespace

void MonsterFactory::MakeSpawnAhead(Entity srcEntity, const MonsterEntityInfo& info, size_t room, size_t clones)
{
    Engine::EntityWorld& manager = BattleWorld();
    if (!manager.Exists(srcEntity)) {
        return;
    }
    using Engine::ComponentTypes;
    // Each step below stands for one structural change of `SpawnMonster` and what it calls, in their order. A step
    // that no longer matches costs only the tables that the spawn then makes itself, as it did before.
    const Engine::ComponentSet leftOut = ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>();
    SpawnPath path(manager, manager.ComponentsOf(srcEntity) & ~leftOut, clones);
    const SSR::SpriteSheetMaterial* material = manager.Find<SSR::SpriteSheetMaterial>(srcEntity);
    if (material && SSR::DynamicBufferManager::CheckMaterial(material->material)) {
        path.Add<SSR::BufferHook>();
    }
    FollowBaseData(path, info);
    // SetEntityProp.
    if (!info.propIndices.empty() && info.propIndices.size() == info.propValues.size()) {
        path.Add<Engine::EntityBuffer<PropElementData>>();
    }
    path.Add<SkillPropComponent>();
    // SetEntitySkill: each skill links to its monster.
    for (const int32_t skillId : info.skills) {
        if (const auto row = DBConfig::SkillMonster::Get(skillId);
            row && MonsterSkill::CheckAndGetSkillType(*row) != MonsterSkill::None) {
            MonsterSkill::MakeAhead(skillId, info.scale, room);
            path.Add<Engine::EntityBuffer<LinkedGroup>>();
        }
    }
    if (IsBoss(info.monsterType)) {
        path.Add<BossComponent>();
    } else {
        path.Add<MonsterComponent>();
        // An elite's ring links to it.
        if (info.monsterType == 1 && !info.ringPath.empty()) {
            path.Add<Engine::EntityBuffer<LinkedGroup>>();
            MakeMarkAhead(info.ringPath, info.ringScale * info.scale);
        }
    }
    manager.MakeAhead(path.at(), room);
    manager.GrowChangesAhead(path.at(), PassingStates(), CrowdedStates());
    // The last step of one spawned with links, as it is removed: a table found already (that of a kind without the
    // links) keeps its room, and one made here holds the few that are removed in a frame.
    if (path.Has<Engine::EntityBuffer<LinkedGroup>>()) {
        for (const Engine::ComponentChange& end : UnlinkedEnds()) {
            manager.MakeAhead((path.at() | end.added) & ~end.removed, 1);
        }
    }
}

void MonsterFactory::MakeMarkAhead(std::string_view resPath, float scale)
{
    const Ref<BattleResource> resource = BattleResource::TryGet();
    Engine::EntityWorld& manager = BattleWorld();
    const Entity prototype = resource ? resource->TryCreateSpriteEntity(resPath, scale) : Entity{};
    if (!manager.Exists(prototype)) {
        return;
    }
    // `CreateMonsterMark` and the link to its monster: the clone takes a slot of its sheet, a place, and its link.
    using Engine::ComponentTypes;
    SpawnPath path(manager, manager.ComponentsOf(prototype) &
                                ~(ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>()));
    path.Add<SSR::BufferHook>();
    path.Add<Position2D>();
    path.Add<LinkedWith>();
}

void MonsterFactory::MakeUnitSpawnAhead(const Unit& source, const MonsterEntityInfo& info)
{
    Engine::EntityWorld& manager = BattleWorld();
    const Entity entity = source.entity();
    if (!manager.Exists(entity)) {
        return;
    }
    using Engine::ComponentTypes;
    // A clone of the template is made enabled, in the table that the template was built in. Each step below stands
    // for one structural change of `CloneUnit` and `SpawnUnitMonster`, in their order.
    // The template itself is enabled into that table for the moment of the clone, so it holds two.
    const Engine::ComponentSet leftOut =
        ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag, Engine::DisabledTag>();
    SpawnPath path(manager, manager.ComponentsOf(entity) & ~leftOut, 2);
    const Entity position = source.positionEntity();
    const bool apart = position != entity && manager.Exists(position);
    if (apart) {
        // The unit's entity follows its collider's.
        SpawnPath collider(manager, manager.ComponentsOf(position) & ~leftOut, 2);
        collider.Add<Engine::EntityBuffer<LinkedGroup>>();
        collider.Add<Unit_CampType>();
        path.Add<Position2D>();
        path.Add<LinkedWith>();
    }
    // SetCamp, then AddComponents in one move.
    path.Add<Unit_CampType>();
    path.AddAll(SpawnedComponents(info));
    FollowBaseData(path, info);
    // Its dying, each state's table with room for a few: the shrine's death, as its life ends a minute after it came,
    // made the three tables of its dying in place in that frame (some 200 allocations).
    manager.GrowChangesAhead(path.at(), UnitsPassingStates(path.Has<Rook::Fix2D::PhysicsMass>()));
}

void MonsterFactory::SetMonsterInfo(Entity entity, const MonsterEntityInfo& info)
{
    Engine::EntityWorld& manager = BattleWorld();
    SetEntityBaseData(manager, entity, info);
    SetEntityProp(manager, entity, info);
    SetEntitySkill(entity, info);
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyShowMonsterArrow(entity, info.id, info.arrowNum);
    }
    if (IsBoss(info.monsterType)) {
        manager.Add(entity, BossComponent{info.id});
        BattleEvents::NotifyEntityBossSpawn(entity, info.id, info.position, info.gameEnd);
        return;
    }
    manager.Add(entity, MonsterComponent{.monsterId = info.id});
    if (info.monsterType == 0 || info.monsterType == 1) {
        BattleEvents::NotifyMonsterSpawn(entity, info.id);
    }
    if (info.monsterType == 1) {
        const Entity mark = CreateMonsterMark(info.ringPath, info.ringScale * info.scale);
        if (manager.Exists(mark)) {
            const Vector2 offset{info.ringOffeset.x * info.scale, info.ringOffeset.y * info.scale};
            manager.Add(mark, Position2D({info.position.x + offset.x, info.position.y + offset.y}));
            GameWorld::sharedInstance().LinkToEntity(mark, entity, offset);
        }
    }
}

void MonsterFactory::SetEntityBaseData(Engine::EntityWorld& manager, Entity entity, const MonsterEntityInfo& info)
{
    if (!manager.Exists(entity)) {
        return;
    }
    if (info.campType == UnitCampType::player) {
        manager.Remove<MoveToPlayerComponent>(entity);
        EnableCollisionEvents(manager, entity);
    }
    manager.Add(entity, MonsterBornTimeComponent{info.bornTime});
    manager.Add(entity, TimeLineCompoent{info.timeLineId});
    manager.Add(entity, MonsterTypeComponent{info.monsterType});
    manager.Add(entity, MonsterRaceComponent{info.raceType});
    manager.Add(entity, BodyScaleComponent{info.scale});
    manager.Add(entity, DamageCoolDownComponent{info.damageCoolDown});
    manager.Add(entity, HitBackCoolDownComponent{0, info.hitBackCoolDown});
    manager.Add(entity, SpeedComponent{info.moveSpeed});
    manager.Add(entity, StopMoveComponent{false, 0, 0});
    manager.Add(entity, SpeedLimitComponent{info.speedMin, info.moveSpeed, info.speedLimit});
    FaceDirComponent face;
    face.value = info.dir;
    face.faceTo = info.dir.x > 0 ? 1 : -1;
    face.lockState = info.lockFaceDir ? FaceDirComponent::Lock : FaceDirComponent::None;
    manager.Add(entity, face);
    manager.Add(entity, Position2D(info.position));
    manager.Add(entity, Unit_CampType{static_cast<int32_t>(info.campType)});
    if (info.hp > 0) {
        manager.Add(entity,
                    HealthComponent(info.hp, info.hp, info.campType == UnitCampType::enemy, false, info.hpInfinite));
    }
    FaceSprite(manager, entity, info.dir);
    if (info.lifeTime > 0) {
        manager.Add(entity, MonsterLifeTimeCompoent{info.lifeTime});
    }
    if (manager.Has<Rook::Fix2D::PhysicsMass>(entity)) {
        manager.Add(entity, PhysicsMassBake{manager.Get<Rook::Fix2D::PhysicsMass>(entity).InverseMass});
        manager.Edit<Rook::Fix2D::PhysicsMass>(entity).InverseMass = info.mass;
    }
    if (info.skillRange > 0) {
        manager.Add(entity, KillSelfCompnent{info.skillRange});
    }
}

void MonsterFactory::SetEntityProp(Engine::EntityWorld& manager, Entity entity, const MonsterEntityInfo& info)
{
    if (!manager.Exists(entity)) {
        return;
    }
    const bool listed = !info.propIndices.empty() && info.propIndices.size() == info.propValues.size();
    if (listed) {
        int32_t largest = -1;
        for (const int32_t index : info.propIndices) {
            if (IsPropIndex(index)) {
                largest = std::max(largest, index);
            }
        }
        auto& buffer = manager.Ensure<Engine::EntityBuffer<PropElementData>>(entity);
        while (buffer.size() < largest + 1) {
            buffer.Add({});
        }
        for (size_t i = 0; i < info.propIndices.size(); ++i) {
            if (IsPropIndex(info.propIndices[i])) {
                buffer[info.propIndices[i]] = {info.propValues[i], true};
            }
        }
    }
    SkillPropComponent props;
    props.atk = info.atk;
    if (listed) {
        props.hurtUp = ValueAt(info, UnitPropTypeIndex::HURT_UP);
        props.critValue = ValueAt(info, UnitPropTypeIndex::CRIT);
        props.crithurt = ValueAt(info, UnitPropTypeIndex::CRIT_HURT);
    }
    props.host = entity;
    manager.Add(entity, props);
}

void MonsterFactory::SetEntitySkill(Entity entity, const MonsterEntityInfo& info)
{
    for (const int32_t skillId : info.skills) {
        const Entity skill = MonsterSkill::AddSkillToEntity(skillId, entity);
        if (BattleWorld().Exists(skill)) {
            GameWorld::sharedInstance().LinkToEntity(skill, entity, {0, 0});
        }
    }
}

template <class T>
void MonsterFactory::SpawnUnitMonster(const Shared<T>& srcUnit, std::span<const MonsterEntityInfo> infos,
                                      const std::vector<int32_t>& buffs, const std::vector<int32_t>& effects,
                                      const std::vector<int32_t>& passiveList, std::vector<Entity>* entities,
                                      UnitAhead* ahead)
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    if (!srcUnit || !battle) {
        return;
    }
    Engine::EntityWorld& manager = BattleWorld();
    UnitAhead none;
    for (const MonsterEntityInfo& info : infos) {
        const Shared<T> unit = battle->InstantiateUnitEntity<T>(srcUnit, info.id, ahead ? *ahead : none);
        if (!unit) {
            continue;
        }
        unit->SetCamp(info.campType);
        unit->SetPosition(info.position);
        const Entity entity = unit->entity();
        // A template unit serves every monster of its model and scale, so each clone takes its own components.
        AddComponents(entity, info);
        SetEntityBaseData(manager, entity, info);
        unit->OnSpawn(info);
        switch (info.monsterType) {
        case 2:
        case 3:
            manager.Add(entity, BossComponent{info.id});
            BattleEvents::NotifyUnitBossSpawn(unit.get(), info.id, info.position);
            break;
        case 5:
            manager.Add(entity, MonsterComponent{.monsterId = info.id});
            if (MapEventManager::valid()) {
                MapEventManager::sharedInstance()->OnEventMonsterSpawn(unit, info.position);
            }
            break;
        case 6:
        case 7:
            manager.Add(entity, MonsterComponent{.monsterId = info.id});
            BattleEvents::NotifyUnitMonsterSpawn(unit.get(), info.id, info.position);
            break;
        default:
            manager.Add(entity, MonsterComponent{.monsterId = info.id});
            break;
        }
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && info.arrowNum > 0) {
            display->NotifyShowMonsterArrow(entity, info.id, info.arrowNum);
        }
        AddUnitMonsterPassive(*unit, passiveList);
        AddBuff(entity, buffs);
        AddEffect(entity, effects);
        if (entities) {
            entities->push_back(entity);
        }
    }
}

template void MonsterFactory::SpawnUnitMonster<MonsterUnit>(const Shared<MonsterUnit>&,
                                                            std::span<const MonsterEntityInfo>,
                                                            const std::vector<int32_t>&, const std::vector<int32_t>&,
                                                            const std::vector<int32_t>&, std::vector<Entity>*,
                                                            UnitAhead*);
template void MonsterFactory::SpawnUnitMonster<EventUnit>(const Shared<EventUnit>&, std::span<const MonsterEntityInfo>,
                                                          const std::vector<int32_t>&, const std::vector<int32_t>&,
                                                          const std::vector<int32_t>&, std::vector<Entity>*,
                                                          UnitAhead*);
template void MonsterFactory::SpawnUnitMonster<MapTrapUnit>(const Shared<MapTrapUnit>&,
                                                            std::span<const MonsterEntityInfo>,
                                                            const std::vector<int32_t>&, const std::vector<int32_t>&,
                                                            const std::vector<int32_t>&, std::vector<Entity>*,
                                                            UnitAhead*);

void MonsterFactory::AddUnitMonsterPassive(MonsterUnit& unit, const std::vector<int32_t>& passives)
{
    for (const int32_t passive : passives) {
        unit.AddSkill(passive, SkillUseType::Passive, 1, true);
    }
}

Entity MonsterFactory::CreateMonsterMark(std::string_view resPath, float scale)
{
    const Ref<BattleResource> resource = BattleResource::TryGet();
    const Entity prototype = resource && !resPath.empty() ? resource->TryCreateSpriteEntity(resPath, scale) : Entity{};
    return BattleWorld().Exists(prototype) ? BattleResource::CloneSpriteEntity(prototype) : Entity{};
}

void MonsterFactory::AddBuff(Entity entity, const std::vector<int32_t>& buffs)
{
    for (const int32_t buff : buffs) {
        if (buff > 0) {
            BuffUtility::AddBuff(Entity{}, entity, buff, Entity{});
        }
    }
}

void MonsterFactory::AddEffect(Entity entity, const std::vector<int32_t>& effects)
{
    for (const int32_t effect : effects) {
        if (effect > 0) {
            EffectUtility::DoEffect(Entity{}, entity, effect, Entity{}, false, 1);
        }
    }
}

} // namespace TansyGame
