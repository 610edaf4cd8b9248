#include "game/ui/lobby/StageSelectWindow.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/StageMessages.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMaps.h"
#include "game/ui/UI.h"
#include "game/units/PlayerData.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/services/Timer.h"

#include <array>

namespace TansyGame {

namespace {

constexpr int32_t kTextCleared = 1000002;
constexpr std::array<int32_t, 3> kTopRes{102, 202, 201};

} // namespace

ENGINE_REGISTER(StageSelectWindow)
{
    ENGINE_FIELDS(m_BtnStartBattle, m_BtnSelectStage, m_StageTitleText, m_ChallengeCost, m_StageIcon, m_StageSpecialTag,
                  m_ChallengeTimeText, m_MainTaskNode, m_MainNode);
}

void StageSelectWindow::OnAwake()
{
    if (m_BtnStartBattle) {
        UIExtension::OnClickSet(m_BtnStartBattle, {this, &StageSelectWindow::StartBattle});
    }
    UIExtension::OnClickSet(m_BtnSelectStage,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::StageWindow()); });
    // TODO(DailyChallenge): m_BtnBackToMain shows m_MainNode again and hides the daily challenge's panel.
    Sig().MainStage.SelectStage.Add(this, &StageSelectWindow::RefreshStage);
    // TODO(NetMainTask): subscribe RefreshMainTask to Sig().MainTask.MainTaskChange.
}

void StageSelectWindow::OnBeforeOpen()
{
    // TODO(PlayerData): recompute all of the player's properties once it can.
    // TODO(UnlockManager): while an unlock is presented or a guide runs, play no entrance and leave isReady unset.
    isReady = true;
}

void StageSelectWindow::OnAfterOpen()
{
    // TODO(DailyChallenge): m_BtnDailyChallenge hides m_MainNode and shows the daily challenge's panel.
    RefreshMainTask();
}

void StageSelectWindow::OnEnabled()
{
    RefreshStage();
    Sig().Player.SetTopRes.emit(TArrayView<int32_t>(kTopRes));
}

void StageSelectWindow::OnDisabled()
{
    StopTimer();
    isReady = false;
}

void StageSelectWindow::OnDispose()
{
    Sig().MainStage.SelectStage.Remove(this, &StageSelectWindow::RefreshStage);
    // TODO(GuideSystem): switch guides off.
    StopTimer();
    isReady = false;
}

void StageSelectWindow::StopTimer()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void StageSelectWindow::RefreshStage()
{
    if (!NetStage::valid() || !NetStage::sharedInstance().stageMainInfo()) {
        return;
    }
    NetStage& stages = NetStage::sharedInstance();
    const int32_t id = stages.selectedMapId();
    const Row<DBConfig::MainMaps> row = DBConfig::MainMaps::Get(id);
    if (!row) {
        return;
    }
    m_StageTitleText->SetTextById(row->Name);
    m_ChallengeCost->SetText(StringUtils::FormatFast("x{0}", row->EnergyCost));
    CommonUtils::SetSpriteByConfigPath(m_StageIcon, row->Icon);
    m_StageSpecialTag->SetActive(row->Type == 1);
    const Msg::StageMain& info = *stages.stageMainInfo();
    if (id > info.m_nowFinishStageId) {
        m_ChallengeTimeText->SetText(StringUtils::FormatFast("{0}", info.m_nowChallengeMaxScore));
    } else {
        m_ChallengeTimeText->SetTextById(kTextCleared);
    }
}

void StageSelectWindow::RefreshMainTask()
{
    // TODO(NetMainTask): the current main task, its progress, reward and claim; until then there is none to show.
    m_MainTaskNode->SetActive(false);
}

void StageSelectWindow::StartBattle()
{
    const int64_t now = DateTime::Now().ticks();
    if (now - m_LastRequestEnterBattleTime <= kStartInterval) {
        return;
    }
    m_LastRequestEnterBattleTime = DateTime::Now().ticks();
    // TODO(BattleScene): CommonUtils.StartBattle offers to resume a cached battle and arms the result's handler first.
    NetStage::sharedInstance().RequestMainStageBegin();
}

} // namespace TansyGame
