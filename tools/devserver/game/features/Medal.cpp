/*
 * Keeps the player's medal, which rises a level once the three tasks of the next level are claimed
 * and its cost is paid. The saved record holds the level and the numbers of the claimed tasks, and
 * the next level's table row, found at level + 1, says what those tasks are. Claims and upgrades
 * are served once per request, so a repeat changes nothing. Other features can take the progress
 * before a change and afterwards have the client told what moved.
 */
#include "devserver/game/features/Medal.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/MedalWire.h"
#include "game/tables/Cond.h"
#include "game/tables/Medal.h"

#include <array>
#include <set>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kTasks = 3;
constexpr int32_t kPlayerLevel = 2;
constexpr int32_t kStageFinished = 30;

struct Task {
    int32_t cond = 0;
    int32_t item = 0;
    int32_t num = 0;
};

// Puts the row's numbered columns in order, so that index 0 to 2 here stands for task 1 to 3 in
// requests and in the claimed set.
std::array<Task, kTasks> TasksOf(const DBConfig::Medal& row)
{
    return {Task{row.Cond1Id, row.Item1, row.Item1Num}, Task{row.Cond2Id, row.Item2, row.Item2Num},
            Task{row.Cond3Id, row.Item3, row.Item3Num}};
}

/// What the server measures of a condition; 0 for one that the client measures itself.
int32_t MedalCondProgress(Player& player, const DBConfig::Cond& cond)
{
    // A level condition reads the level itself, so level 8 against a count of 10 is not reached. A
    // stage condition reads only 1 or 0, for finished or not.
    switch (cond.Type) {
    case kPlayerLevel:
        return Record(player).level;
    case kStageFinished:
        return FinishedStage(player) >= cond.Value1 ? 1 : 0;
    default:
        return 0;
    }
}

int32_t Shown(Player& player, const MedalRecord& record, int32_t index)
{
    // A claimed task shows the claimed mark whatever its progress is now. Without a next level or
    // a condition row, an unclaimed task shows 0.
    if (record.claimed.contains(index + 1)) {
        return kClaimedProgress;
    }
    const Row<DBConfig::Medal> next = DBConfig::Medal::Get(record.level + 1);
    const Row<DBConfig::Cond> cond = next ? DBConfig::Cond::Get(TasksOf(*next)[index].cond) : nullptr;
    return cond ? MedalCondProgress(player, *cond) : 0;
}

void SendMedal(Player& player)
{
    const MedalRecord& record = player.State<MedalRecord>();
    player.Send(Wire::G2U_MedalInfo{.level = static_cast<int8_t>(record.level),
                                    .cond1 = Shown(player, record, 0),
                                    .cond2 = Shown(player, record, 1),
                                    .cond3 = Shown(player, record, 2)});
}

int8_t MedalClaim(Player& player, int32_t type)
{
    MedalRecord& record = player.State<MedalRecord>();
    const Row<DBConfig::Medal> next = DBConfig::Medal::Get(record.level + 1);
    // The range check must come before the task is looked up, as the type becomes an array index:
    // 1 to 3 turn into 0 to 2.
    if (!next || type < 1 || type > kTasks) {
        return Wire::MedalCondRefusal::kNoNextLevel;
    }
    const int32_t index = type - 1;
    if (record.claimed.contains(type)) {
        return Wire::MedalCondRefusal::kClaimedAlready;
    }
    const Task task = TasksOf(*next)[index];
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(task.cond);
    if (!cond || MedalCondProgress(player, *cond) < cond->Count) {
        return Wire::MedalCondRefusal::kNotReached;
    }
    record.claimed.insert(type);
    Give(player, {{task.item, task.num}}, kNoItemReason);
    return 0;
}

/// A claim whose answer was lost with the link comes again as the session resumes: it is answered as done, and grants
/// nothing more.
void MedalClaimTask(Player& player, const Wire::U2G_MedalCondReward& request)
{
    const int8_t result =
        ServeOnce<Wire::U2G_MedalCondReward>(player, request.type, [&] { return MedalClaim(player, request.type); });
    player.Send(Wire::AnswerTo(request, result));
}

int8_t Upgrade(Player& player)
{
    MedalRecord& record = player.State<MedalRecord>();
    const Row<DBConfig::Medal> next = DBConfig::Medal::Get(record.level + 1);
    if (!next) {
        return Wire::MedalUpgradeRefusal::kTopLevel;
    }
    // Claims add only the numbers 1 to 3, and a set holds each once, so a size of 3 means that all
    // the tasks are claimed.
    if (static_cast<int32_t>(record.claimed.size()) < kTasks) {
        return Wire::MedalUpgradeRefusal::kTasksLeft;
    }
    // Paying comes last, after every other reason to refuse, so that a refused upgrade costs
    // nothing. A row without a cost item or amount skips the payment.
    if (next->CostItem > 0 && next->CostItemNum > 0 &&
        !Pay(player, {{next->CostItem, next->CostItemNum}}, kNoItemReason)) {
        return Wire::MedalUpgradeRefusal::kTooFew;
    }
    record.level = next->Level;
    // The numbers 1 to 3 now stand for the tasks of the following level, so claims left in the set
    // would block those.
    record.claimed.clear();
    return 0;
}

void UpgradeMedal(Player& player, const Wire::U2G_MedalUpLv& request)
{
    const int8_t result = ServeOnce<Wire::U2G_MedalUpLv>(player, 0, [&] { return Upgrade(player); });
    player.Send(Wire::AnswerTo(request, result));
}

} // namespace

MedalRecord& Medal(Player& player)
{
    return player.State<MedalRecord>();
}

// Take this before a change that may move the medal's tasks, and hand it to `TellMedalChanges`
// after the change.
MedalConds MedalProgress(Player& player)
{
    const MedalRecord& record = player.State<MedalRecord>();
    return {Shown(player, record, 0), Shown(player, record, 1), Shown(player, record, 2)};
}

// Compares the three tasks one by one, as each has a message of its own: from 0, 0, 5 to 0, 1, 5
// only the second is sent.
void TellMedalChanges(Player& player, const MedalConds& before)
{
    const MedalConds now = MedalProgress(player);
    if (now[0] != before[0]) {
        player.Send(Wire::G2U_MedalCond1Change{.cond = now[0]});
    }
    if (now[1] != before[1]) {
        player.Send(Wire::G2U_MedalCond2Change{.cond = now[1]});
    }
    if (now[2] != before[2]) {
        player.Send(Wire::G2U_MedalCond3Change{.cond = now[2]});
    }
}

DEVSERVER_FEATURE(Medal)
{
    feature.OnLogin(LoginStage::Goals, SendMedal);
    feature.On(MedalClaimTask);
    feature.On(UpgradeMedal);
}

} // namespace DevServer
