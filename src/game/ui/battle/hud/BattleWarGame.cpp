/*
 * Announces and counts each wave of a war game and, when one is finished, either opens a choice of
 * effects or reports the wave. `Listen` must come first, since it stores the counters and the
 * windows manager that the other methods use untested. `InitWarGameInfo` calls the begin handler
 * itself for the next wave, and later waves reach it through the time line's events.
 */
#include "game/ui/battle/hud/BattleWarGame.h"

#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/WarGameMessages.h"
#include "game/tables/WarGame.h"
#include "game/ui/UI.h"
#include "game/ui/battle/hud/BattleCounters.h"
#include "game/ui/battle/hud/BattleNotices.h"
#include "game/ui/battle/hud/BattleWindow.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextWaveStart = 1000561;
constexpr int32_t kTextNoEffect = 1000688;

} // namespace

ENGINE_REGISTER(BattleWarGame)
{
    ENGINE_FIELDS(m_timeline_start_node, m_timeline_start_txt, m_btnEffects);
}

void BattleWarGame::Listen(UIWindow& window, BattleCounters& counters)
{
    m_counters = Ref<BattleCounters>(&counters);
    m_windows = window.windowsManager();
    window.WhileOpen(
        BattleEvents::onGameWarTimeLineFinished.Subscribe(this, &BattleWarGame::OnGameWarTimeLineFinished));
    window.WhileOpen(BattleEvents::onGameWarTimeLineBegin.Subscribe(this, &BattleWarGame::OnGameWarTimeLineBegin));
}

void BattleWarGame::InitWarGameInfo()
{
    if (!BattleWindow::IsType(BattleScene::TryGet(), BattleArgs::Type::WarGame)) {
        return;
    }
    const int32_t wave = NetWarGame::sharedInstance().GetNextWave();
    m_counters->CountWaves(wave);
    OnGameWarTimeLineBegin(wave);
    m_btnEffects->sceneObject()->SetActive(true);
    UIExtension::OnClickSet(m_btnEffects, {this, &BattleWarGame::OpenWarEffects});
}

void BattleWarGame::CancelHides()
{
    DeferredActionQueue::Cancel(m_showTimelineStart);
    // Cleared so that a second call does not cancel by an old id.
    m_showTimelineStart = {};
}

void BattleWarGame::OpenWarEffects()
{
    if (NetWarGame::sharedInstance().GetWarInfo().m_effectId.Count() == 0) {
        CommonUtils::ShowTips(kTextNoEffect);
        return;
    }
    m_windows->Open(WindowIDsStatic::WarEffectWindow());
}

void BattleWarGame::OnGameWarTimeLineBegin(int32_t id)
{
    m_timeline_start_node->SetActive(true);
    const Row<DBConfig::WarGame> row = DBConfig::WarGame::Get(id);
    if (!row) {
        return;
    }
    // The number shown is the row's `Order`, not the `id` that the event carries.
    m_timeline_start_txt->SetText(DBConfig::Language::GetStringFormat(kTextWaveStart, row->Order));
    HideLater(this, m_showTimelineStart, m_timeline_start_node, BattleNotices::kNoticeSeconds, true);
    m_counters->ShowWave(row->Order);
}

void BattleWarGame::OnGameWarTimeLineFinished(int32_t /*id*/)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    const int32_t current = war.GetWarGameId();
    // The last key is taken for the last wave, so this relies on the table giving its keys in the
    // order of the waves.
    const auto keys = DBConfig::WarGame::GetKeys();
    // After the very last wave no effect is worth offering, but the wave is still reported: the answer finds no wave
    // left and ends the battle.
    const bool last = keys.Count() > 0 && current == keys[keys.Count() - 1];
    if (last) {
        OrvenKit::ULogFile::sharedInstance().Log("作战演习通关所有波次");
    }
    if (const Row<DBConfig::WarGame> row = DBConfig::WarGame::Get(current); !last && row && row->ExtraSkill != 0) {
        WarGameEffectHelper& effects = WarGameEffectHelper::sharedInstance();
        // The draw must come before `GetEffects`, which is read for its outcome.
        effects.RandomEffect(row->Order);
        if (effects.GetEffects().Count() > 0) {
            m_windows->Open(WindowIDsStatic::BattleRandomEffectWindow(), current, effects.GetEffects());
            // Once the choice is open, the wave is not reported from here.
            return;
        }
        OrvenKit::ULogFile::sharedInstance().Log("已经没有效果可选了");
    }
    // Reached by the last wave, by one without a row or with an `ExtraSkill` of 0, and by one
    // whose draw left nothing to offer.
    war.RequestWarWaveSuccess(0);
}

} // namespace TansyGame
