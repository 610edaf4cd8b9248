#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIPointerClickWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class GuildTask;
class GuildTaskTotal;
} // namespace DBConfig

namespace Engine {
class Image;
}

namespace TansyGame {

namespace Msg {
struct G2U_BossRushGuildRewardShow;
struct G2U_WarRankRewardShow;
} // namespace Msg

class CommonList;
class LoopList;
class UIText;

/// The guild tasks of the player's group, claimable first, and the bar of the guild's task points with its boxes.
/// Opened from the guild's home; a tap beside it closes it.
class GuildTaskWindow final : public UIPointerClickWindow {
    ENGINE_TYPE(GuildTaskWindow, UIPointerClickWindow);

public:
    /// Claimable first, then in progress, then claimed, each in the order given.
    static List<Row<DBConfig::GuildTask>> TaskSort(const List<Row<DBConfig::GuildTask>>& list);
    /// The tasks of the player's group, in table order, sorted.
    static List<Row<DBConfig::GuildTask>> GetGuildTask();

protected:
    void OnBeforeOpen() override;

private:
    void RefreshTask();
    void RefreshTaskTotal();
    void SetSlider();
    void OnTaskReward();

    Ref<LoopList> m_TaskList;
    Ref<Image> m_SliderBar;
    Ref<UIText> m_TxtScore;
    Ref<CommonList> m_BoxList;
};

/// The reward of the guild's place in a boss rush or a war game, as the server announces it.
class GuildRankRewardWindow final : public UIWindow {
    ENGINE_TYPE(GuildRankRewardWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void SetBossRushReward(const Msg::G2U_BossRushGuildRewardShow& rankReward);
    void SetWarGameReward(const Msg::G2U_WarRankRewardShow& rankReward);

    Ref<UIText> m_TxtRank;
    Ref<UIText> m_TxtDesc;
    Ref<CommonList> m_ItemList;
};

} // namespace TansyGame
