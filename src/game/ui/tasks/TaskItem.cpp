/*
 * Fills one row of a task list for several kinds of task: daily and weekly, activity, achievement,
 * guild, arena and medal. Each kind has a method that sets its score or reward, fetches or
 * receives the progress and sets the claim button's handler, and they share SetTaskInfo for the
 * description, the progress and the choice of buttons. A progress equal to Msg::kClaimedProgress
 * is a marker for a claimed reward, not a count, so it has to be tested before any comparison with
 * the goal. The handlers send requests and leave the row as it is; it changes when a setter is
 * called again.
 */
#include "game/ui/tasks/TaskItem.h"

#include "engine/core/Service.h"
#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/tables/Achievement.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityTask.h"
#include "game/tables/ArenaTask.h"
#include "game/tables/Cond.h"
#include "game/tables/GuildTask.h"
#include "game/tables/Task.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <unordered_set>

namespace TansyGame {

namespace {

/// The score's own item, whose icons fly from a claimed row to the score.
constexpr int32_t kDayTaskBadge = 10033;
constexpr int32_t kWeekTaskBadge = 10036;
/// Counts from here on are written short.

using UIExtension::Show;

/// The conditions missing from the tables that this run has told of.
struct ToldConditions {
    std::unordered_set<int32_t> ids;
};

/// The task's condition row, or none when the task names a condition that the tables lack; each such condition is
/// told once a run, and its task shows without a description and with a goal of 0, as the task lists sort it.
Row<DBConfig::Cond> CondOf(int32_t condId)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    // The insertion succeeds only the first time an id is missing, which limits the log to one
    // line per condition. A condition that is found is never put in the set.
    if (!cond && Engine::Service<ToldConditions>().ids.insert(condId).second) {
        ULogFile::sharedInstance().LogError("task condition {0} is not in the tables", condId);
    }
    return cond;
}

} // namespace

ENGINE_REGISTER(TaskItem)
{
    // Each kind of row leaves out what it does not show.
    ENGINE_OPTIONAL_FIELDS(m_TextScore, m_ProgressBar, m_TextDes, m_BtnGet, m_BtnGo, m_Got, m_TxtProgress, m_UiEffect,
                           m_Item, m_ItemList, m_ScoreIcon);
}

// Gives 0 for a reward ready to claim, 1 for a task in progress and 2 for a claimed one. A missing
// condition has a goal of 0, so a progress of 0 gives place 0. The table is read directly and not
// through CondOf, so asking for a place logs nothing.
int32_t TaskItem::ListPlace(int32_t condId, int32_t progress)
{
    if (progress == Msg::kClaimedProgress) {
        return 2;
    }
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    return progress < (cond ? cond->Count : 0) ? 1 : 0;
}

// Draws one of three states. With a goal of 5, a progress of 3 shows 3/5 and a bar at 0.6, a
// progress of 7 shows 5/5 with the claim button, and a claimed task shows 5/5 with the claimed
// mark.
void TaskItem::SetTaskInfo(int32_t condId, int32_t progress, int32_t menuId)
{
    const Row<DBConfig::Cond> cond = CondOf(condId);
    const int32_t goal = cond ? cond->Count : 0;
    if (m_TextDes) {
        m_TextDes->SetText(cond ? DBConfig::Language::GetStringFormat(cond->Des, goal) : std::string());
    }
    // These starting values are those of a claimed task, full and dimmed; the other branch
    // replaces both.
    int32_t shown = goal;
    bool dimmed = true;
    if (progress == Msg::kClaimedProgress) {
        Show(m_Got, true);
        Show(m_BtnGet, false);
        Show(m_BtnGo, false);
    } else {
        const bool reached = progress >= goal;
        Show(m_Got, false);
        Show(m_BtnGet, reached);
        // A menu id of 0 means that there is nowhere to go, so an unfinished task then shows
        // neither button.
        Show(m_BtnGo, !reached && menuId > 0);
        shown = std::min(progress, goal);
        dimmed = !reached;
    }
    if (m_UiEffect) {
        // The factor is 1 for claimed and unfinished tasks and 0 for one whose reward waits, which
        // makes that one stand out.
        m_UiEffect->SetColorFactor(dimmed ? 1.0F : 0.0F);
    }
    if (m_TxtProgress) {
        m_TxtProgress->SetText(CommonUtils::ConvertNumber(shown) + "/" + CommonUtils::ConvertNumber(goal));
    }
    if (m_ProgressBar) {
        // A goal of 0, as with a missing condition, leaves the bar empty instead of dividing by
        // zero.
        m_ProgressBar->SetFillAmount(goal > 0 ? static_cast<float>(shown) / static_cast<float>(goal) : 0);
    }
    if (m_BtnGo) {
        UIExtension::OnClickSet(m_BtnGo, [menuId] { CommonUtils::JumpToSystem(menuId, true, false); });
    }
}

