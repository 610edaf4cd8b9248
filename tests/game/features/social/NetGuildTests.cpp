/*
 * Drives the guild manager by feeding it server messages through `Receive` and checking the state,
 * chat lines, signals, tips and log lines that result. The fixture loads small tables, creates the
 * managers and appends a word to `events` for each signal it listens to, so a test can compare
 * which signals came and in what order. Tests that need a guild call `InAGuild` first, which sends
 * the info, the home page and the member list and then empties `events`; the others start without
 * a guild, to check replies that find nothing to change.
 */
#include "devserver/wire/GuildWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/GuildMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/GuildTaskTotal.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

// Decides which branch a message takes: a quit with this code drops the whole guild, while one
// with another code only removes a member. The own entry in the member list is also found by it.
constexpr int32_t kMe = 77;

/// The player is code 77. Guild task 5 is worth 30 points; the cumulative rewards 11, 12 and 13 are at positions 0 to
/// 2, with the indexes 1 to 3.
class NetGuildTest : public ManagerTest {
protected:
    NetGuildTest()
    {
        // The texts are templates with `{0}` as the slot for a name. A message with code 2 and no
        // name first gives "Player 2" through 1000230, and 1000530 then turns that into "Player 2
        // leads".
        LoadTables({{"GuildTask", "id,cond_id,total\n5,1,30\n6,1,10\n"},
                    {"GuildTaskTotal", "id,index\n11,1\n12,2\n13,3\n"},
                    {"texts", "id,en\n1000230,Player {0}\n1000528,{0} joined\n1000529,{0} left\n1000530,{0} leads\n"
                              "1000442,Energy asked for\n1000531,Energy given\n"}});
        NetPlayer::Create();
        NetHead::Create();
        NetGuild::Create();
        NetPlayer::sharedInstance().playerData().code = kMe;
        auto& guild = Sig().Guild;
        guild.GuildChat.Add(this, [this] { events.push_back("chat"); });
        guild.GuildMemberList.Add(this, [this] { events.push_back("members"); });
        guild.GuildQuit.Add(this, [this] { events.push_back("quit"); });
        guild.GuildJoin.Add(this, [this] { events.push_back("join"); });
        guild.GuildCreate.Add(this, [this] { events.push_back("create"); });
        guild.GuildGetPowerResult.Add(this, [this] { events.push_back("collected"); });
        guild.GuildGetPower.Add(this, [this] { events.push_back("gifts"); });
        guild.GuildTaskReward.Add(this, [this] { events.push_back("task"); });
        Sig().Player.BuyEnergy.Add(this, [this] { events.push_back("energy"); });
    }
    ~NetGuildTest() override
    {
        // The managers go in the reverse order of their creation, so the guild manager goes while
        // the player and head managers still exist.
        NetGuild::Destroy();
        NetHead::Destroy();
        NetPlayer::Destroy();
    }

    static NetGuild& guild() { return NetGuild::sharedInstance(); }

    /// A guild of three: 1 leads, and 2 is listed twice.
    void InAGuild()
    {
        // This snapshot is the baseline for later checks: task 5 stands at 2, the total at 100,
        // the head count at 3, and both the red mark and a gift are waiting. Calling the helper
        // again restores all of it.
        Receive(Wire::G2U_GuildInfo{.code = 900, .ownInfo = {.task = {{5, 2}}}, .red = true});
        Receive(Wire::G2U_GuildHomePage{
            {.rewardPower = {"a gift"}, .taskTotal = 100, .guildBaseInfo = {.code = 900, .num = 3}}});
        Receive(Wire::G2U_GuildMemberList{{{.code = 1, .memberType = 1}, {.code = 2, .name = "Bo"}, {.code = 2}}, {}});
        // Drops the signals raised by the setup itself, so that a test's expected list holds only
        // what its own messages cause.
        events.clear();
    }

