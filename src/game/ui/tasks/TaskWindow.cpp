/*
 * Fills one window from config tables and from the progress held by NetTask and NetAchievement.
 * Opening sorts the table rows into member lists and draws the daily tab; switching tabs redraws
 * from those lists without reading the tables again. The selected tab is shared state: the score,
 * its boxes, the tab marks and the reset time are all chosen by it, so it must be set before a
 * redraw. Three signals bring claims back in: one redraws the current list, one animates the bar
 * and number before redrawing the boxes, and one redraws the boxes alone.
 */
#include "game/ui/tasks/TaskWindow.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "game/tools/CommonUtils.h"

#include "engine/animation/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetTask.h"
#include "game/net/GameTime.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "game/tables/Achievement.h"
#include "game/tables/Cond.h"
#include "game/tables/Task.h"
#include "game/tables/TaskTotal.h"
#include "game/tables/system/Language.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/tasks/TaskItem.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/SliderBox.h"

#include <fmt/format.h>

#include <cstdlib>
#include <set>

namespace TansyGame {

namespace {

constexpr int32_t kTextDayTitle = 1000075;
constexpr int32_t kTextWeekTitle = 1000076;
constexpr int32_t kTextAchievementTitle = 1000077;
/// Each box owns this much of the bar.
constexpr float kBoxShare = 0.2F;
constexpr float kScoreSeconds = 0.5F;
constexpr float kCountingScale = 0.8F;

// A condition id without a row gives a target of 0, so InitAchievement then takes a progress of 0
// as reached.
int32_t TargetOf(int32_t condId)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    return cond ? cond->Count : 0;
}

} // namespace

ENGINE_REGISTER(TaskWindow)
{
    ENGINE_FIELDS(m_Title, m_BtnEveryday, m_BtnWeek, m_BtnAchievement, m_ProgressReward, m_TaskList, m_AchievementList,
                  m_TotalScoreSlider, m_TotalScore, m_ScoreBoxList, m_RefreshTime);
}

// Finds the first box whose points the value has not reached, then measures how far the value lies
// between the box before and that one. With boxes at 20, 40, 60, 80 and 100, a value of 50 picks
// index 2: prev is 40, span is 20, within is 0.5, and the fill is 0.2 * 2 + 0.2 * 0.5 = 0.5.
float TaskWindow::GetProgress(const List<Row<DBConfig::TaskTotal>>& boxes, int32_t value)
{
    if (boxes.Count() == 0) {
        return 0;
    }
    // The last box stands when the value has reached them all, and within may then pass 1: 120
    // against those boxes gives 0.8 + 0.2 * 2 = 1.2. The search stops at the first match, so the
    // boxes must come in rising order of NeedTotal.
    int32_t index = boxes.Count() - 1;
    for (int32_t i = 0; i < boxes.Count(); ++i) {
        if (value < boxes[i]->NeedTotal) {
            index = i;
            break;
        }
    }
    const int32_t prev = index == 0 ? 0 : boxes[index - 1]->NeedTotal;
    const int32_t span = boxes[index]->NeedTotal - prev;
    // The span is 0 when the last two boxes need the same points; the share then counts as full
    // and nothing is divided by zero.
    const float within = span > 0 ? static_cast<float>(value - prev) / static_cast<float>(span) : 1.0F;
    return kBoxShare * static_cast<float>(index) + kBoxShare * within;
}

// Progress is read during the call, so the order is a snapshot; ShowTasks sorts again on each
// redraw to pick up claims.
List<Row<DBConfig::Task>> TaskWindow::TaskSort(const List<Row<DBConfig::Task>>& tasks)
{
    return TaskItem::InListOrder(
        tasks, [](const Row<DBConfig::Task>& task) { return NetTask::sharedInstance().GetTaskProgress(task->id); });
}

void TaskWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnEveryday, [this] { SelectTab(TaskType::DayTask); });
    UIExtension::OnClickSet(m_BtnWeek, [this] { SelectTab(TaskType::WeekTask); });
    UIExtension::OnClickSet(m_BtnAchievement, [this] { SelectTab(TaskType::Achievement); });
    // The order must follow the values of TaskType, because SetTaskButtonState compares a button's
    // index with the selected type.
    m_TaskTypeButtons = {m_BtnEveryday, m_BtnWeek, m_BtnAchievement};
}

void TaskWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Task.GetTaskReward.Subscribe(this, &TaskWindow::OnGetTaskReward));
    WhileOpen(Sig().Task.GetTaskScore.Subscribe(this, &TaskWindow::OnGetTaskScore));
    WhileOpen(Sig().Task.GetTaskTotalReward.Subscribe(this, &TaskWindow::OnGetTaskTotalReward));
    // The tab is set before the first draw, since the window may have been left on another one.
    // The lists are built next because the refresh calls only read them.
    m_CurSelectTaskType = TaskType::DayTask;
    InitTaskData();
    InitTaskScoreProgressData();
    InitAchievement();
    RefreshDayTask();
    SetTaskScore();
    RefreshTaskTotal();
    m_Title->SetTextById(kTextDayTitle);
}

void TaskWindow::OnDisabled()
{
    Tween::KillAll(this);
    // The count shrinks the number and restores it on completion; restoring it here as well covers
    // a count cut short by closing.
    m_TotalScore->transform()->SetLocalScale(Vector3(1, 1, 1));
}

void TaskWindow::InitTaskData()
{
    // This runs on each opening, so without clearing first the rows would be added a second time.
    m_DayTasks.Clear();
    m_WeekTasks.Clear();
    for (const int32_t id : DBConfig::Task::GetKeys()) {
        const Row<DBConfig::Task> task = DBConfig::Task::Get(id);
        (task->Type == NetTask::kDaily ? m_DayTasks : m_WeekTasks).Add(task);
    }
}

void TaskWindow::InitTaskScoreProgressData()
{
    m_DayTaskTotal.Clear();
    m_WeekTaskTotal.Clear();
    for (const int32_t id : DBConfig::TaskTotal::GetKeys()) {
        const Row<DBConfig::TaskTotal> box = DBConfig::TaskTotal::Get(id);
        (box->Type == NetTask::kDaily ? m_DayTaskTotal : m_WeekTaskTotal).Add(box);
    }
}

// Picks at most one goal from each GroupId: the first in key order that is unfinished or still to
// be claimed. If goal 1 is claimed, goal 2 reached and goal 3 unfinished, goal 1 is passed over,
// goal 2 is placed and goal 3 is skipped. A chain with all its goals claimed shows nothing. Key
// order must therefore match the order of the goals within a chain.
void TaskWindow::InitAchievement()
{
    const NetAchievement& achievements = NetAchievement::sharedInstance();
    m_Achievements.Clear();
    List<Row<DBConfig::Achievement>> unfinished;
    std::set<int32_t> placed;
    for (const int32_t id : DBConfig::Achievement::GetKeys()) {
        const Row<DBConfig::Achievement> row = DBConfig::Achievement::Get(id);
        if (placed.contains(row->GroupId)) {
            continue;
        }
        if (achievements.GetAchieveProgress(id) < TargetOf(row->CondId)) {
            placed.insert(row->GroupId);
            unfinished.Add(row);
        } else if (!achievements.IsReceived(id)) {
            placed.insert(row->GroupId);
            m_Achievements.Add(row);
        }
        // A claimed goal leaves its chain open for the next one.
    }
    // Reached goals went straight into the member list, so appending the unfinished ones last puts
    // the claimable rows on top.
    m_Achievements.AddRange(unfinished);
}

void TaskWindow::SelectTab(TaskType type)
{
    m_CurSelectTaskType = type;
    switch (type) {
    case TaskType::DayTask:
        m_Title->SetTextById(kTextDayTitle);
        RefreshDayTask();
        break;
    case TaskType::WeekTask:
        m_Title->SetTextById(kTextWeekTitle);
        RefreshWeekTask();
        break;
    case TaskType::Achievement:
        m_Title->SetTextById(kTextAchievementTitle);
        RefreshAchievement();
        // Achievements have no score or boxes, so this returns past the two score calls below.
        return;
    }
    SetTaskScore();
    RefreshTaskTotal();
}

