/*
 * Runs an ordinary stage's time-line on the map controller's clock. Before a boss spawns it puts
 * the controller on hold and saves a resume record; once the controller reports the bosses dead it
 * lifts the hold and removes the barrier. The end of the time-line ends the battle through the
 * same controller. It also works out the monsters' hp and attack factors from the map, the partner
 * challenge and the stage fix.
 */
#include "game/battle/timeline/MapTimeLineLimited.h"

#include "engine/core/types/Register.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/StageMessages.h"
#include "game/tables/Maps.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/PartnerChange.h"
#include "kit/base/logging/LogFile.h"

#include <exception>

namespace TansyGame {

namespace {

bool IsPartnerBattle()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle && battle->battleType() == static_cast<int32_t>(BattleArgs::Type::Partner);
}

} // namespace

ENGINE_REGISTER(MapTimeLineLimited) {}

void MapTimeLineLimited::Init(Engine::Ref<MapTimeLineController> ctr, int32_t timeLineGroup, int32_t mapId)
{
    m_mapController = ctr;
    m_group = timeLineGroup;
    m_mapsCfg = DBConfig::Maps::Get(mapId);
    InitTimeLine(DBConfig::MapsTimeline::GetListByGroupId(timeLineGroup), 0);
}

int32_t MapTimeLineLimited::currentTime() const
{
    return m_mapController ? m_mapController->currentTime() : 0;
}

Row<DBConfig::PartnerChange> MapTimeLineLimited::partnerChallenge()
{
    // Looked up on first need and then kept. Outside a partner battle, or with no fighting
    // partner, it stays null and the next call asks again.
    if (!m_partnerChallenge && IsPartnerBattle()) {
        if (const Shared<PartnerData> partner = NetRole::sharedInstance().GetFightPartner()) {
            m_partnerChallenge = partner->partnerChallenge();
        }
    }
    return m_partnerChallenge;
}

float MapTimeLineLimited::Multiplier(int32_t mapPercent, int32_t partnerPercent, int32_t fixPerTenThousand) const
{
    // For example, map 120, partner 150 and fix 8000 give 1.2 * 1.5 * 0.8 = 1.44. A partner or fix
    // value of 0 means there is none, so its factor is skipped rather than turning the result into
    // 0.
    float times = static_cast<float>(mapPercent) / 100;
    if (partnerPercent > 0) {
        times *= static_cast<float>(partnerPercent) / 100;
    }
    if (fixPerTenThousand > 0) {
        times *= static_cast<float>(fixPerTenThousand) / 10000;
    }
    return times;
}

float MapTimeLineLimited::MonsterHp()
{
    if (!m_mapsCfg) {
        return 1;
    }
    const Row<DBConfig::PartnerChange> partner = partnerChallenge();
    const auto& fix = NetStage::sharedInstance().curentStageFix();
    return Multiplier(m_mapsCfg->MonsterHp, partner ? partner->MapHp : 0, fix ? fix->m_hp : 0);
}

float MapTimeLineLimited::MonsterAtk()
{
    if (!m_mapsCfg) {
        return 1;
    }
    const Row<DBConfig::PartnerChange> partner = partnerChallenge();
    const auto& fix = NetStage::sharedInstance().curentStageFix();
    return Multiplier(m_mapsCfg->MonsterAtk, partner ? partner->MapAtk : 0, fix ? fix->m_atk : 0);
}

void MapTimeLineLimited::BeforeBossSpawn()
{
    ULogFile::sharedInstance().Log("Boss即将出生,暂停 Time Line");
    // This hold has to be matched by OnAfterBossDead; until then the controller's whole tick
    // stands still.
    if (m_mapController) {
        m_mapController->PauseBySpecileMonsterSpawn();
    }
    UpdateBossNodeState(false);
    // A save that throws a standard exception is only logged, so a failed record does not break
    // off the boss's spawn.
    try {
        BattleScene::SaveResumeRecord();
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError(e.what());
    }
}

// The controller calls this when its count of living enemy bosses falls to 0, so with two bosses
// on the field the first death does not restart the clock.
void MapTimeLineLimited::OnAfterBossDead()
{
    ULogFile::sharedInstance().Log("Boss死亡,恢复TimeLine");
    if (m_mapController) {
        m_mapController->ResumeBySpecileMonsterDead();
    }
    UpdateBossNodeState(true);
    // The boss's barrier goes with it.
    if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
        battle->ClearTilemapWithColliders();
    }
}

void MapTimeLineLimited::OnTimeLineEnd()
{
    if (m_mapController) {
        m_mapController->GameEnd();
    }
}

} // namespace TansyGame
