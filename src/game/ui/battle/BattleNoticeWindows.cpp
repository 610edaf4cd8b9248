/*
 * Two popups around a battle that read their content when they open. The first shows the names and
 * texts of the daily challenge's two effects, one for the player and one for the monsters, and on
 * closing runs an action its opener handed over. The second lists the war game effects held so far
 * with their counts, and a tap on a row opens the details of that effect. It pauses the battle on
 * opening and resumes it on closing, so the two hooks have to stay paired.
 */
#include "game/ui/battle/BattleNoticeWindows.h"

#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/SideStageMessages.h"
#include "game/shell/GameTime.h"
#include "game/tables/MapsEffect.h"
#include "game/tables/WarGameEffect.h"
#include "game/tools/GameSetting.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "kit/base/logging/LogFile.h"

#include <vector>

namespace TansyGame {

using namespace BattleCells;

namespace {

// An id without a row leaves both labels with the text they had.
void ShowEffect(int32_t id, Ref<UIText> name, Ref<UIText> desc)
{
    if (const Row<DBConfig::MapsEffect> row = DBConfig::MapsEffect::Get(id)) {
        name->SetTextById(row->Name);
        desc->SetTextById(row->Des);
    }
}

} // namespace

ENGINE_REGISTER(BuffShowWindow)
{
    ENGINE_FIELDS(m_PlayerBuffName, m_PlayerBuffDesc, m_MonsterBuffName, m_MonsterBuffDesc, m_BtnClose);
}

void BuffShowWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnClose, {this, &UIWindow::Close});
}

void BuffShowWindow::OnBeforeOpen()
{
    // Read at each opening, so that closing runs the action of this opening and not that of an
    // earlier one.
    m_closeAction = GetArg<Delegate<>>(0);
    if (const Shared<Msg::G2U_StageChallengeDayInfo>& day = NetDailyStage::sharedInstance().dailyChallengeInfo()) {
        ShowEffect(day->m_gainBuffId, m_PlayerBuffName, m_PlayerBuffDesc);
        ShowEffect(day->m_deBuffId, m_MonsterBuffName, m_MonsterBuffDesc);
    }
    // Saved even when no challenge info was at hand, so the mark says that the window was opened,
    // not that it had effects to tell.
    GameSetting::Save(kShownKey, GameTime::GetServerTime(true));
}

void BuffShowWindow::OnBeforeClose()
{
    // The member is emptied before the call: an action that leads back here finds nothing left to
    // run, so it runs once per opening.
    if (const Delegate<> action = std::exchange(m_closeAction, {})) {
        action();
    }
}

ENGINE_REGISTER(WarEffectWindow)
{
    ENGINE_FIELDS(m_BtnClose, m_EffectList);
}

void WarEffectWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnClose, {this, &UIWindow::Close});
}

void WarEffectWindow::OnBeforeOpen()
{
    std::vector<std::pair<int32_t, int32_t>> effects;
    for (const auto& [id, count] : NetWarGame::sharedInstance().GetEffects()) {
        effects.emplace_back(id, count);
    }
    // The callback keeps its own copy of the pairs, which stays valid should a row be filled after
    // this method has returned.
    m_EffectList->SetListData(static_cast<int32_t>(effects.size()), [this, effects](int32_t i, Ref<Transform> row) {
        const auto [id, count] = effects[i];
        const Row<DBConfig::WarGameEffect> effect = DBConfig::WarGameEffect::Get(id);
        // An effect held but absent from the table ends the filling with an exception, after its
        // id is logged. ShowEffectInfo meets the same case by doing nothing.
        if (!effect) {
            OrvenKit::ULogFile::sharedInstance().LogError("war game effect not found config,id = {0}", id);
            throw std::out_of_range("war game effect without a row");
        }
        SetConfigSprite(ImageOf(row, "Icon"), effect->Icon);
        UISprites::SetSprite(ImageOf(row, "qual"), "@Common", StringUtils::Format("ItemQuality_{0}", effect->Quality));
        SetText(row, "Lv", StringUtils::Format("x{0}", count));
        if (const Ref<Button> button = row->GetComponent<Button>()) {
            UIExtension::OnClickSet(button, [this, row, id] { ShowEffectInfo(row, id); });
        }
    });
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Pause();
    }
}

void WarEffectWindow::ShowEffectInfo(Ref<Transform> target, int32_t effectId)
{
    const Row<DBConfig::WarGameEffect> effect = DBConfig::WarGameEffect::Get(effectId);
    if (!effect) {
        return;
    }
    // The tapped row goes along as the first argument, and the texts are looked up here, so the
    // window gets finished strings instead of ids.
    WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::ItemInfoWindow(),
                                             {SValue::Ctor(target),
                                              SValue::Ctor(DBConfig::Language::GetString(effect->Name)),
                                              SValue::Ctor(DBConfig::Language::GetString(effect->Des))});
}

void WarEffectWindow::OnBeforeClose()
{
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Resume();
    }
}

} // namespace TansyGame
