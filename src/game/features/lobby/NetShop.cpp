/*
 * Keeps the player's side of the shops: purchases in the normal and the random shop, the day's
 * top-up boxes, free rewards and the picks for optional items. The answers replace a whole list or
 * change one record, then in most cases raise a signal, and some recheck red dots. The picks alone
 * start on the client: they are stored first, sent on request and dropped if the server refuses
 * them. A new day fetches the goods again.
 */
#include "game/features/lobby/NetShop.h"

#include "game/features/lobby/TopUpBoxes.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/FreeItem.h"
#include "game/tables/ShopRandom.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using Engine::Shared;

namespace {

// Limits one purchase when `ShopMaxbuy` is not a positive number.
constexpr int32_t kMostWithoutASetting = 999;
constexpr int32_t kFreeClaim = 0;
// The `Refresh` of a `FreeItem` row whose counts start again each day.
constexpr int32_t kDailyRefresh = 1;

/// A refusal that the player was told of is logged as any answer; one without a tip, which no tap can cause, as the
/// fault that it is.
void NetShopLogRefusal(bool said, std::string_view format, int32_t first, int32_t second)
{
    if (said) {
        OrvenKit::ULogFile::sharedInstance().Log(format, first, second);
    } else {
        OrvenKit::ULogFile::sharedInstance().LogError(format, first, second);
    }
}

// Gives null for an id without a record. Otherwise the pointer leads to the stored record itself,
// so the answer handlers change a count through it without writing it back.
template <class Record>
Shared<Record> NetShopFind(const NetShop::Records<Record>& records, int32_t id)
{
    const Shared<Record>* record = records.Find(id);
    return record != nullptr ? *record : nullptr;
}

} // namespace

NetShop::NetShop() = default;
NetShop::~NetShop() = default;

void NetShop::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetShop::OnShopGoodsInfo, &NetShop::OnShopGoodsInfoBuyResult,
               &NetShop::OnShopGoodsInfoRandomBuyResult, &NetShop::OnShopTotalRewardResult,
               &NetShop::OnOptionalItemSelectResult, &NetShop::OnOptionalItem, &NetShop::OnFreeReward,
               &NetShop::OnFreeRewardResult);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetShop::TheNextDay);
}

void NetShop::OnUninitialize()
{
    // The message handlers and the day signal both call into this object, so both are released
    // here.
    m_Reg.Dispose();
    m_theNextDay.Reset();
    m_Net = nullptr;
}

void NetShop::Init()
{
    // Purchases and claims of an earlier login must not count in the next one.
    m_ShopGoodsInfos.Clear();
    m_RandomShopGoodsInfos.Clear();
    m_OptionalItems.Clear();
    m_OptionalItemSelectData.Clear();
    m_FreeRewards.Clear();
    m_DayRechargeNum = 0;
    m_DayRechargeReward = 0;
}

void NetShop::RequestShopGoodsInfo()
{
    Send<Msg::U2G_ShopGoodsInfo>({});
}

void NetShop::RequestShopGoodsInfoBuy(int32_t cfgId, int32_t count)
{
    int32_t most = DBConfig::Global::GetIntValue("ShopMaxbuy");
    if (most < 1) {
        most = kMostWithoutASetting;
    }
    // The count is kept between 1 and `most`: with a limit of 50, 0 becomes 1 and 80 becomes 50.
    Send<Msg::U2G_ShopGoodsInfoBuy>({.cfgId = cfgId, .count = count < 1 ? 1 : std::min(count, most)});
}

void NetShop::RequestShopGoodsInfoRandomBuy(int32_t cfgId)
{
    Send<Msg::U2G_ShopGoodsInfoRandomBuy>({.cfgId = cfgId});
}

void NetShop::RequestShopTotalReward(int32_t cfgId)
{
    Send<Msg::U2G_ShopTotalReward>({.cfgId = cfgId});
}

void NetShop::RequestFreeReward(int32_t type, int32_t cfgId)
{
    Send<Msg::U2G_FreeReward>({.type = type, .cfgId = cfgId});
    OrvenKit::ULogFile::sharedInstance().Log("RequestFreeReward:cfgid:{0},type:{1}", cfgId, type);
}

void NetShop::RequestOptionalItem()
{
    Send<Msg::U2G_OptionalItem>({});
}

void NetShop::SetOptinalItem(int32_t cfgId, int32_t option1, int32_t option2)
{
    // Both drops are overwritten together, so a caller that changes one has to pass the other
    // again.
    OptionalItemSelectData& choice = m_OptionalItemSelectData.GetOrAdd(cfgId);
    choice.cfgId = cfgId;
    choice.optional1Drop = option1;
    choice.optional2Drop = option2;
}

