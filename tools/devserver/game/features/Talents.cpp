#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/TalentWire.h"
#include "game/tables/growth/RoleTalent.h"

#include <map>

namespace DevServer {

namespace {

using DBConfig::Row;

/// The last talent learned on each branch, by the branch's group.
struct Talents {
    std::map<int32_t, int32_t> learned;
    SAVED(Talents, learned);
};

void SendTalents(Player& player)
{
    Wire::G2U_RoleTalent snapshot;
    for (const auto& [group, id] : player.State<Talents>().learned) {
        snapshot.list.push_back({.group = static_cast<int8_t>(group), .cfgId = id});
    }
    player.Send(snapshot);
}

void Ask(Player& player, const Wire::U2G_RoleTalent&)
{
    SendTalents(player);
}

/// The next talent of its branch, once the player's level has come to it, for its cost.
void Learn(Player& player, const Wire::U2G_RoleTalentActive& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    const Row<DBConfig::RoleTalent> row = DBConfig::RoleTalent::Get(request.cfgId);
    if (!row) {
        answer(Wire::TalentRefusal::kNoRow);
        return;
    }
    if (Record(player).level < row->UnlockLv) {
        answer(Wire::TalentRefusal::kLevelTooLow);
        return;
    }
    std::map<int32_t, int32_t>& learned = player.State<Talents>().learned;
    const auto current = learned.find(row->Group);
    // A talent whose answer the link lost comes again after the reconnect, asking for the one learned: it is done.
    if (current != learned.end() && current->second == row->id) {
        answer(0);
        return;
    }
    if ((current == learned.end() ? 0 : current->second) != row->UnlockId) {
        answer(Wire::TalentRefusal::kNotTheNext);
        return;
    }
    const std::vector<Wire::Item> cost = row->CostId > 0 && row->CostNum > 0
                                             ? std::vector<Wire::Item>{{row->CostId, row->CostNum}}
                                             : std::vector<Wire::Item>{};
    if (!Pay(player, cost, kNoItemReason)) {
        answer(Wire::TalentRefusal::kTooFew);
        return;
    }
    learned[row->Group] = row->id;
    answer(0);
}

} // namespace

DEVSERVER_FEATURE(Talents)
{
    feature.OnLogin(LoginStage::Features, SendTalents);
    feature.On(Ask);
    feature.On(Learn);
}

} // namespace DevServer
