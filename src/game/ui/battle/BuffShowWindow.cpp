/*
 * Shows the day's two effects, one for the player and one for the monsters, and on closing runs
 * the action that it was opened with, if there is one.
 */
#include "game/ui/battle/BuffShowWindow.h"

#include "game/features/stages/NetDailyStage.h"
#include "game/messages/SideStageMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/MapsEffect.h"
#include "game/tools/GameSetting.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextFightStarts = 3500073;

// Without a row for the id both texts are left as they are.
void BuffShowShowEffect(int32_t id, Ref<UIText> name, Ref<UIText> desc)
{
    if (const Row<DBConfig::MapsEffect> row = DBConfig::MapsEffect::Get(id)) {
        name->SetTextById(row->Name);
        desc->SetTextById(row->Des);
    }
}

} // namespace

ENGINE_REGISTER(BuffShowWindow)
{
    ENGINE_FIELDS(m_PlayerBuffName, m_PlayerBuffDesc, m_MonsterBuffName, m_MonsterBuffDesc, m_BtnCloseText);
}

void BuffShowWindow::OnBeforeOpen()
{
    m_closeAction = GetArg<Delegate<>>(0);
    // Only a battle that waits for this window goes on to fight as it closes; the lobby's notice only informs.
    m_BtnCloseText->SetTextById(m_closeAction ? kTextFightStarts : UITexts::kDialogOk);
    // Until the day's data has arrived there is nothing to look up, and the window opens with its
    // texts unchanged.
    if (const Shared<Msg::G2U_StageChallengeDayInfo>& day = NetDailyStage::sharedInstance().dailyChallengeInfo()) {
        BuffShowShowEffect(day->m_gainBuffId, m_PlayerBuffName, m_PlayerBuffDesc);
        BuffShowShowEffect(day->m_deBuffId, m_MonsterBuffName, m_MonsterBuffDesc);
    }
    // Records when the window was last shown, in server time.
    GameSetting::Save(kShownKey, GameTime::GetServerTime(true));
}

void BuffShowWindow::OnBeforeClose()
{
    // The member is emptied before the action runs, so closing again, even from within the action,
    // cannot run it twice.
    if (const Delegate<> action = std::exchange(m_closeAction, {})) {
        action();
    }
}

} // namespace TansyGame
