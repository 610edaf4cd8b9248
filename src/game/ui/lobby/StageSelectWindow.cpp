/*
 * Drives the lobby's campaign page through flags and signals. Opening replays the entrance and
 * arms isReady unless an unlock or a guide is running; the frame update then waits for the top
 * layer to clear, disarms the flag and either reopens the feature of the last battle or runs the
 * unlock check and the login push. The stage panel and the main task panel are redrawn from the
 * shared NetStage and NetMainTask data, both by the window's own callbacks and by signals. A
 * single timer handle serves the limited reward's countdown, which is stopped when the window is
 * disabled or disposed.
 */
#include "game/ui/lobby/StageSelectWindow.h"

#include "engine/animation/Sequencer.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/tools/CommonUtils.h"

#include "engine/ui/controls/Slider.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetStage.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/CondType.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/StageMessages.h"
#include "game/messages/TaskMessages.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/MainTaskSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Cond.h"
#include "game/tables/MainMaps.h"
#include "game/tables/MainMenu.h"
#include "game/tables/Maintask.h"
#include "game/tables/TrialMaps.h"
#include "game/tools/StaticData.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/lobby/TopResWindow.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/services/Timer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace TansyGame {

namespace {

constexpr int32_t kTextCleared = 1000002;
/// The daily challenge's menu row, which says when its panel opens.
constexpr int32_t kDailyChallengeMenu = 100203;

} // namespace

ENGINE_REGISTER(StageSelectWindow)
{
    // Only the widget references are listed here; the timer handle, the time of the last press and
    // isReady are run-time state that the code sets itself.
    ENGINE_FIELDS(m_BtnStartBattle, m_BtnSelectStage, m_StageTitleText, m_ChallengeCost, m_StageIcon, m_StageSpecialTag,
                  m_ChallengeTimeText, m_MainTaskNode, m_MainTaskDesc, m_TaskSlider, m_MainTaskComplete,
                  m_MainTaskGetReward, m_GoToTask, m_TaskReward, m_MainNode, m_BtnDailyChallenge, m_BtnBackToMain,
                  m_DailyChallengeNode, m_Anima);
}

void StageSelectWindow::OnAwake()
{
    if (m_BtnStartBattle) {
        UIExtension::OnClickSet(m_BtnStartBattle, {this, &StageSelectWindow::StartBattle});
    }
    UIExtension::OnClickSet(m_BtnSelectStage,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::StageWindow()); });
    UIExtension::OnClickSet(m_BtnBackToMain, Delegate<>([this] { ShowDailyChallenge(false); }));
    // StageWindow stores the new selected id before it raises SelectStage, so RefreshStage already
    // reads the new choice when this handler runs.
    WhileAlive(Sig().MainStage.SelectStage.Subscribe(this, &StageSelectWindow::RefreshStage));
    WhileAlive(Sig().MainTask.MainTaskChange.Subscribe(this, &StageSelectWindow::RefreshMainTask));
}

void StageSelectWindow::OnBeforeOpen()
{
    NetPlayer::sharedInstance().playerData().InitAllProperty();
    const bool isUnlocking = UnlockManager::valid() && UnlockManager::sharedInstance().IsUnlocking;
    const bool isGuiding = GuideSystem::valid() && GuideSystem::sharedInstance().isGuiding;
    // With isReady left unset, OnFrame does nothing for this opening: no return to the last
    // battle, no unlock check and no pushes while an unlock or a guide holds the screen.
    if (isUnlocking || isGuiding) {
        return;
    }
    m_Anima->Replay();
    isReady = true;
}

void StageSelectWindow::OnAfterOpen()
{
    UIExtension::OnClickSet(m_BtnDailyChallenge, {this, &StageSelectWindow::OpenDailyChallenge});
    RefreshMainTask();
}

void StageSelectWindow::OnEnabled()
{
    RefreshStage();
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(ResCoin::kLobbyCoins));
}

void StageSelectWindow::OnDisabled()
{
    StopTimer();
    isReady = false;
}