    // Packs each member into one number, the code times ten plus the member type: 11 is member 1
    // as leader, 20 is member 2 as an ordinary one. The list must exist, since the pointer is
    // dereferenced unchecked.
    static std::vector<int32_t> Members()
    {
        std::vector<int32_t> members;
        for (const auto& member : *guild().GetGuildMemberList()) {
            members.push_back(member->m_code * 10 + member->m_memberType);
        }
        return members;
    }

    // Needs a home page with at least one chat line; on an empty chat the index would be -1.
    static std::string LastLine()
    {
        const auto& chat = guild().GetGuildHomePageInfo()->m_chat;
        return chat[chat.Count() - 1]->m_name;
    }

    std::vector<std::string> events;
};

TEST_F(NetGuildTest, JoiningAndCreatingKeepTheGuildWithTheTasksOfTheOwnRecord)
{
    // Progress -1 stands for a task whose reward has been taken, the same value that a successful
    // task reward leaves behind, so it must survive the snapshot unchanged.
    Receive(Wire::G2U_GuildJoinSuccess{900, {.taskTotal = 40}, {.task = {{5, 3}, {6, -1}}}});
    EXPECT_EQ(guild().GetGuildInfo()->m_memberType, 0);
    EXPECT_EQ(guild().GetTaskTotalProgress(), 40);
    EXPECT_EQ(guild().GetGuildTaskProgress(5), 3);
    EXPECT_EQ(guild().GetGuildTaskProgress(6), -1);
    EXPECT_FALSE(guild().GetGuildInfo()->m_red);
    Receive(Wire::G2U_GuildRed{});
    ASSERT_TRUE(guild().GetGuildInfo()->m_red);

    // This record replaces the one from joining instead of merging with it: task 5, at 3 before,
    // is not in it and so reads 0, and the total of 40 is gone too.
    Receive(Wire::G2U_GuildCreateSuccess{901, {.task = {{6, 4}}}});
    EXPECT_FALSE(guild().GetGuildInfo()->m_red) << "a new guild has no energy waiting to be collected";
    EXPECT_EQ(guild().GetGuildInfo()->m_code, 901);
    EXPECT_EQ(guild().GetGuildInfo()->m_memberType, 1);
    EXPECT_EQ(guild().GetTaskTotalProgress(), 0) << "a new guild's home page is empty";
    EXPECT_EQ(guild().GetGuildTaskProgress(5), 0);
    EXPECT_EQ(guild().GetGuildTaskProgress(6), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"join", "create"}));

    guild().Init();
    EXPECT_FALSE(guild().GetGuildInfo());
    EXPECT_EQ(guild().GetGuildTaskProgress(6), 0);
}

TEST_F(NetGuildTest, ALookAtTheOwnGuildOpensItsOwnDetailsAndAtAnotherTheOthers)
{
    InAGuild();
    // `InAGuild` clears only `events`, so the window list is emptied separately before the two
    // looks.
    windows().opened.clear();
    Receive(Wire::G2U_GuildLook{{.base = {.code = 900}}});
    Receive(Wire::G2U_GuildLook{{.base = {.code = 901}}});
    EXPECT_EQ(windows().opened, (std::vector<std::string>{"GuildDetailWindow", "GuildOtherDetailWindow"}));
}

TEST_F(NetGuildTest, MemberEventsBecomeLinesOfTheChat)
{
    InAGuild();
    Receive(Wire::G2U_GuildQuit{2, "Bo"});
    EXPECT_EQ(LastLine(), "Bo left");
    // One quit removes one entry, so of the two entries with code 2 one remains, and the head
    // count falls from 3 to 2.
    EXPECT_EQ(Members(), (std::vector<int32_t>{11, 20}));
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_guildBaseInfo->m_num, 2);

    Receive(Wire::G2U_GuildJoin{"Cy", 3});
    EXPECT_EQ(LastLine(), "Cy joined");
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_guildBaseInfo->m_num, 3);

    // Both sides of the change are checked: the old leader goes from 11 to 10 and the new one from
    // 20 to 21. The list still has two entries here, as the join raised the head count without
    // adding a member.
    Receive(Wire::G2U_GuildChangeChairMan{2, ""});
    EXPECT_EQ(LastLine(), "Player 2 leads") << "a member without a name is named by the code";
    EXPECT_EQ(Members(), (std::vector<int32_t>{10, 21}));
    EXPECT_EQ(events, (std::vector<std::string>{"members", "chat", "members", "chat", "chat", "members"}));
}

