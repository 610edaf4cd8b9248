/*
 * Serves the requests that raise the leaders' shared level, raise or reset a leader's skills,
 * activate bonds and feed evolution rows. Each handler passes its request to a function that
 * checks it against the tables and the saved `Leaders` state, pays through `Pay`, and only then
 * writes the new state; the handler sends the result, where 0 means done. Level-ups and bonds
 * recognise a repeated request from the state itself, while resets and feeding go through
 * `ServeOnce` with a key made from the request. The evolution counts are also sent at login.
 */
#include "devserver/game/features/Leaders.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Role.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/RoleWire.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/LeaderEvolutionNum.h"
#include "game/tables/growth/LeaderLevel.h"
#include "game/tables/growth/LeaderSkill.h"
#include "game/tables/growth/LeaderTrammels.h"
#include "game/tables/system/Global.h"

#include <set>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kHidden = 1;

// The row of the present level holds the price of the step to the next. Going from 4 to 5 pays
// what row 4 says, and row 5 only has to exist, which ends the climb at the table's last level.
int8_t LeadersRaiseLevel(Player& player, int32_t target)
{
    Leaders& leaders = player.State<Leaders>();
    // A level-up whose answer the link lost comes again after the reconnect, asking for the level reached: it is done.
    if (target == leaders.level && target > 1) {
        return 0;
    }
    // A request for level 1 at level 1 is refused here too: no level-up ends at 1, so it cannot be
    // a repeat.
    if (target != leaders.level + 1) {
        return Wire::LeaderLevelRefusal::kNotTheNextLevel;
    }
    const Row<DBConfig::LeaderLevel> row = DBConfig::LeaderLevel::GetCfgByLv(leaders.level);
    if (!row || !DBConfig::LeaderLevel::GetCfgByLv(target)) {
        return Wire::LeaderLevelRefusal::kNoLevelRow;
    }
    // `ItemsOf` drops a cost column whose item or count is 0, so a row may ask for one item, or
    // for none.
    if (!Pay(player, ItemsOf({{row->CostItem, row->CostItemNum}, {row->CostItem2, row->CostItemNum2}}),
             kNoItemReason)) {
        return Wire::LeaderLevelRefusal::kTooFew;
    }
    leaders.level = target;
    return 0;
}

void LevelUpLeaders(Player& player, const Wire::U2G_RoleLeaderUpLevel& request)
{
    player.Send(Wire::AnswerTo(request, LeadersRaiseLevel(player, request.upLevel)));
}

int32_t SkillLevel(Player& player, int32_t leader, int32_t pos)
{
    // The slot is looked up with `find`, so that reading adds no level for it; a slot never
    // learned counts as level 0.
    auto& learned = player.State<Leaders>().skills[leader];
    const auto found = learned.find(pos);
    return found == learned.end() ? 0 : found->second;
}

int8_t RaiseSkill(Player& player, int32_t leader, int32_t pos, int32_t target)
{
    if (!OwnsLeader(player, leader)) {
        return Wire::LeaderSkillRefusal::kNotOwned;
    }
    const int32_t lv = SkillLevel(player, leader, pos);
    // Asked again for the level reached: the level-up whose answer the link lost, which is done.
    if (target == lv && target > 0) {
        return 0;
    }
    // `next` says which shared level unlocks the step, and `cur` says what it costs. A slot still
    // at 0 therefore needs a table row for level 0 as well.
    const Row<DBConfig::LeaderSkill> next = DBConfig::LeaderSkill::GetSkillByLvAndPos(leader, pos, target);
    const Row<DBConfig::LeaderSkill> cur = DBConfig::LeaderSkill::GetSkillByLvAndPos(leader, pos, lv);
    if (target != lv + 1 || !next || !cur) {
        return Wire::LeaderSkillRefusal::kNotTheNextLevel;
    }
    // Compared with the level that all leaders share, not with one of this leader's own.
    if (player.State<Leaders>().level < next->Unlocklv) {
        return Wire::LeaderSkillRefusal::kLeaderTooLow;
    }
    if (!Pay(player, ItemsOf({{cur->CostItem, cur->CostItemNum}}), kNoItemReason)) {
        return Wire::LeaderSkillRefusal::kTooFew;
    }
    player.State<Leaders>().skills[leader][pos] = target;
    return 0;
}

