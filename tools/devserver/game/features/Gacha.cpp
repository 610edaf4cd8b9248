/*
 * Draws awards from weighted pools and takes payment for them: nothing after a wait, a ticket, or
 * a price. A request goes from Draw to Lottery, which checks the gacha, the draw type, the wait,
 * the group's limit and the price, picks awards through DrawOne, and pays and gives once the bag
 * is known to have room. The saved Draws hold the free-draw times and group counts that these
 * checks read and that GachaSendInfo sends at login, on resume and on request.
 */
#include "game/tables/Gacha.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Leaders.h"
#include "devserver/game/features/LoopActivity.h"
#include "devserver/game/features/Role.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/GachaWire.h"
#include "game/tables/GachaAward.h"
#include "game/tables/GachaPond.h"
#include "game/tables/LeaderMain.h"

#include <map>
#include <vector>

namespace DevServer {

using DBConfig::Row;
using DBConfig::TArrayView;

namespace {

/// Draws by how they are paid, as the client names them.
enum class DrawType : int8_t { OneFree, OneReplace, OneCost, MoreFree, MoreReplace, MoreCost };

/// When each gacha's free draws were last used, and the draws of each count group.
struct Draws {
    // Keyed by gacha id, with the `now()` of its last free draw; an id that is missing has had
    // none.
    std::map<int32_t, int32_t> singleFree;
    std::map<int32_t, int32_t> moreFree;
    // Keyed by `CountGroup`: gachas of one group add to the same count, which each then holds
    // against its own `CountLimt`.
    std::map<int32_t, int32_t> groups;
    SAVED(Draws, singleFree, moreFree, groups);
};

// Reads without `operator[]`, which would add an entry of 0 to the saved map for each gacha merely
// looked at.
int32_t At(const std::map<int32_t, int32_t>& map, int32_t key)
{
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

void GachaSendInfo(Player& player)
{
    const Draws& draws = player.State<Draws>();
    Wire::G2U_GachaInfo info;
    for (const Row<DBConfig::Gacha> gacha : DBConfig::Gacha::All()) {
        const int32_t single = At(draws.singleFree, gacha->id);
        const int32_t more = At(draws.moreFree, gacha->id);
        if (single != 0 || more != 0) {
            info.infoList.push_back({.cfgId = gacha->id, .singleFreeTime = single, .moreFreeTime = more});
        }
    }
    for (const auto& [group, count] : draws.groups) {
        info.groupList.push_back({.group = static_cast<int8_t>(group), .count = count});
    }
    player.Send(info);
}

void AnswerInfo(Player& player, const Wire::U2G_GachaInfo&)
{
    GachaSendInfo(player);
}

// Table arrays give a price as item id and number. One that is too short or not above 0 counts as
// no price, and Holds asks this first so that it does not index past the end.
bool IsPair(TArrayView<int32_t> pair)
{
    return pair.Length() >= 2 && pair[0] > 0 && pair[1] > 0;
}

bool Holds(Player& player, TArrayView<int32_t> pair)
{
    return IsPair(pair) && Held(player, pair[0]) >= pair[1];
}

/// What a draw costs: a ticket while enough are held, else the price; none for a free draw. Empty when short.
std::optional<std::vector<Wire::Item>> Price(Player& player, const DBConfig::Gacha& gacha, DrawType type)
{
    // Rests on the order of DrawType: the single draws stand before MoreFree.
    const bool isOne = type < DrawType::MoreFree;
    const TArrayView<int32_t> ticket = isOne ? gacha.Replace1 : gacha.Replace2;
    const TArrayView<int32_t> cost = isOne ? gacha.Cost1 : gacha.Cost2;
    switch (type) {
    case DrawType::OneFree:
    case DrawType::MoreFree:
        return std::vector<Wire::Item>{};
    case DrawType::OneReplace:
    case DrawType::MoreReplace:
        if (Holds(player, ticket)) {
            return std::vector<Wire::Item>{{ticket[0], ticket[1]}};
        }
        // Too few tickets turn the draw into one at the full price: with a ticket price of 10 and
        // 9 held, the cost is asked and the 9 stay.
        [[fallthrough]];
    default:
        if (Holds(player, cost)) {
            return std::vector<Wire::Item>{{cost[0], cost[1]}};
        }
        return std::nullopt;
    }
}

/// One award of the gacha's pools: a pool by the weights of its `GachaPond` rows (1 without any), then any of its
/// awards alike.
int32_t DrawOne(Player& player, const DBConfig::Gacha& gacha)
{
    std::vector<std::pair<int32_t, int32_t>> pools;
    int32_t total = 0;
    for (const int32_t group : gacha.PondShow) {
        int32_t weight = 0;
        bool isWeighed = false;
        for (const Row<DBConfig::GachaPond> pond : DBConfig::GachaPond::All()) {
            if (pond->GroupId == group) {
                weight += pond->Count;
                isWeighed = true;
            }
        }
        // A pool whose rows add up to 0 is kept out, while one with no rows at all still takes
        // part.
        weight = isWeighed ? weight : 1;
        if (weight > 0) {
            pools.emplace_back(group, weight);
            total += weight;
        }
    }
    if (total <= 0) {
        return 0;
    }
    // With weights 3, 1 and 6 the total is 10. A roll of 3 is not below 3, so 3 is taken off; the
    // 0 left is below 1 and picks the second pool.
    int32_t roll = player.random().Range(0, total);
    int32_t group = pools.back().first;
    for (const auto& [pool, weight] : pools) {
        if (roll < weight) {
            group = pool;
            break;
        }
        roll -= weight;
    }
    std::vector<int32_t> awards;
    for (const Row<DBConfig::GachaAward> award : DBConfig::GachaAward::All()) {
        if (award->GroupId == group) {
            awards.push_back(award->id);
        }
    }
    return awards.empty() ? 0
                          : awards[static_cast<size_t>(player.random().Range(0, static_cast<int32_t>(awards.size())))];
}

/// The award as given: a leader already owned comes as what it breaks down into, and one not owned joins the others.
Wire::Item Granted(Player& player, const DBConfig::GachaAward& award)
{
    for (const Row<DBConfig::LeaderMain> leader : DBConfig::LeaderMain::All()) {
        if (leader->Value != award.TypeId) {
            continue;
        }
        if (!OwnsLeader(player, leader->id)) {
            player.State<Leaders>().obtained.insert(leader->id);
        } else if (leader->DecomposeItem.Length() >= 2) {
            return {leader->DecomposeItem[0], leader->DecomposeItem[1]};
        }
        break;
    }
    // Reached by awards that are no leader, by leaders just obtained, and by owned ones whose
    // `DecomposeItem` lacks two values.
    return {award.TypeId, award.TypeNum};
}

// Gives 0 and fills `success`, or gives a refusal with nothing granted or counted: the draw's
// saved state is written after Pay has succeeded.
int8_t Lottery(Player& player, const Wire::U2G_GachaLottery& request, Wire::G2U_GachaLotterySuccess& success)
{
    const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(request.cfgId);
    if (!gacha) {
        return Wire::GachaRefusal::kNoSuchGacha;
    }
    // Checked before the cast, since the comparisons below and the switch in Price take the type
    // to be one of the enum's values.
    if (request.type < static_cast<int8_t>(DrawType::OneFree) ||
        request.type > static_cast<int8_t>(DrawType::MoreCost)) {
        return Wire::GachaRefusal::kNoSuchDraw;
    }
    const auto type = static_cast<DrawType>(request.type);
    const bool isOne = type < DrawType::MoreFree;
    const int32_t count = isOne ? gacha->Count1 : gacha->Count2;
    if (count < 1) {
        return Wire::GachaRefusal::kNoSuchDraw;
    }
    Draws& draws = player.State<Draws>();
    const bool isFree = type == DrawType::OneFree || type == DrawType::MoreFree;
    auto& freeTimes = isOne ? draws.singleFree : draws.moreFree;
    if (isFree) {
        // A wait below 1 means that the gacha offers no free draw of this size.
        const int32_t wait = isOne ? gacha->Adv1 : gacha->Adv2;
        const int32_t last = At(freeTimes, gacha->id);
        if (wait < 1) {
            return Wire::GachaRefusal::kNoSuchDraw;
        }
        // A wait of 100 after a draw at 1000 refuses at 1099 and allows at 1100.
        if (last > 0 && player.now() - last < wait) {
            return Wire::GachaRefusal::kFreeNotYet;
        }
    }
    const int32_t drawn = At(draws.groups, gacha->CountGroup);
    // The whole draw must fit under the limit: with 45 of 50 drawn, ten more are refused and five
    // would pass. A limit of 0 or less sets none.
    if (gacha->CountLimt > 0 && drawn + count > gacha->CountLimt) {
        return Wire::GachaRefusal::kPastTheLimit;
    }
    const std::optional<std::vector<Wire::Item>> price = Price(player, *gacha, type);
    if (!price) {
        return Wire::GachaRefusal::kItemsLacking;
    }
    // The awards are picked before payment, so that a full bag costs the player nothing.
    std::vector<int32_t> awards;
    std::vector<Wire::Item> gains;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = DrawOne(player, *gacha);
        if (const Row<DBConfig::GachaAward> award = DBConfig::GachaAward::Get(id)) {
            awards.push_back(id);
            gains.push_back({award->TypeId, award->TypeNum});
        }
    }
    if (!Fits(player, gains)) {
        return Wire::GachaRefusal::kBagFull;
    }
    if (!Pay(player, *price, Wire::ItemChangeType::Gacha)) {
        return Wire::GachaRefusal::kItemsLacking;
    }
    // Granted marks new leaders as obtained, so it must wait until Pay has gone through. Each id
    // in `awards` had its row found above, which lets the result of `Get` be used unchecked.
    gains.clear();
    for (const int32_t id : awards) {
        gains.push_back(Granted(player, *DBConfig::GachaAward::Get(id)));
    }
    Give(player, gains, Wire::ItemChangeType::Gacha);
    if (isFree) {
        freeTimes[gacha->id] = player.now();
    }
    draws.groups[gacha->CountGroup] = drawn + count;
    CountLoopDraws(player, gacha->id, static_cast<int32_t>(awards.size()));
    success = {.cfgId = gacha->id, .type = request.type, .awardList = awards, .count = draws.groups[gacha->CountGroup]};
    return 0;
}

void Draw(Player& player, const Wire::U2G_GachaLottery& request)
{
    Wire::G2U_GachaLotterySuccess success;
    if (const int8_t result = Lottery(player, request, success); result != 0) {
        player.Send(Wire::G2U_GachaLotteryFaield{.cfgId = request.cfgId, .result = result});
        return;
    }
    player.Send(success);
}

} // namespace

DEVSERVER_FEATURE(Gacha)
{
    feature.OnLogin(LoginStage::Features, GachaSendInfo);
    feature.OnResume(GachaSendInfo);
    feature.On(AnswerInfo);
    feature.On(Draw);
}

} // namespace DevServer
