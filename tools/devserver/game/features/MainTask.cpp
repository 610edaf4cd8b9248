/*
 * Runs the chain of main tasks, one at a time: shows the current task, pays its reward when
 * claimed and moves on to the next. The saved record holds the task, when it began and the
 * progress last told to the client. Login and resume send the whole record, while a refresh sends
 * only a progress that differs from the one told. Every path that tells the client a new progress
 * must therefore store it too.
 */
#include "devserver/game/features/MainTask.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/TaskWire.h"
#include "game/tables/Cond.h"
#include "game/tables/Maintask.h"

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kCondMainMapFinish = 30;

struct MainTaskProgress {
    int32_t id = 0;
    int32_t beginTime = 0;
    /// As last told to the client.
    int32_t told = 0;
    SAVED(MainTaskProgress, id, beginTime, told);
};

MainTaskProgress& MainTaskCurrent(Player& player)
{
    MainTaskProgress& task = player.State<MainTaskProgress>();
    // An id of 0 means that no task has begun: the first key of the table starts the chain, and
    // its time limit runs from now. With an empty table the id stays 0.
    if (task.id == 0 && DBConfig::Maintask::GetKeys().Count() > 0) {
        task.id = DBConfig::Maintask::GetKeys()[0];
        task.beginTime = player.now();
    }
    return task;
}

/// What the server measures: the campaign's goals. For the others the client measures itself, so they read 0.
int32_t MainTaskProgressOf(Player& player, int32_t taskId)
{
    const Row<DBConfig::Maintask> task = DBConfig::Maintask::Get(taskId);
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    if (!cond || cond->Type != kCondMainMapFinish) {
        return 0;
    }
    // The goal is a yes or no, not a count: with `Value1` 10, a finished stage of 9 reads 0, and
    // 10 or 12 reads 1.
    return FinishedStage(player) >= cond->Value1 ? 1 : 0;
}

// Needs a task whose row exists, which the claim checks first. A condition that the server does
// not measure counts as done, since its progress reads 0 here however far the client has come.
bool MainTaskIsDone(Player& player, int32_t taskId)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(DBConfig::Maintask::Get(taskId)->CondId);
    return !cond || cond->Type != kCondMainMapFinish || MainTaskProgressOf(player, taskId) >= cond->Count;
}

void SendMainTask(Player& player)
{
    MainTaskProgress& task = MainTaskCurrent(player);
    task.told = MainTaskProgressOf(player, task.id);
    player.Send(Wire::G2U_MainTaskInfo{.mainTaskId = static_cast<int16_t>(task.id),
                                       .mainTaskProcess = task.told,
                                       .mainTaskBeginTime = task.beginTime});
}

int8_t MainTaskClaim(Player& player)
{
    MainTaskProgress& task = MainTaskCurrent(player);
    const Row<DBConfig::Maintask> row = DBConfig::Maintask::Get(task.id);
    if (!row) {
        return Wire::MainTaskRefusal::kNoSuchTask;
    }
    if (!MainTaskIsDone(player, task.id)) {
        return Wire::MainTaskRefusal::kNotDone;
    }
    std::vector<Wire::Item> rewards{{row->Item, row->Num}};
    // The extra reward is offered while the time limit runs, as the client lists it: not at its last instant.
    if (row->LimitTime > 0 && player.now() - task.beginTime < row->LimitTime) {
        rewards.push_back({row->LimitItem, row->LimitNum});
    }
    Give(player, rewards, kNoItemReason);
    // The chain goes by consecutive ids. After the last one the id has no row, and further claims
    // are refused as no such task.
    ++task.id;
    task.beginTime = player.now();
    task.told = 0;
    return 0;
}

void ClaimMainTask(Player& player, const Wire::U2G_MainTaskReward& request)
{
    const int8_t result = MainTaskClaim(player);
    player.Send(Wire::AnswerTo(request, result));
    // The answer goes first, so that a change sent after it is about the new task. One is sent
    // only if that task's goal is already reached, as its told progress starts at 0.
    if (result == 0) {
        RefreshMainTask(player);
    }
}

} // namespace

void RefreshMainTask(Player& player)
{
    MainTaskProgress& task = MainTaskCurrent(player);
    const int32_t progress = MainTaskProgressOf(player, task.id);
    if (progress != task.told) {
        task.told = progress;
        player.Send(Wire::G2U_MainTaskInfoChange{.count = progress});
    }
}

namespace {

/// The snapshot replaces the client's record without redrawing the lobby's task; the change after it redraws it.
void RetellMainTask(Player& player)
{
    SendMainTask(player);
    player.Send(Wire::G2U_MainTaskInfoChange{.count = MainTaskCurrent(player).told});
}

} // namespace

DEVSERVER_FEATURE(MainTask)
{
    feature.OnLogin(LoginStage::Goals, SendMainTask);
    feature.OnResume(RetellMainTask);
    feature.On(ClaimMainTask);
}

} // namespace DevServer
