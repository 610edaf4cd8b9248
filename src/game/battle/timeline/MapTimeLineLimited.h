#pragma once

#include "game/battle/timeline/TimeLineController.h"
#include "game/tables/runtime/Row.h"

namespace DBConfig {
class Maps;
class PartnerChange;
} // namespace DBConfig

namespace TansyGame {

class MapTimeLineController;

/// The time-line of an ordinary stage: runs the map's group once, holds the battle clock while a boss is fought, and
/// ends the battle when the time is up.
class MapTimeLineLimited final : public TimeLineController {
    ENGINE_TYPE(MapTimeLineLimited, TimeLineController);

public:
    void Init(Engine::Ref<MapTimeLineController> ctr, int32_t timeLineGroup, int32_t mapId);

    int32_t currentTime() const override;
    Ref<MapTimeLineController> mapTimeLine() const override { return m_mapController; }
    float MonsterHp() override;
    float MonsterAtk() override;
    void BeforeBossSpawn() override;
    void OnAfterBossDead() override;
    void UnInit() override { DestroySelf(); }

    Engine::Ref<MapTimeLineController> mapController() const { return m_mapController; }
    int32_t group() const { return m_group; }
    Row<DBConfig::Maps> mapCfg() const { return m_mapsCfg; }

protected:
    void OnTimeLineEnd() override;
    void OnTimeLineTick(int32_t) override {}

private:
    /// The map's own multiplier in percent, times the partner challenge's and the server's stage fix.
    float Multiplier(int32_t mapPercent, int32_t partnerPercent, int32_t fixPerTenThousand) const;
    Row<DBConfig::PartnerChange> partnerChallenge();

    int32_t m_group = 0;
    Row<DBConfig::Maps> m_mapsCfg;
    Engine::Ref<MapTimeLineController> m_mapController;
    Row<DBConfig::PartnerChange> m_partnerChallenge;
};

} // namespace TansyGame