TEST_F(NetGuildTest, LeavingForgetsTheGuild)
{
    InAGuild();
    EXPECT_EQ(guild().GetTaskTotalProgress(), 100);
    // The player's own quit raises only the quit signal, with no chat line or member update,
    // because the data behind those is gone.
    Receive(Wire::G2U_GuildQuit{kMe, "Me"});
    EXPECT_EQ(guild().GetTaskTotalProgress(), 0) << "the task window's score, and what its rewards' badges read";
    EXPECT_FALSE(guild().GetGuildInfo());
    EXPECT_FALSE(guild().GetGuildHomePageInfo());
    EXPECT_FALSE(guild().GetGuildMemberList());
    EXPECT_EQ(events, std::vector<std::string>{"quit"});

    // Without a home page or a member list another member's events change nothing.
    Receive(Wire::G2U_GuildQuit{2, "Bo"});
    Receive(Wire::G2U_GuildJoin{"Cy", 3});
    Receive(Wire::G2U_GuildChangeChairMan{2, "Bo"});
    EXPECT_EQ(events, std::vector<std::string>{"quit"});
}

TEST_F(NetGuildTest, AHomePageWithGiftsOffersThemToCollect)
{
    // The chat signal comes on both pages, but the gifts signal follows it only when the page
    // carries gifts, so the second, empty page adds just "chat".
    Receive(Wire::G2U_GuildHomePage{{.rewardPower = {"a gift"}}});
    Receive(Wire::G2U_GuildHomePage{{}});
    EXPECT_EQ(events, (std::vector<std::string>{"chat", "gifts", "chat"}));
}

TEST_F(NetGuildTest, CollectingEnergyClearsTheGiftsWhateverTheResult)
{
    // The values are typed as `int8_t` because braces around a message reject a narrowing
    // conversion from a non-constant `int`. Each round calls `InAGuild` again, otherwise the
    // second would find the mark and the gifts already cleared.
    for (const int8_t result : {int8_t{-1}, int8_t{0}}) {
        // Widened to `int` so that the trace prints a number and not a character.
        SCOPED_TRACE(int{result});
        InAGuild();
        Receive(Wire::G2U_GuildPowerRewardResult{result});
        EXPECT_FALSE(guild().GetGuildInfo()->m_red);
        EXPECT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 0);
        EXPECT_EQ(events, (std::vector<std::string>{"collected", "energy"}));
    }
    Receive(Wire::G2U_GuildRed{});
    EXPECT_TRUE(guild().GetGuildInfo()->m_red);

    // A nonzero result leaves the count of requests at 0; only the result 0 raises it to 1.
    Receive(Wire::G2U_GuildPowerApplyResult{1});
    EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyCount, 0);
    Receive(Wire::G2U_GuildPowerApplyResult{0});
    EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyCount, 1);
}

// An accepted request for energy is told, and the wait for the next counts from it; the player's own chat line is
// dated a second before now, so that it shows as sent.
TEST_F(NetGuildTest, AnAcceptedRequestForEnergyIsToldAndTimedFromNowAndTheOwnChatLineIsDated)
{
    constexpr int32_t kNow = 1'700'000'000;
    GameTime::SetServerTime(kNow);
    InAGuild();
    ShownTips tips;
    // The refusal comes first, while the time is still 0, so that a tip or a time set on failure
    // could not be mistaken for the effect of the accepted request.
    Receive(Wire::G2U_GuildPowerApplyResult{1});
    EXPECT_TRUE(tips.Take().empty());
    EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyTime, 0);
    Receive(Wire::G2U_GuildPowerApplyResult{0});
    EXPECT_EQ(tips.Take(), ShownTips::Only("Energy asked for"));
    EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyTime, kNow);

    Receive(Wire::G2U_GuildChat{4});
    const auto& chat = guild().GetGuildHomePageInfo()->m_chat;
    // Stops the test before `Count() - 1` is used as an index into an empty list.
    ASSERT_GT(chat.Count(), 0);
    EXPECT_EQ(chat[chat.Count() - 1]->m_code, kMe);
    EXPECT_EQ(chat[chat.Count() - 1]->m_time, kNow - 1);
}

