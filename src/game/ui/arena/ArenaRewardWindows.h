#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/time/DateTime.h"

#include <utility>
#include <vector>

namespace DBConfig {
class ArenaRank;
class ArenaTask;
} // namespace DBConfig

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

class LoopList;

/// The season's rewards on four tabs: its tasks with their claims, and what the daily, weekly and season rankings pay,
/// with the time left of each period. Opened from the arena's hub.
class ArenaSeasonRewardWindow final : public UIWindow {
    ENGINE_TYPE(ArenaSeasonRewardWindow, UIWindow);

public:
    enum class RankType : int32_t { daily = 0, weekly = 1, season = 2 };

    /// When the period of a ranking ends: the next midnight, the Monday after the coming Sunday, or the first of the
    /// next month, all at 00:00 of the server's zone.
    static OrvenKit::DateTime PeriodEnd(RankType type, OrvenKit::DateTime now);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void ShowRankPage(RankType type);
    void ShowTaskPage();
    void RefreshTasks();
    void StartCountDown(OrvenKit::DateTime end, int32_t title);
    void CancelCountDown();
    void Leave();

    Ref<Toggle> m_taskMenu;
    Ref<Toggle> m_dailyMenu;
    Ref<Toggle> m_weeklyMenu;
    Ref<Toggle> m_seasonMenu;
    Ref<SceneObject> m_taskPage;
    Ref<SceneObject> m_rankPage;
    Ref<LoopList> m_taskList;
    Ref<LoopList> m_rankList;
    Ref<UIText> m_taskPageText;
    Ref<UIText> m_rankPageText;
    Ref<UIText> m_own_rank;
    OrvenKit::List<Row<DBConfig::ArenaTask>> m_taskDatas;
    OrvenKit::List<Row<DBConfig::ArenaRank>> m_rankDatas;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// The notice of ranking rewards just paid: the items of the day's, the week's and the season's places together, and
/// the place reached, with the player's leader on the podium for the first three. The arena's manager opens it.
class ArenaRewardWindow final : public UIWindow {
    ENGINE_TYPE(ArenaRewardWindow, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void PlaceLeader(Ref<SceneObject> parent);
    void Release();

    Ref<SceneObject> m_rank_1;
    Ref<SceneObject> m_rank_2;
    Ref<SceneObject> m_rank_3;
    Ref<SceneObject> m_rank_n;
    Ref<UIText> m_rank_num;
    Ref<SceneObject> m_body_1;
    Ref<SceneObject> m_body_2;
    Ref<SceneObject> m_body_3;
    Ref<CommonList> m_itemList;
    std::vector<std::pair<int32_t, int32_t>> m_list;
    Ref<SceneObject> m_roleModel;
    Ref<SceneObject> m_weaponModel;
};

/// The player's recent arena fights: who attacked whom, the ranks before and after, and when. Opened by the hub when
/// the history it asked for comes.
class ArenaRecordsWindow final : public UIWindow {
    ENGINE_TYPE(ArenaRecordsWindow, UIWindow);

protected:
    void OnAfterOpen() override;

private:
    Ref<LoopList> m_records;
    Ref<SceneObject> m_emptyNode;
};

} // namespace TansyGame
