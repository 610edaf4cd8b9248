#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

class BtnCost;

/// The tower: the floor to climb with its rewards, the sweep of the highest floor cleared, the day's climbs and
/// sweeps left, and the ranking. Opened from its lobby button, and again after a tower battle.
class TowerWindow final : public UIWindow {
    ENGINE_TYPE(TowerWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void RefreshTower();

    Ref<UIText> m_TxtLayer;
    Ref<Image> m_TowerIcon;
    Ref<CommonList> m_ChallengeAwards;
    Ref<CommonList> m_SweepAwards;
    Ref<UIText> m_ChallengeCount;
    Ref<UIText> m_SweepCount;
    Ref<Button> m_BtnChallenge;
    Ref<Button> m_BtnSweep;
    Ref<Button> m_BtnRank;
    Ref<BtnCost> m_BtnCost;
};

/// What a sweep of the highest floor cleared brings, the sweeps left, and the price once the free ones are used.
class TowerSweepRewardWindow final : public UIWindow {
    ENGINE_TYPE(TowerSweepRewardWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void RefreshUI();
    void OnSweepResult();

    Ref<UIText> m_TxtLayer;
    Ref<UIText> m_TxtSweepCount;
    Ref<CommonList> m_Rewards;
    Ref<Button> m_BtnSweep;
    Ref<Button> m_BtnBack;
    Ref<BtnCost> m_BtnCost;
    Ref<SceneObject> m_TxtGetObj;
};

/// The tower's ranking, page after page as it scrolls, and the player's own place.
class TowerRankWindow final : public UIWindow {
    ENGINE_TYPE(TowerRankWindow, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    void OnRefresRankData();
    void SetSelfRank();

    Ref<LoopList> m_RankList;
    Ref<Button> m_BtnClose;
    Ref<UIText> m_TxtMyRank;
    Ref<SceneObject> m_NullRank;
    Ref<SceneObject> m_waiting; ///< Says that the first page is on its way.
};

} // namespace TansyGame
