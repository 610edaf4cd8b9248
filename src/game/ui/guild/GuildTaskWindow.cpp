/*
 * Fills two windows: one lists the guild tasks of the player's group with a bar of points and its
 * reward boxes, the other shows the items won by a guild's place. The first draws tasks and boxes
 * at once from what NetGuild holds, then requests the guild's home page; its bar and score are
 * drawn when the home page or task reward signal is raised. Each refresh reads NetGuild and the
 * tables afresh, so the window holds no copy that could go stale. The second takes a server
 * message as its argument and chooses its texts by the type of that message.
 */
#include "game/ui/guild/GuildTaskWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/GuildTask.h"
#include "game/tables/GuildTaskTotal.h"
#include "game/tables/WarGameRank.h"
#include "game/ui/UI.h"
#include "game/ui/tasks/TaskItem.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/SliderBox.h"

namespace TansyGame {

namespace {

// A format text that takes the place as its number; the two below are shown as they stand.
constexpr int32_t kTextGuildPlace = 1000720;
constexpr int32_t kTextBossRushReward = 1000717;
constexpr int32_t kTextWarGameReward = 1000718;

void ShowRewards(const Ref<CommonList>& list, const List<Shared<Msg::Item>>& items)
{
    // The callback captures this copy by value, so a cell filled after the function has returned
    // still has its list.
    const List<Shared<Msg::Item>> shown = items;
    list->SetListData<EquipItem>(shown.Count(),
                                 [shown](int32_t index, EquipItem& cell) { cell.SetData(shown[index], false); });
}

} // namespace

// -- Guild tasks -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildTaskWindow)
{
    ENGINE_FIELDS(m_TaskList, m_SliderBar, m_TxtScore, m_BoxList);
}

List<Row<DBConfig::GuildTask>> GuildTaskWindow::TaskSort(const List<Row<DBConfig::GuildTask>>& list)
{
    // The ordering is the one shared with other task lists; this callback supplies the guild's
    // progress by task id, so the result holds only for the moment of the call.
    return TaskItem::InListOrder(list, [](const Row<DBConfig::GuildTask>& task) {
        return NetGuild::sharedInstance().GetGuildTaskProgress(task->id);
    });
}

List<Row<DBConfig::GuildTask>> GuildTaskWindow::GetGuildTask()
{
    const Shared<Msg::G2U_GuildInfo>& guild = NetGuild::sharedInstance().GetGuildInfo();
    List<Row<DBConfig::GuildTask>> tasks;
    // Until the guild's info and the player's own record in it are there, the group is unknown and
    // the list stays empty.
    if (!guild || !guild->m_ownInfo) {
        return tasks;
    }
    for (const Row<DBConfig::GuildTask>& row : DBConfig::GuildTask::All()) {
        if (row->Group == guild->m_ownInfo->m_taskGroup) {
            tasks.Add(row);
        }
    }
    return TaskSort(tasks);
}

void GuildTaskWindow::OnBeforeOpen()
{
    auto& guild = Sig().Guild;
    WhileOpen(guild.GuildTaskReward.Subscribe(this, &GuildTaskWindow::OnTaskReward));
    WhileOpen(guild.GuildTaskTotalReward.Subscribe(this, &GuildTaskWindow::RefreshTaskTotal));
    WhileOpen(guild.GuildHomePageInfo.Subscribe(this, &GuildTaskWindow::SetSlider));
    RefreshTask();
    RefreshTaskTotal();
    // Sent once the subscriptions are in place, so that a GuildHomePageInfo raised in response
    // reaches SetSlider, which this method does not call itself.
    NetGuild::sharedInstance().RequestGuildHomePage();
}

void GuildTaskWindow::RefreshTask()
{
    const List<Row<DBConfig::GuildTask>> tasks = GetGuildTask();
    m_TaskList->SetListData(tasks.Count(), [tasks](int32_t index, Ref<Transform> cell) {
        if (const Ref<TaskItem> item = cell->GetComponent<TaskItem>()) {
            item->SetGuildTask(tasks[index]);
        }
    });
}

void GuildTaskWindow::RefreshTaskTotal()
{
    const int32_t score = NetGuild::sharedInstance().GetTaskTotalProgress();
    const List<Row<DBConfig::GuildTaskTotal>> boxes = DBConfig::GuildTaskTotal::All();
    // The last row sets the length of the bar, so the table must run in ascending points. With
    // rows at 20, 50 and 100, the boxes stand at 0.2, 0.5 and 1. An empty table gives 0, which the
    // division below tests for.
    const int32_t max = boxes.Count() > 0 ? boxes[boxes.Count() - 1]->NeedTotal : 0;
    m_BoxList->SetListData<SliderBox>(boxes.Count(), [boxes, score, max](int32_t index, SliderBox& cell) {
        const Row<DBConfig::GuildTaskTotal>& row = boxes[index];
        const NetGuild& guild = NetGuild::sharedInstance();
        // Points are tested before the claim. With a score of 50, a box at 80 is NotComplete,
        // while one at 40 is Received if already claimed and CanReceive if not.
        const TaskStatus status = score < row->NeedTotal                ? TaskStatus::NotComplete
                                  : guild.IsReceivedGuildTaskTotal(row) ? TaskStatus::Received
                                                                        : TaskStatus::CanReceive;
        cell.SetGuildTaskTotal(row, status);
        // The bar fills in proportion to the points, so each box stands at its own points along it.
        cell.PlaceOnBar(max > 0 ? static_cast<float>(row->NeedTotal) / static_cast<float>(max) : 0.0F);
    });
}

void GuildTaskWindow::SetSlider()
{
    const List<Row<DBConfig::GuildTaskTotal>> boxes = DBConfig::GuildTaskTotal::All();
    // Must stay the same scale as in RefreshTaskTotal, or the fill would not reach a box at the
    // points it needs: 50 of 100 fills the bar to 0.5, where the box for 50 stands.
    const int32_t max = boxes.Count() > 0 ? boxes[boxes.Count() - 1]->NeedTotal : 0;
    const int32_t score = NetGuild::sharedInstance().GetTaskTotalProgress();
    m_SliderBar->SetFillAmount(max > 0 ? static_cast<float>(score) / static_cast<float>(max) : 0.0F);
    m_TxtScore->SetText(std::to_string(score));
}

// A claimed task changes its place in the list and may change the points, so list, boxes and bar
// are all redrawn. Claiming a box leads to RefreshTaskTotal alone.
void GuildTaskWindow::OnTaskReward()
{
    RefreshTask();
    RefreshTaskTotal();
    SetSlider();
}

// -- A guild's ranking reward ----------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildRankRewardWindow)
{
    ENGINE_FIELDS(m_TxtRank, m_TxtDesc, m_ItemList);
}

void GuildRankRewardWindow::OnBeforeOpen()
{
    // Both kinds of message come in argument 0, so it is read as one type and then as the other,
    // and a null result skips that branch.
    if (const auto bossRush = GetArg<Shared<Msg::G2U_BossRushGuildRewardShow>>(0)) {
        SetBossRushReward(*bossRush);
    }
    if (const auto warGame = GetArg<Shared<Msg::G2U_WarRankRewardShow>>(0)) {
        SetWarGameReward(*warGame);
    }
}

void GuildRankRewardWindow::SetBossRushReward(const Msg::G2U_BossRushGuildRewardShow& rankReward)
{
    m_TxtRank->SetText(DBConfig::Language::GetStringFormat(kTextGuildPlace, rankReward.m_guildReward));
    m_TxtDesc->SetTextById(kTextBossRushReward);
    ShowRewards(m_ItemList, rankReward.m_rewardList);
}

void GuildRankRewardWindow::SetWarGameReward(const Msg::G2U_WarRankRewardShow& rankReward)
{
    // This message carries the id of a table row, and the place is that row's Rank, whereas the
    // boss rush message holds the number to show. Without a row, neither the texts nor the list
    // are touched.
    const Row<DBConfig::WarGameRank> row = DBConfig::WarGameRank::Get(rankReward.m_rankRewardId);
    if (!row) {
        return;
    }
    m_TxtRank->SetText(DBConfig::Language::GetStringFormat(kTextGuildPlace, row->Rank));
    m_TxtDesc->SetTextById(kTextWarGameReward);
    ShowRewards(m_ItemList, rankReward.m_rewardList);
}

} // namespace TansyGame
