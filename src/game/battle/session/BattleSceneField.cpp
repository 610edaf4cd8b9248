// The battle scene's services of the field: spawn points, ground items and their drops, area hits and the aim marker.

#include "engine/scene/Scenes.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/MapEffectUtility.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/SpawnPointRoot.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Maps.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Role.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "game/tables/system/Global.h"
#include "game/tools/RandomHelper.h"
#include "game/tools/SFX.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/core/assets/records/AssetReference.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

/// Markers on targets at once that the battle's start makes room for.
constexpr size_t kAimMarkersAhead = 64;

/// What a blast's hit has besides its skill and its caster's properties.
Engine::ComponentSet KillHitComponents()
{
    return Engine::ComponentTypes::SetOf<Position2D, Layer_Tag_Projectiles, Unit_CampType, HitType, LifeAuth>();
}

/// An area hit ends with its event's dealing; this life ends it when the event is dropped or refused instead.
constexpr float kAreaHitLifeTime = 1;

/// Items lie on the ground for minutes, and those that the hero does not come near pile up: room for this many is made
/// as the battle begins (`PrepareDrops`), so that their lists do not grow while the battle goes on, and more where the
/// stage's rows may leave more (`MakeRoomForTheGround`). A battle of the last stage at 300 monsters has about 370 on
/// the ground once the first begin to go, two minutes in.
constexpr int32_t kGroundItems = 1024;

/// The most that a kind's sheet takes ahead, whatever the rows say, so that a table that drops absurdly reserves no
/// absurd room: four times what the last stage's small gems take.
constexpr int32_t kMostOfAKindAhead = 32768;

/// A quarter more than the rows' most, for luck.
double WithLuck(double most)
{
    return most + most / 4;
}

/// The components of a drop of the item whose picture is `prototype`: a clone of it, bound to a slot of its sheet and
/// given its item's part, its place and its life.
Engine::ComponentSet GroundItemComponents(EntityWorld& entities, Entity prototype)
{
    using Engine::ComponentTypes;
    const Engine::ComponentSet cloned =
        ~(ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>());
    return (entities.ComponentsOf(prototype) & cloned) |
           ComponentTypes::SetOf<SSR::BufferHook, ItemAuth, Position2D, LifeAuth>();
}

/// True for a draw below `chance` ten-thousandths.
bool DrawBelow(int32_t chance)
{
    return RandomHelper::random().NextInt(10000) < chance;
}

Vector2 PointWithin(Vector2 center, float radius)
{
    return RandomHelper::GetPointsWithCircle(center, 0, radius);
}

/// Found in the scene while none is known.
template <class T>
Ref<T> FoundOnce(Ref<T>& known)
{
    if (!known) {
        known = Scenes::FindComponent<T>();
    }
    return known;
}

/// A clone of the unit template at `path`, both registered with the battle; null when either cannot be made.
template <class T>
Shared<T> CloneOfTemplate(BattleScene& battle, std::string_view path, float scale, int32_t cfgId)
{
    const Shared<T> source = battle.GetOrCreateUnitEntity<T>(path, scale, cfgId, true);
    return source ? battle.InstantiateUnitEntity(source, cfgId) : nullptr;
}

/// An active clone of the role's unit on the player layer; null without the role, the unit or its object.
template <class T>
Shared<T> ActiveRoleUnit(BattleScene& battle, int32_t roleId)
{
    const Row<DBConfig::Role> role = DBConfig::Role::Get(roleId);
    if (!role) {
        return nullptr;
    }
    const float scale = static_cast<float>(role->RoleScale) / 100;
    const Shared<T> unit = CloneOfTemplate<T>(battle, role->RoleRes, scale, roleId);
    if (!unit || !unit->go()) {
        return nullptr;
    }
    unit->go()->SetActive(true);
    GameWorld::sharedInstance().AddLayerTagToEntity(unit->entity(), PhysicsDef::Layer::Player);
    return unit;
}

/// The map's rectangle less one unit on every side.
Rect Inner(Vector4 mapRect)
{
    return Rect(mapRect.x + 1, mapRect.y + 1, mapRect.z - 2, mapRect.w - 2);
}

bool BattleSceneFieldContains(Rect rect, Vector2 pos)
{
    return pos.x >= rect.x && pos.x <= rect.x + rect.width && pos.y >= rect.y && pos.y <= rect.y + rect.height;
}

