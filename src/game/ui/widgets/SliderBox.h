#pragma once

#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"

#include <functional>

namespace DBConfig {
class ActivityTaskTotal;
class GuildTaskTotal;
class LoopActivityGachatotal;
class TaskTotal;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame::Msg {
struct Item;
}

namespace TansyGame {

class EquipItem;
class UIText;

/// Where a reward of a points total stands.
enum class TaskStatus : int32_t { NotComplete = 0, CanReceive = 1, Received = 2, Overdue = 3 };

/// One reward box on a bar of points: the points it needs, whether it can be claimed or was, and perhaps its main
/// reward beside it. Pressed, it claims the box when it can, and otherwise shows what is in it.
class SliderBox final : public Widget {
    ENGINE_TYPE(SliderBox, Widget);

public:
    void SetTaskTotal(Row<DBConfig::TaskTotal> row, TaskStatus status);
    void SetActivityTaskTotal(Row<DBConfig::ActivityTaskTotal> row, TaskStatus status);
    void SetGuildTaskTotal(Row<DBConfig::GuildTaskTotal> row, TaskStatus status);
    void SetLoopActivityGachaTotal(Row<DBConfig::LoopActivityGachatotal> row, TaskStatus status);
    /// Stands the box `share` of the way along its parent, which lies over the bar: a box placed by hand, whose pivot
    /// is the box's own middle, then marks on the bar the points that it needs. `nearest` is the share of the parent
    /// between the two boxes of the bar that stand closest: where that is less than a box is wide, its picture is drawn
    /// smaller about its middle, so that no box covers the next.
    void PlaceOnBar(float share, float nearest = 1.0F);

private:
    using Rewards = std::function<OrvenKit::List<Engine::Shared<Msg::Item>>()>;

    void ShowStatus(TaskStatus status, bool setsBox);
    /// `claim` when the box can be claimed, else the preview of `rewards`.
    void BindPress(TaskStatus status, std::function<void()> claim, Rewards rewards);
    /// The featured reward, shown when `showItem` names one.
    void ShowFeatured(OrvenKit::TArrayView<int32_t> showItem, TaskStatus status, bool asRecord);

    Ref<Image> m_BoxIcon;
    Ref<UIText> m_TxtScore;
    Ref<Button> m_BtnItem;
    Ref<EquipItem> m_ViewItem;
    Ref<SceneObject> m_Lock;
    Ref<UIText> m_TmpTextScore;
    Ref<SceneObject> m_Light;
};

} // namespace TansyGame
