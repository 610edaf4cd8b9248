
/*
 * Counts what the player holds and reacts when it is too little. GetItemNum is the one source of
 * counts, and CheckResEnough compares with it, then tries a quick purchase, then the ways to get
 * the item, then a plain tip. ReplaceMaster stands apart: it rewrites a reward record in place
 * when its leader is already owned.
 */
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/Item.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/Push.h"
#include "game/tables/Shop.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"

namespace TansyGame::CommonUtils {

namespace {

int32_t CountInBag(int32_t itemId)
{
    return NetItem::sharedInstance().GetItemNumByID(itemId);
}

int32_t Energy()
{
    return NetPlayer::sharedInstance().playerData().energy;
}

int32_t PurchasesLeft(Row<DBConfig::Shop> goods)
{
    // Without a record nothing has been bought yet. With a limit of 5, 2 bought leave 3, and 6
    // bought leave 0.
    const Shared<Msg::ShopGoodsInfo> record = NetShop::sharedInstance().GetShopGoodsInfo(goods->id);
    const int32_t bought = record ? record->m_buyCount : 0;
    // Never below 0: a goods bought past its limit would otherwise come out as the -1 of an unlimited one.
    return goods->CostNum == kUnlimitedPurchases ? kUnlimitedPurchases : std::max(goods->CostNum - bought, 0);
}

/// Proposes the push gift that supplies the lacking item, when there is one.
void OfferPushGift(const DBConfig::Item& item)
{
    const Row<DBConfig::Push> offer = DBConfig::Push::GetPushByItem(item.id);
    if (offer && NetPushGift::valid()) {
        NetPushGift::sharedInstance().TryPushGift(offer->id);
    }
}

bool OfferQuickBuy(Row<DBConfig::Item> item, int32_t needCount)
{
    const Row<DBConfig::Shop> goods = item->QuickBuy > 0 ? DBConfig::Shop::Get(item->QuickBuy) : nullptr;
    // 0 means no goods to offer or none left to buy. The -1 of unlimited goods also differs from
    // 0, so they are offered too.
    const int32_t left = goods ? PurchasesLeft(goods) : 0;
    if (left != 0) {
        WindowLink::Get().Open(WindowNames::ResBuyWindow, goods, needCount, left);
        OfferPushGift(*item);
    }
    return left != 0;
}

bool ShowGetWays(Row<DBConfig::Item> item, int32_t needCount, int32_t held)
{
    if (item->LackJump.empty()) {
        return false;
    }
    // Several ways open a window to choose from, while a single one is followed at once. A single
    // entry of 0 or less leads nowhere, yet it counts as an answer, so the caller's tips are not
    // shown.
    if (item->LackJump.Length() > 1) {
        WindowLink::Get().Open(WindowNames::ResGetWayWindow, item, needCount, held);
        OfferPushGift(*item);
    } else if (item->LackJump[0] > 0) {
        JumpToSystem(item->LackJump[0]);
    }
    SFX::PostUI("error");
    return true;
}

} // namespace

int32_t GetItemNum(int32_t itemId)
{
    return itemId == kItemEnergy ? Energy() : CountInBag(itemId);
}

std::string SetTextColorByCount(int32_t itemId, int32_t /*needCount*/)
{
    return ConvertNumber(GetItemNum(itemId));
}

bool CheckResEnough(int32_t itemId, int32_t needCount, bool showGetWay, std::string_view tips)
{
    const int32_t held = GetItemNum(itemId);
    if (held >= needCount || !showGetWay) {
        return held >= needCount;
    }
    const Row<DBConfig::Item> item = DBConfig::Item::Get(itemId);
    // The order matters: the ways to get the item are tried only when no quick purchase was
    // offered, so at most one of the two opens.
    const bool isHelped = item && WindowLink::Get().HasManager() &&
                          (OfferQuickBuy(item, needCount) || ShowGetWays(item, needCount, held));
    if (!isHelped && !tips.empty()) {
        ShowTips(tips);
    }
    return false;
}

void ReplaceMaster(Msg::Item& item)
{
    for (const Row<DBConfig::LeaderMain> leader : DBConfig::LeaderMain::All()) {
        if (leader->Value != item.m_cfgId) {
            continue;
        }
        const Engine::Shared<MasterData> master = NetRole::sharedInstance().GetMaster(leader->id);
        // Read before Unlock, or a leader gained just now would pass for a duplicate and be
        // exchanged.
        const bool isOwned = master && master->IsUnlock();
        if (master && !isOwned) {
            master->Unlock();
        }
        // The list holds an item id and then a count: 301, 20 turns the reward into 20 of item
        // 301, whatever its count was. A shorter list leaves the reward as it is.
        if (isOwned && leader->DecomposeItem.Length() >= 2) {
            item.m_cfgId = leader->DecomposeItem[0];
            item.m_num = leader->DecomposeItem[1];
        }
        // The first leader whose Value matches ends the search.
        return;
    }
}

Engine::Shared<Msg::Item> MakeItem(int32_t id, int32_t num)
{
    auto item = Engine::MakeShared<Msg::Item>();
    item->m_cfgId = id;
    item->m_num = num;
    return item;
}

} // namespace TansyGame::CommonUtils
