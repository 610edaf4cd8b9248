/*
 * Runs one war-game wave that ends by kills, not by time. Monster and unit-boss deaths arrive as
 * battle events and raise one counter; when it reaches the wave row's kill number, the wave is
 * marked done, the field is cleared through the map controller and the finish is announced. The
 * done flag then shuts out later deaths until ResetTimeLine clears it together with the count,
 * while the subscriptions stay in place between waves. The clock belongs to the controller and is
 * only read here.
 */
#include "game/battle/timeline/MapTimeLineInfinite.h"

#include "engine/core/types/Register.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/StageMessages.h"
#include "game/tables/MainMaps.h"
#include "game/tables/Maps.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/WarGame.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

ENGINE_REGISTER(MapTimeLineInfinite) {}

void MapTimeLineInfinite::Init(Engine::Ref<MapTimeLineController> ctr, int32_t timeLineGroup, int32_t mapId,
                               int32_t warGameId)
{
    m_mapCtr = ctr;
    m_mapsCfg = DBConfig::Maps::Get(mapId);
    ResetTimeLine(timeLineGroup, warGameId);
    // The flag keeps a repeated Init from subscribing again, which would count each death twice.
    if (!m_subscribed) {
        m_subscribed = true;
        m_events.push_back(BattleEvents::onMonsterDead.Subscribe(this, &MapTimeLineInfinite::OnMonsterDead));
        m_events.push_back(BattleEvents::onUnitBossDead.Subscribe(this, &MapTimeLineInfinite::OnUnitBossDead));
    }
}

void MapTimeLineInfinite::ResetTimeLine(int32_t timeLineGroup, int32_t warGameId)
{
    m_done = false;
    m_monsterKilledCount = 0;
    m_warGameId = warGameId;
    m_group = timeLineGroup;
    m_cfg = DBConfig::WarGame::Get(warGameId);
    InitTimeLine(DBConfig::MapsTimeline::GetListByGroupId(timeLineGroup), 0);
}

void MapTimeLineInfinite::UnInit()
{
    if (m_subscribed) {
        m_subscribed = false;
        m_events.clear();
    }
    DestroySelf();
}

int32_t MapTimeLineInfinite::currentTime() const
{
    return m_mapCtr ? m_mapCtr->currentTime() : 0;
}

// Without a wave row the need is 0, so the first death that gets as far as CheckFinished ends the
// wave.
int32_t MapTimeLineInfinite::needKillMonster() const
{
    return m_cfg ? m_cfg->KillNum : 0;
}

void MapTimeLineInfinite::OnMonsterDead(Engine::Entity /*e*/, int32_t monsterId, bool systemKill)
{
    if (systemKill || m_done) {
        return;
    }
    // A monster of another type, or one without a row, leaves the count as it was; the check below
    // then simply finds the same number.
    if (const Row<DBConfig::Monster> monster = DBConfig::Monster::Get(monsterId);
        monster && monster->Type >= 0 && monster->Type <= 3) {
        ++m_monsterKilledCount;
    }
    CheckFinished();
}

void MapTimeLineInfinite::OnUnitBossDead(int32_t /*bossId*/)
{
    // A unit boss that the wave's own clearing kills dies after the wave is done; the kills of a done wave stay as they
    // were, so counting it would show one foe fewer than none and report the wave a second time.
    if (m_done) {
        return;
    }
    ++m_monsterKilledCount;
    CheckFinished();
}

void MapTimeLineInfinite::CheckFinished()
{
    if (m_monsterKilledCount < needKillMonster()) {
        return;
    }
    // Marked done before the finish is announced: a listener may start the next wave through
    // ResetTimeLine, and marking afterwards would close that new wave.
    MarkDone();
    ULogFile::sharedInstance().Log("第{0}波条件达成，准备结算", m_warGameId);
    BattleEvents::NotifyGameWarTimeLineFinished(m_warGameId);
}

void MapTimeLineInfinite::MarkDone()
{
    // The kills stay until the next wave begins, so that a cleared wave shows none left rather than all of them.
    m_done = true;
    UnInitTimeLine();
    if (m_mapCtr) {
        m_mapCtr->KillAllMonster();
    }
}

Row<DBConfig::Maps> MapTimeLineInfinite::mainMapsCfg()
{
    // Kept after the first successful lookup; while the stage or its map has no row, the result is
    // null and the next call tries again.
    if (!m_mainMapsCfg) {
        if (const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(NetWarGame::sharedInstance().mainStageId())) {
            m_mainMapsCfg = DBConfig::Maps::Get(stage->MapsId);
        }
    }
    return m_mainMapsCfg;
}

float MapTimeLineInfinite::Multiplier(bool hp)
{
    const Row<DBConfig::Maps> main = mainMapsCfg();
    if (!m_cfg || !main) {
        return 1;
    }
    // The casts come before the divisions, so fractions survive. A map percent of 150 and a
    // correction of 12000 give 1.5 * 1.2 = 1.8; a stage share of 5000 below halves that to 0.9,
    // and a share of 0 changes nothing.
    float times = static_cast<float>(hp ? main->MonsterHp : main->MonsterAtk) / 100 *
                  static_cast<float>(hp ? m_cfg->HpCorrection : m_cfg->AtkCorrection) / 10000;
    const auto& fix = NetStage::sharedInstance().curentStageFix();
    if (const int32_t share = fix ? (hp ? fix->m_hp : fix->m_atk) : 0; share > 0) {
        times *= static_cast<float>(share) / 10000;
    }
    return times;
}

float MapTimeLineInfinite::MonsterHp()
{
    return Multiplier(true);
}

float MapTimeLineInfinite::MonsterAtk()
{
    return Multiplier(false);
}

} // namespace TansyGame
