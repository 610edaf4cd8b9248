/*
 * Keeps each player's collections and answers the requests that activate them, raise their level
 * or star, and raise the bonds between them. The requests share one saved state: activation adds
 * the record that the others look up, and a bond checks the stars of its members. Each handler
 * sends the answer, while the function it calls makes its checks, pays where there is a price, and
 * changes the state last, so a refusal leaves the collections as they were. Requests sent again
 * after a lost answer are recognised before payment, by the level they name or by Repeats and
 * KeepServed.
 */
#include "devserver/game/features/Collection.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/CollectionWire.h"
#include "game/tables/CollectionLv.h"
#include "game/tables/CollectionStar.h"
#include "game/tables/Item.h"
#include "game/tables/growth/Collection.h"
#include "game/tables/growth/CollectionTrammels.h"

#include <map>

namespace DevServer {

using DBConfig::Row;

/// An owned collection.
struct CollectionRecord {
    // Activation stores a default record, so these are the values a new collection starts from.
    int32_t level = 1;
    int32_t star = 1;
    SAVED(CollectionRecord, level, star);
};

namespace {

// Row ids carry the star or level in their last digits: collection 12 at star 3 is CollectionStar
// row 1203, and group 2 at level 15 is CollectionLv row 2015. A star or level that reached its
// factor would run into the ids of the next collection or group.
constexpr int32_t kStarIdsPerCollection = 100;
constexpr int32_t kCollectionLevelIdsPerGroup = 1000;
constexpr int32_t kBondIdsPerGroup = 100;
/// The condition that counts the main stages won, which only the server knows.
constexpr int32_t kStagesWon = 3;

struct Collections {
    std::map<int32_t, CollectionRecord> owned;
    /// Bond groups to their level.
    std::map<int32_t, int32_t> bonds;
    // Counted whether or not a collection with that condition is owned, so one activated later
    // shows the earlier wins too.
    int32_t stagesWon = 0;
    SAVED(Collections, owned, bonds, stagesWon);
};

// Null when not owned. The pointer leads into the player's state, so a write through it changes
// the saved record.
CollectionRecord* CollectionOwned(Player& player, int32_t cfgId)
{
    auto& owned = player.State<Collections>().owned;
    const auto found = owned.find(cfgId);
    return found == owned.end() ? nullptr : &found->second;
}

int32_t CondCount(Player& player, const DBConfig::Collection& row)
{
    return row.Type == kStagesWon ? player.State<Collections>().stagesWon : 0;
}

// The row of a star holds both the level cap while the collection is at that star and the price of
// the next one.
Row<DBConfig::CollectionStar> StarRow(int32_t cfgId, int32_t star)
{
    return DBConfig::CollectionStar::Get(cfgId * kStarIdsPerCollection + star);
}

void SendCollections(Player& player)
{
    const Collections& collections = player.State<Collections>();
    Wire::G2U_CollectionInfo snapshot;
    for (const auto& [cfgId, record] : collections.owned) {
        const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cfgId);
        // A record without a table row is still listed, with a count of 0.
        snapshot.list.push_back({.cfgId = cfgId,
                                 .level = static_cast<uint16_t>(record.level),
                                 .star = static_cast<int8_t>(record.star),
                                 .condCount = row ? CondCount(player, *row) : 0});
    }
    for (const auto& [group, level] : collections.bonds) {
        // Group 4 at level 2 goes out as 402.
        snapshot.trammels.push_back(group * kBondIdsPerGroup + level);
    }
    player.Send(snapshot);
}

int8_t CollectionActivate(Player& player, int32_t cfgId)
{
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cfgId);
    if (!row) {
        return Wire::CollectionActiveRefusal::kNoCollection;
    }
    if (CollectionOwned(player, cfgId)) {
        // The activation whose answer the link lost comes again after the reconnect: it is done.
        return Repeats<Wire::U2G_CollectionActive>(player, cfgId) ? 0 : Wire::CollectionActiveRefusal::kOwnedAlready;
    }
    if (!Pay(player, {{row->ActivateItem, row->ActivateNum}}, kNoItemReason)) {
        return Wire::CollectionActiveRefusal::kTooFewToActivate;
    }
    player.State<Collections>().owned[cfgId] = {};
    // Reached only once paid and stored, so a refused activation is not noted as done.
    KeepServed<Wire::U2G_CollectionActive>(player, cfgId);
    return 0;
}