TEST_F(NetGuildTest, EnergyGivenAnswersTheOldestRequestFirst)
{
    Receive(Wire::G2U_GuildInfo{.code = 900});
    Receive(Wire::G2U_GuildHomePage{{.power = {{.name = "Ann"}, {.name = "Bo"}, {.name = "Cy"}}}});
    ShownTips tips;
    // The reply names no request, so the manager takes the one at the front: Ann leaves, and Bo
    // and Cy move up in their order.
    Receive(Wire::G2U_GuildPowerGiftResult{});
    EXPECT_EQ(tips.Take(), ShownTips::Only("Energy given"));
    const auto& waiting = guild().GetGuildHomePageInfo()->m_power;
    ASSERT_EQ(waiting.Count(), 2);
    EXPECT_EQ(waiting[0]->m_name, "Bo");
    EXPECT_EQ(waiting[1]->m_name, "Cy");
}

TEST_F(NetGuildTest, RepliesThatFindNoGuildAreLoggedAndStillReachTheWindows)
{
    int32_t signals = 0;
    auto& sig = Sig().Guild;
    // The four signals can share one loop because `auto*` deduces a single pointer type for them.
    // The fixture does not record these, so they are counted here.
    for (auto* signal :
         {&sig.GuildApplyPowerResult, &sig.GuildSendPowerResult, &sig.GuildTaskTotalReward, &sig.GuildSet}) {
        signal->Add(this, [&] { ++signals; });
    }
    Receive(Wire::G2U_GuildPowerApplyResult{0});
    Receive(Wire::G2U_GuildPowerGiftResult{});
    Receive(Wire::G2U_GuildTaskTotalResult{11, 0});
    Receive(Wire::G2U_GuildTaskGroupRefresh{2});
    Receive(Wire::G2U_GuildSet{3, {}});
    Receive(Wire::G2U_GuildChat{4});
    Receive(Wire::G2U_GuildTaskRewardResult{5, 0});
    Receive(Wire::G2U_GuildPowerRewardResult{0});
    EXPECT_EQ(signals, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"chat", "task", "collected", "energy"}));
    EXPECT_EQ(log.Take("without G2U_GuildInfo"), 3);
    EXPECT_EQ(log.Take("without a home page"), 3);
    EXPECT_EQ(log.Take("without a request for energy"), 1);
    // Task progress is kept apart from the guild's info: the reward is noted as taken even though
    // no guild was received.
    EXPECT_EQ(guild().GetGuildTaskProgress(5), -1);
}

