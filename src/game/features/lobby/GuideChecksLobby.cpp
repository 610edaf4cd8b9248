/*
 * Tells whether a shop item can still be bought by comparing the purchases `NetShop` has recorded
 * with the row's limit; an unknown id fails, and a missing record counts as zero.
 */
#include "game/features/lobby/NetShop.h"
#include "game/guides/ADPushManager.h"
#include "game/messages/ShopMessages.h"
#include "game/tables/Shop.h"

// What the pushes ask of the shops.
namespace TansyGame {

bool ADPushChecks::CheckShop(int32_t id)
{
    const Row<DBConfig::Shop> goods = DBConfig::Shop::Get(id);
    if (!goods) {
        return false;
    }
    const Engine::Shared<Msg::ShopGoodsInfo> record = NetShop::sharedInstance().GetShopGoodsInfo(id);
    return goods->CostNum == kUnlimitedPurchases || (record ? record->m_buyCount : 0) < goods->CostNum;
}

} // namespace TansyGame
