#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"
#include "kit/base/values/SValue.h"

#include <array>

namespace DBConfig {
class Achievement;
class ActivityTask;
class ArenaTask;
class GuildTask;
class Task;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame {

class CommonList;
class EquipItem;
class UIColorEffect;
class UIText;

/// A row of a task list: the goal, how far it has come, and a claim or a way to the feature that advances it. One
/// setter for each kind of task decides what stands beside the progress and what the claim sends; each replaces the
/// handlers of the last, so that a recycled cell shows another task.
class TaskItem final : public Widget {
    ENGINE_TYPE(TaskItem, Widget);

public:
    /// Where a task stands in a list: 0 while it can be claimed, 1 while it is under way, 2 once it is claimed.
    static int32_t ListPlace(int32_t condId, int32_t progress);

    /// The tasks with the claimable first, then those under way, then the claimed; each group keeps the given order.
    template <class TaskRow, class ProgressOf>
    static List<TaskRow> InListOrder(const List<TaskRow>& tasks, ProgressOf progressOf);

    void SetTask(Row<DBConfig::Task> task);
    void SetActivityTask(Row<DBConfig::ActivityTask> task);
    void SetAchievement(Row<DBConfig::Achievement> achieve);
    void SetGuildTask(Row<DBConfig::GuildTask> task);
    void SetArenaTask(Row<DBConfig::ArenaTask> task);
    void SetMedalTask(int32_t condId, int32_t progress, int32_t itemType, int32_t itemNum, int32_t index);

    /// The display that every kind shares: the goal's words, the count against the target, the bar, and which of the
    /// claim, the way there and the claimed mark shows.
    void SetTaskInfo(int32_t condId, int32_t progress, int32_t menuId);

private:
    void ShowScore(bool shown, int32_t total);
    void ShowReward(int32_t item, int32_t num);
    void BindRedPoint(int32_t condType, OrvenKit::SValue para, int32_t rowId = 0);
    /// The row is where the score's icons fly from when its claim is granted.
    void FlyScoreFromHere();

    Ref<UIText> m_TextScore;
    Ref<Image> m_ProgressBar;
    Ref<UIText> m_TextDes;
    Ref<Button> m_BtnGet;
    Ref<Button> m_BtnGo;
    Ref<SceneObject> m_Got;
    Ref<UIText> m_TxtProgress;
    Ref<UIColorEffect> m_UiEffect;
    Ref<EquipItem> m_Item;
    Ref<CommonList> m_ItemList;
    Ref<SceneObject> m_ScoreIcon;
};

template <class TaskRow, class ProgressOf>
List<TaskRow> TaskItem::InListOrder(const List<TaskRow>& tasks, ProgressOf progressOf)
{
    std::array<List<TaskRow>, 3> places;
    for (const TaskRow& task : tasks) {
        places[ListPlace(task->CondId, progressOf(task))].Add(task);
    }
    places[0].AddRange(places[1]);
    places[0].AddRange(places[2]);
    return places[0];
}

} // namespace TansyGame