TEST_F(NetGuildTest, TasksAddTheirPointsAndCumulativeRewardsSetTheirPositionsBit)
{
    InAGuild();
    // Task 6 is absent from the snapshot, so this count creates its entry, while the next one
    // overwrites the 2 of task 5 with 3 and does not add up to 5.
    Receive(Wire::G2U_GuildTaskCond{6, 7});
    Receive(Wire::G2U_GuildTaskCond{5, 3});
    // A failed reward must leave the count at 3; the later success sets it to -1 and adds the
    // task's 30 points, 100 + 30 = 130.
    Receive(Wire::G2U_GuildTaskRewardResult{5, -2});
    EXPECT_EQ(guild().GetGuildTaskProgress(5), 3) << "the count told replaces the snapshot's";
    Receive(Wire::G2U_GuildTaskRewardResult{5, 0});
    EXPECT_EQ(guild().GetGuildTaskProgress(5), -1);
    EXPECT_EQ(guild().GetGuildTaskProgress(6), 7);
    EXPECT_EQ(guild().GetTaskTotalProgress(), 130);

    struct Case {
        int32_t cfgId;
        int8_t result;
        std::vector<bool> claimed;
    };
    // The cases build on one another, so their order matters. Reward 13 has index 3 and sets
    // position 2; the failed 11 and the unknown 99 change nothing; the successful 11 then adds
    // position 0 and leaves position 2 set.
    for (const Case& c : {Case{13, 0, {false, false, true}}, Case{11, -1, {false, false, true}},
                          Case{99, 0, {false, false, true}}, Case{11, 0, {true, false, true}}}) {
        SCOPED_TRACE(c.cfgId);
        Receive(Wire::G2U_GuildTaskTotalResult{c.cfgId, c.result});
        std::vector<bool> claimed;
        for (const int32_t id : {11, 12, 13}) {
            claimed.push_back(guild().IsReceivedGuildTaskTotal(DBConfig::GuildTaskTotal::Get(id)));
        }
        EXPECT_EQ(claimed, c.claimed);
    }
    // An empty row counts as not received, even with bits set.
    EXPECT_FALSE(guild().IsReceivedGuildTaskTotal({}));

    Receive(Wire::G2U_GuildTaskGroupRefresh{2});
    EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_taskGroup, 2) << "the tasks the window lists";
}

TEST_F(NetGuildTest, EachOfTheEightCumulativeRewardsKeepsItsOwnBit)
{
    // Replaces the fixture's three rows with eight, so that the last position, 7, is reached as
    // well.
    LoadTables({{"GuildTaskTotal", "id,index\n11,1\n12,2\n13,3\n14,4\n15,5\n16,6\n17,7\n18,8\n"}});
    InAGuild();
    // The highest position is claimed before the lowest, which shows that the later claim keeps
    // the earlier one: as bits, 128 + 1 = 129, with the six between them unset.
    for (const int32_t claimed : {18, 11}) {
        Receive(Wire::G2U_GuildTaskTotalResult{claimed, 0});
    }
    std::vector<bool> claimed;
    for (int32_t id = 11; id <= 18; ++id) {
        claimed.push_back(guild().IsReceivedGuildTaskTotal(DBConfig::GuildTaskTotal::Get(id)));
    }
    EXPECT_EQ(claimed, (std::vector<bool>{true, false, false, false, false, false, false, true}));
}

TEST_F(NetGuildTest, RequestsCarryTheirFieldsAndTheMemberOfThePlayerIsFound)
{
    guild().RequestGuildCreate("Oaks", 3, 20, 5, 1);
    // `at(0)` throws if nothing was sent, so a missing request fails the test instead of reading
    // past the end.
    const auto create = TakeSent<Wire::U2G_GuildCreate>().at(0);
    EXPECT_EQ(create.name, "Oaks");
    EXPECT_EQ(create.icon, 3);
    EXPECT_EQ(create.setInfo.joinLevel, 20);
    EXPECT_EQ(create.setInfo.label, 5);
    EXPECT_EQ(create.setInfo.type, 1);
    EXPECT_EQ(log.Take("RequestGuildCreate name = Oaks,icon = 3,limit = 20,label = 5,type = 1"), 1);

    std::vector<int32_t> found;
    Sig().Guild.GuildSearch.Add(this, [&](const auto& list) { found.push_back(list.Count()); });
    // A search without results still raises its signal, with an empty list, so the listener
    // records one 0.
    Receive(Wire::G2U_GuildSearch{});
    EXPECT_EQ(found, std::vector<int32_t>{0});

    // Without a member list the lookup gives null. Once a list is there it matches on the code,
    // not the user id: the entry with code 77 is the second, whose user id is 9.
    EXPECT_FALSE(guild().GetMyGuildMemberInfo());
    Receive(Wire::G2U_GuildMemberList{{{.userId = 8, .code = 1}, {.userId = 9, .code = kMe}}, {}});
    EXPECT_EQ(guild().GetMyGuildMemberInfo()->m_userId, 9);
}

} // namespace