/// One axis of a monster's position: into the inner range by a random margin, and then pushed 5 to 15 away from the
/// hero when closer than 5 to it.
float FixAxis(float value, float low, float high, float margin, float hero)
{
    value = Engine::Math::Clamp(value, low + margin, high - margin);
    if (std::abs(value - hero) < BattleScene::KEEP_PLAYER_DISTANCE_MIN) {
        const float side = value > hero ? 1.0f : value < hero ? -1.0f : 0.0f;
        const float push = BattleScene::KEEP_PLAYER_DISTANCE_MIN +
                           (BattleScene::KEEP_PLAYER_DISTANCE_MAX - BattleScene::KEEP_PLAYER_DISTANCE_MIN) *
                               RandomHelper::random().NextFloat();
        value = Engine::Math::Clamp(hero + side * push, low + 1, high - 1);
    }
    return value;
}

} // namespace

void BattleScene::SetMapBorder()
{
    m_mapRect = Vector4(0, 0, 0, 0);
    const Row<DBConfig::Maps> row = m_battleArgs ? DBConfig::Maps::Get(m_battleArgs->mapId) : nullptr;
    if (row) {
        SetMapRect(static_cast<float>(row->RangeX), static_cast<float>(row->RangeY));
    }
}

void BattleScene::SetMapRect(float x, float y)
{
    const Ref<TilemapColliderGenerator> generator = FoundOnce(m_TilemapColliderGenerator);
    if (!(x > 0) || !(y > 0) || !generator) {
        return;
    }
    const Rect requested(-x / 2, -y / 2, x, y);
    Rect fixed = requested;
    std::vector<Entity> colliders;
    const Ref<TilemapCameraViewer> viewer = FoundOnce(m_TilemapCameraViewer);
    if (!viewer || !viewer->SetBorder(requested.min(), requested.max(), generator, fixed, &colliders)) {
        fixed = requested;
        generator->DeleteAllTiledColliders(ColliderTypeMask::StaticBounds);
        generator->CreateStaticCollisionBoundsFromRect(requested, nullptr, &TilemapColliderGenerator::WriteTileFilter,
                                                       true, true, &colliders);
    }
    for (const Entity collider : colliders) {
        GameWorld::sharedInstance().AddLayerTagToEntity(collider, PhysicsDef::Layer::Barrier);
    }
    m_mapRect = Vector4(fixed.x, fixed.y, fixed.width, fixed.height);
}

void BattleScene::CreateCameraBounds()
{
    const Ref<TilemapColliderGenerator> generator = FoundOnce(m_TilemapColliderGenerator);
    if (!generator) {
        return;
    }
    std::vector<Entity> bounds;
    generator->CreateCameraCollisionBounds(2, &bounds);
    for (const Entity bound : bounds) {
        GameWorld::sharedInstance().AddLayerTagToEntity(bound, PhysicsDef::Layer::CameraBounds);
    }
}

void BattleScene::ClearTilemapWithColliders()
{
    const Ref<TilemapColliderGenerator> generator = FoundOnce(m_TilemapColliderGenerator);
    if (!generator) {
        return;
    }
    generator->ClearTilemap();
    generator->DeleteAllTiledColliders(ColliderTypeMask::DynamicBlock);
    ULogFile::sharedInstance().Log("清除围栏");
}

void BattleScene::CheckAndFixPosition(Vector2& pos)
{
    if (!m_playerFriend) {
        return;
    }
    const Rect inner = Inner(m_mapRect);
    if (!(inner.width > 0) || !(inner.height > 0) || BattleSceneFieldContains(inner, pos)) {
        return;
    }
    const Vector2 hero = m_playerFriend->positon();
    const float margin = 0.5f + RandomHelper::random().NextFloat() * (std::min(inner.width, inner.height) / 2 - 0.5f);
    const float x = FixAxis(pos.x, inner.x, inner.x + inner.width, margin, hero.x);
    const float y = FixAxis(pos.y, inner.y, inner.y + inner.height, margin, hero.y);
    pos = Vector2(x, y);
}

bool BattleScene::CheckAndRandomMapPosition(Vector2& pos)
{
    const Rect inner = Inner(m_mapRect);
    if (!(inner.width > 0) || !(inner.height > 0) || BattleSceneFieldContains(inner, pos)) {
        return false;
    }
    pos.x = inner.x + RandomHelper::random().NextFloat() * inner.width;
    pos.y = inner.y + RandomHelper::random().NextFloat() * inner.height;
    return true;
}

