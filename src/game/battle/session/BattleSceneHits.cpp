// The battle scene's area hits and aim marks: a blast's hits on what it reaches, the markers on targets, the air
// strike, and the crowd that slows a hit back.

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/system/Global.h"
#include "game/tools/RandomHelper.h"
#include "game/tools/SFX.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/core/assets/records/AssetReference.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"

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

} // namespace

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
        display->onAdItemSkillUse.Raise();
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

} // namespace TansyGame
