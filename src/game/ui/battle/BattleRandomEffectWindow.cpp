/*
 * Offers the drawn war game effects as cards, each of which reports its id back to the window. The
 * first choice goes to the server, and the server's success signal, not the tap, closes the
 * window, which resumes the battle paused at opening. A redraw goes through a video and then fills
 * the same list with newly drawn effects. Each card works out its level label from how many times
 * the player already holds that effect.
 */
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
#include "game/ui/battle/BattleCells.h"
#include "game/units/skills/WarGameEffectHelper.h"

namespace TansyGame {

using namespace BattleCells;

namespace {

constexpr std::string_view kTaken = "battle_58";
constexpr std::string_view kNotTaken = "battle_57";

} // namespace

ENGINE_REGISTER(BattleRandomEffectWindow)
{
    ENGINE_FIELDS(m_EffectList, m_BtnRefresh, m_Anima);
}

void BattleRandomEffectWindow::OnBeforeOpen()
{
    // Cleared at each opening: a flag left set from an earlier wave would make Choose drop the new
    // choice.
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
        // With a RerollSkill of 2 the button shows at refresh counts 0 and 1 and is gone at 2.
        // Without a scene or a map row it keeps its present state.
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
        // The exchange returns the old flag, so only the first tap finds it false and sends. Later
        // taps do nothing until the window is opened anew.
        NetWarGame::sharedInstance().RequestWarWaveSuccess(effectId);
    }
}

void BattleRandomEffectWindow::Redraw()
{
    // Nothing is redrawn here directly: replay, draw and refill wait until PlayVideo calls back.
    CommonUtils::PlayVideo(Msg::AdvType::RefreshSkill, {this, [this] {
                                                            if (m_Anima) {
                                                                m_Anima->Replay();
                                                            }
                                                            WarGameEffectHelper& helper =
                                                                WarGameEffectHelper::sharedInstance();
                                                            // The draw has to come before the refill, which
                                                            // takes the helper's effects and also reads its
                                                            // refresh count to decide whether the button stays.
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

ENGINE_REGISTER(WarGameEffectItem)
{
    ENGINE_FIELDS(m_Icon, m_Quality, m_EffectState, m_EffectName, m_EffectDesc, m_TxtLv, m_TxtLv1, m_TxtLv2,
                  m_BtnSelect);
}

// `cfg` must hold a row, as it is read without a test.
void WarGameEffectItem::SetEffectData(Row<DBConfig::WarGameEffect> cfg, Engine::Delegate<int32_t> choose)
{
    SetConfigSprite(m_Icon, cfg->Icon);
    UISprites::SetSprite(m_Quality, "@Common", StringUtils::Format("ItemQuality_{0}", cfg->Quality));
    m_EffectName->SetTextById(cfg->Name);
    m_EffectDesc->SetTextById(cfg->Des);
    // How many the player holds before this choice, so taking the card leads to `count + 1`.
    const int32_t count = NetWarGame::sharedInstance().GetEffectCount(cfg->id);
    SetBattleSprite(m_EffectState, count > 0 ? kTaken : kNotTaken);
    const int32_t id = cfg->id;
    UIExtension::OnClickSet(m_BtnSelect, [id, choose = std::move(choose)] { choose(id); });
    const Ref<Transform> levelUp = m_TxtLv1->transform()->parent();
    // One label is enough for a first copy or for a step that reaches the maximum. With Max 5,
    // count 0 gives "Lv.1", count 2 goes on to show "Lv.2" and "Lv.3", and count 4 gives "Lv.Max",
    // since 5 <= 4 + 1.
    if (count < 1 || cfg->Max <= count + 1) {
        if (levelUp) {
            levelUp->sceneObject()->SetActive(false);
        }
        m_TxtLv->SetText(count != 0 ? "Lv.Max" : "Lv.1");
        return;
    }
    m_TxtLv1->SetText(StringUtils::Format("Lv.{0}", count));
    m_TxtLv2->SetText(StringUtils::Format("Lv.{0}", count + 1));
    // Emptied because the same card may have shown a single level before a redraw.
    m_TxtLv->SetText("");
    if (levelUp) {
        levelUp->sceneObject()->SetActive(true);
    }
}

} // namespace TansyGame
