#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <string_view>

namespace DBConfig {
class Shop;
class ShopTotal;
} // namespace DBConfig

namespace Engine {
class Toggle;
}

namespace TansyGame {

namespace Msg {
struct G2U_ShopGoodsInfo;
struct G2U_ShopGoodsInfoBuyResult;
struct G2U_ShopTotalRewardResult;
} // namespace Msg

class CommonList;
class ScrollViewNevigation;

/// Gift packs that renew each day, week and month, a tab each, claimed free so many times and then for adverts. The
/// month's tab shows while the month card runs. Above them, the top-up boxes, each claimed once when the player has
/// topped up on enough days. Opened from its button on the lobby's right bar.
class WelfareShop final : public UIWindow {
    ENGINE_TYPE(WelfareShop, UIWindow);

public:
    /// A pack that gives nothing for free, for adverts, for a price or the first time is not counted.
    static bool IsNeedCount(const DBConfig::Shop& row);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void OnShopGoodsInfo(const Msg::G2U_ShopGoodsInfo& msg);
    void OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg);
    void OnShopTotalRewardResult(const Msg::G2U_ShopTotalRewardResult& msg);
    void OnDayShop();
    void OnWeekShop();
    void OnMonthShop();
    void ShowTab(Ref<SceneObject> background, int32_t title, std::string_view time, int32_t type);
    void SetShopGoodsList(const List<Row<DBConfig::Shop>>& rows);
    void SetTopShow(std::string_view text, std::string_view time);
    void FillCell(Ref<Transform> cell, Row<DBConfig::Shop> row);
    const List<Row<DBConfig::Shop>>& GoodsOf(int32_t type);
    /// With `scroll`, brings the first box not yet claimed into view.
    void SetTopUpBoxes(bool scroll);
    void FillBox(Ref<Transform> cell, Row<DBConfig::ShopTotal> row);

    Ref<Transform> m_rootNode;
    Ref<SceneObject> m_DayBg;
    Ref<SceneObject> m_WeekBg;
    Ref<SceneObject> m_MonthBg;
    Ref<Toggle> m_DayToggle;
    Ref<Toggle> m_WeekToggle;
    Ref<Toggle> m_MonthToggle;
    Ref<CommonList> m_ShopGoodsList;
    Ref<CommonList> m_TopUpBoxes;
    Ref<ScrollViewNevigation> m_TopUpNavigation;
    Ref<UIText> m_TopUpDays;

    OrvenKit::Dictionary<int32_t, List<Row<DBConfig::Shop>>> m_goods;
    OrvenKit::Dictionary<int32_t, int32_t> m_buy;
};

} // namespace TansyGame