void LevelUpSkill(Player& player, const Wire::U2G_RoleLeaderSkillUpLevel& request)
{
    const int8_t result = RaiseSkill(player, request.cfgId, request.skill.skillPos, request.skill.skillLv);
    player.Send(Wire::AnswerTo(request, result));
}

/// Pays the reset's price, and gives back what the skill's level says.
int8_t ResetSkill(Player& player, int32_t leader, int32_t pos)
{
    const int32_t lv = SkillLevel(player, leader, pos);
    const Row<DBConfig::LeaderSkill> cur = DBConfig::LeaderSkill::GetSkillByLvAndPos(leader, pos, lv);
    if (!OwnsLeader(player, leader) || lv == 0 || !cur) {
        return Wire::LeaderSkillResetRefusal::kNothingToReset;
    }
    // A price that is not exactly one (item, count) pair is not charged, and the reset goes on
    // without it.
    const DBConfig::TArrayView<int32_t> price = DBConfig::Global::GetIntArrayValue("Leader_skillReturn");
    if (price.Length() == 2 && !Pay(player, ItemsOf({{price[0], price[1]}}), kNoItemReason)) {
        return Wire::LeaderSkillResetRefusal::kTooFew;
    }
    // Comes after the payment, so the returned items cannot help to pay for the reset.
    Give(player, ItemsOf({{cur->ReturnItem1, cur->ReturnNum1}}), kNoItemReason);
    player.State<Leaders>().skills[leader][pos] = 0;
    return 0;
}

void ResetLeaderSkill(Player& player, const Wire::U2G_RoleLeaderSkillReSet& request)
{
    // The state cannot show that a reset is a repeat: once done, the slot is at 0, and
    // `ResetSkill` would answer `kNothingToReset`. The leader and slot are the key by which
    // `ServeOnce` knows the request.
    const int64_t key = ServedKey({request.cfgId, request.skillPos});
    const int8_t result = ServeOnce<Wire::U2G_RoleLeaderSkillReSet>(
        player, key, [&] { return ResetSkill(player, request.cfgId, request.skillPos); });
    player.Send(Wire::AnswerTo(request, result));
}

int8_t ActivateBond(Player& player, int32_t cfgId)
{
    const Row<DBConfig::LeaderTrammels> row = DBConfig::LeaderTrammels::Get(cfgId);
    if (!row) {
        return Wire::LeaderBondRefusal::kNoBondRow;
    }
    // A bond whose answer the link lost comes again after the reconnect: it is done.
    if (player.State<Leaders>().trammels.contains(cfgId)) {
        return 0;
    }
    for (const int32_t member :
         {row->Leader1Mainid, row->Leader2Mainid, row->Leader3Mainid, row->Leader4Mainid, row->Leader5Mainid}) {
        // A member column of 0 is an unused place in the bond and asks for nobody.
        if (member > 0 && !OwnsLeader(player, member)) {
            return Wire::LeaderBondRefusal::kBondUnmet;
        }
    }
    player.State<Leaders>().trammels.insert(cfgId);
    return 0;
}

void ActivateLeaderBond(Player& player, const Wire::U2G_RoleLeaderTrammels& request)
{
    player.Send(Wire::AnswerTo(request, ActivateBond(player, request.cfgId)));
}

