#include "game/battle/session/BattleEvents.h"

#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

namespace {

namespace Queue = OrvenKit::DeferredActionQueue;

/// Raises the event from the queue's late update. The closure keeps the event's address and the arguments inline, so
/// a post allocates nothing.
template <class... Args, class... Values>
void Later(const OrvenKit::BetterEvent<Args...>& event, Values... values)
{
    Queue::PostAction(Queue::Work(&OrvenKit::BetterEvent<Args...>::Invoke, &event, static_cast<Args>(values)...), 0,
                      OrvenKit::UpdateType::LateUpdate);
}

} // namespace

void BattleEvents::NotifyPhysicsEvent(const PhysicsEventData& e, PhysicsEventState state)
{
    const PhysicsEventData copy = e;
    onPhysicsEvent.Invoke(copy, state);
}

void BattleEvents::NotifyUnitHurted(const HurtShown& hurt)
{
    onUnitHurted.Invoke(hurt);
}

void BattleEvents::NotifySkillHited(int32_t skillId, Entity skillEntity, Entity host, Entity target)
{
    Later(onSkillHitTarget, skillId, skillEntity, host, target);
}

void BattleEvents::NotifyCritedHurt(int32_t skillId, Entity host, Entity target)
{
    Later(onSkillCritedHurt, skillId, host, target);
}

void BattleEvents::NotifySkillHurt(int32_t skillId, Entity host, Entity target, float hurt)
{
    Later(onSkillHurt, skillId, host, target, hurt);
}

void BattleEvents::NotifyHurted(Entity entity)
{
    Later(onHurted, entity);
}

void BattleEvents::NotifyPlayerDead()
{
    onPlayerDead.Invoke();
}

void BattleEvents::NotifyPlayerEnemyDead()
{
    onPlayerEnemyDead.Invoke();
}

void BattleEvents::NotifyPlayerKilledEnemy(int32_t skillId, Entity enemy)
{
    Later(onPlayerKilledEnemy, skillId, enemy);
}

void BattleEvents::NotifySkillEmit(int32_t skillGroup, Entity e)
{
    Later(onSkillEmit, skillGroup, e);
}

void BattleEvents::NotifyPlayerStartMove()
{
    Later(onPlayerStartMove);
}

void BattleEvents::NotifyPlayerStopMove()
{
    Later(onPlayerStopMove);
}

void BattleEvents::NotifyMonsterSpawn(Entity e, int32_t monsterId)
{
    onMonsterSpawn.Invoke(e, monsterId);
}

void BattleEvents::NotifyBeforeMonsterDead(Entity e)
{
    Later(onBeforeMonsterDead, e);
}

void BattleEvents::NotifyMonsterDead(Entity e, int32_t monsterId, bool systemKill)
{
    onMonsterDead.Invoke(e, monsterId, systemKill);
}

void BattleEvents::NotifyEntityBossSpawn(Entity e, int32_t bossId, Vector2 pos, bool whenDeadGameEnd)
{
    Later(onEntityBossSpawn, e, bossId, pos, whenDeadGameEnd);
}

void BattleEvents::NotifyUnitBossSpawn(MonsterUnit* u, int32_t bossId, Vector2 pos)
{
    onUnitBossSpawn.Invoke(u, bossId, pos);
}

void BattleEvents::NotifyUnitMonsterSpawn(MonsterUnit* u, int32_t monsterId, Vector2 pos)
{
    onUnitMonsterSpawn.Invoke(u, monsterId, pos);
}

void BattleEvents::NotifyEntityBossDead(Entity e)
{
    onEntityBossDead.Invoke(e);
}

void BattleEvents::NotifyUnitBossDead(int32_t bossId)
{
    onUnitBossDead.Invoke(bossId);
}

void BattleEvents::NotifyUnitMonsterDead(int32_t monsterId)
{
    onUnitMonsterDead.Invoke(monsterId);
}

void BattleEvents::NotifyActiveMapEvent(Entity entity)
{
    Later(onActiveMapEvent, entity);
}

void BattleEvents::NotifyMapEventFinished(int32_t unitId, int32_t cfgId, bool success)
{
    onMapEventFinished.Invoke(unitId, cfgId, success);
}

void BattleEvents::NotifyMapEventActived(int32_t unitId, int32_t cfgId)
{
    onMapEventActived.Invoke(unitId, cfgId);
}

void BattleEvents::NotifyMapEventFailedCountDown(int32_t cfgId, int32_t time)
{
    onMapEventFailedCountDown.Invoke(cfgId, time);
}

void BattleEvents::NotifyGameWarTimeLineFinished(int32_t id)
{
    Later(onGameWarTimeLineFinished, id);
}

void BattleEvents::NotifyGameWarTimeLineBegin(int32_t id)
{
    onGameWarTimeLineBegin.Invoke(id);
}

void BattleEvents::NotifyStageFixChanged()
{
    onStageFixChanged.Invoke();
}

void BattleEvents::NotifyEnemyMasterSpawn()
{
    onEnemyMasterSpawn.Invoke();
}

void BattleEvents::NotifyArenaBattleWillEnd(int32_t leftTime)
{
    onArenaBattleWillEnd.Invoke(leftTime);
}

void BattleEvents::NotifySwitchWeapon(Entity e, int32_t id)
{
    onSwitchWeapon.Invoke(e, id);
}

} // namespace TansyGame