void NetShop::RequestOptionalItemSelect(int32_t cfgId)
{
    // The picks have to go through `SetOptinalItem` first; without them nothing is sent.
    const OptionalItemSelectData* choice = GetOptionalItemSelectInfo(cfgId);
    if (choice == nullptr) {
        return;
    }
    Send<Msg::U2G_OptionalItemSelect>(
        {.cfgId = cfgId, .optional1Drop = choice->optional1Drop, .optional2Drop = choice->optional2Drop});
    OrvenKit::ULogFile::sharedInstance().Log("RequestOptionalItemSelect:cfgid:{0},drop1:{1},drop2:{2}", cfgId,
                                             choice->optional1Drop, choice->optional2Drop);
}

Shared<Msg::ShopGoodsInfo> NetShop::GetShopGoodsInfo(int32_t cfgId) const
{
    // An id found in both lists gives the normal shop's record; the random shop is asked only when
    // the normal one has none. `ADPushChecks::CheckShop` reads its purchase count through this.
    if (Shared<Msg::ShopGoodsInfo> normal = NetShopFind(m_ShopGoodsInfos, cfgId)) {
        return normal;
    }
    return NetShopFind(m_RandomShopGoodsInfos, cfgId);
}

Shared<Msg::OptionalItem> NetShop::GetOptionalItemInfo(int32_t cfgId) const
{
    return NetShopFind(m_OptionalItems, cfgId);
}

const OptionalItemSelectData* NetShop::GetOptionalItemSelectInfo(int32_t cfgId) const
{
    return m_OptionalItemSelectData.Find(cfgId);
}

Shared<Msg::FreeReward> NetShop::GetFreeRewardInfo(int32_t cfgId) const
{
    return NetShopFind(m_FreeRewards, cfgId);
}

void NetShop::TheNextDay()
{
    // Purchase counts are not zeroed here but wait for the server's new list, whereas the daily
    // free rewards are reset on the spot.
    RequestShopGoodsInfo();
    for (const auto& [id, reward] : m_FreeRewards) {
        const Row<DBConfig::FreeItem> row = DBConfig::FreeItem::Get(id);
        // Rewards with another `Refresh`, or without a row, keep their counts.
        if (row && row->Refresh == kDailyRefresh) {
            reward->m_freeCount = 0;
            reward->m_adCount = 0;
        }
    }
}

void NetShop::OnShopGoodsInfo(const Msg::G2U_ShopGoodsInfo& msg)
{
    // The records are replaced in full before the signal and the red-dot checks, so whatever reads
    // them in response finds the new list complete.
    m_ShopGoodsInfos.Clear();
    m_RandomShopGoodsInfos.Clear();
    m_RandomShopRefreshTime = msg.m_nextRandomRefreshTime;
    m_DayRechargeNum = msg.m_dayRechargeNum;
    m_DayRechargeReward = msg.m_dayRechargeReward;
    for (const auto& record : msg.m_normal) {
        m_ShopGoodsInfos.Set(record->m_cfgId, record);
    }
    for (const auto& record : msg.m_random) {
        m_RandomShopGoodsInfos.Set(record->m_cfgId, record);
    }
    Sig().Shop.ShopGoodsInfo.Raise(msg);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::RandomShopFree);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GoldShopFree);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::WelfareShopBox);
}

void NetShop::OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::ShopBuyRefusal::TipOf(msg.m_result), true);
        return;
    }
    if (const Shared<Msg::ShopGoodsInfo> record = NetShopFind(m_ShopGoodsInfos, msg.m_cfgId)) {
        // The answer tells the size of this purchase, not the total: 3 held and 2 bought gives 5.
        record->m_buyCount = static_cast<uint16_t>(record->m_buyCount + msg.m_count);
    } else {
        // An item without a record counts as not bought yet, so the new record starts at this
        // purchase's count.
        auto added = Engine::MakeShared<Msg::ShopGoodsInfo>();
        added->m_cfgId = msg.m_cfgId;
        added->m_buyCount = static_cast<uint16_t>(msg.m_count);
        m_ShopGoodsInfos.Add(msg.m_cfgId, added);
    }
    SFX::PostUI("item_purchase");
    Sig().Shop.ShopGoodsInfoBuyResult.Raise(msg);
    Sig().LoopActivity.ShopBuy.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::LoopActivityGiftFree);
}

