/*
 * Fills a window for an activity whose tasks are grouped by day: a tab a day, the chosen day's
 * tasks, and score boxes along a bar. Opening takes the activity from the menu row, then draws the
 * task list, the tabs and the boxes, in that order. Drawing the tabs may switch on today's tab,
 * whose listener stores the day and draws the list a second time. While the window is open, a
 * claimed task reward sorts the list anew, and a score signal redraws the boxes and the bar.
 */
#include "game/ui/activities/SevenDayActivityWindow.h"
#include "game/tools/CommonUtils.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/net/GameTime.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "game/tables/Activity.h"
#include "game/tables/Cond.h"
#include "game/tables/MainMenu.h"
#include "game/tables/activities/ActivityTask.h"
#include "game/tables/activities/ActivityTaskTotal.h"
#include "game/tables/system/Language.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/tasks/TaskItem.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/SliderBox.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr int32_t kTextActivityEndsIn = 1000207;
constexpr int32_t kTextDayTab = 1000110;
// Caps the tab that is chosen on opening; it does not limit how many tabs are drawn.
constexpr int32_t kLastShownDay = 7;

} // namespace

ENGINE_REGISTER(SevenDayActivityWindow)
{
    ENGINE_FIELDS(m_ActivityName, m_ScoreBoxList, m_Slider, m_TotalScore, m_LeftTime, m_DayList, m_TaskList);
}

int32_t SevenDayActivityWindow::CurrentDay(int32_t activityId)
{
    // The elapsed time is rounded up to whole days, so a day counts as soon as it has begun. With
    // 86,400 seconds to a day, 1 second gives day 1, 86,400 still gives 1 and 86,401 gives 2.
    const auto since = static_cast<float>(GameTime::GetServerTime(true) -
                                          NetActivityManager::sharedInstance().GetActivityBeginTime(activityId));
    return static_cast<int32_t>(std::ceil(since / static_cast<float>(GameTime::DAY_SECONDS)));
}

List<Row<DBConfig::ActivityTask>> SevenDayActivityWindow::SortTasks(const List<Row<DBConfig::ActivityTask>>& tasks)
{
    // Each task goes into one of three lists, which are joined at the end. Tasks are appended in
    // the order they come, so the given order survives within each group.
    List<Row<DBConfig::ActivityTask>> claimable;
    List<Row<DBConfig::ActivityTask>> going;
    List<Row<DBConfig::ActivityTask>> claimed;
    for (const Row<DBConfig::ActivityTask>& task : tasks) {
        const int32_t progress = NetActivityManager::sharedInstance().GetActivityTaskProgress(task);
        const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(task->CondId);
        // The claimed marker shares the number with ordinary progress, so it is tested before any
        // comparison with the required count.
        if (progress == Msg::kClaimedProgress) {
            claimed.Add(task);
        } else if (cond && progress < cond->Count) {
            going.Add(task);
        } else {
            claimable.Add(task);
        }
    }
    claimable.AddRange(going);
    claimable.AddRange(claimed);
    return claimable;
}

void SevenDayActivityWindow::OnBeforeOpen()
{
    const auto menu = GetArg<Row<DBConfig::MainMenu>>(0);
    // Without a menu row there is no activity to show, so nothing is subscribed or drawn.
    if (!menu) {
        return;
    }
    m_ActivityID = menu->SpValue;
    WhileOpen(Sig().Task.GetTaskReward.Subscribe(this, &SevenDayActivityWindow::OnGetTaskReward));
    WhileOpen(Sig().Task.GetTaskScore.Subscribe(this, &SevenDayActivityWindow::SetTaskBox));
    if (const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(m_ActivityID)) {
        m_ActivityName->SetTextById(activity->Name);
    }
    // An activity that is already over shows zero time left rather than a negative one. The text
    // is set once here and does not count down.
    const int32_t left = std::max(0, NetActivityManager::sharedInstance().GetActivityTimeLeft(m_ActivityID));
    m_LeftTime->SetText(DBConfig::Language::GetStringFormat(kTextActivityEndsIn, CommonUtils::GetShortTimeStr(left)));
    // The list is drawn for the stored day first, because SetDayState may end without switching a
    // tab on, and then no listener would fill it.
    SetTaskByDay(m_CurDay);
    SetDayState();
    SetTaskBox();
}