// The total is written even when the icon is hidden. The row needs m_TextScore here, though the
// field is registered as optional.
void TaskItem::ShowScore(bool shown, int32_t total)
{
    Show(m_ScoreIcon, shown);
    m_TextScore->SetText(std::to_string(total));
}

// Turns the item on as well, because SetTask turns it off and the same row may be filled by
// either.
void TaskItem::ShowReward(int32_t item, int32_t num)
{
    m_Item->sceneObject()->SetActive(true);
    m_Item->SetData(CommonUtils::MakeItem(item, num), false);
}

// The badge sits on the claim button, so a row without that button gets none.
void TaskItem::BindRedPoint(int32_t condType, SValue para, int32_t rowId)
{
    if (!RedPointSystem::valid() || !m_BtnGet) {
        return;
    }
    RedPointSystem::sharedInstance().BindRedPointPara(m_BtnGet->transform(), static_cast<CondType>(condType),
                                                      std::move(para), rowId);
}

void TaskItem::FlyScoreFromHere()
{
    // Clears earlier starting points first, so the icons fly from this row and not from one tapped
    // before.
    IconFlyDataManager::ClearFlyFromCache();
    IconFlyDataManager::RegisterFlyIconFromItem(CommonUtils::kItemTaskPoints, transform());
}

void TaskItem::SetTask(Row<DBConfig::Task> task)
{
    Show(m_ScoreIcon, true);
    m_Item->sceneObject()->SetActive(false);
    m_TextScore->SetText(std::to_string(task->Total));
    SetTaskInfo(task->CondId, NetTask::sharedInstance().GetTaskProgress(task->id), task->MenuId);
    if (RedPointSystem::valid() && m_BtnGet) {
        // Drops the badge of the task that the row showed before, ahead of binding the new one.
        RedPointSystem::sharedInstance().UnregisterRedPoint(m_BtnGet->transform(), true);
    }
    // Any type other than daily is treated as weekly, for both the condition and the badge id.
    const bool daily = task->Type == NetTask::kDaily;
    BindRedPoint(static_cast<int32_t>(daily ? CondType::DayTask : CondType::WeekTask), SValue::Ctor(task),
                 daily ? kDayTaskBadge : kWeekTaskBadge);
    const int32_t id = task->id;
    // The flight's starting point is recorded before the request, so it is in place when the
    // answer comes.
    UIExtension::OnClickSet(m_BtnGet, [this, id] {
        FlyScoreFromHere();
        NetTask::sharedInstance().RequestTaskReward(id);
    });
}

void TaskItem::SetActivityTask(Row<DBConfig::ActivityTask> task)
{
    ShowScore(true, task->Total);
    ShowReward(task->Item, task->ItemNum);
    SetTaskInfo(task->CondId, NetActivityManager::sharedInstance().GetActivityTaskProgress(task), task->MenuId);
    BindRedPoint(static_cast<int32_t>(CondType::ActivityTask), SValue::Ctor(task));
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(task->ActivityId);
    // If the activity has no row, the claim is still sent, with a start type of 0.
    const int32_t startType = activity ? activity->StartType : 0;
    UIExtension::OnClickSet(m_BtnGet, [this, startType, activityId = task->ActivityId, id = task->id] {
        FlyScoreFromHere();
        NetActivityManager::sharedInstance().RequestActivityTaskGet(startType, activityId, id);
    });
}

