/*
 * Holds the shops of running activities as a list of records, one for each pair of activity id and
 * type, with the goods of a shop keyed by their config id. A full info message empties and refills
 * a record, while a successful purchase adds one to a single count. The lookup reads the same
 * records, so it reflects both kinds of message at once.
 */
#include "game/features/activities/NetActivityManager.h"

#include "game/features/activities/ActivityRefusal.h"
#include "game/messages/ActivityMessages.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tools/SFX.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

// Null stands both for a shop that is not held and for goods without an entry in it. The pointer
// belongs to the shop's map, which the next info message clears, so it should not be kept across
// messages.
const Msg::ActivityShopGoodsInfo* NetActivityManager::GetActivityShopGoods(int32_t type, int32_t activityId,
                                                                           int32_t shopGoodsCfgId) const
{
    for (const Shared<ActivityShopInfos>& shop : m_ActivityShopInfos) {
        if (shop->id != activityId || shop->type != type) {
            continue;
        }
        if (const Shared<Msg::ActivityShopGoodsInfo>* goods = shop->shopGoodsInfos.Find(shopGoodsCfgId)) {
            return goods->get();
        }
    }
    return nullptr;
}

void NetActivityManager::OnActivityShopInfo(const Msg::G2U_ActivityShopInfo& msg)
{
    Shared<ActivityShopInfos> shop;
    for (const Shared<ActivityShopInfos>& candidate : m_ActivityShopInfos) {
        if (candidate->type == msg.m_type && candidate->id == msg.m_id) {
            shop = candidate;
            break;
        }
    }
    if (shop) {
        // The record stays and just its goods go, so goods that the new list leaves out disappear
        // instead of keeping an old count.
        shop->shopGoodsInfos.Clear();
    } else {
        shop = Engine::MakeShared<ActivityShopInfos>();
        shop->type = msg.m_type;
        shop->id = msg.m_id;
        m_ActivityShopInfos.Add(shop);
    }
    for (const Shared<Msg::ActivityShopGoodsInfo>& goods : msg.m_list) {
        shop->shopGoodsInfos.Set(goods->m_cfgId, goods);
    }
}

void NetActivityManager::OnActivityShopBuyResult(const Msg::G2U_ActivityShopBuyResult& msg)
{
    // A refused purchase ends here: the counts stay as they were and no buy signal is raised.
    if (msg.m_result != 0) {
        ShowActivityRefusal(Msg::ActivityShopRefusal::TipOf(msg.m_result), true);
        return;
    }
    Shared<ActivityShopInfos> shop;
    for (const Shared<ActivityShopInfos>& candidate : m_ActivityShopInfos) {
        if (candidate->id == msg.m_id && candidate->type == msg.m_type) {
            shop = candidate;
            break;
        }
    }
    if (!shop) {
        shop = Engine::MakeShared<ActivityShopInfos>();
        shop->id = msg.m_id;
        shop->type = msg.m_type;
        m_ActivityShopInfos.Add(shop);
    }
    // A purchase can be the first news of these goods. A new key holds a null pointer, which must
    // be filled before the count is touched.
    Shared<Msg::ActivityShopGoodsInfo>& goods = shop->shopGoodsInfos.GetOrAdd(msg.m_cfgId);
    if (!goods) {
        goods = Engine::MakeShared<Msg::ActivityShopGoodsInfo>();
        goods->m_cfgId = msg.m_cfgId;
    }
    goods->m_buyCount = static_cast<uint8_t>(goods->m_buyCount + 1);
    SFX::PostUI("item_purchase");
    Sig().Activity.ActivityShopGoodsBuyResult.Raise();
}

} // namespace TansyGame