/// How often a row may be fed at the player's level.
int32_t Cap(Player& player, const DBConfig::LeaderEvolution& row)
{
    // The first band of the row's type that includes the level decides, both ends counted. Without
    // one the cap is 0, and `Feed` refuses any amount.
    const int32_t level = Record(player).level;
    for (const Row<DBConfig::LeaderEvolutionNum> band : DBConfig::LeaderEvolutionNum::All()) {
        if (band->Type == row.MaxNumType && band->LevelMin <= level && level <= band->LevelMax) {
            return band->MaxNum;
        }
    }
    return 0;
}

std::vector<Wire::RoleLeaderEvolution> Evolutions(Player& player)
{
    std::vector<Wire::RoleLeaderEvolution> list;
    for (const auto& [cfgId, num] : player.State<Leaders>().evolutions) {
        list.push_back({.cfgId = static_cast<int8_t>(cfgId), .num = num});
    }
    return list;
}

/// All of the list or nothing.
int8_t Feed(Player& player, const std::vector<Wire::RoleLeaderEvolution>& list)
{
    // Each entry is compared with the count from before the request, so a row may come only once.
    // With a cap of 10 and 6 fed, two entries of 3 would each pass at 9 and together reach 12.
    std::set<int32_t> seen;
    std::map<int32_t, int32_t> costs;
    auto& fed = player.State<Leaders>().evolutions;
    for (const Wire::RoleLeaderEvolution& entry : list) {
        const Row<DBConfig::LeaderEvolution> row = DBConfig::LeaderEvolution::Get(entry.cfgId);
        if (!row || row->IfHide == kHidden || entry.num <= 0) {
            return Wire::LeaderEvolutionRefusal::kNoEvolutionRow;
        }
        if (!seen.insert(entry.cfgId).second) {
            return Wire::LeaderEvolutionRefusal::kRowTwice;
        }
        // At 6 fed and a cap of 10, 4 more are accepted and 5 are refused.
        if (fed[entry.cfgId] + entry.num > Cap(player, *row)) {
            return Wire::LeaderEvolutionRefusal::kOverTheCap;
        }
        // Rows that cost the same item are merged into one line, because `Pay` compares each line
        // with the whole count held. Costs of 3 and 4 become one of 7.
        costs[row->CostItem] += row->CostItemNum * entry.num;
    }
    std::vector<Wire::Item> paid;
    for (const auto& [item, num] : costs) {
        paid.push_back({item, num});
    }
    if (!Pay(player, paid, kNoItemReason)) {
        return Wire::LeaderEvolutionRefusal::kTooFewToFeed;
    }
    // Counts grow only after every entry has passed and the price is paid, which keeps the request
    // whole.
    for (const Wire::RoleLeaderEvolution& entry : list) {
        fed[entry.cfgId] += entry.num;
    }
    return 0;
}

void FeedLeaders(Player& player, const Wire::U2G_RoleLeaderEvolutionEat& request)
{
    int64_t key = 0;
    for (const Wire::RoleLeaderEvolution& entry : request.list) {
        // Folds each entry into the key so far, so that the key rests on the whole list and not
        // just its last entry.
        key = ServedKey({key, entry.cfgId, entry.num});
    }
    const int8_t result =
        ServeOnce<Wire::U2G_RoleLeaderEvolutionEat>(player, key, [&] { return Feed(player, request.list); });
    // The answer carries all the evolution counts, on a refusal too.
    player.Send(Wire::G2U_RoleLeaderEvolutionEatResult{.list = Evolutions(player), .result = result});
}

void SendEvolutions(Player& player)
{
    player.Send(Wire::G2U_RoleLeaderEvolution{.list = Evolutions(player)});
}

} // namespace

DEVSERVER_FEATURE(Leaders)
{
    feature.OnLogin(LoginStage::Features, SendEvolutions);
    feature.On(LevelUpLeaders);
    feature.On(LevelUpSkill);
    feature.On(ResetLeaderSkill);
    feature.On(ActivateLeaderBond);
    feature.On(FeedLeaders);
}

} // namespace DevServer