bool BattleScene::TryGetSpawnPoint(int32_t id, Vector3& pos)
{
    pos = Vector3(0, 0, 0);
    if (!m_spawnRoot) {
        return false;
    }
    const bool found = m_spawnRoot->GetChildPoint(id, pos);
    const float width = m_mapRect.z;
    const float height = m_mapRect.w;
    if (width > 0 && height > 0) {
        const float xMin = m_mapRect.x;
        const float yMin = m_mapRect.y;
        pos.x = Engine::Math::Clamp(pos.x, xMin + 0.5f, xMin + width - 0.5f);
        pos.y = Engine::Math::Clamp(pos.y, yMin + 0.5f, yMin + height - 0.5f);
        const float centreX = xMin + width / 2;
        const float centreY = yMin + height / 2;
        if (width > AXIS_LIMIT && height < AXIS_LIMIT) {
            pos.y = centreY;
        } else if (width < AXIS_LIMIT && height > AXIS_LIMIT) {
            pos.x = centreX;
        } else if (width < AXIS_LIMIT && height < AXIS_LIMIT) {
            pos = Vector3(centreX, centreY, 0);
        }
    }
    return found;
}

Vector3 BattleScene::SpawnRootPoint() const
{
    return m_spawnRoot ? m_spawnRoot->position() : Vector3(0, 0, 0);
}

Entity BattleScene::SpawnExp(int32_t id, Vector2 pos)
{
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
    if (!row) {
        return Entity{};
    }
    const Entity item = BattleResource::sharedInstance()->GetNewItemEntity(*row);
    if (item.IsNull()) {
        return item;
    }
    EntityWorld& entities = BattleWorld();
    // In one move: added one at a time, the first item of a kind passed through a new table for each.
    entities.EnsureAll(item, Engine::ComponentTypes::SetOf<ItemAuth, Position2D, LifeAuth>());
    entities.Set(item, ItemAuth{.id = id,
                                .immediately = row->Obtain == 1,
                                .move = false,
                                .reverse = false,
                                .collectLimit = row->Absorb == 0,
                                .moveSpeed = 0});
    entities.Set(item, Position2D(pos));
    entities.Set(item, LifeAuth{.lifeTime = static_cast<float>(row->Time) * 60,
                                .deadCountDown = true,
                                .systemSkill = true,
                                .dead = false});
    entities.ReserveLike(item, kGroundItems);
    const SSR::SpriteSheetMaterial* sheet = entities.Find<SSR::SpriteSheetMaterial>(item);
    if (sheet && std::ranges::find(m_dropsWithRoom, id) == m_dropsWithRoom.end()) {
        SSR::DynamicBufferManager::ReserveSlots(sheet->material, kGroundItems);
    }
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && row->UiMark > 0) {
        display->NotifyShowItemArrow(item, id, row->UiMark);
    }
    return item;
}

void BattleScene::MakeRoomForDrops(int32_t id, double most)
{
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
    if (!row || !(most > 0)) {
        return;
    }
    m_groundMost.emplace_back(id, most);
    const Entity prototype = BattleResource::sharedInstance()->TryCreateItemEntity(*row);
    const SSR::SpriteSheetMaterial* sheet =
        prototype.IsNull() ? nullptr : BattleWorld().Find<SSR::SpriteSheetMaterial>(prototype);
    if (!sheet) {
        return;
    }
    // The room is address space, in the sheet's lists and its meshes alike (`RoomAllocator`), written only as the
    // items come: a pile as large as the rows' most costs nothing until a hero who stands still leaves it.
    const double withLuck = std::ceil(std::min(WithLuck(most), static_cast<double>(kMostOfAKindAhead)));
    const auto room = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(withLuck)));
    SSR::DynamicBufferManager::ReserveSlots(sheet->material, room);
    if (std::ranges::find(m_dropsWithRoom, id) == m_dropsWithRoom.end()) {
        m_dropsWithRoom.push_back(id);
    }
}