void NetShop::OnShopTotalRewardResult(const Msg::G2U_ShopTotalRewardResult& msg)
{
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().Log("ShopTotalReward {0} refused: {1}", msg.m_cfgId, msg.m_result);
        CommonUtils::ShowRefusal(Msg::ShopBoxRefusal::TipOf(msg.m_result), false);
        return;
    }
    // Box 1 is bit 0: with boxes 1 and 2 claimed the mask is 3, and claiming box 3 makes it 7. The
    // range check keeps an id of 0 from turning into a shift far beyond the word's width.
    if (msg.m_cfgId >= 1 && msg.m_cfgId <= TopUpBoxes::kMostBoxes) {
        m_DayRechargeReward |= static_cast<int32_t>(1U << static_cast<uint32_t>(msg.m_cfgId - 1));
    }
    Sig().Shop.ShopTotalRewardResult.Raise(msg);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::WelfareShopBox);
}

void NetShop::OnShopGoodsInfoRandomBuyResult(const Msg::G2U_ShopGoodsInfoRandomBuyResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::ShopRandomBuyRefusal::TipOf(msg.m_result), true);
        return;
    }
    Shared<Msg::ShopGoodsInfo> record = NetShopFind(m_RandomShopGoodsInfos, msg.m_cfgId);
    if (record) {
        // The request carries no count, so each accepted one is a single purchase.
        ++record->m_buyCount;
    } else {
        record = Engine::MakeShared<Msg::ShopGoodsInfo>();
        record->m_cfgId = msg.m_cfgId;
        record->m_buyCount = 1;
        m_RandomShopGoodsInfos.Add(msg.m_cfgId, record);
    }
    const Row<DBConfig::ShopRandom> goods = DBConfig::ShopRandom::Get(msg.m_cfgId);
    // The advert purchases that remain wait for their cool-down from now.
    if (goods->AdNum > 0 && record->m_buyCount > goods->FreeNum && record->m_buyCount < goods->FreeNum + goods->AdNum) {
        // With a `FreeNum` of 1 and an `AdNum` of 3, purchases 2 and 3 stamp the time; the 1st is
        // free, and after the 4th no advert purchase is left to wait for.
        record->m_time = GameTime::GetServerTime(false);
    }
    // Listeners get the updated record, not the message, so its count and time have to be set
    // before this.
    Sig().Shop.ShopGoodsInfoRandomBuyResult.Raise(*record);
}

void NetShop::OnOptionalItem(const Msg::G2U_OptionalItem& msg)
{
    // Only the server's items are replaced; the player's picks in `m_OptionalItemSelectData` stay.
    m_OptionalItems.Clear();
    for (const auto& record : msg.m_list) {
        m_OptionalItems.Set(record->m_cfgId, record);
    }
    Sig().Shop.OnOptionalItem.Raise();
}

void NetShop::OnOptionalItemSelectResult(const Msg::G2U_OptionalItemSelectResult& msg)
{
    if (msg.m_result != 0) {
        // A refused choice is forgotten, yet the signal below still goes out, so a listener that
        // looks up the picks then finds none. An accepted choice stays stored.
        m_OptionalItemSelectData.Remove(msg.m_cfgId);
        NetShopLogRefusal(CommonUtils::ShowRefusal(Msg::OptionalItemSelectRefusal::TipOf(msg.m_result), true),
                          "OnOptionalItemSelectResult:cfgId:{0},result:{1}", msg.m_cfgId, msg.m_result);
    }
    Sig().Shop.OnOptionalItemSelect.Raise(msg.m_cfgId);
}

void NetShop::OnFreeReward(const Msg::G2U_FreeReward& msg)
{
    m_FreeRewards.Clear();
    for (const auto& record : msg.m_list) {
        m_FreeRewards.Set(record->m_cfgId, record);
    }
}

void NetShop::OnFreeRewardResult(const Msg::G2U_FreeRewardResult& msg)
{
    if (msg.m_result != 0) {
        NetShopLogRefusal(CommonUtils::ShowRefusal(Msg::FreeRewardRefusal::TipOf(msg.m_result), true),
                          "G2U_FreeRewardResult result:{0},cfgId:{1}", msg.m_result, msg.m_cfgId);
        return;
    }
    Shared<Msg::FreeReward> record = NetShopFind(m_FreeRewards, msg.m_cfgId);
    // A claim can arrive for a reward that the last list did not hold; its counts then begin with
    // this claim.
    if (!record) {
        record = Engine::MakeShared<Msg::FreeReward>();
        record->m_cfgId = msg.m_cfgId;
        m_FreeRewards.Add(msg.m_cfgId, record);
    }
    // Any type other than `kFreeClaim` is counted as an advert claim.
    if (msg.m_type == kFreeClaim) {
        ++record->m_freeCount;
    } else {
        ++record->m_adCount;
    }
    Sig().Shop.OnGetFreeReward.Raise(msg.m_cfgId);
}

} // namespace TansyGame
