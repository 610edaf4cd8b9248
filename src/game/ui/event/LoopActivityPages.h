#pragma once

#include "engine/core/Event.h"
#include "game/ui/event/LoopActivityBase.h"
#include "kit/base/collections/List.h"

#include <vector>

namespace DBConfig {
class LoopActivityExchange;
class LoopActivityShop;
class LoopActivityTask;
} // namespace DBConfig

namespace TansyGame {

class BtnCost;
class CommonList;
class UIColorEffect;

/// A task of the event: its goal and progress, its rewards, and a claim, a way to the feature that advances it, or the
/// mark that it was claimed.
class LoopTaskItem final : public Widget {
    ENGINE_TYPE(LoopTaskItem, Widget);

public:
    void SetData(Row<DBConfig::LoopActivityTask> row);

private:
    Ref<CommonList> m_RewardList;
    Ref<UIText> m_TxtTaskDes;
    Ref<Button> m_BtnGet;
    Ref<Button> m_BtnGo;
    Ref<SceneObject> m_Got;
};

/// The event's tasks: those to claim first, then those under way, then those claimed; and when the first task is a
/// daily one, the time until they start again.
class LoopActivityTask final : public LoopActivityBase {
    ENGINE_TYPE(LoopActivityTask, LoopActivityBase);

public:
    const OrvenKit::List<Row<DBConfig::LoopActivityTask>>& tasks() const { return m_DataList; }

protected:
    void OnEnabled() override;
    void GetActivityData() override;
    void RefreshActivityUI() override;

private:
    Ref<CommonList> m_TaskList;
    Ref<UIText> m_TxtRefreshTime;
    OrvenKit::List<Row<DBConfig::LoopActivityTask>> m_DataList;
    Row<DBConfig::LoopActivityTask> m_FirstTask;
};

/// A trade of the event: what it costs and gives, how many are left, and what must be spent first to unlock it.
class LoopExchangeItem final : public Widget {
    ENGINE_TYPE(LoopExchangeItem, Widget);

public:
    void SetData(Row<DBConfig::LoopActivityExchange> row);
    /// Whether the player holds every cost.
    static bool CheckRedPoint(const DBConfig::LoopActivityExchange& row);
    /// The items still to be spent before the trade opens, run together as "<name>x<count>"; empty once open.
    static std::string MissingUnlock(const DBConfig::LoopActivityExchange& row);

private:
    Ref<UIText> m_TxtDes;
    Ref<SceneObject> m_Unlock;
    Ref<UIText> m_TxtUnlockTips;
    Ref<CommonList> m_GetItemList;
    Ref<CommonList> m_CostItemList;
    Ref<Button> m_BtnExchange;
    Ref<UIColorEffect> m_BtnExchangeEffect;
    Ref<SceneObject> m_RedPoint;
};

/// The event's exchange: every trade of the round, and how much the player holds of what they cost.
class LoopActivityExchange final : public LoopActivityBase {
    ENGINE_TYPE(LoopActivityExchange, LoopActivityBase);

public:
    /// Each cost item once, in the order of its first use.
    const std::vector<int32_t>& costItems() const { return m_CostItems; }

protected:
    void OnEnabled() override;
    void GetActivityData() override;
    void RefreshActivityUI() override;

private:
    Ref<CommonList> m_ItemList;
    Ref<CommonList> m_CostItemList;
    OrvenKit::List<Row<DBConfig::LoopActivityExchange>> m_DataList;
    std::vector<int32_t> m_CostItems;
};

/// Where a goods of the event's shop stands, by its purchases: free ones, then those for adverts, then paid ones.
struct LoopShopTier {
    enum Kind : int8_t { Free, Advert, Paid, SoldOut };
    Kind kind = SoldOut;
    int32_t left = 0;

    static LoopShopTier Of(int32_t bought, int32_t freeNum, int32_t adNum, int32_t costNum);
};

/// A goods of the event's shop: what it holds, how many are left, and the button of its tier.
class LoopShopItem final : public Widget {
    ENGINE_TYPE(LoopShopItem, Widget);

public:
    void SetData(int32_t shopId);

private:
    Ref<Button> m_BtnFree;
    Ref<Button> m_BtnAdv;
    Ref<Button> m_BtnBuy;
    Ref<BtnCost> m_BtnCost;
    Ref<SceneObject> m_BtnReceived;
    Ref<CommonList> m_GiftItemList;
    Ref<UIText> m_TxtCount;
    Ref<UIText> m_TxtDes;
    Ref<BtnCost> m_OriginalPrice;
    Ref<UIText> m_TxtDiscount;
};

/// The event's shop: the goods that can still be had, then those sold out.
class LoopActivityShop final : public LoopActivityBase {
    ENGINE_TYPE(LoopActivityShop, LoopActivityBase);

protected:
    void OnEnabled() override;
    void GetActivityData() override;
    void RefreshActivityUI() override;

private:
    Ref<CommonList> m_ShopgoodsList;
    Ref<Button> m_BtnBack;
    OrvenKit::List<Row<DBConfig::LoopActivityShop>> m_DataList;
};

} // namespace TansyGame