int32_t BattleScene::MakeRoomForTheGround()
{
    // Kinds whose pictures have the same parts share a table: it takes the room of them all.
    EntityWorld& entities = BattleWorld();
    std::vector<std::pair<Engine::ComponentSet, double>> tables;
    for (const auto& [id, most] : m_groundMost) {
        const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
        const Entity prototype = row ? BattleResource::sharedInstance()->TryCreateItemEntity(*row) : Entity{};
        if (prototype.IsNull()) {
            continue;
        }
        const Engine::ComponentSet components = GroundItemComponents(entities, prototype);
        const auto table = std::ranges::find(tables, components, &std::pair<Engine::ComponentSet, double>::first);
        if (table == tables.end()) {
            tables.emplace_back(components, most);
        } else {
            table->second += most;
        }
    }
    m_groundRoom = 0;
    for (const auto& [components, most] : tables) {
        const auto rows = std::bit_ceil(static_cast<uint32_t>(std::ceil(WithLuck(most))));
        entities.MakeAhead(components, std::max<size_t>(rows, kGroundItems));
        m_groundRoom += static_cast<int32_t>(rows);
    }
    return m_groundRoom;
}

void BattleScene::PrepareDrops()
{
    m_dropsWithRoom.clear();
    m_groundMost.clear();
    m_groundRoom = 0;
    // A drop is a clone of its item's picture, bound to a slot of its sheet and given its item's part, its place and
    // its life in one move: three tables, the last of which took room for the items that pile up with the first drop,
    // some 60 allocations in that frame (5 s in at 300 monsters, at the boss's death where the crowd is at the
    // stage's cap). Made ahead, they join the walked tables only as the first drop comes to each, so the battle walks
    // them as before; the items' kinds share them where their pictures' parts are the same.
    using Engine::ComponentTypes;
    EntityWorld& entities = BattleWorld();
    const Engine::ComponentSet cloned =
        ~(ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>());
    for (const Row<DBConfig::BattlefieldItem>& row : DBConfig::BattlefieldItem::GetAll()) {
        const Entity prototype = BattleResource::sharedInstance()->TryCreateItemEntity(*row);
        if (prototype.IsNull()) {
            continue;
        }
        Engine::ComponentSet item = entities.ComponentsOf(prototype) & cloned;
        entities.MakeAhead(item, 1);
        item |= ComponentTypes::SetOf<SSR::BufferHook>();
        entities.MakeAhead(item, 1);
        entities.MakeAhead(GroundItemComponents(entities, prototype), kGroundItems);
    }
}

void BattleScene::InitMapExp(int32_t count)
{
    using Type = BattleArgs::Type;
    if (m_battleArgs && (m_battleArgs->type == Type::BossRush || m_battleArgs->type == Type::WarGame ||
                         m_battleArgs->type == Type::Arena)) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        SpawnExp(101, RandomHelper::GetPointsWithCircle(Vector2(0, 0), 2, 4));
    }
}

void BattleScene::DoTimeLineDrop(int32_t timeLineId, Vector2 pos)
{
    const Row<DBConfig::MapsTimeline> row = DBConfig::MapsTimeline::Get(timeLineId);
    if (!row) {
        return;
    }
    for (const TArrayView<int32_t> drop : row->ItemDropAnd) {
        if (drop.Length() != 2 || !DrawBelow(drop[1])) {
            continue;
        }
        if (const Entity item = SpawnExp(drop[0], PointWithin(pos, 1)); !item.IsNull()) {
            AddVfxToEntity(item, drop[0], pos);
        }
    }
    if (const int32_t picked = RandomHelper::RandomFromPool(row->ItemDropOr); picked >= 0) {
        if (const Entity item = SpawnExp(picked, pos); !item.IsNull()) {
            AddVfxToEntity(item, picked, pos);
        }
    }
    if (row->ExpDrop > 0) {
        DropItem(row->ExpPro, row->ExpDrop, pos);
    }
    if (row->GoldDrop > 0) {
        DropItem(row->GoldPro, row->GoldDrop, pos);
    }
}

void BattleScene::DropItem(int32_t pro, int32_t id, Vector2 pos)
{
    if (DrawBelow(pro)) {
        SpawnExp(id, pos);
    }
}

void BattleScene::AddVfxToEntity(Entity entity, int32_t itemId, Vector2 pos)
{
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(itemId);
    if (!row || row->IdleVfx.empty()) {
        return;
    }
    const Vector2 offset = row->IdleVfxOffset.Length() == 2 ? Vector2(static_cast<float>(row->IdleVfxOffset[0]) / 100,
                                                                      static_cast<float>(row->IdleVfxOffset[1]) / 100)
                                                            : Vector2(0, 0);
    const Entity prototype = BattleResource::sharedInstance()->TryCreateSpriteEntity(
        row->IdleVfx, static_cast<float>(row->IdleVfxScale) / 100);
    const Entity effect = prototype.IsNull() ? prototype : BattleResource::CloneSpriteEntity(prototype);
    if (effect.IsNull()) {
        return;
    }
    BattleWorld().Add(effect, Position2D(pos + offset));
    GameWorld::sharedInstance().LinkToEntity(effect, entity, offset);
}

