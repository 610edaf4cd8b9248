#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/scene/Behaviour.h"
#include "game/tables/Maps.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/values/ID.h"

#include <cstdint>
#include <vector>

namespace TansyGame {

using Engine::Entity;
using Engine::Vector2;

class MonsterUnit;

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
    void UnInit();
    void GameEnd();

    int32_t currentTime() const { return m_currentTime; }
    void SetCurrentTime(int32_t ms) { m_currentTime = ms; }
    int32_t curWarGameId() const { return m_curWarGameId; }
    int32_t monsterCount() const { return m_monsterCount; }
    int32_t bossKillCount() const { return m_bossKillCount; }
    int32_t enemyBossCount() const { return m_enemyBossCount; }
    float fixedBaseScore() const { return m_fixedBaseScore; }
    const std::vector<BossData>& bossEntityList() const { return m_bossEntityList; }
    int32_t mapType() const;
    int32_t monsterKilledCount() const;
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
    void OnMapEventActive(int32_t unitId, int32_t eventId);
    void OnMapEventFinished(int32_t unitId, int32_t eventId, bool success);

protected:
    void OnFirstFrame() override { Start(); }

private:
    void RegisterEvents();
    void ClearEvents();
    void TickBoss(int32_t dt);
    void UpdateScoreWithMonsterKilled(Entity entity, int32_t monsterId);
    void SetBossExtraScore(Entity entity);
    void StopMonster(Entity e);
    void PostWin();

    std::vector<BossData> m_bossEntityList;
    std::vector<MonsterUnit*> m_bossList;
    std::vector<MonsterUnit*> m_unitMonster;
    int32_t m_curWarGameId = 1;
    Row<DBConfig::Maps> m_mapsCfg;
    int32_t m_mapId = 0;
    int32_t m_monsterCount = 0;
    int32_t m_monsterKillCount = 0;
    int32_t m_bossKillCount = 0;
    int32_t m_enemyBossCount = 0;
    int32_t m_currentTime = 0;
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
};

} // namespace TansyGame
