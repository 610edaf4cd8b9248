#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"
#include "game/tables/Maps.h"
#include "game/tables/runtime/Row.h"
#include "game/units/UnitCampType.h"
#include "game/units/UnitPropType.h"
#include "kit/base/values/ID.h"

#include <cstdint>
#include <span>
#include <vector>

namespace DBConfig {
class Monster;
}

namespace TansyGame {

using Engine::Entity;
using Engine::Vector2;

class BattleCache;
class BossNode;
class MonsterUnit;
class TimeLineController;
struct MonsterEntityInfo;

/// The battle's monster clock and tally: the clock in milliseconds that the spawns read, the counts of monsters and
/// bosses from the battle events, the level score, and the end of the battle when the time runs out or a game-ending
/// boss dies. Lives on the battle scene's object; `enabled` is its pause switch. Main thread only.
class MapTimeLineController final : public Engine::Behaviour {
    ENGINE_TYPE(MapTimeLineController, Engine::Behaviour);

public:
    struct BossData {
        Entity entity;
        int32_t bossId = 0;
        bool whenDeadGameEnd = false;
    };

    /// Which score a change is of, for the battle window.
    enum class ScoreType : int32_t { kill, Boss };

    void Init(int32_t timeLineGroup, int32_t mapId);
    void Start();
    void Pause();
    void Resume();
    /// One battle tick of `dt` milliseconds.
    void Tick(int32_t dt);
    /// Restores the clock, the kills and the monster score of a resumed battle; the boss-bonus clock starts afresh.
    void ResetWithCache(const BattleCache& cache);
    void UnInit();
    void GameEnd();
    /// The war game's next wave; false when there is none or the current one is not done.
    bool SwitchNextGroup(int32_t nextId);

    // Forwarded to the current time-line; nothing without one.
    void SetTimeLineIncreaseNum(int32_t type, int32_t value);
    void FixAllEnemyProp(UnitPropTypeIndex propId, float value, float percent);
    void AddEffect(int32_t effectId);
    void AddBuff(int32_t buffId);
    void AddBossPassive(int32_t passiveId);

    void KillAllMonster();
    /// For a GM account, counts `count` bosses as killed, so that a win reports them; nothing for any other.
    void GMKillBoss(int32_t count);
    void ClearAllSkill();
    /// Holds the whole tick while a map event runs or a boss of a limited time-line is fought.
    void PauseBySpecileMonsterSpawn() { m_pauseBySpecileMonsterSpawn = true; }
    void ResumeBySpecileMonsterDead() { m_pauseBySpecileMonsterSpawn = false; }

    /// Spawns records built by the caller, which holds at least one, as monsters of `cfg`'s kind.
    static void SpawnMonster(std::span<const MonsterEntityInfo> monsters, const DBConfig::Monster& cfg,
                             std::vector<Entity>* entities);
    /// A test spawn of `count` monsters about a spawn point. Defaults: scale 0 and speed below 0 take the row's,
    /// a skill below 1 the row's skills, a contact cool-down below 0 the row's.
    static void TestGenMonster(int32_t monsterId, UnitCampType campType, int32_t count, float scale, int32_t posId,
                               Vector2 dir, float hp, float atk, float speed, float rang, int32_t skillId,
                               float damageCoolDown);

