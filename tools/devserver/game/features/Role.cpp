/*
 * Tells which leaders a player has, sends them with their skills and bonds at login, and lets the
 * player choose the one that fights. All of it works on the player's Leaders state, and ownership
 * is decided in RoleOwns alone, so the snapshot, the choice and OwnsLeader agree.
 */
#include "devserver/game/features/Role.h"
#include "devserver/game/features/Leaders.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/RoleWire.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/growth/LeaderSkill.h"

#include <map>
#include <set>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kRoleOwnedFromTheStart = 0;

bool RoleOwns(Player& player, const DBConfig::LeaderMain& row)
{
    // Leaders owned from the start need no entry in the obtained set; the table row is enough.
    return row.Type == kRoleOwnedFromTheStart || player.State<Leaders>().obtained.contains(row.id);
}

void SendLeaders(Player& player)
{
    Leaders& leaders = player.State<Leaders>();
    Wire::G2U_RoleLeaderInfo snapshot{.leaderLv = static_cast<uint16_t>(leaders.level),
                                      .setLeaderId = leaders.fighting};
    // Walking the table rather than the obtained set leaves out an obtained id that has no row.
    for (const Row<DBConfig::LeaderMain> row : DBConfig::LeaderMain::All()) {
        if (!RoleOwns(player, *row)) {
            continue;
        }
        Wire::RoleLeaderInfo& leader = snapshot.list.emplace_back(Wire::RoleLeaderInfo{.cfgId = row->id});
        const std::map<int32_t, int32_t>& learned = leaders.skills[row->id];
        for (const Row<DBConfig::LeaderSkill> slot : DBConfig::LeaderSkill::GetSkills(row->id)) {
            const auto found = learned.find(slot->Index);
            // A skill the player has not learned is still listed, at level 0.
            leader.skill.push_back({.skillPos = static_cast<int8_t>(slot->Index),
                                    .skillLv = static_cast<uint16_t>(found != learned.end() ? found->second : 0)});
        }
    }
    // Bond row n is bit n - 1.
    for (const int32_t bond : leaders.trammels) {
        // Bonds 1 and 3 set bits 0 and 2, which adds up to 5. A number outside the word has no bit
        // and is skipped.
        if (bond >= 1 && bond <= BitWords::kWidth<int64_t>) {
            snapshot.trammels = BitWords::With(snapshot.trammels, bond - 1);
        }
    }
    player.Send(snapshot);
}

void ChooseLeader(Player& player, const Wire::U2G_RoleLeaderSet& request)
{
    const Row<DBConfig::LeaderMain> row = DBConfig::LeaderMain::Get(request.cfgId);
    // The row is tested before it is read, and a refusal keeps the previous choice.
    if (!row || !RoleOwns(player, *row)) {
        player.Send(Wire::AnswerTo(request, Wire::RoleLeaderRefusal::kNotOwned));
        return;
    }
    player.State<Leaders>().fighting = request.cfgId;
    player.Send(Wire::AnswerTo(request, 0));
}

} // namespace

bool OwnsLeader(Player& player, int32_t leaderId)
{
    const Row<DBConfig::LeaderMain> row = DBConfig::LeaderMain::Get(leaderId);
    // An id without a row is not owned, even if it was obtained.
    return row && RoleOwns(player, *row);
}

DEVSERVER_FEATURE(Role)
{
    feature.OnLogin(LoginStage::Features, SendLeaders);
    feature.On(ChooseLeader);
}

} // namespace DevServer
