#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct FreeReward;
struct G2U_FreeReward;
struct G2U_FreeRewardResult;
struct G2U_OptionalItem;
struct G2U_OptionalItemSelectResult;
struct G2U_ShopGoodsInfo;
struct G2U_ShopGoodsInfoBuyResult;
struct G2U_ShopGoodsInfoRandomBuyResult;
struct G2U_ShopTotalRewardResult;
struct OptionalItem;
struct ShopGoodsInfo;
} // namespace Msg

/// A `CostNum` of the shop's goods or packs of choice, or a count of purchases left, that sets no limit.
constexpr int32_t kUnlimitedPurchases = -1;

/// The player's picks for a pack of choice, kept until the server has them: 0 where nothing is picked.
struct OptionalItemSelectData {
    int32_t cfgId = 0;
    int32_t optional1Drop = 0;
    int32_t optional2Drop = 0;
};

/// The shops paid with currencies and adverts: the normal shop's purchases, the random shop's offer, the free rewards
/// and the packs of choice. The records are the server's own, changed in place by the results.
class NetShop final : public OrvenKit::Singleton<NetShop> {
public:
    template <class Record>
    using Records = OrvenKit::Dictionary<int32_t, Engine::Shared<Record>>;

    NetShop();
    ~NetShop() override;

    /// Called at the start of every login.
    void Init();

    void RequestShopGoodsInfo();
    /// The count goes up to the setting "ShopMaxbuy", and is at least 1.
    void RequestShopGoodsInfoBuy(int32_t cfgId, int32_t count);
    void RequestShopGoodsInfoRandomBuy(int32_t cfgId);
    /// Claims box `cfgId` of the welfare shop's top-up boxes.
    void RequestShopTotalReward(int32_t cfgId);
    /// `type` 0 claims free, any other after an advert.
    void RequestFreeReward(int32_t type, int32_t cfgId);
    void RequestOptionalItem();
    /// Keeps the picks until they are sent.
    void SetOptinalItem(int32_t cfgId, int32_t option1, int32_t option2);
    /// Sends nothing without picks.
    void RequestOptionalItemSelect(int32_t cfgId);

    const Records<Msg::ShopGoodsInfo>& shopGoodsInfos() const { return m_ShopGoodsInfos; }
    const Records<Msg::ShopGoodsInfo>& randomShopGoodsInfos() const { return m_RandomShopGoodsInfos; }
    const Records<Msg::OptionalItem>& optionalItems() const { return m_OptionalItems; }
    /// Server seconds.
    int32_t randomShopRefreshTime() const { return m_RandomShopRefreshTime; }
    /// The days with a top-up, and the top-up boxes claimed: bit k - 1 for box k.
    int32_t dayRechargeNum() const { return m_DayRechargeNum; }
    int32_t dayRechargeReward() const { return m_DayRechargeReward; }
    /// The normal shop's record, else the random shop's, else null.
    Engine::Shared<Msg::ShopGoodsInfo> GetShopGoodsInfo(int32_t cfgId) const;
    Engine::Shared<Msg::OptionalItem> GetOptionalItemInfo(int32_t cfgId) const;
    const OptionalItemSelectData* GetOptionalItemSelectInfo(int32_t cfgId) const;
    Engine::Shared<Msg::FreeReward> GetFreeRewardInfo(int32_t cfgId) const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();

    void OnShopGoodsInfo(const Msg::G2U_ShopGoodsInfo& msg);
    void OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg);
    void OnShopGoodsInfoRandomBuyResult(const Msg::G2U_ShopGoodsInfoRandomBuyResult& msg);
    void OnShopTotalRewardResult(const Msg::G2U_ShopTotalRewardResult& msg);
    void OnOptionalItemSelectResult(const Msg::G2U_OptionalItemSelectResult& msg);
    void OnOptionalItem(const Msg::G2U_OptionalItem& msg);
    void OnFreeReward(const Msg::G2U_FreeReward& msg);
    void OnFreeRewardResult(const Msg::G2U_FreeRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Records<Msg::ShopGoodsInfo> m_ShopGoodsInfos;
    Records<Msg::ShopGoodsInfo> m_RandomShopGoodsInfos;
    int32_t m_RandomShopRefreshTime = 0;
    int32_t m_DayRechargeNum = 0;
    int32_t m_DayRechargeReward = 0;
    Records<Msg::OptionalItem> m_OptionalItems;
    OrvenKit::Dictionary<int32_t, OptionalItemSelectData> m_OptionalItemSelectData;
    Records<Msg::FreeReward> m_FreeRewards;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
