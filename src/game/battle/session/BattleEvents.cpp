/*
 * Passes each battle notification to its event by one of two routes. A direct raise runs the
 * subscribers before the call returns, so the producer sees whatever they changed; `Later` posts
 * the raise to the deferred queue, and the producer carries on first. Because the routes mix, two
 * calls made in one frame are not necessarily heard in the order in which they were made.
 */
#include "game/battle/session/BattleEvents.h"

#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

namespace {

namespace Queue = OrvenKit::DeferredActionQueue;

/// Raises the event from the queue's late update. The closure keeps the event's address and the arguments inline, so
/// a post allocates nothing.
template <class... Args, class... Values>
void Later(const Engine::Event<Args...>& event, Values... values)
{
    // The event is held by address, so it must outlive the queued work; the static events of
    // BattleEvents do. The casts turn the arguments into the event's own parameter types before
    // they are stored.
    Queue::PostAction(Queue::Work(&Engine::Event<Args...>::Raise, &event, static_cast<Args>(values)...), 0,
                      OrvenKit::UpdateType::LateUpdate);
}

} // namespace

void BattleEvents::NotifyPhysicsEvent(const PhysicsEventData& e, PhysicsEventState state)
{
    // The subscribers run during the raise, and `e` may refer to storage that they change. The
    // copy keeps the values as they were at the call.
    const PhysicsEventData copy = e;
    onPhysicsEvent.Raise(copy, state);
}

// Raised directly, so the text behind `prefix` has to live only until this returns. A subscriber
// that keeps it longer must copy the characters.
void BattleEvents::NotifyUnitHurted(const HurtShown& hurt)
{
    onUnitHurted.Raise(hurt);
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
    onPlayerDead.Raise();
}

void BattleEvents::NotifyPlayerEnemyDead()
{
    onPlayerEnemyDead.Raise();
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
    onMonsterSpawn.Raise(e, monsterId);
}

// Deferred, while NotifyMonsterDead is direct: if both are called before the same late update,
// `onMonsterDead` is heard first.
void BattleEvents::NotifyBeforeMonsterDead(Entity e)
{
    Later(onBeforeMonsterDead, e);
}

void BattleEvents::NotifyMonsterDead(Entity e, int32_t monsterId, bool systemKill)
{
    onMonsterDead.Raise(e, monsterId, systemKill);
}

void BattleEvents::NotifyEntityBossSpawn(Entity e, int32_t bossId, Vector2 pos, bool whenDeadGameEnd)
{
    Later(onEntityBossSpawn, e, bossId, pos, whenDeadGameEnd);
}

// The direct raise means that the raw pointer never waits in the queue, where the unit could end
// before delivery.
void BattleEvents::NotifyUnitBossSpawn(MonsterUnit* u, int32_t bossId, Vector2 pos)
{
    onUnitBossSpawn.Raise(u, bossId, pos);
}

void BattleEvents::NotifyUnitMonsterSpawn(MonsterUnit* u, int32_t monsterId, Vector2 pos)
{
    onUnitMonsterSpawn.Raise(u, monsterId, pos);
}

// Direct, while the boss's spawn is deferred, so a boss that dies before the next late update is
// reported dead before it is reported spawned.
void BattleEvents::NotifyEntityBossDead(Entity e)
{
    onEntityBossDead.Raise(e);
}

void BattleEvents::NotifyUnitBossDead(int32_t bossId)
{
    onUnitBossDead.Raise(bossId);
}

void BattleEvents::NotifyUnitMonsterDead(int32_t monsterId)
{
    onUnitMonsterDead.Raise(monsterId);
}

void BattleEvents::NotifyActiveMapEvent(Entity entity)
{
    Later(onActiveMapEvent, entity);
}

void BattleEvents::NotifyMapEventFinished(int32_t unitId, int32_t cfgId, bool success)
{
    onMapEventFinished.Raise(unitId, cfgId, success);
}

void BattleEvents::NotifyMapEventActived(int32_t unitId, int32_t cfgId)
{
    onMapEventActived.Raise(unitId, cfgId);
}

void BattleEvents::NotifyMapEventFailedCountDown(int32_t cfgId, int32_t time)
{
    onMapEventFailedCountDown.Raise(cfgId, time);
}

void BattleEvents::NotifyGameWarTimeLineFinished(int32_t id)
{
    Later(onGameWarTimeLineFinished, id);
}

// Direct, unlike the finish of a wave. A begin sent right after a finish therefore reaches its
// subscribers first.
void BattleEvents::NotifyGameWarTimeLineBegin(int32_t id)
{
    onGameWarTimeLineBegin.Raise(id);
}

void BattleEvents::NotifyStageFixChanged()
{
    onStageFixChanged.Raise();
}

void BattleEvents::NotifyEnemyMasterSpawn()
{
    onEnemyMasterSpawn.Raise();
}

void BattleEvents::NotifyArenaBattleWillEnd(int32_t leftTime)
{
    onArenaBattleWillEnd.Raise(leftTime);
}

void BattleEvents::NotifySwitchWeapon(Entity e, int32_t id)
{
    onSwitchWeapon.Raise(e, id);
}

} // namespace TansyGame
