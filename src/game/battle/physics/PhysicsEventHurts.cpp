// The hurt that a hit deals, worked out from the properties of the skill and of both sides, and how it shows: the
// monster's flash, shake and knock-back, the hero's bar and sound, and the end of a unit whose life runs out.

#include "engine/platform/Device.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/system/Global.h"
#include "game/tools/RandomHelper.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/logging/LogFile.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteTweens.h"

namespace TansyGame {

using namespace ECS;
using Engine::EntityBuffer;
using Rook::Fix2D::Position2D;

namespace {

/// Rates and shares are in 1/10000.
constexpr float B = 10000;

} // namespace

float PhysicsEventManager::ApplyDamage(Entity victim, float damage)
{
    HealthComponent& health = m_world->Edit<HealthComponent>(victim);
    if (health.hpInfinite) {
        return health.hp;
    }
    float hp = health.hp - damage;
    if (!(hp >= 0)) {
        hp = 0;
    }
    health.hp = hp;
    return hp;
}

PhysicsEventManager::Hurt PhysicsEventManager::CaculatHurt(Engine::EntityWorld& world, Entity skill,
                                                           Entity /*skillHost*/, Entity target, float maxHp,
                                                           float skillHurt)
{
    if (!world.Exists(target) || !world.Has<EntityBuffer<PropElementData>>(target)) {
        return {};
    }
    SkillPropComponent prop;
    float pvpBase = B;
    if (world.Exists(skill) && world.Has<SkillPropComponent>(skill)) {
        prop = world.Get<SkillPropComponent>(skill);
        pvpBase = B + prop.pvp_damage;
    }
    const auto& props = world.Read<EntityBuffer<PropElementData>>(target);
    const auto value = [&](UnitPropTypeIndex type) { return PropElementData::GetPropValue(props, type); };
    const float DEF = value(UnitPropTypeIndex::DEF);
    const float HURT_DOWN = value(UnitPropTypeIndex::HURT_DOWN);
    const float CRIT_DEF = value(UnitPropTypeIndex::CRIT_DEF);
    const float TYPE_DEF = value(UnitPropTypeIndex::TYPE_DEF);
    const float RACE_DEF = value(UnitPropTypeIndex::RACE_TYPE_DEF);

    float typeBonus = 0;
    float raceBonus = 0;
    if (world.Has<MonsterComponent>(target) && world.Has<MonsterTypeComponent>(target) &&
        world.Has<MonsterRaceComponent>(target)) {
        float x = 0;
        bool typed = true;
        switch (world.Get<MonsterTypeComponent>(target).value) {
        case 0:
            x = prop.monster_normal_hurt;
            break;
        case 1:
            x = prop.monster_elite_hurt;
            break;
        case 2:
        case 3:
            x = prop.monster_master_hurt;
            break;
        default:
            typed = false;
        }
        typeBonus = typed ? std::max(x - TYPE_DEF, 0.0f) : 0;
        float y = 0;
        bool raced = true;
        switch (world.Get<MonsterRaceComponent>(target).value) {
        case 1:
            y = prop.race_human_hurt;
            break;
        case 2:
            y = prop.race_corpse_hurt;
            break;
        case 3:
            y = prop.race_insect_hurt;
            break;
        case 4:
            y = prop.race_animal_hurt;
            break;
        case 5:
            y = prop.race_ghost_hurt;
            break;
        case 6:
            y = prop.race_machinery_hurt;
            break;
        default:
            raced = false;
        }
        raceBonus = raced ? std::max(y - RACE_DEF, 0.0f) : 0;
    }

    const float chance = std::min(std::max(prop.critValue - CRIT_DEF, 0.0f), B);
    float critMul = 1;
    bool crit = false;
    if (RandomHelper::random().NextFloat() * B < chance) {
        const float crDelta = (prop.crithurt - value(UnitPropTypeIndex::CRIT_HURT_DEF)) / B;
        if (crDelta > 0) {
            crit = true;
            critMul = 1 + crDelta;
        }
    }

    float pvp = 1;
    const Ref<BattleScene> scene = BattleScene::Current();
    if (scene && scene->battleType() == static_cast<int32_t>(BattleArgs::Type::Arena)) {
        pvp = std::max(pvpBase - value(UnitPropTypeIndex::PVP_REDUCE), 1000.0f) / B;
    }

    const float bonus = std::max(typeBonus + ((prop.hurtUp - HURT_DOWN) + raceBonus) + B, 1000.0f) / B;
    const float hurt = prop.damagePre * maxHp + critMul * (std::max(prop.atk - DEF, 1.0f) * skillHurt * bonus * pvp);
    return {hurt, crit};
}

void PhysicsEventManager::ShowMonsterHurted(Entity monster, bool dead, Vector2 position, bool hitBack, int32_t skillId)
{
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->ShowHurtEffect(monster, position.x, position.y);
    }
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && m_world->Has<BossComponent>(monster)) {
        display->NotifyEntityHpChanged(monster);
    }
    if (m_world->Has<SSR::SpriteSheetColor>(monster)) {
        m_world->Edit<SSR::SpriteSheetColor>(monster).color = Engine::Vector4(1, 1, 1, 1);
        SSR::TweenColorData flash;
        flash.from = Engine::Vector4(4, 4, 4, 1);
        flash.to = Engine::Vector4(1, 1, 1, 1);
        flash.duration = 0.2f;
        flash.times = 1;
        flash.easeType = SSR::EaseType{1};
        m_world->Add(monster, flash);
    }
    if (m_world->Has<SSR::SpriteSheetScale>(monster)) {
        Vector2 base;
        if (const SSR::TweenScale* tween = m_world->Find<SSR::TweenScale>(monster)) {
            base = tween->back;
        } else {
            const Engine::Vector4 scale = m_world->Get<SSR::SpriteSheetScale>(monster).value;
            base = Vector2(scale.x, scale.y);
        }
        SSR::TweenScale squash;
        squash.from = Vector2(std::abs(base.x) * 0.5f, std::abs(base.y) * 1.5f);
        squash.to = Vector2(std::abs(base.x), std::abs(base.y));
        squash.back = base;
        squash.easeType = SSR::EaseType{24};
        squash.duration = 0.5f;
        squash.times = 1;
        m_world->Add(monster, squash);
    }
    if (hitBack && m_world->Has<HitBackCoolDownComponent>(monster) && m_world->Has<SpeedComponent>(monster)) {
        HitBackCoolDownComponent& cool = m_world->Edit<HitBackCoolDownComponent>(monster);
        if (cool.internalTime >= 0 && cool.time <= 0) {
            cool.time = cool.internalTime;
            const float speed = m_world->Get<SpeedComponent>(monster).value;
            m_world->Add(monster, HitBackComponent{0.1f, speed * (dead ? 2.0f : 3.0f)});
        }
    }
    if (dead) {
        BattleEvents::NotifyPlayerKilledEnemy(skillId, monster);
        BattleEvents::NotifyBeforeMonsterDead(monster);
    }
}

