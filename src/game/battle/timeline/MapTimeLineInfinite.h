#pragma once

#include "engine/core/Event.h"
#include "engine/entities/Entity.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/tables/runtime/Row.h"

namespace DBConfig {
class Maps;
class WarGame;
} // namespace DBConfig

namespace TansyGame {

class MapTimeLineController;

/// One wave of the war game: its monsters come by the group's rows, and the wave is done when enough have been
/// killed, never by time. The next wave reuses it through `ResetTimeLine` once it is done.
class MapTimeLineInfinite final : public TimeLineController {
    ENGINE_TYPE(MapTimeLineInfinite, TimeLineController);

public:
    void Init(Engine::Ref<MapTimeLineController> ctr, int32_t timeLineGroup, int32_t mapId, int32_t warGameId);
    void ResetTimeLine(int32_t timeLineGroup, int32_t warGameId);
    void MarkDone();
    void CheckFinished();

    int32_t currentTime() const override;
    Ref<MapTimeLineController> mapTimeLine() const override { return m_mapCtr; }
    float MonsterHp() override;
    float MonsterAtk() override;
    void UnInit() override;

    void OnMonsterDead(Engine::Entity e, int32_t monsterId, bool systemKill);
    void OnUnitBossDead(int32_t bossId);

    Engine::Ref<MapTimeLineController> mapCtr() const { return m_mapCtr; }
    int32_t group() const { return m_group; }
    Row<DBConfig::Maps> mapCfg() const { return m_mapsCfg; }
    bool isDone() const { return m_done; }
    int32_t monsterKilledCount() const { return m_monsterKilledCount; }
    int32_t needKillMonster() const;
    int32_t warGameId() const { return m_warGameId; }

protected:
    void OnTimeLineEnd() override {}
    void OnTimeLineTick(int32_t) override {}

private:
    /// The main stage's map percent times the wave's correction and the server's stage fix.
    float Multiplier(bool hp);
    Row<DBConfig::Maps> mainMapsCfg();

    Row<DBConfig::Maps> m_mapsCfg;
    Row<DBConfig::Maps> m_mainMapsCfg;
    Row<DBConfig::WarGame> m_cfg;
    Engine::Ref<MapTimeLineController> m_mapCtr;
    bool m_done = false;
    int32_t m_group = 0;
    int32_t m_monsterKilledCount = 0;
    int32_t m_warGameId = 0;
    bool m_subscribed = false;
    std::vector<Engine::Subscription> m_events;
};

} // namespace TansyGame