void ActivateCollection(Player& player, const Wire::U2G_CollectionActive& request)
{
    player.Send(Wire::AnswerTo(request, CollectionActivate(player, request.cfgId)));
}

/// Pays the prices of every level from the one held up to the target, in one go.
int8_t CollectionLevelUp(Player& player, int32_t cfgId, int32_t target)
{
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cfgId);
    CollectionRecord* record = CollectionOwned(player, cfgId);
    if (!row || !record) {
        return Wire::CollectionLevelRefusal::kNotOwned;
    }
    // A level-up whose answer the link lost comes again after the reconnect, asking for the level reached: it is done.
    if (target == record->level && target > 1) {
        return 0;
    }
    // A target of 1 at level 1 ends here too: activation gives that level, so no level-up can have
    // reached it.
    if (target <= record->level) {
        return Wire::CollectionLevelRefusal::kNotAbove;
    }
    const Row<DBConfig::CollectionStar> star = StarRow(cfgId, record->star);
    if (!star || target > star->MaxLv) {
        return Wire::CollectionLevelRefusal::kOverTheCap;
    }
    // The row of a level holds the price of leaving it: going from 3 to 5 adds up rows 3 and 4 of
    // the group. Costs are summed by item, so 10 and 20 of the same one become a single cost of
    // 30.
    std::map<int32_t, int32_t> total;
    for (int32_t level = record->level; level < target; ++level) {
        const Row<DBConfig::CollectionLv> price =
            DBConfig::CollectionLv::Get(row->GroupLv * kCollectionLevelIdsPerGroup + level);
        if (!price) {
            return Wire::CollectionLevelRefusal::kNoLevelPrice;
        }
        total[price->CostId1] += price->CostNum1;
        total[price->CostId2] += price->CostNum2;
    }
    const std::vector<Wire::Item> costs = ItemsOf(total);
    // The level moves only when the whole sum is paid; items enough for part of the way raise
    // nothing.
    if (!Pay(player, costs, Wire::ItemChangeType::CollectionUpLv)) {
        return Wire::CollectionLevelRefusal::kTooFew;
    }
    record->level = target;
    return 0;
}

void LevelUpCollection(Player& player, const Wire::U2G_CollectionUpLevel& request)
{
    const int8_t result = CollectionLevelUp(player, request.cfgId, request.level);
    player.Send(Wire::AnswerTo(request, result));
}

/// The star's own material first; the substitute makes up what is missing.
int8_t CollectionStarUp(Player& player, int32_t cfgId)
{
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cfgId);
    CollectionRecord* record = CollectionOwned(player, cfgId);
    if (!row || !record) {
        return Wire::CollectionStarRefusal::kNotOwned;
    }
    if (record->star >= row->MaxStar) {
        return Wire::CollectionStarRefusal::kAtTheLast;
    }
    const Row<DBConfig::CollectionStar> star = StarRow(cfgId, record->star);
    if (!star) {
        return Wire::CollectionStarRefusal::kNoStarRow;
    }
    const int32_t held = Held(player, star->CostId1);
    // With a price of 10 and 7 held, this takes 7 of the material and 3 of the substitute, one for
    // one.
    std::vector<Wire::Item> costs{{star->CostId1, std::min(held, star->CostNum1)}};
    if (held < star->CostNum1) {
        if (star->ReplaceId < 1 || !DBConfig::Item::Get(star->ReplaceId)) {
            return Wire::CollectionStarRefusal::kTooFew;
        }
        costs.push_back({star->ReplaceId, star->CostNum1 - held});
    }
    // With none of the material held, its entry asks for 0 and is dropped, leaving only the
    // substitute.
    std::erase_if(costs, [](const Wire::Item& cost) { return cost.num <= 0; });
    if (!Pay(player, costs, kNoItemReason)) {
        return Wire::CollectionStarRefusal::kTooFew;
    }
    ++record->star;
    return 0;
}