void PhysicsEventManager::ShowPlayerHurted(Entity unit, int32_t hurt, float leftHp, bool /*crit*/, bool dead,
                                           Vector2 position)
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return;
    }
    scene->ShowHurtEffect(unit, position.x, position.y);
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyEntityHpChanged(unit);
    }
    const CharacterUnit* hero = scene->player();
    if (hero && hero->entity() == unit) {
        const int64_t vibration = DBConfig::Global::GetVibrationTime();
        if (vibration > 0) {
            const int64_t segments[] = {vibration};
            const int32_t amplitudes[] = {255};
            Engine::Device::current().Vibrate(segments, amplitudes);
        }
    }
    if (!dead) {
        return;
    }
    const Shared<Unit> found = scene->FindUnit(unit);
    if (!found) {
        return;
    }
    if (found.get() == scene->player()) {
        BattleEvents::NotifyHurted(unit);
        if (m_world->Has<ProtectedComponent>(unit)) {
            m_world->Edit<ProtectedComponent>(unit).time = 1;
        }
        ULogFile::sharedInstance().Log("玩家被击杀: hp ={0} hurt = {1}", leftHp, hurt);
        scene->OnPlayerDead();
    } else if (found.get() == scene->playerEnemy()) {
        ULogFile::sharedInstance().Log("敌方主角被击杀: hp ={0} hurt = {1}", leftHp, hurt);
        scene->OnPlayerEnemyDead();
    } else {
        OnUnitDead(*m_world, unit);
    }
}

void PhysicsEventManager::OnUnitDead(Engine::EntityWorld& world, Entity e)
{
    if (!world.Exists(e) || world.Has<DeadTag>(e)) {
        return;
    }
    world.Add(e, DeadTag{});
    ECS::GameWorld::sharedInstance().DelinkFromEntityWithTag<AimAtTag>(e);
    LifeAuth life;
    life.lifeTime = 0.1f;
    life.deadCountDown = true;
    world.Add(e, life);
}

} // namespace TansyGame
