/*
 * Sells a player goods from a table and a daily random row, and hands out boxes for days of
 * topping up. Request handlers send the answer, while the functions behind them return 0 or a
 * refusal code. Those functions check the limits and the bag first, then take the price or the
 * advert, then give the goods and record the purchase, so a refusal costs the player nothing.
 * Counts have no timer to reset them: ShopCurrent and RandomCurrent discard stale ones on the next
 * look, so purchases must be read through them.
 */
#include "devserver/game/features/Shop.h"

#include "devserver/game/features/Adverts.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/ShopWire.h"
#include "game/tables/Item.h"
#include "game/tables/MainMaps.h"
#include "game/tables/ShopRandom.h"
#include "game/tables/ShopTotal.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Shop.h"
#include "game/tables/system/Global.h"

#include <algorithm>

namespace DevServer {

using DBConfig::Row;

namespace {

// A CostNum of this value lifts the cap on paid purchases. Cap checks must test for it first: as a
// plain number it would make a row without free takes sold out at once, since 0 >= 0 - 1.
constexpr int32_t kUnlimited = -1;
constexpr int32_t kChapterGift = 3;
constexpr int32_t kWeekly = 2;
constexpr int32_t kMonthly = 3;
/// The random shop's offers of a day: a row of the shop's page.
constexpr int32_t kRandomOffers = 3;

/// What the player bought of each row, and when; a row's count starts again with its day, week or month.
struct Purchases {
    // Keyed by the shop row's id, which is repeated as cfgId in the value because SendGoods sends
    // the values without their keys.
    std::map<int32_t, Wire::ShopGoodsInfo> goods;
    SAVED(Purchases, goods);
};

// Compares calendar periods, not elapsed time: a daily row bought a minute before the day changes
// is open again a minute later. Any Refresh other than weekly or monthly counts as daily.
bool IsOver(Player& player, const DBConfig::Shop& row, int32_t boughtAt)
{
    if (row.Refresh == kWeekly) {
        return player.thisWeek() != player.weekOf(boughtAt);
    }
    if (row.Refresh == kMonthly) {
        return player.monthOf(player.now()) != player.monthOf(boughtAt);
    }
    return player.today() != player.dayOf(boughtAt);
}

/// The welfare shop's top-up boxes: the days on which the player topped up, and the boxes claimed, bit k - 1 for box
/// k. Nothing is sold for money here, so the days only grow where a test or a journey sets them.
struct TopUps {
    int32_t days = 0;
    // Boxes 1 and 3 claimed give bits 0 and 2, a value of 5. Bits are only ever added, so a box
    // pays once.
    int32_t claimed = 0;
    SAVED(TopUps, days, claimed);
};

/// The random shop's offers of the day on which they were drawn, with what the player bought of each.
struct RandomOffers {
    int32_t day = -1;
    std::vector<Wire::ShopGoodsInfo> goods;
    SAVED(RandomOffers, day, goods);
};

/// Today's offers, drawn afresh on the day's first look at them.
RandomOffers& RandomCurrent(Player& player)
{
    RandomOffers& offers = player.State<RandomOffers>();
    // Returning the stored offers keeps their buy counts; a second draw on the same day would hand
    // the free takes out again.
    if (offers.day == player.today()) {
        return offers;
    }
    std::vector<RandomGoods> rows;
    for (const Row<DBConfig::ShopRandom> row : DBConfig::ShopRandom::All()) {
        rows.push_back({.id = row->id,
                        .weight = row->Weight,
                        .minLevel = row->MinLv,
                        .maxLevel = row->MaxLv,
                        .repeatId = row->RepeatId});
    }
    offers.day = player.today();
    offers.goods.clear();
    // The level counts at the moment of the draw, so a player who levels up later in the day keeps
    // these offers until the next one.
    for (const int32_t id : DrawRandomGoods(rows, Record(player).level, kRandomOffers, player.random())) {
        offers.goods.push_back({.cfgId = id});
    }
    return offers;
}

// Erasing an entry is how its count resets, as the next purchase then starts from 0. The missing
// row is tested before IsOver, which needs a row to read.
Purchases& ShopCurrent(Player& player)
{
    Purchases& purchases = player.State<Purchases>();
    std::erase_if(purchases.goods, [&](const auto& entry) {
        const Row<DBConfig::Shop> row = DBConfig::Shop::Get(entry.first);
        return !row || IsOver(player, *row, entry.second.time);
    });
    return purchases;
}

void SendGoods(Player& player)
{
    Wire::G2U_ShopGoodsInfo snapshot;
    for (const auto& [id, goods] : ShopCurrent(player).goods) {
        snapshot.normal.push_back(goods);
    }
    // This can be the day's first look, in which case sending the snapshot also draws and stores
    // the offers.
    snapshot.random = RandomCurrent(player).goods;
    // The random shop draws again at the next midnight.
    snapshot.nextRandomRefreshTime = player.nextMidnight();
    const TopUps& topUps = player.State<TopUps>();
    snapshot.dayRechargeNum = static_cast<uint16_t>(topUps.days);
    snapshot.dayRechargeReward = topUps.claimed;
    player.Send(snapshot);
}

void SendGoodsOnRequest(Player& player, const Wire::U2G_ShopGoodsInfo& /*request*/)
{
    SendGoods(player);
}

/// The goods of `count` purchases: a gold pack's worth its gold, anything else as its drop says.
std::vector<Wire::Item> Goods(Player& player, const DBConfig::Shop& row, int32_t count)
{
    std::vector<Wire::Item> items;
    // When the drop is a gold pack, its gold replaces the drop's own entries: a pack worth 6000
    // bought twice gives 12000 gold and no pack.
    if (const int32_t gold = GoldOfDrop(player, row.Drop); gold > 0) {
        items.push_back({.cfgId = kGold, .num = gold * count});
        return items;
    }
    // Every entry of the drop is granted, an item id followed by its number; nothing is rolled
    // here.
    for (const auto& entry : DBConfig::Drop::GetView(row.Drop)) {
        items.push_back({.cfgId = entry[0], .num = entry[1] * count});
    }
    return items;
}

/// Free purchases come first, then those after an advert, then the paid ones; one free or advert purchase at a time.
int8_t ShopBuy(Player& player, int32_t cfgId, int32_t count)
{
    const Row<DBConfig::Shop> row = DBConfig::Shop::Get(cfgId);
    // A chapter's gift is not on sale before its stage is finished.
    if (!row || (row->Type == kChapterGift && row->UnlockValue > FinishedStage(player))) {
        return Wire::ShopBuyRefusal::kNoSuchGoods;
    }
    // Creates an entry with no purchases if there is none, which BuyGoods removes after a refusal.
    // The reference is written to at the end, so nothing in between may erase from the map, and
    // that includes another call of ShopCurrent.
    Wire::ShopGoodsInfo& bought = ShopCurrent(player).goods[cfgId];
    bought.cfgId = cfgId;
    const int32_t made = bought.buyCount;
    // With FreeNum 1, AdNum 2 and CostNum 5, purchase 1 is free, 2 and 3 follow adverts, 4 to 8
    // are paid, and then the row is sold out.
    const int32_t unpaid = row->FreeNum + row->AdNum;
    if (row->CostNum != kUnlimited && made >= unpaid + row->CostNum) {
        return Wire::ShopBuyRefusal::kSoldOut;
    }
    const int32_t most = std::max(1, DBConfig::Global::GetIntValue("ShopMaxbuy"));
    // Single purchases below the unpaid limit keep one request from mixing free and paid units. In
    // the example above, 6 made and 3 more asked for is refused as a bad count, since 9 exceeds 8.
    if (count < 1 || count > most || (made < unpaid && count != 1) ||
        (row->CostNum != kUnlimited && made + count > unpaid + row->CostNum)) {
        return Wire::ShopBuyRefusal::kBadCount;
    }
    const std::vector<Wire::Item> goods = Goods(player, *row, count);
    if (!Fits(player, goods)) {
        return Wire::ShopBuyRefusal::kBagFull;
    }
    // Payment is the last step that can refuse. A CostType of 0 means that there is no price to
    // take.
    if (made >= unpaid && row->CostType != 0 &&
        !Pay(player, {{.cfgId = row->CostType, .num = row->CostValue * count}}, kNoItemReason)) {
        return Wire::ShopBuyRefusal::kTooLittleCurrency;
    }
    Give(player, goods, kNoItemReason);
    bought.buyCount = static_cast<uint16_t>(made + count);
    // One time stands for the whole count. That works because ShopCurrent has already dropped
    // counts of an earlier period.
    bought.time = player.now();
    return 0;
}

void BuyGoods(Player& player, const Wire::U2G_ShopGoodsInfoBuy& request)
{
    const int8_t result = ShopBuy(player, request.cfgId, request.count);
    if (result != 0) {
        // A refused purchase leaves no record behind.
        Purchases& purchases = player.State<Purchases>();
        // Only an entry still at 0 goes; a row bought twice and then refused keeps its count of 2.
        if (const auto found = purchases.goods.find(request.cfgId);
            found != purchases.goods.end() && found->second.buyCount == 0) {
            purchases.goods.erase(found);
        }
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// A random offer's free takes come first, then those after an advert, then the paid ones, one at a time.
int8_t RandomBuy(Player& player, int32_t cfgId)
{
    const Row<DBConfig::ShopRandom> row = DBConfig::ShopRandom::Get(cfgId);
    if (!row) {
        return Wire::ShopRandomBuyRefusal::kNoSuchGoods;
    }
    // After midnight this draws anew, so a request for one of yesterday's offers can end as not on
    // offer. The iterator found below points into this list, which must not be redrawn before the
    // count is written.
    std::vector<Wire::ShopGoodsInfo>& offers = RandomCurrent(player).goods;
    const auto offer = std::ranges::find(offers, cfgId, &Wire::ShopGoodsInfo::cfgId);
    if (offer == offers.end()) {
        return Wire::ShopRandomBuyRefusal::kNotOnOffer;
    }
    const int32_t made = offer->buyCount;
    const int32_t unpaid = row->FreeNum + row->AdNum;
    if (row->CostNum != kUnlimited && made >= unpaid + row->CostNum) {
        return Wire::ShopRandomBuyRefusal::kSoldOut;
    }
    const std::vector<Wire::Item> goods{{.cfgId = row->Item, .num = row->ItemNum}};
    if (!Fits(player, goods)) {
        return Wire::ShopRandomBuyRefusal::kBagFull;
    }
    // Free takes match neither branch and go straight to the goods. The bag was checked before
    // this point, so a full bag does not use up an advert.
    if (made >= row->FreeNum && made < unpaid) {
        if (!TakeAdvert(player, static_cast<int8_t>(Wire::AdvType::RandmonShop), cfgId)) {
            return Wire::ShopRandomBuyRefusal::kWatchTheVideoFirst;
        }
        // The next advert's cool-down runs from now.
        offer->time = player.now();
    } else if (made >= unpaid && row->CostType != 0 &&
               !Pay(player, {{.cfgId = row->CostType, .num = row->CostValue}}, kNoItemReason)) {
        return Wire::ShopRandomBuyRefusal::kTooLittleCurrency;
    }
    Give(player, goods, kNoItemReason);
    offer->buyCount = static_cast<uint16_t>(made + 1);
    return 0;
}

void BuyRandomGoods(Player& player, const Wire::U2G_ShopGoodsInfoRandomBuy& request)
{
    player.Send(Wire::AnswerTo(request, RandomBuy(player, request.cfgId)));
}

int8_t ShopClaimBox(Player& player, int32_t box)
{
    // The box number becomes bit box - 1 of a 32-bit word, so numbers outside 1 to 32 are refused
    // before the table is asked.
    const Row<DBConfig::ShopTotal> row =
        box >= 1 && box <= BitWords::kWidth<int32_t> ? DBConfig::ShopTotal::Get(box) : nullptr;
    if (!row) {
        return Wire::ShopBoxRefusal::kNoSuchBox;
    }
    TopUps& topUps = player.State<TopUps>();
    if (BitWords::Has(topUps.claimed, box - 1)) {
        return Wire::ShopBoxRefusal::kBoxClaimed;
    }
    // Days are compared, not spent, so one total can open several boxes, in any order.
    if (topUps.days < row->Days) {
        return Wire::ShopBoxRefusal::kTooFewTopUpDays;
    }
    const std::vector<Wire::Item> goods{{.cfgId = row->ItemId, .num = row->ItemNum}};
    if (!Fits(player, goods)) {
        return Wire::ShopBoxRefusal::kBagFull;
    }
    Give(player, goods, kNoItemReason);
    topUps.claimed = BitWords::With(topUps.claimed, box - 1);
    return 0;
}

void ClaimTopUpBox(Player& player, const Wire::U2G_ShopTotalReward& request)
{
    player.Send(Wire::AnswerTo(request, ShopClaimBox(player, request.cfgId)));
}

} // namespace

// Only stores the number: the client learns of it with the next snapshot, and boxes already
// claimed stay claimed.
void SetTopUpDays(Player& player, int32_t days)
{
    player.State<TopUps>().days = days;
}

int32_t GoldOfDrop(Player& player, int32_t dropId)
{
    const auto drop = DBConfig::Drop::GetView(dropId);
    if (drop.Length() == 0 || drop[0].Length() < 2) {
        return 0;
    }
    const Row<DBConfig::Item> item = DBConfig::Item::Get(drop[0][0]);
    const auto keys = DBConfig::MainMaps::GetKeys();
    // Gold itself is excluded so that Goods grants a drop of plain gold by its listed number.
    if (!item || item->UseValue.Length() == 0 || item->id == kGold || keys.Count() == 0) {
        return 0;
    }
    const int32_t finished = FinishedStage(player);
    // Before any stage is finished the first one sets the rate, and progress past the table's end
    // uses the last.
    const Row<DBConfig::MainMaps> map =
        DBConfig::MainMaps::Get(finished == 0 ? keys[0] : std::min(finished, keys[keys.Count() - 1]));
    // A UseValue of 600, a count of 2 and an AfkGold of 1000 give 6 * 2 * 1000 = 12000.
    return map ? item->UseValue[0] / 100 * drop[0][1] * map->AfkGold : 0;
}

std::vector<int32_t> DrawRandomGoods(std::span<const RandomGoods> goods, int32_t level, int32_t count,
                                     Engine::Random& random)
{
    std::vector<RandomGoods> left;
    for (const RandomGoods& each : goods) {
        // Keeping only positive weights also keeps the total above 0, which the modulo below
        // relies on.
        if (each.weight > 0 && level >= each.minLevel && (each.maxLevel == 0 || level <= each.maxLevel)) {
            left.push_back(each);
        }
    }
    std::vector<int32_t> drawn;
    while (static_cast<int32_t>(drawn.size()) < count && !left.empty()) {
        int64_t total = 0;
        for (const RandomGoods& each : left) {
            total += each.weight;
        }
        int64_t roll = static_cast<int64_t>(random.NextUInt64() % static_cast<uint64_t>(total));
        size_t chosen = 0;
        // With weights 10, 30 and 60, a roll of 35 passes the first, leaving 25, and stops at the
        // second. The roll is below the total, so the walk ends inside the list.
        while (roll >= left[chosen].weight) {
            roll -= left[chosen].weight;
            ++chosen;
        }
        // A copy, because erase_if moves the elements of the list while still comparing against
        // this one.
        const RandomGoods taken = left[chosen];
        drawn.push_back(taken.id);
        std::erase_if(left, [&](const RandomGoods& each) {
            return each.id == taken.id || (taken.repeatId != 0 && each.repeatId == taken.repeatId);
        });
    }
    return drawn;
}

DEVSERVER_FEATURE(Shop)
{
    feature.OnLogin(LoginStage::Features, SendGoods);
    feature.On(SendGoodsOnRequest);
    feature.On(BuyGoods);
    feature.On(BuyRandomGoods);
    feature.On(ClaimTopUpBox);
}

} // namespace DevServer
