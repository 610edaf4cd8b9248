#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <array>

namespace DBConfig {
class Item;
}

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

/// The last value that a counter showed, where its next count starts from.
struct ResCoinInfo {
    int32_t id = 0;
    int32_t value = 0;
};

/// A row of counters of what the player holds. A changed count runs up or down to its new value; energy shows its
/// maximum and, below it, the time to the next point.
class ResCoin final : public Behaviour {
    ENGINE_TYPE(ResCoin, Behaviour);

public:
    static constexpr int32_t kEnergy = 102;
    /// What the lobby's row shows, and the windows that keep to the lobby's: energy, diamonds and gold.
    static constexpr std::array<int32_t, 3> kLobbyCoins{kEnergy, CommonUtils::kItemDiamonds, CommonUtils::kItemGold};

    /// Shows these items, in this order, without counting from the values shown before. Ids without a row are left out.
    void SetCoinList(TArrayView<int32_t> ids);
    void SetList();
    void OnRecvItemChange() { SetList(); }
    /// Shows the server's energy at once, without a count.
    void UpdateEnergy();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void FillCell(int32_t index, Ref<Transform> cell);
    void FillEnergy(Ref<Transform> cell, Ref<UIText> num);
    void StartEnergyCountdown(Ref<UIText> countdown, Ref<UIText> num);
    void Count(Ref<UIText> num, int32_t id, int32_t from, int32_t to, std::function<std::string(int32_t)> write);

    OrvenKit::Dictionary<int32_t, Ref<WindowID>> resBuyWindow;
    OrvenKit::List<Row<DBConfig::Item>> m_coinConfigList;
    OrvenKit::Dictionary<int32_t, ResCoinInfo> m_resInfoDic;
    Ref<CommonList> m_CoinList;
    HandleRef<OrvenKit::Timer> m_EnergyTimerRef;
    OrvenKit::Dictionary<int32_t, Tween> m_Counts;
    bool m_BuyWindowsMade = false;
};

/// The bar at the top of the lobby: the player's level, experience, name and picture, over the counters that each
/// screen chooses.
class TopResWindow final : public UIWindow {
    ENGINE_TYPE(TopResWindow, UIWindow);

public:
    void SetTopRes(TArrayView<int32_t> list);
    void RefreshPlayerInfo();

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnDispose() override;

private:
    Ref<ResCoin> m_Rescoin;
    Ref<UIText> m_Level;
    Ref<Image> m_ExpFill;
    Ref<UIText> m_PlayerName;
    Ref<Image> m_HeadIcon;
    Ref<Image> m_HeadFrameIcon;
    Ref<Button> m_GmOffOn;
    Tween m_ExpTween;
};

/// The most energy that the player can hold now.
int32_t MaxEnergy();

} // namespace TansyGame
