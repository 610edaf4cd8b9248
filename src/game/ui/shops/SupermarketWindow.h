#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class Shop;
}

namespace Engine {
class GridLayout;
class ScrollView;
} // namespace Engine

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

namespace Msg {
struct G2U_ShopGoodsInfo;
struct G2U_ShopGoodsInfoBuyResult;
struct ShopGoodsInfo;
} // namespace Msg

class GachaItem;
class ScrollViewNevigation;

/// The main shop: one long page of sections, the two draws, the random offers that the server renews on a timer, the
/// chapter gifts one at a time, the gold packs and the normal shop. Opened from its menu entry; a sub-entry's menu id
/// as argument 1 scrolls the page to the section of that menu.
class SupermarketWindow final : public UIWindow {
    ENGINE_TYPE(SupermarketWindow, UIWindow);

public:
    /// The section of the page that holds the menu `menuId`, or 0.
    int32_t GetSubSystemIndex(int32_t menuId) const;
    /// The chapter gifts not bought yet whose chapter `chapterId` has reached, by their order.
    List<Row<DBConfig::Shop>> GetChapterShopGoods(int32_t chapterId) const;
    /// The first gift without a purchase, -1 for none.
    static int32_t GetChapterFirstCanBuyGiftIndex(const List<Row<DBConfig::Shop>>& gifts);
    /// The height of a section of `count` cells three to a row.
    static float ShopSectionHeight(int32_t count, float cellHeight, float spacing);

    int32_t curSelectChapterIndex() const { return m_CurSelectChapterIndex; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void SetProperties(HandleRef<Dataset> properties) override;

private:
    void OnShopGoodsInfo(const Msg::G2U_ShopGoodsInfo& msg);
    void OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg);
    void RefreshNomalGacha();
    void SetRandomShopData(List<Shared<Msg::ShopGoodsInfo>> list);
    void SetChapterGift();
    void RefreshGoldShop();
    void RefreshNormalShop();
    void SetChapterArrows();
    void MoveChapter(int32_t step);
    void SetShopHightSize(Ref<Transform> shopNode, int32_t count);
    void ShowCountDown(float secondsLeft);
    void CancelCountDown();
    List<Shared<Msg::ShopGoodsInfo>> CurrentRandomOffers() const;

    Ref<ScrollViewNevigation> m_ScrollViewNevigation;
    Ref<Transform> m_ListContent;
    Ref<SceneObject> m_ChapterGiftNode;
    Ref<ScrollView> m_ChapterGiftScrollRect;
    Ref<LoopList> m_ChapterLoopList;
    Ref<Button> m_BtnLeft;
    Ref<Button> m_BtnRight;
    Ref<GachaItem> m_NormalGacha1;
    Ref<GachaItem> m_NormalGacha2;
    Ref<UIText> m_TxtNormalGachaName;
    Ref<SceneObject> m_RandomShopNode;
    Ref<UIText> m_TimeCountDown;
    Ref<CommonList> m_RandomShopGoodsList;
    Ref<SceneObject> m_GoldShopNode;
    Ref<CommonList> m_GoldShopGoodsList;
    Ref<SceneObject> m_NormalShopNode;
    Ref<CommonList> m_NormalShopGoodsList;
    Ref<RectTransform> m_ShopGoodsItem;
    Ref<GridLayout> m_GridLayoutGroup;

    List<Row<DBConfig::Shop>> m_ChapterShopGoods;
    List<Row<DBConfig::Shop>> m_ChapterGifts;
    int32_t m_CurSelectChapterIndex = -1;
    List<Shared<Msg::ShopGoodsInfo>> m_RandomShopGoodsInfos;
    HandleRef<OrvenKit::Timer> m_RandomRefreshTimerRef;
};

} // namespace TansyGame
