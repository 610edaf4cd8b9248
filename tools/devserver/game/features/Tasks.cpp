/*
 * Keeps three tallies of what a player does, for the day, the week and all time, and measures
 * tasks and achievements against them. `CountGoal` adds to the tallies and calls `RefreshGoals`,
 * which works out every progress again and sends just what differs from the figures last told.
 * `SendGoals` sends the whole picture at login and on resume, and starts those told figures
 * afresh. Claims check the mark of an earlier claim, then the progress, then set the mark. These
 * paths take their `Goals` from `TasksCurrent`, so a finished day or week is cleared before
 * anything is read or added.
 */
#include "devserver/game/features/Tasks.h"

#include "devserver/game/features/Activity.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/LoopActivity.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/AchievementWire.h"
#include "devserver/wire/TaskWire.h"
#include "game/tables/Cond.h"
#include "game/tables/Task.h"
#include "game/tables/TaskTotal.h"
#include "game/tables/activities/Achievement.h"
#include "game/tables/economy/Drop.h"

#include <set>
#include <tuple>

namespace DevServer {

using DBConfig::Row;

namespace {

// The type of a daily row in both `Task` and `TaskTotal`; a row of any other type is treated as
// weekly.
constexpr int32_t kTasksDaily = 0;

/// What the player has done towards the goals, and what has been claimed of their rewards. The day's and the week's
/// parts start again when their day or week is over.
struct Goals {
    // The day and the week that the tallies below belong to; a mismatch with the player's calendar
    // is what starts them again.
    int32_t day = 0;
    int32_t week = 0;
    // The three tallies are keyed by goal type, not by `Cond` id, so rows of one counted type read
    // the same number however their `Count` differs.
    std::map<int32_t, int32_t> today;
    std::map<int32_t, int32_t> thisWeek;
    std::map<int32_t, int32_t> total;
    // Daily and weekly tasks share this set, so each reset has to look up a task's type to know
    // whether to drop it.
    std::set<int32_t> claimedTasks;
    /// Bit `index - 1` of each box of the score claimed.
    int32_t dayBoxes = 0;
    int32_t weekBoxes = 0;
    /// Bit `index - 1` of each achievement claimed, 64 to a word.
    std::vector<int64_t> achievements;
    /// The progress last told to the client, of the tasks by id and of the achievements' goals by their `Cond` id.
    std::map<int32_t, int32_t> toldTasks;
    std::map<int32_t, int32_t> toldConds;
    SAVED(Goals, day, week, today, thisWeek, total, claimedTasks, dayBoxes, weekBoxes, achievements, toldTasks,
          toldConds);
};

bool IsDaily(int32_t type)
{
    return type == kTasksDaily;
}

/// Forgets the day's and the week's parts once they are over.
Goals& TasksCurrent(Player& player)
{
    Goals& goals = player.State<Goals>();
    if (goals.day != player.today()) {
        goals.day = player.today();
        goals.today.clear();
        goals.dayBoxes = 0;
        // Only daily claims go, as weekly ones must outlast the day. An id with no row left in the
        // table goes too, since its type can't be told.
        std::erase_if(goals.claimedTasks, [](int32_t id) {
            const Row<DBConfig::Task> task = DBConfig::Task::Get(id);
            return !task || IsDaily(task->Type);
        });
    }
    if (goals.week != player.thisWeek()) {
        goals.week = player.thisWeek();
        goals.thisWeek.clear();
        goals.weekBoxes = 0;
        // The mirror of the day's reset: daily claims stay, because a new week alone doesn't
        // reopen them.
        std::erase_if(goals.claimedTasks, [](int32_t id) {
            const Row<DBConfig::Task> task = DBConfig::Task::Get(id);
            return !task || !IsDaily(task->Type);
        });
    }
    return goals;
}

// Looks up without inserting, so a type never counted reads 0 and leaves no entry in the saved
// map.
int32_t Counted(const std::map<int32_t, int32_t>& counts, int32_t type)
{
    const auto found = counts.find(type);
    return found == counts.end() ? 0 : found->second;
}

/// A goal's progress over `counts`: the day's, the week's or all. Goals of a state, not a count, read the same in all.
int32_t TasksProgress(Player& player, const DBConfig::Cond& cond, const std::map<int32_t, int32_t>& counts)
{
    // A `Cond` type outside the enum matches no case and falls through to the 0 at the end.
    switch (static_cast<Goal>(cond.Type)) {
    case Goal::Level:
        return Record(player).level;
    case Goal::StageFinished:
        // Yields 1 or 0, not the stage reached: with `Value1` 10, a player who finished stage 12
        // reads 1 and one at stage 9 reads 0.
        return FinishedStage(player) >= cond.Value1 ? 1 : 0;
    case Goal::LoginDays:
    case Goal::CampaignBattles:
        return Counted(counts, cond.Type);
    }
    return 0;
}

// A claimed task reads `kClaimedProgress` in place of its count, so a caller that compares the
// result with a `Count` must rule out claimed tasks first.
int32_t TasksTaskProgress(Player& player, Goals& goals, const DBConfig::Task& task)
{
    if (goals.claimedTasks.contains(task.id)) {
        return kClaimedProgress;
    }
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(task.CondId);
    return cond ? TasksProgress(player, *cond, IsDaily(task.Type) ? goals.today : goals.thisWeek) : 0;
}

/// The goals that the achievements name, each once: the client keeps a goal's progress by its type and parameters,
/// which several rows may share.
std::vector<Row<DBConfig::Cond>> AchievementGoals()
{
    std::vector<Row<DBConfig::Cond>> conds;
    // `Count` is left out of the key: two rows of type 90 without parameters, asking for 10 and 50
    // battles, yield one goal. The first row met lends its id, which keys `toldConds`, so sending
    // and refreshing must both take their goals from here.
    std::set<std::tuple<int32_t, int32_t, int32_t>> seen;
    for (const Row<DBConfig::Achievement> row : DBConfig::Achievement::All()) {
        const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(row->CondId);
        if (cond && seen.insert({cond->Type, cond->Value1, cond->Value2}).second) {
            conds.push_back(cond);
        }
    }
    return conds;
}

/// The client keeps a goal's progress by its type and the parameters it has.
void AddGoal(Wire::G2U_AchievementInfo& info, const DBConfig::Cond& cond, int32_t count)
{
    // `Value2` is tested first, so a goal with `Value1` 0 and `Value2` 5 still goes out with both
    // parameters.
    if (cond.Value2 != 0) {
        info.condParamTwoList.push_back(
            {.type = cond.Type, .param1 = cond.Value1, .param2 = cond.Value2, .count = count});
    } else if (cond.Value1 != 0) {
        info.condParamList.push_back({.type = cond.Type, .param1 = cond.Value1, .count = count});
    } else {
        info.condList.push_back({.type = cond.Type, .count = count});
    }
}

// Must choose by the same tests as `AddGoal`, or a change would go out under another shape than
// the snapshot's entry for that goal.
void SendGoalChange(Player& player, const DBConfig::Cond& cond, int32_t count)
{
    if (cond.Value2 != 0) {
        player.Send(Wire::G2U_CondParamTwoInfoChange{
            .change = {.type = cond.Type, .param1 = cond.Value1, .param2 = cond.Value2, .count = count}});
    } else if (cond.Value1 != 0) {
        player.Send(
            Wire::G2U_CondParamInfoChange{.change = {.type = cond.Type, .param1 = cond.Value1, .count = count}});
    } else {
        player.Send(Wire::G2U_CondInfoChange{.change = {.type = cond.Type, .count = count}});
    }
}

void CountLogin(Goals& goals)
{
    // Today's tally doubles as the flag, so repeated logins in a day add nothing. It relies on
    // `TasksCurrent` having emptied `today` first: logins on two days of one week leave `today` at
    // 1 and `thisWeek` at 2.
    if (Counted(goals.today, static_cast<int32_t>(Goal::LoginDays)) == 0) {
        const auto type = static_cast<int32_t>(Goal::LoginDays);
        goals.today[type] = 1;
        ++goals.thisWeek[type];
        ++goals.total[type];
    }
}

/// Before the goals go out, here and in the activities.
void CountTodaysLogin(Player& player)
{
    CountLogin(TasksCurrent(player));
}

void SendGoals(Player& player)
{
    Goals& goals = TasksCurrent(player);
    // A resume comes here without passing `CountTodaysLogin`, so a player who stays on past the
    // day's end has the new day counted here.
    CountLogin(goals);
    Wire::G2U_TaskInfo tasks{.dayReward = static_cast<int8_t>(goals.dayBoxes),
                             .weekReward = static_cast<int8_t>(goals.weekBoxes)};
    // Rebuilt from nothing, so that the next refresh compares with exactly what this snapshot
    // said.
    goals.toldTasks.clear();
    for (const Row<DBConfig::Task> task : DBConfig::Task::All()) {
        const int32_t count = TasksTaskProgress(player, goals, *task);
        goals.toldTasks[task->id] = count;
        tasks.list.push_back({.cfgId = task->id, .count = count});
    }
    player.Send(tasks);

    Wire::G2U_AchievementInfo achievements{.reweard = goals.achievements};
    goals.toldConds.clear();
    for (const Row<DBConfig::Cond> cond : AchievementGoals()) {
        // Achievements measure against the all-time tally, which no reset touches.
        const int32_t count = TasksProgress(player, *cond, goals.total);
        goals.toldConds[cond->id] = count;
        AddGoal(achievements, *cond, count);
    }
    player.Send(achievements);
}

/// 0 once the task is claimed, or why not.
int8_t ClaimTaskPoints(Player& player, int32_t id)
{
    Goals& goals = TasksCurrent(player);
    const Row<DBConfig::Task> task = DBConfig::Task::Get(id);
    // A missing task leaves `cond` null as well, so the one test below covers both rows.
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    if (!cond) {
        return Wire::TaskRefusal::kNoSuchRow;
    }
    if (goals.claimedTasks.contains(task->id)) {
        return Wire::TaskRefusal::kClaimedBefore;
    }
    if (TasksTaskProgress(player, goals, *task) < cond->Count) {
        return Wire::TaskRefusal::kNotReached;
    }
    // The task's reward is its points, which the client adds to the score itself.
    goals.claimedTasks.insert(task->id);
    // Recorded as told because the answer itself reports the claim; otherwise the next
    // `RefreshGoals` would see a difference and send the task again.
    goals.toldTasks[task->id] = kClaimedProgress;
    return 0;
}

void TasksClaimTask(Player& player, const Wire::U2G_TaskReward& request)
{
    player.Send(Wire::AnswerTo(request, ClaimTaskPoints(player, request.cfgId)));
}

// Adds up the claimed tasks on every call instead of storing a score, so the score falls back by
// itself when a reset drops the claims. Daily tasks worth 10 and 20, both claimed, give 30.
int32_t Score(Goals& goals, bool daily)
{
    int32_t score = 0;
    for (const int32_t id : goals.claimedTasks) {
        const Row<DBConfig::Task> task = DBConfig::Task::Get(id);
        if (task && IsDaily(task->Type) == daily) {
            score += task->Total;
        }
    }
    return score;
}

/// 0 once the box is claimed, or why not.
int8_t ClaimTaskBox(Player& player, int32_t id)
{
    Goals& goals = TasksCurrent(player);
    const Row<DBConfig::TaskTotal> box = DBConfig::TaskTotal::Get(id);
    // `Index` counts from 1 and the bits from 0, so an index below 1 would ask for a negative bit.
    if (!box || box->Index < 1) {
        return Wire::TaskRefusal::kNoSuchRow;
    }
    const bool daily = IsDaily(box->Type);
    // A reference, so that the mark set further down lands in the saved word of the right period.
    int32_t& claimed = daily ? goals.dayBoxes : goals.weekBoxes;
    if (BitWords::Has(claimed, box->Index - 1)) {
        return Wire::TaskRefusal::kClaimedBefore;
    }
    if (Score(goals, daily) < box->NeedTotal) {
        return Wire::TaskRefusal::kNotReached;
    }
    std::vector<Wire::Item> rewards;
    for (const auto& row : DBConfig::Drop::GetView(box->Drop)) {
        rewards.push_back({.cfgId = row[0], .num = row[1]});
    }
    // Index 3 is bit 2: a word of 1, the first box, becomes 5.
    claimed = BitWords::With(claimed, box->Index - 1);
    Give(player, rewards, kNoItemReason);
    return 0;
}

void TasksClaimBox(Player& player, const Wire::U2G_TaskTotalReward& request)
{
    player.Send(Wire::AnswerTo(request, ClaimTaskBox(player, request.cfgId)));
}

/// 0 once the achievement's item is given, or why not.
int8_t ClaimAchievementItem(Player& player, int32_t id)
{
    Goals& goals = TasksCurrent(player);
    const Row<DBConfig::Achievement> row = DBConfig::Achievement::Get(id);
    const Row<DBConfig::Cond> cond = row ? DBConfig::Cond::Get(row->CondId) : nullptr;
    if (!cond || row->Index < 1) {
        return Wire::AchievementRefusal::kNoSuchRow;
    }
    // The claim is kept apart from the progress, since several achievements may share a goal and
    // claiming one must not hide the count from the rest. Index 65 is position 64, the first bit
    // of the second word.
    if (BitWords::Has(goals.achievements, row->Index - 1)) {
        return Wire::AchievementRefusal::kClaimedBefore;
    }
    if (TasksProgress(player, *cond, goals.total) < cond->Count) {
        return Wire::AchievementRefusal::kNotReached;
    }
    BitWords::Set(goals.achievements, row->Index - 1);
    Give(player, {{.cfgId = row->Item, .num = row->ItemNum}}, kNoItemReason);
    return 0;
}

void ClaimAchievement(Player& player, const Wire::U2G_AchievementReward& request)
{
    player.Send(Wire::AnswerTo(request, ClaimAchievementItem(player, request.cfgId)));
}

} // namespace

void RefreshGoals(Player& player)
{
    Goals& goals = TasksCurrent(player);
    Wire::G2U_TaskInfoChange changes;
    for (const Row<DBConfig::Task> task : DBConfig::Task::All()) {
        const int32_t count = TasksTaskProgress(player, goals, *task);
        // A row not told before counts as changed, even at progress 0.
        if (const auto told = goals.toldTasks.find(task->id); told == goals.toldTasks.end() || told->second != count) {
            goals.toldTasks[task->id] = count;
            changes.list.push_back({.cfgId = task->id, .count = count});
        }
    }
    // Task changes go out together in one message, and none is sent when nothing changed;
    // achievement goals below go out one message each.
    if (!changes.list.empty()) {
        player.Send(changes);
    }
    for (const Row<DBConfig::Cond> cond : AchievementGoals()) {
        const int32_t count = TasksProgress(player, *cond, goals.total);
        if (const auto told = goals.toldConds.find(cond->id); told == goals.toldConds.end() || told->second != count) {
            goals.toldConds[cond->id] = count;
            SendGoalChange(player, *cond, count);
        }
    }
    RefreshActivityTasks(player);
    RefreshLoopTasks(player);
}

// An unknown `condId` reads 0, the same as a goal with no progress.
int32_t GoalProgress(Player& player, int32_t condId)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    return cond ? TasksProgress(player, *cond, TasksCurrent(player).total) : 0;
}

// Level and stage goals ignore the tally, so here they give the same value as in `GoalProgress`.
int32_t DayGoalProgress(Player& player, int32_t condId)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    return cond ? TasksProgress(player, *cond, TasksCurrent(player).today) : 0;
}

void CountGoal(Player& player, Goal goal, int32_t amount)
{
    // Fetched before adding, so that the first count after a day or week ends falls into the new,
    // emptied tally.
    Goals& goals = TasksCurrent(player);
    const auto type = static_cast<int32_t>(goal);
    goals.today[type] += amount;
    goals.thisWeek[type] += amount;
    goals.total[type] += amount;
    RefreshGoals(player);
}

DEVSERVER_FEATURE(Tasks)
{
    feature.OnLogin(LoginStage::Progress, CountTodaysLogin);
    feature.OnLogin(LoginStage::Goals, SendGoals);
    // The told figures are written whether or not a message arrived, so a resume sends everything
    // again rather than the differences.
    feature.OnResume(SendGoals);
    feature.On(TasksClaimTask);
    feature.On(TasksClaimBox);
    feature.On(ClaimAchievement);
}

} // namespace DevServer