    int32_t currentTime() const { return m_currentTime; }
    void SetCurrentTime(int32_t ms) { m_currentTime = ms; }
    /// Milliseconds that the whole battle has run: a war game's waves each start the current time from 0 again.
    int32_t runTime() const { return m_runTime; }
    /// Ordinary and elite monsters killed in the whole battle: a war game's waves each count their own from 0.
    int32_t runKilledCount() const { return m_monsterKillCount; }
    int32_t curWarGameId() const { return m_curWarGameId; }
    int32_t monsterCount() const { return m_monsterCount; }
    int32_t bossKillCount() const { return m_bossKillCount; }
    int32_t enemyBossCount() const { return m_enemyBossCount; }
    float fixedBaseScore() const { return m_fixedBaseScore; }
    const std::vector<BossData>& bossEntityList() const { return m_bossEntityList; }
    /// Room for one more boss of the time line in the list of those alive, made as the battle begins: its arrival
    /// grew the list in the middle of play.
    void MakeRoomForABoss() { m_bossEntityList.reserve(m_bossEntityList.capacity() + 1); }
    /// The living trap units.
    const std::vector<Shared<MonsterUnit>>& unitMonsters() const { return m_unitMonster; }
    int32_t mapType() const;
    int32_t monsterKilledCount() const;
    int32_t needKillCount() const;
    /// Null before the time-line is made and after `UnInit`.
    Engine::Ref<TimeLineController> curTimeLine() const { return m_curTimeLine; }
    /// Empty without a time-line.
    std::vector<Shared<BossNode>> bossNodes() const;
    /// Negative reads as 0, and is reset to it.
    float bossExtScore();
    int32_t monsterScore() const;
    int32_t bossScre() const;
    bool IsBossDead() const { return m_enemyBossCount == 0; }
    bool pausedBySpecialMonster() const { return m_pauseBySpecileMonsterSpawn; }

    void OnMonsterSpawn(Entity e, int32_t monsterId);
    void OnBeforeMonsterDead(Entity e);
    void OnMonsterDead(Entity e, int32_t monsterId, bool systemKill);
    void OnEntityBossSpawn(Entity e, int32_t bossId, Vector2 pos, bool whenDeadGameEnd);
    void OnEntityBossDead(Entity e);
    void OnUnitBossSpawn(MonsterUnit* u, int32_t bossId, Vector2 pos);
    void OnUnitBossDead(int32_t bossId);
    void OnUnitMonsterSpawn(MonsterUnit* u, int32_t monsterId, Vector2 pos);
    /// Forgets the first living trap unit of this monster id.
    void OnUnitMonsterDead(int32_t monsterId);
    /// Un-initialises the living unit bosses, and forgets them and the other unit monsters.
    void DestroyBoss();
    void OnMapEventActive(int32_t unitId, int32_t eventId);
    void OnMapEventFinished(int32_t unitId, int32_t eventId, bool success);

protected:
    void OnFirstFrame() override { Start(); }

private:
    template <class T>
    Ref<T> MakeTimeLine(std::string_view name);
    void CreateTimeline(int32_t timeLineGroup);
    void OnGameWarTimeLineBegin(int32_t id);
    void RegisterEvents();
    void ClearEvents();
    void TickBoss(int32_t dt);
    void UpdateScoreWithMonsterKilled(Entity entity, int32_t monsterId);
    void SetBossExtraScore(Entity entity);
    void StopMonster(Entity e);
    void PostWin();

    std::vector<BossData> m_bossEntityList;
    // Held: a removed unit outlives its removal for a moment, and stays a boss until its death is told.
    std::vector<Shared<MonsterUnit>> m_bossList;
    std::vector<Shared<MonsterUnit>> m_unitMonster;
    Engine::Ref<TimeLineController> m_curTimeLine;
    int32_t m_curWarGameId = 1;
    Row<DBConfig::Maps> m_mapsCfg;
    int32_t m_mapId = 0;
    int32_t m_monsterCount = 0;
    int32_t m_monsterKillCount = 0;
    int32_t m_bossKillCount = 0;
    int32_t m_enemyBossCount = 0;
    int32_t m_currentTime = 0;
    int32_t m_runTime = 0;
    int32_t m_baseScore = 0;
    int32_t m_fixScroeInterval = 0;
    int32_t m_fixBossScroeInterval = 0;
    float m_fixBossPercent = 0;
    int32_t m_bossExsitTime = 0;
    float m_fixPercent = 0;
    float m_bossScore = 0;
    float m_bossExtScore = 0;
    float m_fixedBaseScore = 0;
    float m_totalMonsterScore = 0;
    bool m_pauseBySpecileMonsterSpawn = false;
    bool m_registered = false;
    /// The win posted after a game-ending boss's death, cancelled when the battle is torn down first.
    OrvenKit::ID64 m_pendingWin;
    std::vector<Engine::Subscription> m_events;
};

} // namespace TansyGame
