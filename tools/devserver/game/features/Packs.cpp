#include "devserver/game/features/Adverts.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/ShopWire.h"
#include "game/tables/FreeItem.h"
#include "game/tables/OptionalDrop.h"
#include "game/tables/OptionalItem.h"

#include <map>

namespace DevServer {

using DBConfig::Row;

// The packs of choice, with their fixed items and an option picked from each of their groups, and the free rewards,
// claimed for nothing so many times and then so many times more for adverts.

/// The claims of a free reward, and the day of the last, after which a reward that starts afresh each day has none.
struct FreeRewardClaims {
    int32_t freeCount = 0;
    int32_t adCount = 0;
    int32_t lastAdTime = 0;
    int32_t day = 0;
    SAVED(FreeRewardClaims, freeCount, adCount, lastAdTime, day);
};

namespace {

constexpr int32_t kPackBought = 0;
constexpr int32_t kUnlimitedPacks = -1;
constexpr int8_t kFreeClaim = 0;
constexpr int32_t kClaimsEachDay = 1;

/// How often each pack was had, and each free reward's claims.
struct Packs {
    std::map<int32_t, int32_t> bought;
    std::map<int32_t, FreeRewardClaims> freeRewards;
    SAVED(Packs, bought, freeRewards);
};

/// The reward's claims as they stand today.
FreeRewardClaims& ClaimsOf(Player& player, int32_t id)
{
    FreeRewardClaims& claims = player.State<Packs>().freeRewards[id];
    const Row<DBConfig::FreeItem> row = DBConfig::FreeItem::Get(id);
    if (row && row->Refresh == kClaimsEachDay && claims.day != player.today()) {
        claims.freeCount = 0;
        claims.adCount = 0;
    }
    return claims;
}

void SendFreeRewards(Player& player)
{
    Wire::G2U_FreeReward rewards;
    for (const auto& [id, unused] : player.State<Packs>().freeRewards) {
        const FreeRewardClaims& claims = ClaimsOf(player, id);
        rewards.list.push_back({.cfgId = id,
                                .freeCount = static_cast<uint8_t>(claims.freeCount),
                                .adCount = static_cast<uint8_t>(claims.adCount),
                                .lastAdTime = claims.lastAdTime});
    }
    player.Send(rewards);
}

void SendPacks(Player& player)
{
    Wire::G2U_OptionalItem packs;
    for (const auto& [id, count] : player.State<Packs>().bought) {
        packs.list.push_back({.cfgId = id, .count = static_cast<uint8_t>(count)});
    }
    player.Send(packs);
}

void SendPacksOnRequest(Player& player, const Wire::U2G_OptionalItem& /*request*/)
{
    SendPacks(player);
}

void SendPacksAndRewards(Player& player)
{
    SendFreeRewards(player);
    SendPacks(player);
}

/// The pick of a group, when the pack has the group and the pick is one of its options: true without the group.
bool Picked(int32_t group, int32_t pick, std::vector<Wire::Item>& items)
{
    if (group <= 0) {
        return true;
    }
    const Row<DBConfig::OptionalDrop> option = pick > 0 ? DBConfig::OptionalDrop::Get(pick) : nullptr;
    if (!option || option->Group != group) {
        return false;
    }
    AddItem(items, option->ObjectId, option->ObjectNum);
    return true;
}

/// A pack bought for money is had here as it is picked, since this server sells nothing; a free one is had by
/// claiming its free reward.
int8_t PacksBuy(Player& player, const Wire::U2G_OptionalItemSelect& request)
{
    const Row<DBConfig::OptionalItem> row = DBConfig::OptionalItem::Get(request.cfgId);
    if (!row || row->Type != kPackBought) {
        return Wire::OptionalItemSelectRefusal::kNoSuchPack;
    }
    int32_t& bought = player.State<Packs>().bought[request.cfgId];
    if (row->CostNum != kUnlimitedPacks && bought >= row->CostNum) {
        return Wire::OptionalItemSelectRefusal::kSoldOut;
    }
    std::vector<Wire::Item> items = ItemsOf({{row->Item1, row->Num1}, {row->Item2, row->Num2}});
    if (!Picked(row->OptionalDrop1, request.optional1Drop, items) ||
        !Picked(row->OptionalDrop2, request.optional2Drop, items)) {
        return Wire::OptionalItemSelectRefusal::kNotAnOption;
    }
    if (!Fits(player, items)) {
        return Wire::OptionalItemSelectRefusal::kBagFull;
    }
    Give(player, items, kNoItemReason);
    ++bought;
    return 0;
}

/// The counts go first, so that the answer finds the pack counted.
void BuyPack(Player& player, const Wire::U2G_OptionalItemSelect& request)
{
    const int64_t key = ServedKey({request.cfgId, request.optional1Drop, request.optional2Drop});
    const int8_t result =
        ServeOnce<Wire::U2G_OptionalItemSelect>(player, key, [&] { return PacksBuy(player, request); });
    if (result != 0) {
        // A refused pack leaves no count behind.
        std::erase_if(player.State<Packs>().bought, [](const auto& entry) { return entry.second == 0; });
    }
    SendPacks(player);
    player.Send(Wire::AnswerTo(request, result));
}

/// The free claims first, then one for each advert watched for the reward.
int8_t PacksClaim(Player& player, const Wire::U2G_FreeReward& request)
{
    const Row<DBConfig::FreeItem> row = DBConfig::FreeItem::Get(request.cfgId);
    if (!row) {
        return Wire::FreeRewardRefusal::kNoSuchReward;
    }
    FreeRewardClaims& claims = ClaimsOf(player, request.cfgId);
    const bool isFree = request.type == kFreeClaim;
    if (isFree ? claims.freeCount >= row->FreeNum : claims.adCount >= row->AdNum) {
        return Wire::FreeRewardRefusal::kUsedUp;
    }
    if (!isFree && !TakeAdvert(player, static_cast<int8_t>(Wire::AdvType::FreeReward), request.cfgId)) {
        return Wire::FreeRewardRefusal::kNoAdvertWatched;
    }
    std::vector<Wire::Item> items;
    for (const auto& entry : row->Item) {
        if (entry.Length() >= 2) {
            AddItem(items, entry[0], entry[1]);
        }
    }
    if (!Fits(player, items)) {
        return Wire::FreeRewardRefusal::kBagFull;
    }
    Give(player, items, kNoItemReason);
    ++(isFree ? claims.freeCount : claims.adCount);
    if (!isFree) {
        claims.lastAdTime = player.now();
    }
    claims.day = player.today();
    return 0;
}

void ClaimFreeReward(Player& player, const Wire::U2G_FreeReward& request)
{
    const int64_t key = ServedKey({request.type, request.cfgId});
    const int8_t result = ServeOnce<Wire::U2G_FreeReward>(player, key, [&] { return PacksClaim(player, request); });
    if (result != 0) {
        std::erase_if(player.State<Packs>().freeRewards,
                      [](const auto& entry) { return entry.second.freeCount == 0 && entry.second.adCount == 0; });
    }
    player.Send(Wire::AnswerTo(request, result));
}

} // namespace

DEVSERVER_FEATURE(Packs)
{
    feature.OnLogin(LoginStage::Features, SendPacksAndRewards);
    feature.On(SendPacksOnRequest);
    feature.On(BuyPack);
    feature.On(ClaimFreeReward);
}

} // namespace DevServer