Entity BattleScene::SpawnItemAndMoveToTarget(int32_t id, Vector2 from, Vector2 end, float time, float distanceLimit)
{
    const float distance = Engine::Distance(from, end);
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
    if (distance <= distanceLimit || !row) {
        return Entity{};
    }
    const Entity item = BattleResource::sharedInstance()->GetNewItemEntity(*row);
    if (item.IsNull()) {
        return item;
    }
    EntityWorld& entities = BattleWorld();
    entities.Add(item, Position2D(from));
    entities.Add(item, MoveToTarget{.target = end, .speed = distance / time});
    entities.Add(item, LifeAuth{.lifeTime = 0, .deadCountDown = false, .systemSkill = true});
    return item;
}

void BattleScene::KillMonster(SkillAdapter& adapter, float radius, float angle, float damage, float damageFix,
                              float damagePre, Vector2 pos, Vector2 dir)
{
    const Entity host = adapter.hostEntity();
    const Unit_CampType* camp = BattleWorld().Exists(host) ? BattleWorld().Find<Unit_CampType>(host) : nullptr;
    // A follower's strike hits with its root unit's properties, as its missiles do.
    KillTargets(host, adapter.propEntity(), adapter.id(), adapter.isHitBack(),
                camp ? static_cast<UnitCampType>(camp->type) : UnitCampType::unkown,
                static_cast<SkillHitType>(adapter.hitType()), damage, damageFix, damagePre, radius, angle, pos, dir);
}

void BattleScene::killMonsterWithRange(const DamageWhenDeadComponent& data, Vector2 pos)
{
    SkillUtility::PlayExplodeVfx(data.skillId, pos);
    KillTargets(data.host, data.propHost, data.skillId, data.isHitBack, static_cast<UnitCampType>(data.campType),
                static_cast<SkillHitType>(data.hitType), data.damage, data.damageFix, data.damagePre, data.range, 360,
                pos, Vector2(0, 0));
}

void BattleScene::KillTargets(Entity skillHost, Entity propHost, int32_t skillId, bool isHitBack, UnitCampType campType,
                              SkillHitType hitType, float damage, float damageFix, float damagePre, float radius,
                              float angle, Vector2 pos, Vector2 dir)
{
    if (skillHost.IsNull()) {
        return;
    }
    const bool opposite = hitType == SkillHitType::Unkown || hitType == SkillHitType::Enemy;
    const UnitCampType searched =
        opposite ? (campType == UnitCampType::enemy ? UnitCampType::player : UnitCampType::enemy) : campType;
    // The results are the world's reused list, and the loop below makes entities: it walks a copy.
    auto found = OrvenKit::GlobalBuffer<SearchData>::Get();
    found.AddRange(GameWorld::sharedInstance().Search(pos, dir, radius, angle, static_cast<int32_t>(searched), 0));
    EntityWorld& entities = BattleWorld();
    // A blast's hits come in crowds of their own: their table has room for one on each monster from the first (made
    // as the battle begins).
    const auto room = static_cast<size_t>(MonsterFactory::CrowdRoom());
    for (const SearchData& result : found) {
        if (!entities.Exists(result.entity)) {
            continue;
        }
        const Entity hit = AddSkillToHost(skillHost, propHost, skillId, isHitBack, damage, damageFix, damagePre);
        if (hit.IsNull()) {
            continue;
        }
        // In one move: one at a time, the first hit passed through a new table for each.
        entities.EnsureAll(hit, KillHitComponents());
        entities.Edit<Position2D>(hit) = Position2D(result.pos);
        entities.Edit<Unit_CampType>(hit) = Unit_CampType{static_cast<int32_t>(campType)};
        entities.Edit<HitType>(hit) = HitType{static_cast<int32_t>(hitType)};
        entities.Edit<LifeAuth>(hit) =
            LifeAuth{.lifeTime = kAreaHitLifeTime, .deadCountDown = true, .systemSkill = true};
        if (entities.RoomLike(hit) < room) {
            entities.ReserveLike(hit, room);
        }
        BattleEvents::NotifyPhysicsEvent(PhysicsEventData{.EntityB = result.entity, .EntityA = hit, .Normal = dir},
                                         PhysicsEventState::OnceTrigger);
    }
}

