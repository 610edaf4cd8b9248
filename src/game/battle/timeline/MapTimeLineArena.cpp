/*
 * Runs an arena fight on the clock of MapTimeLineController, without monster rows: it reports the
 * closing seconds as they pass and, when the map's length is over, calls the controller's GameEnd.
 */
#include "game/battle/timeline/MapTimeLineArena.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/tables/Maps.h"
#include "game/tables/MapsTimeline.h"

namespace TansyGame {

namespace {

/// The countdown is told for the last seconds.
constexpr int32_t kClosingSeconds = 5;

} // namespace

ENGINE_REGISTER(MapTimeLineArena) {}

void MapTimeLineArena::Init(Engine::Ref<MapTimeLineController> ctr, int32_t mapId)
{
    m_mapController = ctr;
    m_mapsCfg = DBConfig::Maps::Get(mapId);
    // ShowTime is in seconds, the time-line in milliseconds: 60 gives 60000. A missing map row
    // gives 0.
    const int32_t length = m_mapsCfg ? m_mapsCfg->ShowTime * 1000 : 0;
    InitTimeLine(List<Row<DBConfig::MapsTimeline>>(), length);
}

int32_t MapTimeLineArena::currentTime() const
{
    return m_mapController ? m_mapController->currentTime() : 0;
}

void MapTimeLineArena::OnTimeLineTick(int32_t /*time*/)
{
    // With 60000 in total and 55000 gone, 5 is left and told.
    const int32_t left = Engine::ToInt32(static_cast<float>(totalTime() - currentTime()) / 1000);
    if (left <= kClosingSeconds) {
        BattleEvents::NotifyArenaBattleWillEnd(left);
    }
}

void MapTimeLineArena::OnTimeLineEnd()
{
    if (m_mapController) {
        m_mapController->GameEnd();
    }
}

} // namespace TansyGame
