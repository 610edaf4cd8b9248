// The battle window's parts for a boss rush, whose bar and box follow the damage dealt, and for a war game, whose
// waves it announces and whose effects it offers between them.

#include "engine/ui/controls/Slider.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/WarGameMessages.h"
#include "game/tables/BossRushAward.h"
#include "game/tables/WarGame.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/BattleWindow.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

using namespace BattleCells;
using Type = BattleArgs::Type;

namespace {

constexpr int32_t kTextWaveNumber = 1000512;
constexpr int32_t kTextWaveStart = 1000561;
constexpr int32_t kTextNoEffect = 1000688;
constexpr int32_t kTextDamageDone = 3500055;
// The bar pictures are numbered from 1 up to this count.
constexpr int32_t kBossBarColours = 5;

// Goes round the bar pictures: 1 gives 2, 4 gives 5, and 5 gives 1 again. It never returns 0, so
// an index that starts at 0 enters the round at 1.
int32_t NextBossBar(int32_t index)
{
    return index >= kBossBarColours ? 1 : index + 1;
}

} // namespace

void BattleWindow::InitBossRushScore()
{
    const Ref<BattleScene> scene = battleScene();
    if (!IsType(scene, Type::BossRush)) {
        return;
    }
    m_BossRushBoxNode->SetActive(true);
    if (m_bossNode) {
        m_bossNode->SetActive(true);
    }
    m_game_type_1->SetActive(false);
    m_bossHpBack->sceneObject()->SetActive(true);
    // The counter adds up the damage dealt here, from none at the start.
    if (m_scoreTitle) {
        m_scoreTitle->SetTextById(kTextDamageDone);
    }
    m_gameScoreTxt->SetText("0");
    // A full bar to begin with. It stays when the zero hit below finds no award row and returns
    // before it draws the bar.
    UpdateBossHp(1, 1);
    // A hit of nothing takes the same path as a real one, so the box, its level and the bar's
    // colour are set before the first damage.
    SetBossRushScore(0);
}

// Takes the damage of one hit, not the sum. Two sums are kept: m_totalHurt, over the whole battle,
// picks the award row, and m_curHurt, since the box last changed level, drains the bar.
void BattleWindow::SetBossRushScore(int64_t hurt)
{
    if (!IsType(battleScene(), Type::BossRush)) {
        return;
    }
    m_totalHurt += hurt;
    const Row<DBConfig::BossRushAward> reached =
        NetBossRush::GetRewards(NetBossRush::sharedInstance().curChallengeBosType, m_totalHurt);
    if (!reached) {
        return;
    }
    SetConfigSprite(m_BossRushBox, reached->BoxRes);
    // The next level is looked up as the following id, so the rows of a group must have
    // consecutive ids in the order of their levels.
    Row<DBConfig::BossRushAward> next = DBConfig::BossRushAward::Get(reached->id + 1);
    if (!next) {
        next = reached;
    }
    // The top level is reached when the table ends here or when the following id belongs to
    // another group.
    const bool last = next->GroupId != reached->GroupId || next == reached;
    m_BossRushLv->SetText(last ? "Lv.Max" : StringUtils::Format("Lv.{0}", reached->BoxLv));
    // A new level starts a new bar. The back picture is one step ahead of the front, so the colour
    // that showed behind becomes the front one: index 2 turns to 3 in front with 4 behind, and
    // index 5 turns to 1 with 2 behind.
    if (reached->BoxLv != m_lastBossBoxLv) {
        m_lastBossBoxLv = reached->BoxLv;
        m_curHurt = 0;
        m_bossHpBgIndex = NextBossBar(m_bossHpBgIndex);
        SetBattleSprite(m_bossHp, BossBar(m_bossHpBgIndex));
        SetBattleSprite(m_bossHpBack, BossBar(NextBossBar(m_bossHpBgIndex)));
    }
    // The bar's length is the step between the two rows times 1000. With Damage 10 reached and 15
    // next, it is 5000, and 2000 of hurt since the level changed leaves 3000.
    float maxHp = static_cast<float>(static_cast<int64_t>(next->Damage - reached->Damage) * 1000);
    float hp = 0;
    if (maxHp > 0) {
        m_curHurt += hurt;
        hp = std::max(maxHp - static_cast<float>(m_curHurt), 0.0F);
    } else {
        // With no step left to climb the bar is empty, and the maximum is kept above zero.
        maxHp = 1;
    }
    UpdateBossHp(hp, maxHp);
}

