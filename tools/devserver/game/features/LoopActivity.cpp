/*
 * Runs a weekly event for the player: tasks to claim, exchanges, a board of lantern boxes with a
 * big prize, and milestones for draws. Progress lives in the saved `LoopRound`, reached through
 * `Round`, which starts it afresh when the week changes. Handlers for claims, trades and boxes
 * first look for a request already served, then run the checks, change the bag and the round, keep
 * the success and answer. `SendRound` tells the whole state, and `RefreshLoopTasks` later tells
 * only the tasks whose progress differs from what was last told.
 */
#include "devserver/game/features/LoopActivity.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/LoopActivityWire.h"
#include "game/tables/Cond.h"
#include "game/tables/LoopActivity.h"
#include "game/tables/LoopActivityBox.h"
#include "game/tables/LoopActivityExchange.h"
#include "game/tables/LoopActivityGacha.h"
#include "game/tables/LoopActivityGachatotal.h"
#include "game/tables/LoopActivityTask.h"

#include <algorithm>
#include <set>
#include <utility>

namespace DevServer {

using DBConfig::Row;

/// What the player did in the event's current round. A new round starts it again.
struct LoopRound {
    /// The week of the round, by the server's count.
    int32_t week = -1;
    // Tasks claimed in this round, by id, apart from the daily ones.
    std::set<int32_t> tasks;
    /// Daily tasks: the server day of their claim.
    std::map<int32_t, int32_t> dailyTasks;
    // How often each exchange was made, by its row.
    std::map<int32_t, int32_t> exchanges;
    /// Items spent on exchanges.
    std::map<int32_t, int32_t> spent;
    // The level of the lantern board; `ChooseReward` raises it.
    int32_t level = 1;
    // The boxes opened on the present board, each with its place and the index of the element it
    // held.
    std::vector<Wire::LoopActivityBox> boxes;
    // Set when the big prize is found. No more boxes open until the player has chosen a reward for
    // it.
    bool bigReward = false;
    /// Task progress as last told to the client.
    std::map<int32_t, int32_t> told;
    /// The items drawn from each of the round's gachas, and the milestones claimed.
    std::map<int32_t, Wire::LoopActivityGacha> gachas;
    SAVED(LoopRound, week, tasks, dailyTasks, exchanges, spent, level, boxes, bigReward, told, gachas);
};

namespace {

// The `Type` of a task that can be claimed once each server day instead of once in the round.
constexpr int32_t kLoopActivityDaily = 1;

// Results from 0 up are successes, and `KeepLoopServed` relies on that to keep both of these.
constexpr int8_t kBoxOpened = 0;
constexpr int8_t kBoxBigPrize = 1;

/// The round that runs now: the table's first loop, a week long from Monday's midnight. The event never pauses here,
/// so that the lobby always has it.
Row<DBConfig::LoopActivity> RunningLoop()
{
    // The table may be empty, and then there is no loop; callers test the row before they use it.
    const auto keys = DBConfig::LoopActivity::GetKeys();
    return keys.Count() > 0 ? DBConfig::LoopActivity::Get(keys[0]) : nullptr;
}

// The week is compared on each access, so no timer is needed to end a round. Code that read the
// state directly could still see last week's claims and counts.
LoopRound& Round(Player& player)
{
    LoopRound& round = player.State<LoopRound>();
    if (round.week != player.thisWeek()) {
        // Everything goes back to its defaults, the level to 1 included; the week is set after
        // this, as the reset puts it back to -1.
        round = LoopRound{};
        round.week = player.thisWeek();
    }
    return round;
}

/// The festival's tracked requests share one slot of those served, under the first's id: its pages send one at a
/// time, so the first of any of them after a resume is the one that may repeat the last served, however late it
/// comes.
constexpr int32_t kLoopActivityServed = Wire::U2G_LoopActivityTaskGet::kId;

/// What a festival's request asks for: its kind, in this round, of a row, at a lantern's place or a reward's index.
template <class Request>
int64_t LoopServedKey(Player& player, int32_t cfgId, int32_t detail)
{
    // The kind is part of the key because all kinds share one slot. The week is part of it so that
    // a claim of the same row in a new round is not taken for a repeat of the old one.
    return ServedKey({Request::kId, Round(player).week, cfgId, detail});
}

/// The answer to the served request that this one repeats, when it comes first after a resume.
template <class Request>
std::optional<ServedAnswer> Repeated(Player& player, int32_t cfgId, int32_t detail = 0)
{
    return RepeatedServed(player, kLoopActivityServed, LoopServedKey<Request>(player, cfgId, detail),
                          ResendWindow::UntilTheNext);
}

/// Keeps a request that succeeded as the last one served, with its result and what a lantern held.
template <class Request>
void KeepLoopServed(Player& player, int32_t cfgId, int8_t result, int32_t detail = 0, int8_t index = 0)
{
    // A refusal is not kept: the same request sent again runs through the checks anew, and may
    // succeed by then.
    if (result >= 0) {
        KeepServed(player, kLoopActivityServed, LoopServedKey<Request>(player, cfgId, detail),
                   {.result = result, .detail = index});
    }
}

void SendRound(Player& player);

/// The answer to a request served already, and the round after it: the round told as the session resumed already
/// held what the answer adds.
template <class Answer>
void AnswerAgain(Player& player, const Answer& answer)
{
    // The answer goes first, so that the totals in the round come last and replace whatever the
    // client added for it.
    player.Send(answer);
    SendRound(player);
}

bool IsClaimed(Player& player, LoopRound& round, const DBConfig::LoopActivityTask& task)
{
    if (task.Type == kLoopActivityDaily) {
        // Only the day of the last claim is kept. A task claimed on day 12 counts as claimed while
        // today is 12, and opens again on day 13 with nothing to clear.
        const auto claimed = round.dailyTasks.find(task.id);
        return claimed != round.dailyTasks.end() && claimed->second == player.today();
    }
    return round.tasks.contains(task.id);
}

int32_t TaskProgress(Player& player, LoopRound& round, const DBConfig::LoopActivityTask& task)
{
    // A claimed task is told with a special value in place of its count, so one number carries
    // both progress and claim.
    return IsClaimed(player, round, task) ? kClaimedProgress : GoalProgress(player, task.CondId);
}

/// The pair's item, when it has one: [item, count].
void AddPair(std::vector<Wire::Item>& items, OrvenKit::TArrayView<int32_t> pair)
{
    if (pair.Length() >= 2 && pair[0] > 0 && pair[1] > 0) {
        items.push_back({.cfgId = pair[0], .num = pair[1]});
    }
}

std::vector<Wire::Item> PairsOf(OrvenKit::TArrayView2D<int32_t> pairs)
{
    std::vector<Wire::Item> items;
    for (int32_t i = 0; i < pairs.Length(); ++i) {
        AddPair(items, pairs[i]);
    }
    return items;
}

std::vector<Wire::Item> PairAt(OrvenKit::TArrayView2D<int32_t> pairs, int32_t index)
{
    std::vector<Wire::Item> items;
    // The index is not checked here, so callers pass one inside the view. A pair that names no
    // item gives an empty list, which fits and grants nothing.
    AddPair(items, pairs[index]);
    return items;
}

// Tells the loop and its end, then tasks, exchanges, the lantern board and gachas, each in a
// message of its own. Sends nothing when no loop runs.
void SendRound(Player& player)
{
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    if (!loop) {
        return;
    }
    LoopRound& round = Round(player);
    player.Send(Wire::G2U_LoopActivityInfo{.loop = static_cast<uint16_t>(loop->id), .endTime = player.nextMonday()});

    Wire::G2U_LoopActivityTaskInfo tasks;
    // Rebuilt together with the list sent below, so that `RefreshLoopTasks` compares with exactly
    // what the client was told.
    round.told.clear();
    for (const Row<DBConfig::LoopActivityTask> task : DBConfig::LoopActivityTask::All()) {
        if (task->LoopId == loop->id) {
            const int32_t count = TaskProgress(player, round, *task);
            round.told[task->id] = count;
            tasks.list.push_back({.cfgId = task->id, .count = count});
        }
    }
    player.Send(tasks);

    Wire::G2U_LoopActivityExchangeInfo exchanges;
    for (const auto& [id, count] : round.exchanges) {
        exchanges.info.push_back({.cfgId = id, .count = count});
    }
    for (const auto& [id, count] : round.spent) {
        exchanges.item.push_back({.cfgId = id, .count = count});
    }
    player.Send(exchanges);

    player.Send(Wire::G2U_LoopActivityBoxInfo{
        .level = static_cast<int8_t>(round.level), .box = round.boxes, .bigReward = round.bigReward});
    Wire::G2U_LoopActivityGachaInfo gachas;
    for (const auto& [id, gacha] : round.gachas) {
        gachas.list.push_back(gacha);
    }
    player.Send(gachas);
}

void SendRoundOnRequest(Player& player, const Wire::U2G_LoopActivityInfo& /*request*/)
{
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    // Answers with the loop and its end alone, not the player's round; both are 0 when no loop
    // runs.
    player.Send(Wire::G2U_LoopActivityInfo{.loop = static_cast<uint16_t>(loop ? loop->id : 0),
                                           .endTime = loop ? player.nextMonday() : 0});
}

int8_t ClaimTask(Player& player, int32_t cfgId)
{
    const Row<DBConfig::LoopActivityTask> task = DBConfig::LoopActivityTask::Get(cfgId);
    // Left null when the task is missing, so the one test of `cond` below covers a missing task
    // and a missing condition. `task` may be read after it.
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    if (!cond) {
        return Wire::LoopTaskRefusal::kNoSuchRow;
    }
    if (!loop) {
        return Wire::LoopTaskRefusal::kNotRunning;
    }
    if (task->LoopId != loop->id) {
        return Wire::LoopTaskRefusal::kOtherLoop;
    }
    LoopRound& round = Round(player);
    if (IsClaimed(player, round, *task)) {
        return Wire::LoopTaskRefusal::kClaimed;
    }
    // With a `Count` of 5, a progress of 4 is refused and 5 passes.
    if (GoalProgress(player, task->CondId) < cond->Count) {
        return Wire::LoopTaskRefusal::kNotReached;
    }
    std::vector<Wire::Item> rewards;
    for (const auto [item, num] : {std::pair{task->Item1, task->Item1Num}, std::pair{task->Item2, task->Item2Num},
                                   std::pair{task->Item3, task->Item3Num}, std::pair{task->Item4, task->Item4Num}}) {
        // A reward column with item or count 0 is unused.
        if (item > 0 && num > 0) {
            rewards.push_back({.cfgId = item, .num = num});
        }
    }
    // Asked before anything is given, as `Give` adds without looking at room. A refusal leaves the
    // task open to claim later.
    if (!Fits(player, rewards)) {
        return Wire::LoopTaskRefusal::kBagFull;
    }
    Give(player, rewards, kNoItemReason);
    if (task->Type == kLoopActivityDaily) {
        round.dailyTasks[task->id] = player.today();
    } else {
        round.tasks.insert(task->id);
    }
    // The answer already tells the client of the claim. With the value noted here,
    // `RefreshLoopTasks` finds no difference and sends no change for it.
    round.told[task->id] = kClaimedProgress;
    return 0;
}

void LoopActivityGetTask(Player& player, const Wire::U2G_LoopActivityTaskGet& request)
{
    // Must come before `ClaimTask`, which would answer a repeated claim with `kClaimed` although
    // the first one succeeded.
    if (const auto last = Repeated<Wire::U2G_LoopActivityTaskGet>(player, request.cfgId)) {
        AnswerAgain(player, Wire::AnswerTo(request, static_cast<int8_t>(last->result)));
        return;
    }
    const int8_t result = ClaimTask(player, request.cfgId);
    KeepLoopServed<Wire::U2G_LoopActivityTaskGet>(player, request.cfgId, result);
    player.Send(Wire::AnswerTo(request, result));
}

int8_t Trade(Player& player, int32_t cfgId)
{
    const Row<DBConfig::LoopActivityExchange> row = DBConfig::LoopActivityExchange::Get(cfgId);
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    if (!row) {
        return Wire::LoopExchangeRefusal::kNoSuchRow;
    }
    if (!loop) {
        return Wire::LoopExchangeRefusal::kNotRunning;
    }
    if (row->LoopId != loop->id) {
        return Wire::LoopExchangeRefusal::kOtherLoop;
    }
    LoopRound& round = Round(player);
    // The unlock is measured by what the player has spent on exchanges in this round, not by what
    // the bag holds. A pair of item and 100 opens the row once 100 of that item have gone into
    // trades.
    for (const Wire::Item& need : PairsOf(row->Unlock)) {
        if (round.spent[need.cfgId] < need.num) {
            return Wire::LoopExchangeRefusal::kLocked;
        }
    }
    // Looking the count up creates it at 0. `Exchange` removes that record again when the trade is
    // refused.
    int32_t& made = round.exchanges[row->id];
    // A `LimitNum` of 0 means no limit. With a limit of 3, the trade after the third is refused.
    if (row->LimitNum != 0 && made >= row->LimitNum) {
        return Wire::LoopExchangeRefusal::kUsedUp;
    }
    const std::vector<Wire::Item> costs = PairsOf(row->CostItem);
    const std::vector<Wire::Item> goods = PairsOf(row->GetItem);
    // Room is judged while the price is still in the bag, so a cell that the payment would free
    // does not count.
    if (!Fits(player, goods)) {
        return Wire::LoopExchangeRefusal::kBagFull;
    }
    // The last check, because it is the first step that changes anything: a trade refused earlier
    // has cost nothing.
    if (!Pay(player, costs, kNoItemReason)) {
        return Wire::LoopExchangeRefusal::kTooLittle;
    }
    Give(player, goods, kNoItemReason);
    ++made;
    for (const Wire::Item& cost : costs) {
        // Raises the amounts that other rows' unlocks are compared with.
        round.spent[cost.cfgId] += cost.num;
    }
    return 0;
}

void Exchange(Player& player, const Wire::U2G_LoopActivityExchange& request)
{
    if (const auto last = Repeated<Wire::U2G_LoopActivityExchange>(player, request.cfgId)) {
        AnswerAgain(player, Wire::AnswerTo(request, static_cast<int8_t>(last->result)));
        return;
    }
    const int8_t result = Trade(player, request.cfgId);
    KeepLoopServed<Wire::U2G_LoopActivityExchange>(player, request.cfgId, result);
    if (result != 0) {
        // A refused trade leaves no record behind.
        LoopRound& round = Round(player);
        // `SendRound` lists each record, so one at 0 would be told to the client. A count from
        // earlier trades is above 0 and stays, for example when the limit is reached.
        if (const auto found = round.exchanges.find(request.cfgId);
            found != round.exchanges.end() && found->second == 0) {
            round.exchanges.erase(found);
        }
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// The board's first element is its level's big prize. Each box holds one of the elements not yet found, at random.
int8_t LoopActivityOpenBox(Player& player, int32_t cfgId, int32_t pos, int8_t& found)
{
    const Row<DBConfig::LoopActivityBox> row = DBConfig::LoopActivityBox::Get(cfgId);
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    if (!row) {
        return Wire::LanternRefusal::kNoSuchRow;
    }
    if (!loop || row->LoopId != loop->id) {
        return Wire::LanternRefusal::kOtherLoop;
    }
    LoopRound& round = Round(player);
    // A board is opened only at its own level, neither ahead of it nor after it.
    if (row->Level != round.level) {
        return Wire::LanternRefusal::kNotTheLevel;
    }
    if (round.bigReward) {
        return Wire::LanternRefusal::kChooseFirst;
    }
    // The board has as many places as elements, so the length of `Item` bounds both.
    if (pos < 0 || pos >= row->Item.Length()) {
        return Wire::LanternRefusal::kNoSuchPlace;
    }
    std::set<int32_t> taken;
    for (const Wire::LoopActivityBox& box : round.boxes) {
        if (box.pos == pos) {
            return Wire::LanternRefusal::kOpenedBefore;
        }
        // Place and element are separate numbers: the box at place 3 may have held element 7. The
        // place is refused if used, and the element is kept out of the draw.
        taken.insert(box.index);
    }
    std::vector<int32_t> left;
    for (int32_t index = 0; index < row->Item.Length(); ++index) {
        if (!taken.contains(index)) {
            left.push_back(index);
        }
    }
    if (left.empty()) {
        return Wire::LanternRefusal::kOpenedBefore;
    }
    // The draw picks a position in `left`, not an element. With elements 0 to 4 and 1 and 3 taken,
    // `left` is 0, 2, 4, and a draw of 1 gives element 2. No element can come twice on one board.
    const int32_t index = left[static_cast<size_t>(player.random().Range(0, static_cast<int32_t>(left.size())))];
    const std::vector<Wire::Item> goods = PairAt(row->Item, index);
    if (!Fits(player, goods)) {
        return Wire::LanternRefusal::kBagFull;
    }
    // A box costs at least one of its item, even when the row's count is 0.
    if (!Pay(player, {{.cfgId = row->CostItem, .num = std::max(1, row->CostItemNum)}}, kNoItemReason)) {
        return Wire::LanternRefusal::kNoKey;
    }
    Give(player, goods, kNoItemReason);
    // Set on success only; a refusal leaves the caller's 0 in the answer.
    found = static_cast<int8_t>(index);
    round.boxes.push_back({.pos = static_cast<int8_t>(pos), .index = found});
    if (index == 0) {
        // Holds the board as it is until `ChooseReward` clears it, even with boxes still closed.
        round.bigReward = true;
        return kBoxBigPrize;
    }
    return kBoxOpened;
}

void Open(Player& player, const Wire::U2G_LoopActivityBoxOpen& request)
{
    // The place is part of the key, so opening another box of the same board is a new request.
    if (const auto last = Repeated<Wire::U2G_LoopActivityBoxOpen>(player, request.cfgId, request.pos)) {
        // Gives the element kept from the first opening; running the request again would find the
        // place already opened.
        AnswerAgain(player, Wire::AnswerTo(request, {.index = static_cast<int8_t>(last->detail),
                                                     .result = static_cast<int8_t>(last->result)}));
        return;
    }
    int8_t index = 0;
    const int8_t result = LoopActivityOpenBox(player, request.cfgId, request.pos, index);
    KeepLoopServed<Wire::U2G_LoopActivityBoxOpen>(player, request.cfgId, result, request.pos, index);
    player.Send(Wire::AnswerTo(request, {.index = index, .result = result}));
}

int8_t ChooseReward(Player& player, int32_t cfgId, int32_t index)
{
    const Row<DBConfig::LoopActivityBox> row = DBConfig::LoopActivityBox::Get(cfgId);
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    if (!row) {
        return Wire::LanternRewardRefusal::kNoSuchRow;
    }
    if (!loop || row->LoopId != loop->id) {
        return Wire::LanternRewardRefusal::kOtherLoop;
    }
    LoopRound& round = Round(player);
    if (!round.bigReward) {
        return Wire::LanternRewardRefusal::kNoBigPrize;
    }
    // Rewards of the present level or a lower one may be chosen, those of a higher one not yet.
    if (row->Level > round.level) {
        return Wire::LanternRewardRefusal::kLocked;
    }
    // The index is tested before it is used to read the pair, so the order of these conditions
    // matters.
    if (index < 0 || index >= row->LevelItem.Length() || row->LevelItem[index].Length() < 2) {
        return Wire::LanternRewardRefusal::kNoSuchReward;
    }
    const std::vector<Wire::Item> goods = PairAt(row->LevelItem, index);
    if (!Fits(player, goods)) {
        return Wire::LanternRewardRefusal::kBagFull;
    }
    Give(player, goods, kNoItemReason);
    // The level rises only if this loop has a row for the next one; after the last level the same
    // board starts over.
    for (const Row<DBConfig::LoopActivityBox> next : DBConfig::LoopActivityBox::All()) {
        if (next->LoopId == loop->id && next->Level == round.level + 1) {
            ++round.level;
            // Needed for more than speed: `round.level` has just changed, so going on could match
            // the row after next. From level 1, rows for 2 and 3 in that order would lead to 3.
            break;
        }
    }
    // Every place is closed again and all elements are back in the draw for the next board.
    round.boxes.clear();
    round.bigReward = false;
    return 0;
}

void Choose(Player& player, const Wire::U2G_LoopActivityBoxReward& request)
{
    // The index is part of the key, so only the same choice from the same row counts as a repeat.
    if (const auto last = Repeated<Wire::U2G_LoopActivityBoxReward>(player, request.cfgId, request.index)) {
        AnswerAgain(player, Wire::AnswerTo(request, static_cast<int8_t>(last->result)));
        return;
    }
    const int8_t result = ChooseReward(player, request.cfgId, request.index);
    KeepLoopServed<Wire::U2G_LoopActivityBoxReward>(player, request.cfgId, result, request.index);
    player.Send(Wire::AnswerTo(request, result));
}

int8_t ClaimMilestone(Player& player, int32_t cfgId)
{
    const Row<DBConfig::LoopActivityGachatotal> row = DBConfig::LoopActivityGachatotal::Get(cfgId);
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    // `Index` counts from 1 and names a bit of `reward`, so it has to lie within the width of the
    // mask. This runs before any bit is touched.
    if (!row || row->Index < 1 || row->Index > BitWords::kWidth<int32_t>) {
        return Wire::DrawMilestoneRefusal::kNoSuchRow;
    }
    if (!loop) {
        return Wire::DrawMilestoneRefusal::kNotRunning;
    }
    if (row->LoopId != loop->id) {
        return Wire::DrawMilestoneRefusal::kOtherLoop;
    }
    Wire::LoopActivityGacha& gacha = Round(player).gachas[row->GachaId];
    // The record may have just been created by the lookup, and it is sent to the client as it
    // stands, so it needs its id.
    gacha.gachaId = row->GachaId;
    // The milestone with `Index` 3 is bit 2.
    if (BitWords::Has(gacha.reward, row->Index - 1)) {
        return Wire::DrawMilestoneRefusal::kClaimed;
    }
    // The count is what `CountLoopDraws` has added up in this round.
    if (gacha.count < row->NeedTotal) {
        return Wire::DrawMilestoneRefusal::kNotReached;
    }
    std::vector<Wire::Item> rewards;
    for (const auto [item, num] : {std::pair{row->Item1, row->Item1Num}, std::pair{row->Item2, row->Item2Num},
                                   std::pair{row->Item3, row->Item3Num}}) {
        if (item > 0 && num > 0) {
            rewards.push_back({.cfgId = item, .num = num});
        }
    }
    if (!Fits(player, rewards)) {
        return Wire::DrawMilestoneRefusal::kBagFull;
    }
    Give(player, rewards, kNoItemReason);
    // Sets this milestone's bit and keeps those of the others.
    gacha.reward = BitWords::With(gacha.reward, row->Index - 1);
    return 0;
}

void ClaimDraws(Player& player, const Wire::U2G_LoopActivityGachaTotalReward& request)
{
    // This request is not among those kept as served: a milestone asked for again is answered from
    // its bit, with `kClaimed`.
    player.Send(Wire::AnswerTo(request, ClaimMilestone(player, request.cfgId)));
}

} // namespace

// Adds drawn items to the round's count for a gacha, which `ClaimMilestone` compares with its
// goals. Gachas that no row of the running loop names are ignored. A count of 5 and a call with 10
// items give 15.
void CountLoopDraws(Player& player, int32_t gachaId, int32_t items)
{
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    if (!loop) {
        return;
    }
    for (const Row<DBConfig::LoopActivityGacha> row : DBConfig::LoopActivityGacha::All()) {
        if (row->LoopId != loop->id) {
            continue;
        }
        for (const int32_t id : row->GachaId) {
            if (id == gachaId) {
                Wire::LoopActivityGacha& gacha = Round(player).gachas[gachaId];
                gacha.gachaId = gachaId;
                gacha.count += items;
                // Ends at the first match, so a gacha named by several rows is counted once.
                return;
            }
        }
    }
}

// Sends one change for each task whose progress is not what the client last heard, and nothing for
// the rest. A daily task claimed yesterday differs too, since its progress is no longer the
// claimed value.
void RefreshLoopTasks(Player& player)
{
    const Row<DBConfig::LoopActivity> loop = RunningLoop();
    if (!loop) {
        return;
    }
    LoopRound& round = Round(player);
    for (const Row<DBConfig::LoopActivityTask> task : DBConfig::LoopActivityTask::All()) {
        if (task->LoopId != loop->id) {
            continue;
        }
        const int32_t count = TaskProgress(player, round, *task);
        // A task missing from `told` counts as changed. As a new round starts with `told` empty,
        // all of the loop's tasks are then told again.
        if (const auto told = round.told.find(task->id); told == round.told.end() || told->second != count) {
            round.told[task->id] = count;
            player.Send(Wire::G2U_LoopActivityTaskInfoChange{.value = {.cfgId = task->id, .count = count}});
        }
    }
}

DEVSERVER_FEATURE(LoopActivity)
{
    feature.OnLogin(LoginStage::Goals, SendRound);
    // Answers lost with the link leave the festival's pages as they were: they are told again.
    feature.OnResume(SendRound);
    feature.On(SendRoundOnRequest);
    feature.On(LoopActivityGetTask);
    feature.On(Exchange);
    feature.On(Open);
    feature.On(Choose);
    feature.On(ClaimDraws);
}

} // namespace DevServer
