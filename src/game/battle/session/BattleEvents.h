#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/battle/world/PhysicsPairSystems.h"

#include <cstdint>
#include <string_view>

namespace TansyGame {

class MonsterUnit;

using ECS::PhysicsEventData;
using ECS::PhysicsEventState;
using Engine::Color;
using Engine::Entity;
using Engine::Vector2;

/// How a hit that took hit points shows.
struct HurtShown {
    Entity unit;
    float hurt = 0;
    bool crit = false;
    /// Where its number floats up.
    Vector2 position;
    /// "-" or nothing, before the number.
    std::string_view prefix;
    Color colour;
    /// The unit's health bar follows the hit: a hero's, a rival's or a boss's.
    bool showsHealth = false;
    /// The unit is a monster, whose sprite flashes and squashes at the hit.
    bool onMonster = false;
    /// The skill whose missile hit, whose hit effect plays where the missile struck; 0 for a touch.
    int32_t skillId = 0;
    Vector2 struck;
};

/// The hub of the battle's happenings. A producer calls a `Notify…` operation, a consumer subscribes to the event of
/// the same name, and neither knows the other.
///
/// Some notifications are delivered at once; the others ("later" below) go through the deferred queue and reach their
/// subscribers in its next late update, in the order of posting, with the arguments as they were posted: an entity may
/// be gone by then. A subscriber added during a raise is first called at the next one. Main thread only.
class BattleEvents {
public:
    static inline Engine::Event<PhysicsEventData, PhysicsEventState> onPhysicsEvent;
    /// A hit took hit points, before the death that it may bring is dealt with. The display shows it, and the
    /// interface lets the player feel the hero's.
    static inline Engine::Event<HurtShown> onUnitHurted;
    /// Later: skill id, skill entity, host, target.
    static inline Engine::Event<int32_t, Entity, Entity, Entity> onSkillHitTarget;
    /// Later: skill id, host, target.
    static inline Engine::Event<int32_t, Entity, Entity> onSkillCritedHurt;
    /// Later: skill id, host, target, damage.
    static inline Engine::Event<int32_t, Entity, Entity, float> onSkillHurt;
    /// Later: the player's entity.
    static inline Engine::Event<Entity> onHurted;
    /// The local hero's life ran out; the battle's end hears it.
    static inline Engine::Event<> onPlayerDead;
    /// The rival hero's life ran out, which wins the battle.
    static inline Engine::Event<> onPlayerEnemyDead;
    /// Later: skill id, the monster.
    static inline Engine::Event<int32_t, Entity> onPlayerKilledEnemy;
    /// Later: skill group, the emitter.
    static inline Engine::Event<int32_t, Entity> onSkillEmit;
    /// Later.
    static inline Engine::Event<> onPlayerStartMove;
    /// Later.
    static inline Engine::Event<> onPlayerStopMove;
    /// The monster, its id.
    static inline Engine::Event<Entity, int32_t> onMonsterSpawn;
    /// Later: the monster.
    static inline Engine::Event<Entity> onBeforeMonsterDead;
    /// The monster, its id, whether the system removed it rather than a kill.
    static inline Engine::Event<Entity, int32_t, bool> onMonsterDead;
    /// Later: the boss, its id, where, whether its death ends the battle.
    static inline Engine::Event<Entity, int32_t, Vector2, bool> onEntityBossSpawn;
    static inline Engine::Event<MonsterUnit*, int32_t, Vector2> onUnitBossSpawn;
    static inline Engine::Event<MonsterUnit*, int32_t, Vector2> onUnitMonsterSpawn;
    static inline Engine::Event<Entity> onEntityBossDead;
    static inline Engine::Event<int32_t> onUnitBossDead;
    /// Nothing raises it.
    static inline Engine::Event<int32_t> onUnitMonsterDead;
    /// Later: the map event's entity.
    static inline Engine::Event<Entity> onActiveMapEvent;
    /// Unit id, event id, whether it succeeded.
    static inline Engine::Event<int32_t, int32_t, bool> onMapEventFinished;
    /// Unit id, event id.
    static inline Engine::Event<int32_t, int32_t> onMapEventActived;
    /// Event id, seconds left.
    static inline Engine::Event<int32_t, int32_t> onMapEventFailedCountDown;
    /// Later: the wave.
    static inline Engine::Event<int32_t> onGameWarTimeLineFinished;
    /// The next wave, 0 for none.
    static inline Engine::Event<int32_t> onGameWarTimeLineBegin;
    static inline Engine::Event<> onStageFixChanged;
    static inline Engine::Event<> onEnemyMasterSpawn;
    /// Seconds left.
    static inline Engine::Event<int32_t> onArenaBattleWillEnd;
    /// The player's entity, the new main skill group.
    static inline Engine::Event<Entity, int32_t> onSwitchWeapon;

    static void NotifyPhysicsEvent(const PhysicsEventData& e, PhysicsEventState state);
    static void NotifyUnitHurted(const HurtShown& hurt);
    static void NotifySkillHited(int32_t skillId, Entity skillEntity, Entity host, Entity target);
    static void NotifyCritedHurt(int32_t skillId, Entity host, Entity target);
    static void NotifySkillHurt(int32_t skillId, Entity host, Entity target, float hurt);
    static void NotifyHurted(Entity entity);
    static void NotifyPlayerDead();
    static void NotifyPlayerEnemyDead();
    static void NotifyPlayerKilledEnemy(int32_t skillId, Entity enemy);
    static void NotifySkillEmit(int32_t skillGroup, Entity e);
    static void NotifyPlayerStartMove();
    static void NotifyPlayerStopMove();
    static void NotifyMonsterSpawn(Entity e, int32_t monsterId);
    static void NotifyBeforeMonsterDead(Entity e);
    static void NotifyMonsterDead(Entity e, int32_t monsterId, bool systemKill);
    static void NotifyEntityBossSpawn(Entity e, int32_t bossId, Vector2 pos, bool whenDeadGameEnd);
    static void NotifyUnitBossSpawn(MonsterUnit* u, int32_t bossId, Vector2 pos);
    static void NotifyUnitMonsterSpawn(MonsterUnit* u, int32_t monsterId, Vector2 pos);
    static void NotifyEntityBossDead(Entity e);
    static void NotifyUnitBossDead(int32_t bossId);
    static void NotifyUnitMonsterDead(int32_t monsterId);
    static void NotifyActiveMapEvent(Entity entity);
    static void NotifyMapEventFinished(int32_t unitId, int32_t cfgId, bool success);
    static void NotifyMapEventActived(int32_t unitId, int32_t cfgId);
    static void NotifyMapEventFailedCountDown(int32_t cfgId, int32_t time);
    static void NotifyGameWarTimeLineFinished(int32_t id);
    static void NotifyGameWarTimeLineBegin(int32_t id);
    static void NotifyStageFixChanged();
    static void NotifyEnemyMasterSpawn();
    static void NotifyArenaBattleWillEnd(int32_t leftTime);
    static void NotifySwitchWeapon(Entity e, int32_t id);
};

} // namespace TansyGame
