#include "game/ui/battle/BattleRandomEffectWindow.h"

#include "engine/animation/Sequencer.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/CommonMessages.h"
#include "game/signals/Sig.h"
#include "game/signals/WarGameSignals.h"
#include "game/tables/Maps.h"
#include "game/tables/WarGameEffect.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleHudWidgets.h"
#include "game/units/skills/WarGameEffectHelper.h"

namespace TansyGame {

ENGINE_REGISTER(BattleRandomEffectWindow)
{
    ENGINE_FIELDS(m_EffectList, m_BtnRefresh, m_Anima);
}

void BattleRandomEffectWindow::OnBeforeOpen()
{
    m_chosen = false;
    RefeshEffectItem(GetArg<Effects>(1));
    // The server's acceptance of the choice closes the window; a refusal leaves it open.
    WhileOpen(Sig().WarGame.WarWaveSuccess.Subscribe(this, [this] { Close(); }));
    UIExtension::OnClickSet(m_BtnRefresh, {this, &BattleRandomEffectWindow::Redraw});
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->Pause();
    }
}

void BattleRandomEffectWindow::RefeshEffectItem(const Effects& effects)
{
    const Ref<BattleScene> scene = BattleScene::Current();
    const Shared<BattleArgs>& args = scene ? scene->battleArgs() : nullptr;
    if (const Row<DBConfig::Maps> map = args ? DBConfig::Maps::Get(args->cfgId) : nullptr) {
        m_BtnRefresh->sceneObject()->SetActive(WarGameEffectHelper::sharedInstance().refreshCount() < map->RerollSkill);
    }
    m_EffectList->SetListData<WarGameEffectItem>(effects.Count(), [this, effects](int32_t i, WarGameEffectItem& item) {
        item.SetEffectData(effects[i], {this, &BattleRandomEffectWindow::Choose});
    });
}

void BattleRandomEffectWindow::Choose(int32_t effectId)
{
    // The answer may be slow, or lost until the session resumes: a second report of the same wave is answered as well,
    // and its effect would be taken twice.
    if (!std::exchange(m_chosen, true)) {
        NetWarGame::sharedInstance().RequestWarWaveSuccess(effectId);
    }
}

void BattleRandomEffectWindow::Redraw()
{
    CommonUtils::PlayVideo(Msg::AdvType::RefreshSkill, {this, [this] {
                                                            if (m_Anima) {
                                                                m_Anima->Replay();
                                                            }
                                                            WarGameEffectHelper& helper =
                                                                WarGameEffectHelper::sharedInstance();
                                                            helper.RefreshEffect();
                                                            RefeshEffectItem(helper.GetEffects());
                                                        }});
}

void BattleRandomEffectWindow::OnBeforeClose()
{
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->Resume();
    }
}

} // namespace TansyGame