void TaskWindow::ShowScoreBoxes(bool shown)
{
    m_ProgressReward->SetActive(shown);
    // The lists' well takes the room of the score's boxes on the page without them, so that the dialog keeps its
    // height, and the tabs their place under the finger, from page to page.
    const Ref<Transform> wellNode = m_TaskList->transform()->parent();
    const Ref<RectTransform> well = wellNode ? wellNode.As<RectTransform>() : nullptr;
    const Ref<RectTransform> boxes = m_ProgressReward->transform().As<RectTransform>();
    if (!well || !boxes) {
        return;
    }
    // Read once, before this method first changes the height; a later reading could already
    // include the added room. Opening draws the daily tab, so the first reading is made with the
    // boxes shown.
    if (m_listsHeight < 0) {
        m_listsHeight = well->size().y;
    }
    const Ref<Transform> page = well->parent();
    const Ref<ColumnLayout> column = page ? page->GetComponent<ColumnLayout>() : nullptr;
    const float spacing = column ? column->spacing() : 0;
    // With a well of 600, boxes of 150 and a spacing of 10, the height is 600 beside the boxes and
    // 760 without them. It is computed from the stored height, so repeated calls do not add up.
    well->SetHeight(m_listsHeight + (shown ? 0 : boxes->size().y + spacing));
}

void TaskWindow::ShowTasks(const List<Row<DBConfig::Task>>& tasks)
{
    ShowScoreBoxes(true);
    m_TaskList->sceneObject()->SetActive(true);
    m_AchievementList->sceneObject()->SetActive(false);
    SetTaskButtonState();
    const List<Row<DBConfig::Task>> sorted = TaskSort(tasks);
    // The sorted list is captured by value because the local variable ends with this method, while
    // the callback may be needed later as cells are recycled.
    m_TaskList->SetListData(sorted.Count(), [sorted](int32_t index, Ref<Transform> cell) {
        if (const Ref<TaskItem> item = cell->GetComponent<TaskItem>()) {
            item->SetTask(sorted[index]);
        }
    });
    ShowRefreshTime();
}

void TaskWindow::RefreshDayTask()
{
    IconFlyDataManager::RegisterFlyIconToItem(CommonUtils::kItemTaskPoints, m_TotalScore->transform());
    ShowTasks(m_DayTasks);
}

void TaskWindow::RefreshWeekTask()
{
    ShowTasks(m_WeekTasks);
}

void TaskWindow::RefreshAchievement()
{
    SetTaskButtonState();
    ShowScoreBoxes(false);
    m_TaskList->sceneObject()->SetActive(false);
    m_AchievementList->sceneObject()->SetActive(true);
    // The callback reads the member list by index, so whenever InitAchievement rebuilds that list
    // this method has to run again, as OnGetTaskReward does.
    m_AchievementList->SetListData(m_Achievements.Count(), [this](int32_t index, Ref<Transform> cell) {
        if (const Ref<TaskItem> item = cell->GetComponent<TaskItem>()) {
            item->SetAchievement(m_Achievements[index]);
        }
    });
}

// The remaining time is written when a task page is drawn; nothing in this class counts it down
// afterwards.
void TaskWindow::ShowRefreshTime()
{
    const bool daily = m_CurSelectTaskType == TaskType::DayTask;
    const Vector4Int left = daily ? GameTime::GetDayRefreshTime() : GameTime::GetWeekRefreshTime();
    m_RefreshTime->SetText(DBConfig::Language::GetStringFormat(UITexts::kResetsIn, CommonUtils::GetShortTimeStr(left)));
}

