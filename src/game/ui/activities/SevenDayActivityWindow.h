#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class ActivityTask;
}

namespace Engine {
class Image;
}

namespace TansyGame {

class LoopList;
class UIText;

/// An activity whose tasks open day by day from its start: a tab a day, the chosen day's tasks, and the boxes of the
/// activity's score. Opened by its `MainMenu` row, whose `sp_value` names the activity; it shows today's tab, or the
/// seventh after the first week.
class SevenDayActivityWindow final : public UIWindow {
    ENGINE_TYPE(SevenDayActivityWindow, UIWindow);

public:
    /// The activity's day now, from 1 during its first 24 hours; 0 at its very first second.
    static int32_t CurrentDay(int32_t activityId);
    /// Claimable, then in progress, then claimed, each in table order.
    static List<Row<DBConfig::ActivityTask>> SortTasks(const List<Row<DBConfig::ActivityTask>>& tasks);

    int32_t curDay() const { return m_CurDay; }

protected:
    void OnBeforeOpen() override;

private:
    void SetDayState();
    void SetTaskByDay(int32_t day);
    void SetTaskBox();
    void OnGetTaskReward();

    Ref<UIText> m_ActivityName;
    Ref<Transform> m_ScoreBoxList;
    Ref<Image> m_Slider;
    Ref<UIText> m_TotalScore;
    Ref<UIText> m_LeftTime;
    Ref<Transform> m_DayList;
    Ref<LoopList> m_TaskList;

    int32_t m_CurDay = 1;
    int32_t m_ActivityID = 0;
};

} // namespace TansyGame