Entity BattleScene::AddSkillToHost(Entity skillHost, Entity propHost, int32_t skillId, bool isHitBack, float damage,
                                   float damageFix, float damagePre)
{
    EntityWorld& entities = BattleWorld();
    if (!entities.Exists(propHost)) {
        return Entity{};
    }
    const Entity skill = entities.Create(SkillComponent{.hitBack = isHitBack,
                                                        .showHurtInTarget = true,
                                                        .hostEntity = skillHost,
                                                        .propEntity = propHost,
                                                        .skillId = skillId,
                                                        .distory = 0,
                                                        .hurt = damage,
                                                        .hurtFix = damageFix,
                                                        .hurtPre = damagePre,
                                                        .bornTime = 0},
                                         HitTargetComponent{});
    SkillHelper::SetSkillProps(entities, skill, propHost, damagePre);
    return skill;
}

void BattleScene::AimAt(Entity target, Vector2 pos)
{
    EntityWorld& entities = BattleWorld();
    if (!entities.Exists(target)) {
        return;
    }
    if (const auto* group = entities.Find<Engine::EntityBuffer<LinkedGroup>>(target)) {
        for (const LinkedGroup& child : *group) {
            if (entities.Exists(child.Value) && entities.Has<AimAtTag>(child.Value)) {
                return;
            }
        }
    }
    if (!entities.Exists(m_aimTagEntity) && !PrepareAimMarker()) {
        return;
    }
    const Entity marker = BattleResource::CloneSpriteEntity(m_aimTagEntity);
    if (marker.IsNull()) {
        return;
    }
    entities.Add(marker, Position2D(pos));
    GameWorld::sharedInstance().LinkToEntity(marker, target, Vector2(0, 0));
}

bool BattleScene::PrepareAimMarker()
{
    EntityWorld& entities = BattleWorld();
    m_aimTagEntity = BattleResource::sharedInstance()->CreateOwnSpriteEntity(AIM_AT_PATH, 1);
    if (m_aimTagEntity.IsNull()) {
        return false;
    }
    entities.Add<AimAtTag>(m_aimTagEntity);
    if (const SSR::SpriteSheetMaterial* sheet = entities.Find<SSR::SpriteSheetMaterial>(m_aimTagEntity)) {
        SSR::DynamicBufferManager::ReserveSlots(sheet->material, static_cast<int32_t>(kAimMarkersAhead));
    }
    // A marker is a clone of this one, bound to a slot of its sheet, placed, linked to its target, and given the time
    // left to it once the target lets it go (`GameWorld::EndLater`): each step a table of its own, which the first
    // marker made in the middle of a fight, and the last grew by steps as the markers that a crowd's deaths let go
    // came to it. Their tables join the walked ones only as the first marker comes to each, so the battle walks them
    // as before.
    using Engine::ComponentTypes;
    Engine::ComponentSet marker = entities.ComponentsOf(m_aimTagEntity) &
                                  ~(ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>());
    entities.MakeAhead(marker, kAimMarkersAhead);
    for (const Engine::ComponentSet& step :
         {ComponentTypes::SetOf<SSR::BufferHook>(), ComponentTypes::SetOf<Position2D>(),
          ComponentTypes::SetOf<LinkedWith>(), ComponentTypes::SetOf<LifeAuth>()}) {
        marker |= step;
        entities.MakeAhead(marker, kAimMarkersAhead);
    }
    return true;
}

void BattleScene::PrepareKillHits()
{
    // A blast's hits come in crowds of their own: their table has room for one on each monster from the first. The
    // two tables that a hit passes through as it is made (its skill, then the snapshot of its caster's properties)
    // hold one at a time.
    using Engine::ComponentTypes;
    const Engine::ComponentSet skill = ComponentTypes::SetOf<SkillComponent, HitTargetComponent>();
    const Engine::ComponentSet snapshot = skill | ComponentTypes::SetOf<SkillPropComponent>();
    EntityWorld& entities = BattleWorld();
    entities.MakeAhead(skill, 1);
    entities.MakeAhead(snapshot, 1);
    entities.MakeAhead(snapshot | KillHitComponents(), static_cast<size_t>(MonsterFactory::CrowdRoom()));
    // And the list that a blast copies what it reaches into, borrowed again by the next.
    auto found = OrvenKit::GlobalBuffer<SearchData>::Get();
    if (found.Capacity() < MonsterFactory::CrowdRoom()) {
        found.SetCapacity(MonsterFactory::CrowdRoom());
    }
}