void TaskWindow::SetTaskButtonState()
{
    for (size_t i = 0; i < m_TaskTypeButtons.size(); ++i) {
        if (const Ref<Transform> select = m_TaskTypeButtons[i]->transform()->Find("Select")) {
            select->sceneObject()->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(m_CurSelectTaskType));
        }
    }
}

int32_t TaskWindow::Score() const
{
    const NetTask& tasks = NetTask::sharedInstance();
    return m_CurSelectTaskType == TaskType::DayTask ? tasks.dayTaskScore() : tasks.weekTaskScore();
}

const List<Row<DBConfig::TaskTotal>>& TaskWindow::Boxes() const
{
    return m_CurSelectTaskType == TaskType::DayTask ? m_DayTaskTotal : m_WeekTaskTotal;
}

// Sets bar and number at once, without animation, for opening and for a change of tab.
// OnGetTaskScore is the animated counterpart.
void TaskWindow::SetTaskScore()
{
    const int32_t score = Score();
    m_TotalScoreSlider->SetFillAmount(GetProgress(Boxes(), score));
    m_TotalScore->transform()->SetLocalScale(Vector3(1, 1, 1));
    m_TotalScore->SetText(std::to_string(score));
}

void TaskWindow::RefreshTaskTotal()
{
    const int32_t score = Score();
    const bool daily = m_CurSelectTaskType == TaskType::DayTask;
    const List<Row<DBConfig::TaskTotal>> boxes = Boxes();
    // Score and tab are captured as values, so all boxes of one fill are judged alike even if the
    // selection changes meanwhile.
    m_ScoreBoxList->SetListData<SliderBox>(boxes.Count(), [boxes, score, daily](int32_t index, SliderBox& cell) {
        const Row<DBConfig::TaskTotal> box = boxes[index];
        const NetTask& tasks = NetTask::sharedInstance();
        TaskStatus status = TaskStatus::NotComplete;
        // Points are tested before the claim: at a score of 50, a box at 40 is claimable or
        // received, while a box at 60 stays incomplete.
        if (score >= box->NeedTotal) {
            const bool got = daily ? tasks.IsGotDayReward(box->id) : tasks.IsGotWeekReward(box->id);
            status = got ? TaskStatus::Received : TaskStatus::CanReceive;
        }
        cell.SetTaskTotal(box, status);
    });
}

void TaskWindow::OnGetTaskReward()
{
    switch (m_CurSelectTaskType) {
    case TaskType::DayTask:
        RefreshDayTask();
        break;
    case TaskType::WeekTask:
        RefreshWeekTask();
        break;
    case TaskType::Achievement:
        // A claim can move a chain on to its next goal, so the rows are chosen anew before
        // drawing. The task tabs keep their rows and only sort them again.
        InitAchievement();
        RefreshAchievement();
        break;
    }
}

void TaskWindow::OnGetTaskScore()
{
    const int32_t score = Score();
    const float from = m_TotalScoreSlider->fillAmount();
    // Starts from the fill now on display, so a score arriving during an earlier animation does
    // not make the bar jump back.
    Tween::Between(this, from, GetProgress(Boxes(), score), kScoreSeconds,
                   [slider = m_TotalScoreSlider](float fill) { slider->SetFillAmount(fill); });
    m_TotalScore->transform()->SetLocalScale(Vector3(kCountingScale, kCountingScale, kCountingScale));
    // The number counts on from what it shows, which only this window writes.
    const int32_t shown = std::atoi(m_TotalScore->text().c_str());
    Tween::Between(this, shown, score, kScoreSeconds, [label = m_TotalScore](int32_t value) {
        label->SetText(std::to_string(value));
    }).OnComplete([this] {
        // The boxes are redrawn only once the number has arrived, so a box turns claimable after
        // the count and not ahead of it.
        m_TotalScore->transform()->SetLocalScale(Vector3(1, 1, 1));
        RefreshTaskTotal();
    });
}

void TaskWindow::OnGetTaskTotalReward()
{
    RefreshTaskTotal();
}

} // namespace TansyGame
