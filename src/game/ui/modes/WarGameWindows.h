#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <array>

namespace DBConfig {
class WarGame;
}

namespace TansyGame {

class BtnCost;

namespace Msg {
struct G2U_WarMainUi;
struct Item;
struct WarBase;
} // namespace Msg

/// The war game: the wave to fight next between the last one cleared and the one after it, that wave's rewards, the
/// day's challenges left, the player's place in the week's ranking and the time until the week starts again. Opened
/// from the game modes' page, and again after a war-game battle.
class WarGameWindow final : public UIWindow {
    ENGINE_TYPE(WarGameWindow, UIWindow);

public:
    using Waves = OrvenKit::List<Row<DBConfig::WarGame>>;

    /// The ids of the left, middle and right slots, 0 for an empty one: the middle is the wave to fight next, and from
    /// the last but one wave on the slots stay on the last two.
    static std::array<int32_t, 3> GetWarMaps(const Waves& waves, int32_t nowWave);

protected:
    void OnBeforeOpen() override;

private:
    void OnOpenUI(const Msg::G2U_WarMainUi& message);
    void OnGameRank();
    void SetTime();
    void SetRank(const OrvenKit::List<Engine::Shared<Msg::WarBase>>& ranks);
    void GetWarGameList();
    void RefreshWarWave();
    void SetRewards();
    void SetChallengeCount();
    void StartBattle();

    Ref<Transform> m_ListWave;
    Ref<CommonList> m_RewardList;
    Ref<UIText> m_TxtRewardsTitle;
    Ref<SceneObject> m_AllWon;
    Ref<UIText> m_TxtCount;
    Ref<UIText> m_TxtRank;
    Ref<UIText> m_ActiveTime;
    Ref<Image> m_HeadIcon;
    Ref<Image> m_HeadFrame;
    Ref<Button> m_BtnStartBattle;
    Ref<Button> m_BtnEffects;
    Ref<Button> m_BtnReward;
    Ref<Button> m_BtnRank;
    Ref<Button> m_BtnBuff;

    int32_t m_Group = 0;
    Waves m_WarGameList;
    std::array<int32_t, 3> m_WarMaps{};
};

/// The sweep of the furthest wave reached: what it brings, the sweeps left today, and the price once the free ones are
/// used. It closes itself after the day's last sweep.
class WarGameRewardWindow final : public UIWindow {
    ENGINE_TYPE(WarGameRewardWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void RefreshWindow();
    void OnGetWarDayReward();

    Ref<UIText> m_TxtWave;
    Ref<UIText> m_TxtChallengeCount;
    Ref<CommonList> m_RewardList;
    Ref<BtnCost> m_BtnCost;
    Ref<SceneObject> m_TxtGetObj;
    Ref<Button> m_BtnGet;
};

/// A cleared wave's rewards, revealed one by one, for three seconds over the running battle; the next wave begins
/// when it has closed. Opened by the war game's manager with the list of items.
class WarGameWaveRewardWindow final : public UIWindow {
    ENGINE_TYPE(WarGameWaveRewardWindow, UIWindow);

public:
    /// The wave whose time-line follows a cleared one: 0, which ends the battle, once none is left.
    static int32_t NextTimeLine();

protected:
    void OnAfterOpen() override;
    void OnAfterClose() override;
    void OnDisabled() override;

private:
    Ref<CommonList> m_ItemList;
    OrvenKit::List<Engine::Shared<Msg::Item>> m_Items;
    ID64 m_closing = 0;
};

} // namespace TansyGame