void BattleScene::PrepareAirPlane()
{
    if (m_airPlaneGo) {
        return;
    }
    if (const HandleRef<AssetReference> asset = BattleResource::TryGetAsset<SceneObject>(AIR_PLANE_PATH)) {
        if (const Ref<SceneObject> source = asset->As<SceneObject>()) {
            const Ref<SceneObject> plane = source->CloneUnder(transform());
            plane->SetActive(false);
            plane->SetName("AirPlane");
            m_airPlaneGo = plane->transform();
        }
    }
}

void BattleScene::ShowAirPlane()
{
    m_airPlaneTween.Kill();
    if (m_airPlaneGo) {
        m_airPlaneGo->sceneObject()->SetActive(false);
    } else {
        PrepareAirPlane();
    }
    if (!m_airPlaneGo || !m_playerFriend) {
        return;
    }
    const float degrees = static_cast<float>(RandomHelper::random().NextInt(360));
    const float radians = degrees * 0.017453292f;
    const Vector2 hero = m_playerFriend->positon();
    const Vector2 start = hero + Vector2(std::cos(radians), std::sin(radians)) * 16.0f;
    const Vector2 toHero = hero - start;
    const float length = std::sqrt(toHero.x * toHero.x + toHero.y * toHero.y);
    const Vector2 dir = length > 0 ? toHero / length : Vector2(1, 0);
    const float heading = std::atan2(dir.y, dir.x) * 57.29578f;
    m_airPlaneGo->SetPosition(Vector3(start.x, start.y, 0));
    m_airPlaneGo->SetRotation(Quaternion::Euler(0, 0, heading));
    m_airPlaneGo->sceneObject()->SetActive(true);
    const Vector2 end = start + dir * 48.0f;
    const Ref<Transform> plane = m_airPlaneGo;
    m_airPlaneTween = Tween::Move(plane, Vector3(end.x, end.y, 0), 4).OnComplete([plane] {
        if (plane) {
            plane->sceneObject()->SetActive(false);
        }
    });
    SFX::PostUI("airforce");
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->onAdItemSkillUse.Invoke();
    }
}

Shared<CharacterUnit> BattleScene::SpawnRootPlayer(int32_t playerId, Vector2 pos, UnitCampType camp)
{
    const Shared<PlayerUnit> unit = ActiveRoleUnit<PlayerUnit>(*this, playerId);
    if (!unit) {
        return nullptr;
    }
    unit->SetCamp(camp);
    EntityWorld& entities = BattleWorld();
    entities.Add(unit->entity(), Position2D(pos));
    entities.Add(unit->entity(), ProtectedComponent{0});
    unit->SetPosition(pos);
    return unit;
}

void BattleScene::CreateMaster(int32_t roleId, int32_t weaponId, int32_t maxHp, bool autoMove)
{
    if (!m_playerFriend || m_playerEnemy) {
        return;
    }
    m_playerEnemy = std::dynamic_pointer_cast<PlayerUnit>(SpawnRootPlayer(roleId, Vector2(0, 3), UnitCampType::enemy));
    if (!m_playerEnemy) {
        return;
    }
    m_playerEnemy->EquipWeapon(weaponId, 1);
    if (maxHp > 0) {
        m_playerEnemy->UpdateProp(UnitPropTypeIndex::MAX_HP, static_cast<float>(maxHp), 0);
    }
    if (autoMove) {
        m_playerEnemy->SetAIBehaviour({203, 207, 107});
    }
    OnPlayerSpawn(*m_playerEnemy);
}

Shared<CharacterUnit> BattleScene::AddSubPlayerToMaster(int32_t roleId, int32_t skillGroup, int32_t maxHp,
                                                        UnitCampType masterType)
{
    const Shared<PlayerUnit>& master = masterType == UnitCampType::enemy ? m_playerEnemy : m_playerFriend;
    const Shared<CharacterUnit> follower = master ? master->AddFollowCharacter(roleId, true) : nullptr;
    if (!follower) {
        return nullptr;
    }
    if (skillGroup > 0) {
        follower->AddSkill(skillGroup, SkillUseType::Active, 1, false);
    }
    if (maxHp > 0) {
        follower->UpdateProp(UnitPropTypeIndex::MAX_HP, static_cast<float>(maxHp), 0);
    }
    follower->SetAIBehaviour({201, 202, 204, 205, 206});
    return follower;
}

