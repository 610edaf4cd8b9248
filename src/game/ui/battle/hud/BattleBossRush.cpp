/*
 * Turns damage into progress through the reward boxes of a boss rush. InitBossRushScore sets up
 * the box, the bar and the counter and then scores zero damage; OnDamage sends later hits down the
 * same path. SetBossRushScore finds the box by the total damage, while the bar's fill uses a
 * second sum that restarts when the box level changes.
 */
#include "game/ui/battle/hud/BattleBossRush.h"

#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetBossRush.h"
#include "game/tables/BossRushAward.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/hud/BattleBossBar.h"
#include "game/ui/battle/hud/BattleCounters.h"
#include "game/ui/battle/hud/BattleWindow.h"
#include "game/units/PlayerUnit.h"

#include <algorithm>

namespace TansyGame {

using namespace BattleCells;
using Type = BattleArgs::Type;

ENGINE_REGISTER(BattleBossRush)
{
    ENGINE_FIELDS(m_BossRushBoxNode, m_BossRushBox, m_BossRushLv);
}

void BattleBossRush::Reset()
{
    m_curHurt = 0;
    m_totalHurt = 0;
    m_BossRushBoxNode->SetActive(false);
}

void BattleBossRush::InitBossRushScore(BattleBossBar& bar, BattleCounters& counters)
{
    if (!BattleWindow::IsType(BattleScene::TryGet(), Type::BossRush)) {
        return;
    }
    m_BossRushBoxNode->SetActive(true);
    bar.SetShown(true);
    bar.ShowBack();
    counters.CountDamage();
    // Filled before the first scoring, which returns without touching the bar when no box is
    // reached.
    bar.UpdateBossHp(1, 1);
    SetBossRushScore(bar, 0);
}

void BattleBossRush::OnDamage(BattleBossBar& bar, BattleCounters& counters, float damage, const PlayerUnit* hero)
{
    if (!BattleWindow::IsType(BattleScene::TryGet(), Type::BossRush)) {
        return;
    }
    if (!bar.isShown()) {
        bar.SetShown(true);
    }
    if (hero != nullptr) {
        SetBossRushScore(bar, static_cast<int64_t>(damage));
        counters.ShowDamage(hero->skillTotalHurt());
    }
}

void BattleBossRush::SetBossRushScore(BattleBossBar& bar, int64_t hurt)
{
    m_totalHurt += hurt;
    const Row<DBConfig::BossRushAward> reached =
        NetBossRush::GetRewards(NetBossRush::sharedInstance().curChallengeBosType, m_totalHurt);
    if (!reached) {
        return;
    }
    SetConfigSprite(m_BossRushBox, reached->BoxRes);
    Row<DBConfig::BossRushAward> next = DBConfig::BossRushAward::Get(reached->id + 1);
    // With no row after this one, the box stands in for its own successor, so the span below comes
    // to zero.
    if (!next) {
        next = reached;
    }
    const bool last = next->GroupId != reached->GroupId || next == reached;
    m_BossRushLv->SetText(last ? "Lv.Max" : StringUtils::Format("Lv.{0}", reached->BoxLv));
    if (reached->BoxLv != m_lastBossBoxLv) {
        m_lastBossBoxLv = reached->BoxLv;
        m_curHurt = 0;
        bar.TakeNextColour();
    }
    // Boxes at 10 and 30 lie 20000 of damage apart; with 5000 counted since the box, 15000 is left
    // and the bar is three quarters full.
    float maxHp = static_cast<float>(static_cast<int64_t>(next->Damage - reached->Damage) * 1000);
    float hp = 0;
    if (maxHp > 0) {
        m_curHurt += hurt;
        hp = std::max(maxHp - static_cast<float>(m_curHurt), 0.0F);
    } else {
        // Without a positive span, hp stays 0, and a maximum of 1 draws the bar empty.
        maxHp = 1;
    }
    bar.UpdateBossHp(hp, maxHp);
}

} // namespace TansyGame
