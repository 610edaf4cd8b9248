#include "devserver/game/features/Partners.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/RoleWire.h"
#include "devserver/wire/StageWire.h"
#include "game/tables/growth/PartnerChange.h"
#include "game/tables/growth/PartnerLevel.h"
#include "game/tables/growth/PartnerMain.h"
#include "game/tables/growth/PartnerStars.h"
#include "game/tables/growth/PartnerTrammels.h"

#include <map>
#include <set>

namespace DevServer {

/// A partner as the account keeps it.
struct PartnerRecord {
    int32_t level = 1;
    int32_t star = 0;
    int32_t challenges = 0;
    SAVED(PartnerRecord, level, star, challenges);
};

namespace {

using DBConfig::Row;

constexpr int32_t kPartnersOwnedFromTheStart = 0;
constexpr int32_t kAfterAStage = 1;

struct Partners {
    /// Partners obtained otherwise than by their rows' rules.
    std::map<int32_t, PartnerRecord> grown;
    /// The active bond rows, one per group: group → level.
    std::map<int32_t, int32_t> bonds;
    /// The partner whose challenge battle has begun and not yet been reported, or 0.
    int32_t challenging = 0;
    /// The answer to the last end and what it granted, given again when that end comes again.
    Wire::G2U_RolePartnerChangeBeginEnd lastEnd;
    std::vector<Wire::Item> lastItems;
    SAVED(Partners, grown, bonds, challenging, lastEnd, lastItems);
};

bool PartnersOwns(Player& player, const DBConfig::PartnerMain& row)
{
    return row.Type == kPartnersOwnedFromTheStart || (row.Type == kAfterAStage && FinishedStage(player) >= row.Value);
}

/// The partner's record when the account owns it, made at level 1 on first use.
PartnerRecord* Owned(Player& player, int32_t partnerId)
{
    const Row<DBConfig::PartnerMain> row = DBConfig::PartnerMain::Get(partnerId);
    if (!row || !PartnersOwns(player, *row)) {
        return nullptr;
    }
    return &player.State<Partners>().grown[partnerId];
}

void SendPartners(Player& player)
{
    Wire::G2U_RolePartnerInfo snapshot;
    for (const Row<DBConfig::PartnerMain> row : DBConfig::PartnerMain::All()) {
        if (PartnerRecord* partner = Owned(player, row->id)) {
            snapshot.list.push_back({.cfgId = row->id,
                                     .lv = static_cast<uint16_t>(partner->level),
                                     .changeLv = static_cast<uint16_t>(partner->challenges),
                                     .star = static_cast<int8_t>(partner->star)});
        }
    }
    for (const auto& [group, level] : player.State<Partners>().bonds) {
        snapshot.trammels.push_back(group * 100 + level);
    }
    player.Send(snapshot);
}

/// One level at a time, paid with the costs of the level it leaves.
void PartnersLevelUp(Player& player, const Wire::U2G_RolePartnerLvUp& request)
{
    const auto answer = [&](uint16_t level, int8_t result) {
        player.Send(Wire::G2U_RolePartnerLvUpResult{.cfgId = request.cfgId, .lv = level, .result = result});
    };
    PartnerRecord* partner = Owned(player, request.cfgId);
    if (!partner) {
        answer(request.lv, Wire::PartnerLevelRefusal::kNoPartner);
        return;
    }
    // A level-up whose answer the link lost comes again after the reconnect, asking for the level that the partner has
    // reached: it is answered as done, and pays nothing more.
    if (request.lv == partner->level && partner->level > 1) {
        answer(request.lv, 0);
        return;
    }
    const Row<DBConfig::PartnerLevel> current =
        DBConfig::PartnerLevel::GetByPartnerLevel(request.cfgId, partner->level);
    const Row<DBConfig::PartnerLevel> next =
        DBConfig::PartnerLevel::GetByPartnerLevel(request.cfgId, partner->level + 1);
    if (!current || !next || request.lv != partner->level + 1 || next->StarLevel > partner->star) {
        answer(request.lv, Wire::PartnerLevelRefusal::kNoLevel);
        return;
    }
    if (!Pay(player, ItemsOf({{current->CostItem, current->CostItemNum}, {current->CostItem2, current->CostItemNum2}}),
             kNoItemReason)) {
        answer(request.lv, Wire::PartnerLevelRefusal::kTooFewItems);
        return;
    }
    partner->level = next->Level;
    answer(static_cast<uint16_t>(partner->level), 0);
}

/// One star at a time, paid with the costs of the star it reaches.
void PartnersStarUp(Player& player, const Wire::U2G_RolePartnerUpStar& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    PartnerRecord* partner = Owned(player, request.cfgId);
    if (!partner) {
        answer(Wire::PartnerStarRefusal::kNoPartner);
        return;
    }
    if (Repeats<Wire::U2G_RolePartnerUpStar>(player, request.cfgId)) {
        answer(0);
        return;
    }
    const Row<DBConfig::PartnerStars> next = DBConfig::PartnerStars::GetWithLevel(request.cfgId, partner->star + 1);
    if (!next) {
        answer(Wire::PartnerStarRefusal::kNoLevel);
        return;
    }
    if (!Pay(player, ItemsOf({{next->CostItem, next->CostItemNum}, {next->CostItem2, next->CostItemNum2}}),
             kNoItemReason)) {
        answer(Wire::PartnerStarRefusal::kTooFewItems);
        return;
    }
    ++partner->star;
    KeepServed<Wire::U2G_RolePartnerUpStar>(player, request.cfgId);
    answer(0);
}

/// Activates a bond at its level 0, or raises it by one level, when every partner of the row is owned with its stars.
void Bond(Player& player, const Wire::U2G_RolePartnerTrammels& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    const Row<DBConfig::PartnerTrammels> row = DBConfig::PartnerTrammels::Get(request.cfgId);
    if (!row) {
        answer(Wire::PartnerBondRefusal::kNoBondRow);
        return;
    }
    std::map<int32_t, int32_t>& bonds = player.State<Partners>().bonds;
    const auto active = bonds.find(row->Group);
    // A bond whose answer the link lost comes again after the reconnect, naming the level it reached: it is done.
    if (active != bonds.end() && active->second == row->Level) {
        answer(0);
        return;
    }
    if (active != bonds.end() && active->second > row->Level) {
        answer(Wire::PartnerBondRefusal::kActive);
        return;
    }
    const int32_t previous = active == bonds.end() ? -1 : active->second;
    if (previous != row->Level - 1) {
        answer(Wire::PartnerBondRefusal::kPreviousMissing);
        return;
    }
    for (const int32_t member :
         {row->Partner1Mainid, row->Partner2Mainid, row->Partner3Mainid, row->Partner4Mainid, row->Partner5Mainid}) {
        if (member == 0) {
            continue;
        }
        const PartnerRecord* partner = Owned(player, member);
        if (!partner || partner->star < row->Stars) {
            answer(Wire::PartnerBondRefusal::kBondUnmet);
            return;
        }
    }
    bonds[row->Group] = row->Level;
    answer(0);
}

/// The next battle of the partner's ladder, once its level allows it.
void PartnersBeginChallenge(Player& player, const Wire::U2G_RolePartnerChangeBegin& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    const PartnerRecord* partner = Owned(player, request.cfgId);
    if (!partner) {
        answer(Wire::PartnerChallengeBeginRefusal::kNoPartner);
        return;
    }
    const Row<DBConfig::PartnerChange> next =
        DBConfig::PartnerChange::GetByChallengeLevel(request.cfgId, partner->challenges + 1);
    if (!next) {
        answer(Wire::PartnerChallengeBeginRefusal::kNoChallengeRow);
        return;
    }
    if (partner->level < next->Unlocklv) {
        answer(Wire::PartnerChallengeBeginRefusal::kLocked);
        return;
    }
    player.State<Partners>().challenging = request.cfgId;
    ForgetRevive(player);
    answer(0);
}

/// Echoes the battle's result for the partner whose challenge began; a win moves it up its ladder with the reward.
void PartnersEndChallenge(Player& player, const Wire::U2G_RolePartnerChangeEnd& request)
{
    Partners& partners = player.State<Partners>();
    // An end whose answer was lost comes again after the reconnect: it is answered as before, with the bag's totals of
    // what it granted, and grants nothing more.
    if (partners.challenging == 0 && partners.lastEnd.cfgId == request.cfgId && request.cfgId != 0) {
        Retell(player, partners.lastItems, Wire::ItemChangeType::PartnerChallenge);
        player.Send(partners.lastEnd);
        return;
    }
    const auto answer = [&](int8_t result) {
        player.Send(Wire::G2U_RolePartnerChangeBeginEnd{.cfgId = request.cfgId, .result = result});
    };
    const auto remember = [&](Wire::BattleOutcome outcome, std::vector<Wire::Item> items) {
        partners.lastEnd = {.cfgId = request.cfgId, .result = static_cast<int8_t>(outcome)};
        partners.lastItems = std::move(items);
        answer(partners.lastEnd.result);
    };
    PartnerRecord* partner = Owned(player, request.cfgId);
    if (!partner) {
        answer(Wire::PartnerChallengeEndRefusal::kNoPartner);
        return;
    }
    if (partners.challenging != request.cfgId) {
        answer(Wire::PartnerChallengeEndRefusal::kNotBegun);
        return;
    }
    const Row<DBConfig::PartnerChange> fought =
        DBConfig::PartnerChange::GetByChallengeLevel(request.cfgId, partner->challenges + 1);
    if (!fought) {
        answer(Wire::PartnerChallengeEndRefusal::kNoChallengeRow);
        return;
    }
    partners.challenging = 0;
    using enum Wire::BattleOutcome;
    switch (static_cast<Wire::BattleOutcome>(request.result)) {
    case Win: {
        ++partner->challenges;
        std::vector<Wire::Item> items;
        if (fought->Item1 > 0 && fought->Item1Num > 0) {
            items.push_back({fought->Item1, fought->Item1Num});
            Give(player, items, Wire::ItemChangeType::PartnerChallenge);
        }
        remember(Win, std::move(items));
        return;
    }
    case Waive:
        remember(Waive, {});
        return;
    default:
        remember(Lose, {});
        return;
    }
}

} // namespace

bool OwnsPartner(Player& player, int32_t partnerId)
{
    const Row<DBConfig::PartnerMain> row = DBConfig::PartnerMain::Get(partnerId);
    return row && PartnersOwns(player, *row);
}

DEVSERVER_FEATURE(Partners)
{
    feature.OnLogin(LoginStage::Features, SendPartners);
    feature.On(PartnersLevelUp);
    feature.On(PartnersStarUp);
    feature.On(Bond);
    feature.On(PartnersBeginChallenge);
    feature.On(PartnersEndChallenge);
}

} // namespace DevServer
