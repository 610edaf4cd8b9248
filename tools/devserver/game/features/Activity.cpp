/*
 * Serves the activities that run for a player from the day the role was made: their tasks, the
 * boxes earned with those tasks, and the rewards for watched videos. Login and resume send the
 * whole picture through `SendActivities`, which also notes in `told` what the client now knows;
 * `RefreshActivityTasks` later compares against that note and sends the differences. A claim first
 * passes all its checks, in the order of its refusals, and only then gives the items and marks
 * itself as done. What was claimed lives in the player's saved `Activities` state.
 */
#include "devserver/game/features/Activity.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Calendar.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ActivityWire.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityTv.h"
#include "game/tables/Cond.h"
#include "game/tables/activities/ActivityTask.h"
#include "game/tables/activities/ActivityTaskTotal.h"
#include "game/tables/economy/Drop.h"

#include <set>

namespace DevServer {

using DBConfig::Row;

// Parts of `Activities`. They stand outside the unnamed namespace, where the name that only a whole state reads would
// be an unused constant.

/// An activity's claims, by its `Activity` row, which is also its running id.
struct ActivityClaims {
    // Ids of `ActivityTask` rows already claimed. The score that opens the boxes is summed from
    // these, so it is not stored anywhere.
    std::set<int32_t> tasks;
    /// Bit k for the activity's k-th box.
    int32_t boxes = 0;
    /// As last told to the client.
    std::map<int32_t, int32_t> told;
    SAVED(ActivityClaims, tasks, boxes, told);
};

/// The videos watched for rewards: today's, when last, and the days on which all of them were watched.
struct TvRecord {
    // The day to which `count` belongs. `Tv` sets both anew when the day has changed, and leaves
    // `time` and `days` alone.
    int32_t day = 0;
    int32_t count = 0;
    int32_t time = 0;
    int32_t days = 0;
    SAVED(TvRecord, day, count, time, days);
};

namespace {

// Used in two places: as the one `StartType` that `IsRunning` accepts, and as the `type` in the
// task messages.
constexpr int32_t kActivityFromRoleCreation = 1;

struct Activities {
    std::map<int32_t, ActivityClaims> claims;
    TvRecord tv;
    SAVED(Activities, claims, tv);
};

/// Activities are timed as the client times them, in seconds of the server's zone: the hours on its clocks.
int32_t LocalNow(const Player& player)
{
    // Not comparable with `player.now()`, which the video cool-down uses; begin and end times must
    // be held against this value.
    return player.today() * Calendar::kDaySeconds + player.secondOfDay();
}

/// From the midnight of the day the role was made.
int32_t BeginTime(const Player& player, const DBConfig::Activity& activity)
{
    // `StartDay` counts from 1. A role made on day 100 with `StartDay` 3 and `StartTime` 3600
    // begins at one o'clock on day 102, whatever the hour at which the role was made.
    return (player.dayOf(player.createdAt()) + activity.StartDay - 1) * Calendar::kDaySeconds + activity.StartTime;
}

bool IsRunning(const Player& player, const DBConfig::Activity& activity)
{
    if (activity.StartType != kActivityFromRoleCreation) {
        return false;
    }
    const int32_t begin = BeginTime(player, activity);
    // The end itself is outside: with a begin of 1000 and a duration of 500, 1499 still runs and
    // 1500 does not.
    return begin <= LocalNow(player) && LocalNow(player) < begin + activity.DurationTime;
}

/// The activity's day now, from 1.
int32_t DayOf(const Player& player, const DBConfig::Activity& activity)
{
    // Counted from the begin and not from midnight, so with a `StartTime` of 3600 the day changes
    // at one o'clock. 90000 seconds after the begin, 90000 / 86400 + 1 gives day 2. The activity
    // must have begun.
    return (LocalNow(player) - BeginTime(player, activity)) / Calendar::kDaySeconds + 1;
}

int32_t ActivityTaskProgress(Player& player, ActivityClaims& claims, const DBConfig::ActivityTask& task)
{
    // A claimed task reports this mark in place of its count, so its goal may go on moving without
    // another message to the client.
    return claims.tasks.contains(task.id) ? kClaimedProgress : GoalProgress(player, task.CondId);
}

bool HasTasks(int32_t activityId)
{
    for (const Row<DBConfig::ActivityTask> task : DBConfig::ActivityTask::All()) {
        if (task->ActivityId == activityId) {
            return true;
        }
    }
    return false;
}

TvRecord& Tv(Player& player)
{
    // Go through here for each read of the record: the reset happens on access, not at midnight,
    // and a direct read could show yesterday's count.
    TvRecord& tv = player.State<Activities>().tv;
    if (tv.day != player.today()) {
        tv.day = player.today();
        tv.count = 0;
    }
    return tv;
}

void SendActivities(Player& player)
{
    Activities& state = player.State<Activities>();
    Wire::G2U_ActivityInfo running;
    for (const Row<DBConfig::Activity> activity : DBConfig::Activity::All()) {
        if (!IsRunning(player, *activity)) {
            continue;
        }
        const int32_t begin = BeginTime(player, *activity);
        running.list.push_back(
            {.id = activity->id, .beginTime = begin, .endTime = begin + activity->DurationTime, .cfgId = activity->id});
    }
    player.Send(running);
    for (const Wire::ActivityInfo& info : running.list) {
        // An activity without tasks gets neither a claims entry nor a task message here.
        if (!HasTasks(info.cfgId)) {
            continue;
        }
        const auto& byDay = DBConfig::ActivityTask::GetTasksByActivityId(info.cfgId);
        ActivityClaims& claims = state.claims[info.cfgId];
        Wire::G2U_ActivityTaskInfo tasks{.type = kActivityFromRoleCreation, .id = info.id, .totalReward = claims.boxes};
        // Rebuilt from nothing along with the message, so that `told` matches what is sent and the
        // next refresh repeats none of it.
        claims.told.clear();
        for (const auto& [day, rows] : byDay) {
            for (const Row<DBConfig::ActivityTask>& task : rows) {
                const int32_t count = ActivityTaskProgress(player, claims, *task);
                claims.told[task->id] = count;
                tasks.list.push_back({.cfgId = task->id, .count = count});
            }
        }
        player.Send(tasks);
    }
    const TvRecord& tv = Tv(player);
    player.Send(Wire::G2U_ActivityTvInfo{.time = tv.time, .days = tv.days, .count = tv.count});
}

/// The running activity of a request, and its row.
Row<DBConfig::Activity> Running(Player& player, int32_t id)
{
    const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(id);
    // Gives null both for an unknown id and for an activity outside its time, so callers need one
    // check for the two.
    return activity && IsRunning(player, *activity) ? activity : nullptr;
}

std::vector<Wire::Item> ActivityPairs(std::initializer_list<std::pair<int32_t, int32_t>> pairs)
{
    std::vector<Wire::Item> items;
    for (const auto [id, num] : pairs) {
        // The tables leave reward slots unused with a zero id or number; such a slot must not
        // become an item. The list may end up empty.
        if (id != 0 && num != 0) {
            items.push_back({.cfgId = id, .num = num});
        }
    }
    return items;
}

int8_t ActivityClaimTask(Player& player, int32_t id, int32_t cfgId)
{
    const Row<DBConfig::Activity> activity = Running(player, id);
    const Row<DBConfig::ActivityTask> task = DBConfig::ActivityTask::Get(cfgId);
    // A `cond` that is found implies a `task` that is found, which is why the check below does not
    // test `task` before reading it.
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    if (!activity || !cond || task->ActivityId != activity->id) {
        return Wire::ActivityTaskRefusal::kNoSuch;
    }
    if (task->UnlockDay > DayOf(player, *activity)) {
        return Wire::ActivityTaskRefusal::kNotOpen;
    }
    ActivityClaims& claims = player.State<Activities>().claims[activity->id];
    if (claims.tasks.contains(task->id)) {
        return Wire::ActivityTaskRefusal::kClaimedBefore;
    }
    // The goal is read afresh here, not from `told`, which may be behind. With a `Count` of 5, a
    // progress of 4 is refused and 5 passes.
    if (GoalProgress(player, task->CondId) < cond->Count) {
        return Wire::ActivityTaskRefusal::kNotReached;
    }
    const std::vector<Wire::Item> rewards = ActivityPairs({{task->Item, task->ItemNum}});
    if (!Fits(player, rewards)) {
        return Wire::ActivityTaskRefusal::kBagFull;
    }
    Give(player, rewards, kNoItemReason);
    claims.tasks.insert(task->id);
    // The client learns of the claim from the answer to its request. With the mark noted here, the
    // next `RefreshActivityTasks` finds nothing changed for this task.
    claims.told[task->id] = kClaimedProgress;
    return 0;
}

void ActivityGetTask(Player& player, const Wire::U2G_ActivityTaskGet& request)
{
    player.Send(Wire::AnswerTo(request, ActivityClaimTask(player, request.id, request.cfgId)));
}

int8_t ActivityClaimBox(Player& player, int32_t id, int32_t cfgId)
{
    const Row<DBConfig::Activity> activity = Running(player, id);
    if (!activity) {
        return Wire::ActivityBoxRefusal::kNoSuch;
    }
    const auto& boxes = DBConfig::ActivityTaskTotal::GetTaskTotalByActivityId(activity->id);
    // The box's place in the activity's list is also its bit in `claims.boxes`: the third box has
    // k = 2 and the bit worth 4. Boxes put in or moved within the table would therefore shift
    // claims already saved.
    int32_t index = -1;
    for (int32_t k = 0; k < boxes.Count(); ++k) {
        if (boxes[k]->id == cfgId) {
            index = k;
        }
    }
    if (index < 0) {
        return Wire::ActivityBoxRefusal::kNoSuch;
    }
    ActivityClaims& claims = player.State<Activities>().claims[activity->id];
    if (BitWords::Has(claims.boxes, index)) {
        return Wire::ActivityBoxRefusal::kClaimedBefore;
    }
    // The score is the sum of `Total` over the claimed tasks, and a box does not use it up. Tasks
    // worth 10 and 20 make 30, which opens every box that needs 30 or less. A claimed task whose
    // row is no longer in the table adds nothing.
    int32_t score = 0;
    for (const int32_t claimed : claims.tasks) {
        if (const Row<DBConfig::ActivityTask> task = DBConfig::ActivityTask::Get(claimed)) {
            score += task->Total;
        }
    }
    const Row<DBConfig::ActivityTaskTotal> box = boxes[index];
    if (score < box->NeedTotal) {
        return Wire::ActivityBoxRefusal::kNotReached;
    }
    const std::vector<Wire::Item> rewards =
        ActivityPairs({{box->Item1, box->Item1Num}, {box->Item2, box->Item2Num}, {box->Item3, box->Item3Num}});
    if (!Fits(player, rewards)) {
        return Wire::ActivityBoxRefusal::kBagFull;
    }
    Give(player, rewards, kNoItemReason);
    claims.boxes = BitWords::With(claims.boxes, index);
    return 0;
}

void GetBox(Player& player, const Wire::U2G_ActivityTaskTotalGet& request)
{
    player.Send(Wire::AnswerTo(request, ActivityClaimBox(player, request.id, request.cfgId)));
}

int8_t WatchedVideo(Player& player, int32_t id, int32_t cfgId)
{
    const Row<DBConfig::ActivityTv> row = DBConfig::ActivityTv::Get(cfgId);
    if (!Running(player, id) || !row || row->ActivityId != id) {
        return Wire::ActivityTvRefusal::kNoSuch;
    }
    // One record serves the player for all video rows, so count and cool-down are shared between
    // them.
    TvRecord& tv = Tv(player);
    if (tv.count >= row->AdCount) {
        return Wire::ActivityTvRefusal::kNoneLeft;
    }
    // The first video of a day needs no wait, even right after one watched before midnight. Later
    // ones wait from the last: with an `AdCd` of 30 and a last video at 1000, 1029 is refused and
    // 1030 passes.
    if (tv.count > 0 && player.now() - tv.time < row->AdCd) {
        return Wire::ActivityTvRefusal::kCoolingDown;
    }
    // Each video gives one of the drop's rewards, by turns.
    const auto shown = DBConfig::Drop::GetView(row->Drop);
    // Stays empty when the drop has nothing to show; the video then still counts, but gives
    // nothing.
    std::vector<Wire::Item> reward;
    if (shown.Length() > 0) {
        const auto pick = shown[static_cast<int32_t>(player.random().Range(0, shown.Length()))];
        reward.push_back({.cfgId = pick[0], .num = pick[1]});
    }
    if (!Fits(player, reward)) {
        return Wire::ActivityTvRefusal::kBagFull;
    }
    Give(player, reward, kNoItemReason);
    ++tv.count;
    tv.time = player.now();
    // Reached once a day at most for a given row, since further videos are refused above: with an
    // `AdCount` of 3, the step from 2 to 3 adds the day.
    if (tv.count == row->AdCount) {
        ++tv.days;
    }
    return 0;
}

void GetTvReward(Player& player, const Wire::U2G_ActivityTvReward& request)
{
    player.Send(Wire::AnswerTo(request, WatchedVideo(player, request.id, request.cfgId)));
}

} // namespace

void RefreshActivityTasks(Player& player)
{
    Activities& state = player.State<Activities>();
    // Goes through the activities that have an entry, which `SendActivities` or a claim makes. The
    // entry of an ended activity stays in the saved state and is only passed over.
    for (auto& [id, claims] : state.claims) {
        const Row<DBConfig::Activity> activity = Running(player, id);
        if (!activity) {
            continue;
        }
        for (const auto& [day, rows] : DBConfig::ActivityTask::GetTasksByActivityId(id)) {
            for (const Row<DBConfig::ActivityTask>& task : rows) {
                const int32_t count = ActivityTaskProgress(player, claims, *task);
                // A task missing from `told` counts as changed, so it is sent once and noted. If a
                // goal goes from 2 to 3, one message with 3 goes out, and a second refresh is
                // silent.
                if (const auto told = claims.told.find(task->id); told == claims.told.end() || told->second != count) {
                    claims.told[task->id] = count;
                    player.Send(Wire::G2U_ActivityTaskInfoChange{
                        .type = kActivityFromRoleCreation, .id = id, .value = {.cfgId = task->id, .count = count}});
                }
            }
        }
    }
}

bool IsActivityRunning(Player& player, int32_t activityId)
{
    return Running(player, activityId) != nullptr;
}

DEVSERVER_FEATURE(Activity)
{
    // Login and resume take the same path, as the full sending also makes up for progress messages
    // lost with the old link.
    feature.OnLogin(LoginStage::Goals, SendActivities);
    feature.OnResume(SendActivities);
    feature.On(ActivityGetTask);
    feature.On(GetBox);
    feature.On(GetTvReward);
}

} // namespace DevServer
