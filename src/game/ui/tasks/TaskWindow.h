#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class Achievement;
class Task;
class TaskTotal;
} // namespace DBConfig

namespace Engine {
class Image;
}

namespace TansyGame {

class CommonList;
class LoopList;
class UIText;

enum class TaskType : int32_t { DayTask = 0, WeekTask = 1, Achievement = 2 };

/// The daily tasks, the weekly tasks and the achievements, a tab each. A claimed daily or weekly task adds its points
/// to the day's or the week's score, whose bar carries five boxes that open on their own claims; achievements show the
/// first unclaimed goal of each chain. Opened from its button on the lobby's bar, always on the daily tab.
class TaskWindow final : public UIWindow {
    ENGINE_TYPE(TaskWindow, UIWindow);

public:
    /// The bar's fill for a score, over the boxes of one kind in order: each box owns a fifth of the bar, which reaches
    /// (k + 1) / 5 at box k's points. At or past the last box it is 1 or more.
    static float GetProgress(const List<Row<DBConfig::TaskTotal>>& boxes, int32_t value);
    /// Claimable first, then in progress, then claimed, each in the order given.
    static List<Row<DBConfig::Task>> TaskSort(const List<Row<DBConfig::Task>>& tasks);

    TaskType selected() const { return m_CurSelectTaskType; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnDisabled() override;

private:
    void InitTaskData();
    void InitTaskScoreProgressData();
    void InitAchievement();
    void SelectTab(TaskType type);
    void RefreshDayTask();
    void RefreshWeekTask();
    void RefreshAchievement();
    void ShowScoreBoxes(bool shown);
    void ShowTasks(const List<Row<DBConfig::Task>>& tasks);
    void ShowRefreshTime();
    void SetTaskButtonState();
    int32_t Score() const;
    const List<Row<DBConfig::TaskTotal>>& Boxes() const;
    void SetTaskScore();
    void RefreshTaskTotal();

    void OnGetTaskReward();
    void OnGetTaskScore();
    void OnGetTaskTotalReward();

    Ref<UIText> m_Title;
    Ref<Button> m_BtnEveryday;
    Ref<Button> m_BtnWeek;
    Ref<Button> m_BtnAchievement;
    Ref<SceneObject> m_ProgressReward;
    Ref<LoopList> m_TaskList;
    Ref<LoopList> m_AchievementList;
    Ref<Image> m_TotalScoreSlider;
    Ref<UIText> m_TotalScore;
    Ref<CommonList> m_ScoreBoxList;
    Ref<UIText> m_RefreshTime;

    List<Row<DBConfig::Task>> m_DayTasks;
    List<Row<DBConfig::Task>> m_WeekTasks;
    List<Row<DBConfig::TaskTotal>> m_DayTaskTotal;
    List<Row<DBConfig::TaskTotal>> m_WeekTaskTotal;
    List<Row<DBConfig::Achievement>> m_Achievements;
    std::vector<Ref<Button>> m_TaskTypeButtons;
    /// The height of the lists' well beside the score's boxes; below 0 until it is first read.
    float m_listsHeight = -1;
    TaskType m_CurSelectTaskType = TaskType::DayTask;
};

} // namespace TansyGame