void StageSelectWindow::OnDispose()
{
    if (GuideSystem::valid()) {
        GuideSystem::sharedInstance().SetIsOn(false);
    }
    StopTimer();
    isReady = false;
}

void StageSelectWindow::OnFrame()
{
    // isReady stays set while something is open on the top layer, so the entry steps are put off
    // to a later frame, not dropped.
    if (!isReady || !CommonUtils::IsCloseAllUIByLayer(LayerIDsStatic::TopLayer())) {
        return;
    }
    // Cleared before the work so that the steps below run once for each opening instead of on
    // every frame.
    isReady = false;
    UDebug::Log("ready");
    const bool returned = ReturnToLastBattle();
    // The exchange reads the flag and clears it in one step, so a failed challenge is handled
    // once. It comes before the early return below, so it also runs when a feature was reopened.
    if (std::exchange(BattleResult::Lobby()->challengeFailed, false)) {
        CommonUtils::OnChallengeFailed();
    }
    if (returned) {
        ADPushManager& pushes = ADPushManager::sharedInstance();
        pushes.IsOn = true;
        pushes.Push();
        GuideSystem::sharedInstance().SetIsOn(true);
        return;
    }
    // Reached only when no feature was reopened. UI_Init is set before the check is asked for, and
    // the login push is queued after it.
    if (UnlockManager::valid()) {
        UnlockManager::sharedInstance().UI_Init = true;
        UnlockManager::sharedInstance().CheckSystemUnlock();
    }
    ADPushManager& pushes = ADPushManager::sharedInstance();
    pushes.ADPush(ADPushType::Login);
    pushes.Push();
}

void StageSelectWindow::OpenDailyChallenge()
{
    // Each stage reached has a challenge of its own, so the panel is locked until its menu's stage is cleared.
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(kDailyChallengeMenu);
    // The lock applies only when both the menu row and the manager exist; if either is missing,
    // the panel opens.
    if (menu && UnlockManager::valid() && !UnlockManager::sharedInstance().MenuIsUnlock(menu->id)) {
        CommonUtils::ShowTips(menu->UnlockDes);
        return;
    }
    ShowDailyChallenge(true);
}

void StageSelectWindow::ShowDailyChallenge(bool shown)
{
    // The two nodes always get opposite states, so one call swaps the panels in either direction.
    m_MainNode->SetActive(!shown);
    m_DailyChallengeNode->SetActive(shown);
}

bool StageSelectWindow::ReturnToLastBattle()
{
    using Type = BattleArgs::Type;
    constexpr int32_t kChallengeMenu = 100004;
    constexpr int32_t kBossRushMenu = 100031;
    constexpr int32_t kPartnerMenu = 100033;
    constexpr int32_t kTowerMenu = 100034;
    constexpr int32_t kWarGameMenu = 100035;
    constexpr int32_t kArenaMenu = 100045;

    // A reference, so the assignment at the end of the function changes the stored type itself and
    // not a copy.
    Type& last = StaticData::current().s_LastBattleType;
    ADPushManager& pushes = ADPushManager::sharedInstance();
    const Ref<WindowsManager> windows = CommonUtils::GetWindowManager();
    switch (last) {
    case Type::Challenge:
        Close();
        CommonUtils::JumpToSystem(kChallengeMenu, false);
        break;
    case Type::Daily:
        if (windows) {
            windows->Open(WindowIDsStatic::DailyStageWindow());
        }
        break;
    case Type::DailyChallenge:
        ShowDailyChallenge(true);
        break;
    case Type::BossRush:
        Close();
        CommonUtils::JumpToSystem(kBossRushMenu, true);
        pushes.ADPush(ADPushType::WorldBoss);
        break;
    case Type::Trial: {
        NetStage& stages = NetStage::sharedInstance();
        // The menu to open comes from the trial's own row, unlike the fixed menu ids of the other
        // cases. With no id or no row nothing is opened, yet the case still counts as handled.
        if (stages.finishTrialMapId > 0) {
            if (const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(stages.finishTrialMapId)) {
                CommonUtils::JumpToSystem(trial->MenuId, false);
            }
        }
        // Reset whether or not a row was found, so a finished trial is used for one return only.
        stages.finishTrialMapId = 0;
        break;
    }
    case Type::Partner:
        // The partners' and the tower's windows are pop-ups over this page, not pages of their own: closing it
        // would leave Home selected over an empty lobby once they are closed.
        CommonUtils::JumpToSystem(kPartnerMenu, true);
        if (const int32_t partner = NetRole::sharedInstance().lastFightPartnerId(); partner > 0 && windows) {
            windows->Open(WindowIDsStatic::PartnerFightWindow(), partner);
        }
        break;
    case Type::Tower:
        CommonUtils::JumpToSystem(kTowerMenu, true);
        pushes.ADPush(ADPushType::TowerChallenge);
        break;
    case Type::WarGame:
        Close();
        CommonUtils::JumpToSystem(kWarGameMenu, true);
        pushes.ADPush(ADPushType::WarGame);
        break;
    case Type::Arena:
        CommonUtils::JumpToSystem(kArenaMenu, true);
        pushes.ADPush(ADPushType::ArenaWin);
        break;
    // Types without a case leave the stored value untouched, and the caller goes on with the
    // normal lobby entry.
    default:
        return false;
    }
    // Marks the return as done. Without it, the next opening of the lobby would jump to the same
    // feature again.
    last = Type::Main;
    return true;
}