void TaskItem::SetAchievement(Row<DBConfig::Achievement> achieve)
{
    Show(m_ScoreIcon, false);
    ShowReward(achieve->Item, achieve->ItemNum);
    const NetAchievement& achievements = NetAchievement::sharedInstance();
    // Achievements keep the claim apart from the progress, so a received one is turned into the
    // marker that SetTaskInfo understands.
    const int32_t progress =
        achievements.IsReceived(achieve->id) ? Msg::kClaimedProgress : achievements.GetAchieveProgress(achieve->id);
    SetTaskInfo(achieve->CondId, progress, achieve->MenuId);
    BindRedPoint(static_cast<int32_t>(CondType::AchievementTask), SValue::Ctor(achieve));
    UIExtension::OnClickSet(m_BtnGet,
                            [id = achieve->id] { NetAchievement::sharedInstance().RequestAchieveReward(id); });
}

void TaskItem::SetGuildTask(Row<DBConfig::GuildTask> task)
{
    m_TextScore->SetText(std::to_string(task->Total));
    const int32_t progress = NetGuild::sharedInstance().GetGuildTaskProgress(task->id);
    SetTaskInfo(task->CondId, progress, task->MenuId);
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(task->CondId);
    // Replaces the plain description that SetTaskInfo has just written, so it must come after that
    // call. A claimed task passes the full count, since the marker would otherwise be shown as
    // progress.
    if (m_TextDes && cond) {
        const int32_t reached = progress == Msg::kClaimedProgress ? cond->Count : progress;
        m_TextDes->SetText(CommonUtils::GetGoalText(DBConfig::Language::GetStringFormat(cond->Des, cond->Count),
                                                    reached, cond->Count));
    }
    const std::pair<int32_t, int32_t> rewards[] = {
        {task->Showitem1, task->Num1}, {task->Showitem2, task->Num2}, {task->Showitem3, task->Num3}};
    // The list gets three cells whatever the row holds. The callback has its own copy of the
    // array, so it does not depend on this call's locals.
    m_ItemList->SetListData<EquipItem>(static_cast<int32_t>(std::size(rewards)), [rewards](int32_t i, EquipItem& cell) {
        cell.SetData(CommonUtils::MakeItem(rewards[i].first, rewards[i].second), false);
    });
    BindRedPoint(static_cast<int32_t>(CondType::GuildTask), SValue::Ctor(task));
    UIExtension::OnClickSet(m_BtnGet, [id = task->id] { NetGuild::sharedInstance().RequestGuildTaskReward(id); });
}

void TaskItem::SetArenaTask(Row<DBConfig::ArenaTask> task)
{
    Show(m_ScoreIcon, false);
    ShowReward(task->Item, task->ItemNum);
    // Arena tasks have no menu, so the row offers no button to go there; no badge is bound either.
    SetTaskInfo(task->CondId, NetArena::sharedInstance().GetTaskProgress(task->id), 0);
    UIExtension::OnClickSet(m_BtnGet, [id = task->id] { NetArena::sharedInstance().ReqArenaTaskReward(id); });
}

// The caller supplies the progress, claimed marker included, as well as the reward. Both the item
// and the claim button may be absent from the row.
void TaskItem::SetMedalTask(int32_t condId, int32_t progress, int32_t itemType, int32_t itemNum, int32_t index)
{
    if (m_Item) {
        m_Item->SetData(itemType, itemNum, true);
    }
    SetTaskInfo(condId, progress, 0);
    if (!m_BtnGet) {
        return;
    }
    BindRedPoint(static_cast<int32_t>(CondType::MedalTaskReward), SValue::Ctor(index));
    // Indexes count from 0 here and in the badge, but from 1 in the request: index 0 asks for
    // reward 1.
    UIExtension::OnClickSet(m_BtnGet, [index] { NetMedal::sharedInstance().RequestMedalCondReward(index + 1); });
}

} // namespace TansyGame
