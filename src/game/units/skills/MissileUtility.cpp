#include "game/units/skills/MissileUtility.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"
#include "game/tables/SkillMissile.h"
#include "game/units/skills/SkillDefines.h"

#include <cmath>
#include <numbers>

namespace TansyGame {

using DBConfig::SkillMissile;
using Engine::Entity;
using Engine::EntityWorld;
using Engine::Vector2;
using Engine::Vector3;
using Rook::Fix2D::Position2D;
using namespace ScaleDefine;

namespace {

// The values of `missile_type`.
constexpr int32_t kStraight = 0;
constexpr int32_t kParabola = 1;
constexpr int32_t kHoming = 2;
/// The launch angle of a lob whose row does not give one.
constexpr float kDefaultLaunchDegrees = 60;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

} // namespace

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
    p.damagePre = row->DamagePre / DAMAGE_SCALE;
    p.damageFix = damageFix;
    p.isHitBack = isHitBack;
    p.campType = campType;
    p.hitType = hitType;
    return p;
}

bool MissileUtility::SetUpFlight(EntityWorld& world, Entity missile, const MissileParams& p, Vector2 start, Vector2 end,
                                 Entity targetEntity)
{
    const Row<SkillMissile> row = SkillMissile::Get(p.missileId);
    if (!row || !world.Exists(missile)) {
        return false;
    }
    world.Add(missile, ECS::StopMoveComponent{false, 0, 0});
    switch (row->MissileType) {
    case kStraight:
        world.Add(missile, ECS::SpeedComponent{p.speed});
        break;
    case kHoming:
        world.Add(missile, Position2D(start));
        world.Add(missile, ECS::SpeedComponent{p.speed});
        if (!targetEntity.IsNull() && row->MissileTypePra.Length() == 4) {
            const auto& pra = row->MissileTypePra;
            world.Add(missile, ECS::MoveToTargetComponent{targetEntity, pra[0] / TIME_SCALE, pra[1] / TIME_SCALE, 0,
                                                          pra[2] / ANGLE_SCALE, pra[3] / TIME_SCALE, 0});
        }
        break;
    case kParabola: {
        const float degrees =
            row->MissileTypePra.Length() == 1 ? static_cast<float>(row->MissileTypePra[0]) : kDefaultLaunchDegrees;
        const float angle = degrees * kDegToRad;
        const float ground = p.speed * std::cos(angle);
        // A lob that makes no headway (no speed, or straight up) never lands: it flies as the missile it is.
        const float time = ground > 0 ? Engine::Distance(start, end) / ground : 0;
        if (time > 0) {
            const Vector2 across = Engine::Normalized(end - start) * ground;
            const float lift = p.speed * std::sin(angle);
            world.Add(missile, ECS::ParabolaComponent{time, -2 * lift / time, Vector3(across.x, across.y, lift),
                                                      Vector3(start.x, start.y, 0)});
            world.Add(missile, Position2D(start));
            world.Add(missile, ECS::LifeAuth{time, true});
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void MissileUtility::PrepareOrbit(MissileParams& p, Vector2 start, Vector2 end)
{
    p.moveDir = end - start;
}

void MissileUtility::SetUpOrbit(EntityWorld& world, Entity missile, const MissileParams& p, Vector2 start, Vector2 end,
                                float angleSpeed, int32_t surroundDir)
{
    if (!world.Exists(missile)) {
        return;
    }
    const Vector2 arm = end - start;
    float degrees = std::atan2(arm.y, arm.x) / kDegToRad;
    if (degrees < 0) {
        degrees += 360;
    }
    world.Add(missile, ECS::BulletSurroundComponent{Engine::Length(arm), angleSpeed * kDegToRad, -surroundDir,
                                                    degrees * kDegToRad, p.host});
}

MissileParams MissileUtility::GetParamsFromParent(const EntityWorld& world, Entity parent, int32_t parentId,
                                                  int32_t subId, Vector2 start, Vector2 moveDir)
{
    const std::optional<ECS::SkillComponent> skill =
        world.Exists(parent) ? world.TryGet<ECS::SkillComponent>(parent) : std::nullopt;
    if (!skill || !world.Exists(skill->hostEntity)) {
        return {};
    }
    const std::optional<ECS::Unit_CampType> camp = world.TryGet<ECS::Unit_CampType>(parent);
    const auto campType = camp ? static_cast<UnitCampType>(camp->type) : UnitCampType::enemy;
    if (subId != parentId) {
        return CreateMissileParams(subId, skill->hostEntity, skill->propEntity, start, moveDir, skill->skillId, -1, -1,
                                   -1, -1, false, campType, -1, 0, skill->hurtFix);
    }
    // A missile that splits into copies of itself passes on how it flies and hurts.
    const auto speed = world.TryGet<ECS::SpeedComponent>(parent);
    const auto interval = world.TryGet<ECS::DamageCoolDownComponent>(parent);
    const auto explosion = world.TryGet<ECS::DamageWhenDeadComponent>(parent);
    const auto bullet = world.TryGet<ECS::BulletComponent>(parent);
    const auto hitType = world.TryGet<ECS::HitType>(parent);
    return CreateMissileParams(subId, skill->hostEntity, skill->propEntity, start, moveDir, skill->skillId,
                               speed ? speed->value : -1, skill->hurt, interval ? interval->coolInterval : -1,
                               explosion ? explosion->range : -1, skill->hitBack, campType,
                               bullet ? bullet->lifeDistance : -1, hitType ? hitType->type : 0, skill->hurtFix);
}

Vector2 MissileUtility::FixMissileMoveDir(const EntityWorld& world, Entity missile, Vector2 pos, Vector2 moveDir,
                                          int32_t subMissileDirType)
{
    const std::optional<ECS::SkillComponent> skill =
        world.Exists(missile) ? world.TryGet<ECS::SkillComponent>(missile) : std::nullopt;
    if (!skill || !world.Exists(skill->hostEntity)) {
        return moveDir;
    }
    const std::optional<Position2D> hostPos = world.TryGet<Position2D>(skill->hostEntity);
    const Vector2 r = pos - (hostPos ? hostPos->Value : Vector2{});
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