Shared<CharacterUnit> BattleScene::AddFollowPlayerToMaster(int32_t roleId, int32_t skillGroup, UnitCampType masterType)
{
    const Shared<PlayerUnit>& master = masterType == UnitCampType::enemy ? m_playerEnemy : m_playerFriend;
    const Shared<CharacterUnit> follower = master ? master->AddFollowCharacter(roleId, false) : nullptr;
    if (follower && skillGroup > 0) {
        follower->AddSkill(skillGroup, SkillUseType::Active, 1, false);
    }
    return follower;
}

Shared<CharacterUnit> BattleScene::AddSubPlayerToMaster(const Shared<CharacterUnit>& rootPlayer, int32_t roleId,
                                                        int32_t skill, bool allowHurt)
{
    const Shared<CharacterUnit> unit = rootPlayer ? ActiveRoleUnit<CharacterUnit>(*this, roleId) : nullptr;
    if (!unit) {
        return nullptr;
    }
    if (!allowHurt) {
        EntityWorld& entities = BattleWorld();
        for (const Entity body : {unit->entity(), unit->positionEntity()}) {
            if (entities.Exists(body)) {
                entities.Remove<Rook::Fix2D::PhysicsColliderBlob>(body);
            }
        }
    }
    unit->SetCamp(rootPlayer->campType());
    unit->SetPosition(RandomHelper::GetPointsWithCircle(rootPlayer->positon(), 2, 3));
    unit->SetRootUnit(rootPlayer);
    if (skill > 0) {
        unit->AddSkill(skill, SkillUseType::Active, 1, false);
    }
    OnPlayerSpawn(*unit);
    return unit;
}

void BattleScene::ResetEnemyMasterAi(const std::vector<int32_t>& cfgIds)
{
    if (m_playerEnemy) {
        m_playerEnemy->SetAIBehaviour(cfgIds);
    }
}

int32_t BattleScene::GetMonsterCount(float radius) const
{
    if (!m_playerFriend) {
        return 0;
    }
    return GameWorld::sharedInstance().monsterSystem().GetMonsterCount(m_playerFriend->positon(), radius, 0);
}

float BattleScene::FixHitBackSpeed(float speed) const
{
    return DBConfig::Global::FixHitBackValue(speed, [this](float radius) { return GetMonsterCount(radius); });
}

void BattleScene::SetMapEffect()
{
    if (!m_battleArgs) {
        return;
    }
    for (const int32_t effectId : m_battleArgs->mapEffect) {
        MapEffectUtility::AddMapEffect(effectId);
    }
}

void BattleScene::SetWarningToTarget(Entity /*target*/, Vector2 pos, Vector2 dir, std::string_view srcPath,
                                     float srcScale, float time)
{
    const Shared<Unit> warning = CloneOfTemplate<Unit>(*this, srcPath, 1, 0);
    if (!warning) {
        return;
    }
    warning->SetPosition(pos);
    if (warning->trans()) {
        warning->trans()->SetLocalScale(Vector3(srcScale, 1, 1));
    }
    BattleWorld().Add(warning->entity(), LifeAuth{.lifeTime = time, .deadCountDown = true, .systemSkill = false});
    BattleWorld().Add(warning->entity(), FaceDirComponent{.value = dir});
}

void BattleScene::SetWarningToTarget(Vector2 pos, Vector2 dir, std::string_view srcPath, float srcScale, float time)
{
    const Shared<Unit> warning = CloneOfTemplate<Unit>(*this, srcPath, srcScale, 0);
    if (!warning) {
        return;
    }
    warning->SetPosition(pos);
    BattleWorld().Add(warning->entity(), LifeAuth{.lifeTime = time, .deadCountDown = true, .systemSkill = false});
    BattleWorld().Add(warning->entity(), FaceDirComponent{.value = dir});
}

void BattleScene::SetMonsterSpawnNum(int32_t type, int32_t value)
{
    if (m_MapCtr) {
        m_MapCtr->SetTimeLineIncreaseNum(type, value);
    }
}

} // namespace TansyGame