/// A star names only the collection: the one whose answer the link lost is told from a new one only as the first of
/// its kind after a resume.
void StarUpCollection(Player& player, const Wire::U2G_CollectionUpStar& request)
{
    // Ownership is tested first, so a request for a collection not owned goes on to be refused as
    // such.
    const bool repeats =
        CollectionOwned(player, request.cfgId) && Repeats<Wire::U2G_CollectionUpStar>(player, request.cfgId);
    const int8_t result = repeats ? 0 : CollectionStarUp(player, request.cfgId);
    if (result == 0) {
        KeepServed<Wire::U2G_CollectionUpStar>(player, request.cfgId);
    }
    player.Send(Wire::AnswerTo(request, result));
}

// Columns at 0 or below are empty places: 12, 15, 0, 0, 0 gives two members.
std::vector<int32_t> Members(const DBConfig::CollectionTrammels& row)
{
    std::vector<int32_t> members;
    for (const int32_t member : {row.Collection1Mainid, row.Collection2Mainid, row.Collection3Mainid,
                                 row.Collection4Mainid, row.Collection5Mainid}) {
        if (member > 0) {
            members.push_back(member);
        }
    }
    return members;
}

/// A row activates its group at level 1, or raises it by one from the level before.
int8_t RaiseBond(Player& player, int32_t cfgId)
{
    const Row<DBConfig::CollectionTrammels> row = DBConfig::CollectionTrammels::Get(cfgId);
    if (!row) {
        return Wire::CollectionBondRefusal::kNoBondRow;
    }
    auto& bonds = player.State<Collections>().bonds;
    // Looked up without inserting: a refused request would otherwise leave a group at level 0,
    // which the login list would send.
    const auto found = bonds.find(row->Group);
    const int32_t level = found == bonds.end() ? 0 : found->second;
    // A bond whose answer the link lost comes again after the reconnect, naming the level it reached: it is done.
    if (level == row->Level) {
        return 0;
    }
    if (level > row->Level) {
        return Wire::CollectionBondRefusal::kActive;
    }
    // From level 1 only the row of level 2 passes; a group not yet active counts as 0 and needs
    // the row of level 1.
    if (level != row->Level - 1) {
        return Wire::CollectionBondRefusal::kSkipsALevel;
    }
    // Members must be owned and have the row's stars, but nothing is spent on a bond.
    for (const int32_t member : Members(*row)) {
        const CollectionRecord* record = CollectionOwned(player, member);
        if (!record || record->star < row->Stars) {
            return Wire::CollectionBondRefusal::kBondUnmet;
        }
    }
    bonds[row->Group] = row->Level;
    return 0;
}

void RaiseCollectionBond(Player& player, const Wire::U2G_CollectionTrammels& request)
{
    player.Send(Wire::AnswerTo(request, RaiseBond(player, request.cfgId)));
}

} // namespace

// The count goes up before the messages, so each owned collection with this condition is told the
// new total.
void CountStageWon(Player& player)
{
    Collections& collections = player.State<Collections>();
    ++collections.stagesWon;
    for (const auto& [cfgId, record] : collections.owned) {
        const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cfgId);
        if (row && row->Type == kStagesWon) {
            player.Send(Wire::G2U_CollectionCondCount{.cfgId = cfgId, .condCount = collections.stagesWon});
        }
    }
}

DEVSERVER_FEATURE(Collection)
{
    feature.OnLogin(LoginStage::Features, SendCollections);
    feature.On(ActivateCollection);
    feature.On(LevelUpCollection);
    feature.On(StarUpCollection);
    feature.On(RaiseCollectionBond);
}

} // namespace DevServer
