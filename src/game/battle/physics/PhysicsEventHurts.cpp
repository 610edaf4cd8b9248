// What a hit does once its hurt is known: its hit points, the battle's event that shows it, a monster's knock-back, and
// the end of a unit whose life runs out, which for a hero is the battle's event of its death.

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

// Stores what is left after the damage, with a floor of zero: 30 hit points less 45 are stored as
// 0. The callers pass only damage above 0, so nothing here caps a rise at the maximum.
float PhysicsEventManager::ApplyDamage(Entity victim, float damage)
{
    HealthComponent& health = m_world->Edit<HealthComponent>(victim);
    // The callers take hp <= 0 as death and turn away a victim already there, so a hit never kills
    // a unit with this flag.
    if (health.hpInfinite) {
        return health.hp;
    }
    float hp = health.hp - damage;
    // The negated test also catches NaN, which a plain hp < 0 would let through into the
    // component.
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
    return DamageRule::CaculatHurt(world, skill, target, maxHp, skillHurt);
}

void PhysicsEventManager::ShowHurtNumber(Entity victim, const Hurt& damage, Vector2 position, std::string_view prefix,
                                         Color colour, bool showsHealth, bool onMonster)
{
    BattleEvents::NotifyUnitHurted(
        {victim, damage.hurt, damage.crit, position, prefix, colour, showsHealth, onMonster});
}

// The knock-back is set before the death is announced, so listeners already find it on the
// monster. The monster gets no DeadTag here; the two events only announce.
void PhysicsEventManager::ShowMonsterHurted(Entity monster, bool dead, bool hitBack, int32_t skillId)
{
    {
        const OrvenKit::ProfilerAPI::Sample sample("deal physics event 3");
        KnockBack(monster, dead, hitBack);
    }
    if (dead) {
        const OrvenKit::ProfilerAPI::Sample sample("deal physics event 2");
        BattleEvents::NotifyPlayerKilledEnemy(skillId, monster);
        BattleEvents::NotifyBeforeMonsterDead(monster);
    }
}

void PhysicsEventManager::KnockBack(Entity monster, bool dead, bool hitBack)
{
    if (!hitBack || !m_world->Has<HitBackCoolDownComponent>(monster) || !m_world->Has<SpeedComponent>(monster)) {
        return;
    }
    HitBackCoolDownComponent& cool = m_world->Edit<HitBackCoolDownComponent>(monster);
    // A new knock-back waits until the last cool-down has run out, and a negative internalTime
    // rules it out for good. A speed of 4 gives 12 to a surviving monster and 8 to a dying one.
    if (cool.internalTime >= 0 && cool.time <= 0) {
        cool.time = cool.internalTime;
        const float speed = m_world->Get<SpeedComponent>(monster).value;
        m_world->Add(monster, HitBackComponent{0.1f, speed * (dead ? 2.0f : 3.0f)});
    }
}

// A unit that survives leaves at the first test; the hurt and the points left serve only the log.
void PhysicsEventManager::ShowPlayerHurted(Entity unit, int32_t hurt, float leftHp, bool /*crit*/, bool dead)
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene || !dead) {
        return;
    }
    const Shared<Unit> found = scene->FindUnit(unit);
    if (!found) {
        return;
    }
    if (found.get() == scene->player()) {
        BattleEvents::NotifyHurted(unit);
        // While this time is above 0, OnMonsterToPlayer and OnProjectileToTarget turn hits on the
        // hero away.
        if (m_world->Has<ProtectedComponent>(unit)) {
            m_world->Edit<ProtectedComponent>(unit).time = 1;
        }
        ULogFile::sharedInstance().Log("玩家被击杀: hp ={0} hurt = {1}", leftHp, hurt);
        BattleEvents::NotifyPlayerDead();
    } else if (found.get() == scene->playerEnemy()) {
        ULogFile::sharedInstance().Log("敌方主角被击杀: hp ={0} hurt = {1}", leftHp, hurt);
        BattleEvents::NotifyPlayerEnemyDead();
    } else {
        OnUnitDead(*m_world, unit);
    }
}

void PhysicsEventManager::OnUnitDead(Engine::EntityWorld& world, Entity e)
{
    // The tag lets a second call return here, so the countdown below is not started again.
    // DealEvent also gives up contacts of tagged entities.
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