void BattleWindow::InitWarGameInfo()
{
    const Ref<BattleScene> scene = battleScene();
    if (!IsType(scene, Type::WarGame)) {
        // The kill counter belongs to this mode alone, so every other mode switches it off here.
        m_gamewarKIllCountNode->SetActive(false);
        return;
    }
    NetWarGame& war = NetWarGame::sharedInstance();
    m_gamewarKIllCountNode->SetActive(true);
    m_game_type_2->SetActive(true);
    m_game_type_1->SetActive(false);
    m_gameProgress->SetValue(0);
    m_gameTime->SetText("");
    m_gamewarKIllCount->SetText(DBConfig::Language::GetStringFormat(kTextKillsLeft, 0));
    const int32_t wave = war.GetNextWave();
    // The counter tells the wave, which names itself.
    if (m_scoreTitle) {
        m_scoreTitle->sceneObject()->SetActive(false);
    }
    // Stands only when the table has no row for this wave; otherwise the call below replaces it
    // with the row's Order.
    m_gameScoreTxt->SetText(DBConfig::Language::GetStringFormat(kTextWaveNumber, wave));
    // Called by hand so that the first wave is announced as the window is set up.
    OnGameWarTimeLineBegin(wave);
    m_btnEffects->sceneObject()->SetActive(true);
    UIExtension::OnClickSet(m_btnEffects, {this, &BattleWindow::OpenWarEffects});
}

void BattleWindow::OpenWarEffects()
{
    if (NetWarGame::sharedInstance().GetWarInfo().m_effectId.Count() == 0) {
        CommonUtils::ShowTips(kTextNoEffect);
        return;
    }
    windowsManager()->Open(WindowIDsStatic::WarEffectWindow());
}

void BattleWindow::OnGameWarTimeLineBegin(int32_t id)
{
    m_timeline_start_node->SetActive(true);
    const Row<DBConfig::WarGame> row = DBConfig::WarGame::Get(id);
    if (!row) {
        return;
    }
    // The id only finds the row; the number that the player reads is its Order, and the two may
    // differ.
    m_gameScoreTxt->SetText(DBConfig::Language::GetStringFormat(kTextWaveNumber, row->Order));
    m_timeline_start_txt->SetText(DBConfig::Language::GetStringFormat(kTextWaveStart, row->Order));
    HideLater(m_showTimelineStart, m_timeline_start_node, kNoticeSeconds, true);
    m_gamewarKIllCount->SetText(DBConfig::Language::GetStringFormat(kTextKillsLeft, 0));
}

void BattleWindow::OnGameWarTimeLineFinished(int32_t /*id*/)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    const int32_t current = war.GetWarGameId();
    const auto keys = DBConfig::WarGame::GetKeys();
    // After the very last wave no effect is worth offering, but the wave is still reported: the answer finds no wave
    // left and ends the battle.
    const bool last = keys.Count() > 0 && current == keys[keys.Count() - 1];
    if (last) {
        OrvenKit::ULogFile::sharedInstance().Log("作战演习通关所有波次");
    }
    // An effect is offered only after a wave that is not the last, has a row and has ExtraSkill
    // set.
    if (const Row<DBConfig::WarGame> row = DBConfig::WarGame::Get(current); !last && row && row->ExtraSkill != 0) {
        WarGameEffectHelper& effects = WarGameEffectHelper::sharedInstance();
        // Must come before GetEffects, which is read for what this draw left to choose from.
        effects.RandomEffect(row->Order);
        if (effects.GetEffects().Count() > 0) {
            windowsManager()->Open(WindowIDsStatic::BattleRandomEffectWindow(), current, effects.GetEffects());
            // While the choice is open the wave is not reported from here; the window is handed
            // the wave's id and the effects.
            return;
        }
        OrvenKit::ULogFile::sharedInstance().Log("已经没有效果可选了");
    }
    // Reached when there is nothing to choose: the last wave, a wave without a row or without
    // ExtraSkill, or an empty draw.
    war.RequestWarWaveSuccess(0);
}

} // namespace TansyGame
