#pragma once

#include "game/battle/timeline/TimeLineController.h"
#include "game/tables/runtime/Row.h"

namespace DBConfig {
class Maps;
}

namespace TansyGame {

class MapTimeLineController;

/// The time-line of an arena fight: no monsters, only the map's length and a closing countdown of its last seconds.
class MapTimeLineArena final : public TimeLineController {
    ENGINE_TYPE(MapTimeLineArena, TimeLineController);

public:
    void Init(Engine::Ref<MapTimeLineController> ctr, int32_t mapId);

    int32_t currentTime() const override;
    Ref<MapTimeLineController> mapTimeLine() const override { return m_mapController; }
    void UnInit() override { DestroySelf(); }

    Engine::Ref<MapTimeLineController> mapController() const { return m_mapController; }
    int32_t group() const { return m_group; }
    Row<DBConfig::Maps> mapCfg() const { return m_mapsCfg; }

protected:
    void OnTimeLineEnd() override;
    void OnTimeLineTick(int32_t time) override;

private:
    int32_t m_group = 0;
    Row<DBConfig::Maps> m_mapsCfg;
    Engine::Ref<MapTimeLineController> m_mapController;
};

} // namespace TansyGame