void StageSelectWindow::StopTimer()
{
    // The handle is emptied after the cancel so that it never refers to a cancelled timer. This
    // also runs when no countdown was started, as with a task that has no limited reward.
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void StageSelectWindow::RefreshStage()
{
    // Until the stage data has arrived the widgets keep what they show.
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
    // Stage ids are compared as progress: with stage 5 as the last finished, selecting 6 shows the
    // best score so far, while selecting 5 or 4 shows the cleared text.
    if (id > info.m_nowFinishStageId) {
        m_ChallengeTimeText->SetText(StringUtils::FormatFast("{0}", info.m_nowChallengeMaxScore));
    } else {
        m_ChallengeTimeText->SetTextById(kTextCleared);
    }
}

void StageSelectWindow::RefreshMainTask()
{
    const Row<DBConfig::Maintask> task =
        NetMainTask::valid() ? DBConfig::Maintask::Get(NetMainTask::sharedInstance().mainTaskInfo().m_mainTaskId)
                             : nullptr;
    // Without a task, or without the manager, the whole panel is hidden and nothing below is
    // touched.
    m_MainTaskNode->SetActive(static_cast<bool>(task));
    if (!task) {
        return;
    }
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(task->CondId);
    if (!cond) {
        return;
    }
    // The manager needs no second check: a task row was found above only if it is valid.
    const int32_t progress = NetMainTask::sharedInstance().GetMainTaskProgress();
    const int32_t count = cond->Count;
    // Reaching the count is enough: 3 of 3 and 4 of 3 are both complete, and a count of 0 is
    // complete at once.
    const bool isComplete = progress >= count;
    m_MainTaskDesc->SetText(
        CommonUtils::GetGoalText(DBConfig::Language::GetStringFormat(cond->Des, count), progress, count));
    m_TaskSlider->SetRange(0, static_cast<float>(count));
    m_TaskSlider->SetValueSilently(static_cast<float>(progress));
    m_TaskSlider->SetInteractable(false);
    m_MainTaskComplete->SetActive(isComplete);
    // Both claim a finished task; the layout offers the one that says so.
    m_MainTaskGetReward->sceneObject()->SetActive(isComplete);
    m_GoToTask->sceneObject()->SetActive(!isComplete);
    // isComplete is captured by value, so the click acts on the state at the last refresh; new
    // progress reaches it only through another RefreshMainTask.
    UIExtension::OnClickSet(m_MainTaskGetReward, [this, isComplete] {
        if (isComplete) {
            Claim();
        }
    });
    const int32_t menu = task->MenuId;
    UIExtension::OnClickSet(m_GoToTask, [this, isComplete, menu] {
        if (isComplete) {
            Claim();
        } else {
            CommonUtils::JumpToSystem(menu, true);
        }
    });
    FillRewards(*task);
    RedPointBadges::Bind(m_MainTaskNode->transform(), CondType::MainTask, SValue::Ctor(0));
}

void StageSelectWindow::Claim()
{
    if (GuideSystem::valid()) {
        GuideSystem::sharedInstance().SetIsOn(false);
    }
    NetMainTask::sharedInstance().RequestMainTaskReward();
    if (m_MainTaskNode) {
        PlayUIEffect(vfxPlayer(), "UI/maintask_finish", m_MainTaskNode->transform());
    }
}

void StageSelectWindow::FillRewards(const DBConfig::Maintask& task)
{
    const Msg::G2U_MainTaskInfo& info = NetMainTask::sharedInstance().mainTaskInfo();
    const int32_t cd = CommonUtils::GetCD(info.m_mainTaskBeginTime, task.LimitTime);
    std::vector<std::pair<int32_t, int32_t>> items;
    int32_t limitCount = 0;
    // The limited reward goes in front of the regular one, so limitCount also marks which cells
    // count down. With 90 seconds left the list is limited, regular and cell 0 has the timer; with
    // 0 left, cell 0 is the regular reward and limitCount stays 0.
    if (cd > 0 && task.LimitItem > 0 && task.LimitNum > 0) {
        items.emplace_back(task.LimitItem, task.LimitNum);
        limitCount = 1;
    }
    items.emplace_back(task.Item, task.Num);
    // The items are captured by copy because the local vector is gone once this function returns,
    // while the list may still fill cells.
    m_TaskReward->SetListData(
        static_cast<int32_t>(items.size()), [this, items, limitCount, cd](int32_t i, Ref<Transform> cell) {
            const Ref<Transform> limit = cell->Find("LimitTime");
            const bool isLimited = i < limitCount;
            limit->sceneObject()->SetActive(isLimited && cd > 0);
            if (isLimited) {
                const Ref<UIText> time = limit->Find("_timeBg/ExTime")->GetComponent<UIText>();
                time->SetText(CommonUtils::GetShortTimeStr(cd));
                // The window has one timer handle, so the earlier countdown is cancelled before
                // the handle is replaced; otherwise it would keep running with nothing left to
                // stop it.
                StopTimer();
                // Held through a shared pointer so that the remaining time lives on between ticks
                // and is the same number in every copy of the callback.
                auto left = std::make_shared<float>(static_cast<float>(cd));
                m_TimerRef = Timer::Register(1,
                                             {this,
                                              [this, left, time, cell](Timer& timer) {
                                                  *left -= timer.duration();
                                                  time->SetText(CommonUtils::GetShortTimeStr(*left));
                                                  // At zero the countdown stops itself and the whole
                                                  // limited cell is hidden; the regular reward's cell
                                                  // is not affected.
                                                  if (*left <= 0) {
                                                      StopTimer();
                                                      cell->sceneObject()->SetActive(false);
                                                  }
                                              }},
                                             {}, true, true, this);
            }
            const auto [id, num] = items[i];
            cell->GetComponent<EquipItem>()->SetData(id, num, true);
        });
}

void StageSelectWindow::StartBattle()
{
    const int64_t now = DateTime::Now().ticks();
    // The interval is 10,000,000 ticks, one second, and a gap of exactly that is still ignored. An
    // ignored press does not move the stored time: of presses at 0, 0.6 and 1.1 seconds, the first
    // and third go through.
    if (now - m_LastRequestEnterBattleTime <= kStartInterval) {
        return;
    }
    m_LastRequestEnterBattleTime = DateTime::Now().ticks();
    // The server request is handed over as a callback, so CommonUtils::StartBattle decides when it
    // is sent.
    CommonUtils::StartBattle(BattleArgs::Type::Main,
                             Delegate<>([] { NetStage::sharedInstance().RequestMainStageBegin(); }));
}

} // namespace TansyGame