void SevenDayActivityWindow::SetDayState()
{
    const auto& byDay = DBConfig::ActivityTask::GetTasksByActivityId(m_ActivityID);
    const int32_t days = byDay.Count();
    const int32_t today = CurrentDay(m_ActivityID);
    const int32_t tabs = m_DayList->childCount();
    for (int32_t i = 0; i < tabs; ++i) {
        const Ref<Transform> tab = m_DayList->child(i);
        // Tabs beyond the activity's last day are hidden; they get no listener and no badge.
        if (i >= days) {
            tab->sceneObject()->SetActive(false);
            continue;
        }
        tab->sceneObject()->SetActive(true);
        const Ref<Toggle> toggle = tab->GetComponent<Toggle>();
        // Tabs count from 0 and days from 1. The listener keeps its own copy of the day.
        const int32_t day = i + 1;
        // Switching a tab off also raises the change, so only the tab that goes on stores its day
        // and draws the list.
        UIExtension::OnValueChangeSet(toggle, [this, day](bool isOn) {
            if (isOn) {
                m_CurDay = day;
                SetTaskByDay(day);
            }
        });
        // On day 3 the tabs at 0, 1 and 2 can be pressed, and those from 3 on are locked.
        toggle->SetInteractable(i < today);
        UIExtension::Show(tab->Find("Lock"), i >= today);
        const std::string label = DBConfig::Language::GetStringFormat(kTextDayTab, day);
        for (const std::string_view name : {"LabelOn", "LabelOff"}) {
            if (const Ref<Transform> text = tab->Find(name)) {
                text->GetComponent<UIText>()->SetText(label);
            }
        }
        RedPointBadges::BindIfBadged(tab, CondType::ActivityTaskDay, SValue::Ctor(day));
    }
    // A layout with fewer tabs than the activity has days selects none: the list keeps the day chosen before.
    if (days > tabs) {
        return;
    }
    // Turns the day into a tab index held between 0 and 6: day 0 gives 0, day 3 gives 2 and day 10
    // gives 6. If the activity has fewer days than that, no tab is switched and the stored day's
    // list stays.
    const int32_t shown = std::max(0, std::min(today - 1, kLastShownDay - 1));
    if (shown < days) {
        const Ref<Toggle> toggle = m_DayList->child(shown)->GetComponent<Toggle>();
        // Switched off silently first, so that switching on is a real change and reaches the
        // listener even if the tab was already on.
        toggle->SetOnSilently(false);
        toggle->SetOn(true);
    }
}

void SevenDayActivityWindow::SetTaskByDay(int32_t day)
{
    const auto& byDay = DBConfig::ActivityTask::GetTasksByActivityId(m_ActivityID);
    const List<Row<DBConfig::ActivityTask>>* tasks = byDay.Find(day);
    // A day without tasks in the table leaves the list as it was.
    if (tasks == nullptr) {
        return;
    }
    const List<Row<DBConfig::ActivityTask>> sorted = SortTasks(*tasks);
    // The cell callback owns a copy of the sorted list, since it may fill cells after this method
    // has returned.
    m_TaskList->SetListData(sorted.Count(), [sorted](int32_t index, Ref<Transform> cell) {
        if (const Ref<TaskItem> item = cell->GetComponent<TaskItem>()) {
            item->SetActivityTask(sorted[index]);
        }
    });
}

void SevenDayActivityWindow::SetTaskBox()
{
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    const int32_t score = activities.GetActivityTaskTotalProgress(m_ActivityID);
    const auto& boxes = DBConfig::ActivityTaskTotal::GetTaskTotalByActivityId(m_ActivityID);
    const int32_t cells = m_ScoreBoxList->childCount();
    // The last box's total stands for the full length of the bar, which relies on the boxes being
    // in ascending order. Without boxes it is 0, and share then avoids a division by zero.
    const int32_t last = boxes.Count() > 0 ? boxes[boxes.Count() - 1]->NeedTotal : 0;
    const auto share = [last](int32_t points) {
        return last > 0 ? static_cast<float>(points) / static_cast<float>(last) : 0.0F;
    };
    // Finds the smallest gap between neighbouring boxes as a part of the bar. Totals of 20, 50 and
    // 100 stand at 0.2, 0.5 and 1, so the gaps are 0.3 and 0.5 and the result is 0.3. With a
    // single box it stays 1.
    float nearest = 1;
    for (int32_t i = 1; i < boxes.Count() && i < cells; ++i) {
        nearest = std::min(nearest, share(boxes[i]->NeedTotal) - share(boxes[i - 1]->NeedTotal));
    }
    for (int32_t i = 0; i < std::max(cells, boxes.Count()) && i < cells; ++i) {
        const Ref<Transform> cell = m_ScoreBoxList->child(i);
        if (i >= boxes.Count()) {
            cell->sceneObject()->SetActive(false);
            continue;
        }
        cell->sceneObject()->SetActive(true);
        const Row<DBConfig::ActivityTaskTotal> box = boxes[i];
        TaskStatus status = TaskStatus::NotComplete;
        // Reaching the total exactly is enough; whether the box was already received is asked only
        // then.
        if (score >= box->NeedTotal) {
            status = activities.CheckActivityTaskTotalReceive(box->ActivityId, box->id) ? TaskStatus::Received
                                                                                        : TaskStatus::CanReceive;
        }
        const Ref<SliderBox> slider = cell->GetComponent<SliderBox>();
        slider->SetActivityTaskTotal(box, status);
        // The bar fills in proportion to the score, so each box stands at its own score along it.
        slider->PlaceOnBar(share(box->NeedTotal), nearest);
    }
    m_Slider->SetFillAmount(last > 0 ? static_cast<float>(score) / static_cast<float>(last) : 0);
    m_TotalScore->SetText(std::to_string(score));
}

void SevenDayActivityWindow::OnGetTaskReward()
{
    // The target for the flying points icon is registered on the score text before the list is
    // drawn again. The boxes are left to the separate score signal.
    IconFlyDataManager::RegisterFlyIconToItem(CommonUtils::kItemTaskPoints, m_TotalScore->transform());
    SetTaskByDay(m_CurDay);
}

} // namespace TansyGame
