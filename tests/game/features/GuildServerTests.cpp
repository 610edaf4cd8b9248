#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/Player.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/GuildMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using namespace TansyGame;
using namespace Testing;
using ::testing::ElementsAre;

namespace {

constexpr int32_t kDiamonds = 202;
constexpr int32_t kWardens = 1001;
constexpr int32_t kHour = 3600;

/// The guilds of the development server, on the sample's tables: founding costs 100 diamonds and takes a name of 2 to
/// 16 letters; three requests for energy a day, an hour apart; the Meadow Wardens have three computer players, one of
/// whom gives energy when asked, and Pip waits for a gift.
class GuildServerTest : public ManagerTest {
protected:
    GuildServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetHead::Create();
        NetGuild::Create();
        replies.Bind([this](const Msg::G2U_GuildCreateFailed& msg) { results.push_back(msg.m_reason); });
        replies.Bind([this](const Msg::G2U_GuildCreateSuccess&) { results.push_back(0); });
        replies.Bind([this](const Msg::G2U_GuildJoinFailed& msg) { results.push_back(msg.m_reason); });
        replies.Bind([this](const Msg::G2U_GuildPowerApplyResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_GuildPowerRewardResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_GuildTaskRewardResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_GuildTaskTotalResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_GuildKickOutResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_GuildChangeChairManResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_GuildQuitFailed& msg) { results.push_back(msg.m_result); });
        LogIn();
    }
    ~GuildServerTest() override
    {
        replies.Dispose();
        NetGuild::Destroy();
        NetHead::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetGuild& guild() { return NetGuild::sharedInstance(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
    static int32_t Energy() { return NetPlayer::sharedInstance().playerData().curEnergy; }

    /// The results since the last call.
    std::vector<int32_t> Results()
    {
        Exchange();
        return std::exchange(results, {});
    }

    NetMessageReg replies;
    std::vector<int32_t> results;
};

TEST_F(GuildServerTest, FoundingRefusesABadNameATakenNameAnEmptyPurseAndAPlayerInAGuild)
{
    GiveOnServer(kDiamonds, 60);
    struct Case {
        std::string_view name;
        int32_t given;
        int32_t result;
    };
    const Case cases[] = {
        {"A", 0, -3},                  // too short
        {"龙骑士龙骑士龙骑士", 0, -3}, // 18 by weight
        {"meadow WARDENS", 0, -2},     // taken, in any case
        {"Bright Oaks", 0, -4},        // 40 diamonds short
        {"Bright Oaks", 40, 0},
        {"Second Home", 100, -1}, // in a guild already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.given > 0) {
            GiveOnServer(kDiamonds, c.given);
        }
        guild().RequestGuildCreate(c.name, 3, 1, 0b11, 1);
        EXPECT_THAT(Results(), ElementsAre(c.result));
    }
    EXPECT_EQ(Held(kDiamonds), 100) << "only the founding that was made is paid";
    ASSERT_TRUE(guild().GetGuildInfo());
    EXPECT_EQ(guild().GetGuildInfo()->m_memberType, 1) << "the founder leads";

    guild().RequestGuildMember();
    guild().RequestGuildHomePage();
    Exchange();
    ASSERT_EQ(guild().GetGuildMemberList()->Count(), 1);
    EXPECT_EQ(guild().GetGuildSetInfo()->m_label, 0b11);
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_guildBaseInfo->m_name, "Bright Oaks");
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_guildBaseInfo->m_icon, 3);
}

TEST_F(GuildServerTest, AskForEnergyThreeTimesADayAnHourApartAndCollectWhatTheGuildGave)
{
    guild().RequestGuildPowerApply();
    EXPECT_THAT(Results(), ElementsAre(-1)) << "in no guild";

    guild().RequestGuildJoin(kWardens);
    guild().RequestGuildJoin(kWardens);
    EXPECT_THAT(Results(), ElementsAre(-1)) << "the second join finds the player in the guild";
    ASSERT_TRUE(guild().GetGuildHomePageInfo());
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_power.Count(), 1) << "Pip's request";
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_guildBaseInfo->m_num, 4);

    struct Ask {
        int32_t waitSeconds;
        int32_t result;
        int32_t asked;
    };
    for (const Ask& ask : {Ask{0, 0, 1}, Ask{kHour - 1, -3, 1}, Ask{1, 0, 2}, Ask{kHour, 0, 3}, Ask{kHour, -2, 3}}) {
        SCOPED_TRACE(ask.waitSeconds);
        Engine::Clock::Advance(ask.waitSeconds);
        guild().RequestGuildPowerApply();
        EXPECT_THAT(Results(), ElementsAre(ask.result));
        EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyCount, ask.asked);
    }

    // Willow gave at each request; the gifts wait on the home page until collected, once.
    guild().RequestGuildHomePage();
    Exchange();
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 3);
    const int32_t energy = Energy();
    guild().RequestGuildPowerReward();
    guild().RequestGuildPowerReward();
    EXPECT_THAT(Results(), ElementsAre(0, -2));
    EXPECT_EQ(Energy(), energy + 3);

    // A gift to Pip spends the player's energy; with no request left, a gift is not answered.
    guild().RequestGuildPowerGift();
    guild().RequestGuildPowerGift();
    Exchange();
    EXPECT_EQ(Energy(), energy + 2);
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_power.Count(), 0);
}

TEST_F(GuildServerTest, TheDaysThreeRequestsForEnergyComeBackAtMidnight)
{
    guild().RequestGuildJoin(kWardens);
    Exchange();
    struct Ask {
        int32_t waitSeconds;
        int32_t result;
        int32_t asked;
        std::string_view when;
    };
    // The driven clock starts at noon.
    const Ask asks[] = {
        {0, 0, 1, "noon"},
        {kHour, 0, 2, "one"},
        {kHour, 0, 3, "two: the day's third"},
        {10 * kHour - 1, -2, 3, "a second to midnight"},
        {1, 0, 1, "midnight"},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.when);
        Engine::Clock::Advance(ask.waitSeconds);
        guild().RequestGuildPowerApply();
        EXPECT_THAT(Results(), ElementsAre(ask.result));
        LogIn();
        EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyCount, ask.asked) << "as the server keeps it";
    }
}

TEST_F(GuildServerTest, EnergyCollectedWhoseAnswerWasLostIsShownAfterTheResumeAndCollectedOnce)
{
    guild().RequestGuildJoin(kWardens);
    guild().RequestGuildPowerApply();
    guild().RequestGuildHomePage();
    EXPECT_THAT(Results(), ElementsAre(0));
    ASSERT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 1) << "Willow's gift";
    const int32_t energy = Energy();
    int32_t told = 0;
    Sig().Player.UpdateRes.Add(this, [&told] { ++told; });

    guild().RequestGuildPowerReward();
    LoseAnswersAndResume();
    EXPECT_EQ(Energy(), energy + 1);
    EXPECT_GT(told, 0) << "the top bar hears of the energy";
    EXPECT_FALSE(guild().GetGuildInfo()->m_red) << "no gift waits";
    guild().RequestGuildPowerReward();
    EXPECT_THAT(Results(), ElementsAre(-2));
    EXPECT_EQ(Energy(), energy + 1) << "collected once";
}

TEST_F(GuildServerTest, ClaimAReachedTaskOnceAndTheBoxThatItsPointsOpen)
{
    guild().RequestGuildJoin(kWardens);
    Exchange();
    guild().RequestGuildTaskTotalReward(1);
    guild().RequestGuildTaskReward(2); // three campaign battles
    guild().RequestGuildTaskReward(1); // a login
    guild().RequestGuildTaskReward(1);
    guild().RequestGuildTaskReward(99);
    guild().RequestGuildTaskTotalReward(1);
    guild().RequestGuildTaskTotalReward(1);
    EXPECT_THAT(Results(), ElementsAre(-3, -3, 0, -4, -2, 0, -4));
    EXPECT_EQ(guild().GetGuildTaskProgress(1), -1);
    EXPECT_EQ(guild().GetTaskTotalProgress(), 20) << "the task's points";
}

TEST_F(GuildServerTest, TheDaysTasksBoxesAndPointsStartAgainTheNextDay)
{
    guild().RequestGuildJoin(kWardens);
    Exchange();
    constexpr int32_t kDay = 24 * kHour;
    struct Day {
        std::string_view name;
        int32_t waitSeconds;
        std::vector<int32_t> results;
    };
    const Day days[] = {
        {"today: the login's task and the box its points open, once each", 0, {0, -4, 0, -4}},
        {"later the same day nothing is claimed again", kHour, {-4, -4, -4, -4}},
        {"the next day they are there to claim again", kDay, {0, -4, 0, -4}},
    };
    for (const Day& day : days) {
        SCOPED_TRACE(day.name);
        Engine::Clock::Advance(day.waitSeconds);
        LogIn();
        guild().RequestGuildHomePage();
        Exchange();
        const bool fresh = day.results.front() == 0;
        EXPECT_EQ(guild().GetGuildTaskProgress(1), fresh ? 1 : -1) << "the day's login";
        EXPECT_EQ(guild().GetTaskTotalProgress(), fresh ? 0 : 20) << "the guild's points";
        for (int32_t k = 0; k < 2; ++k) {
            guild().RequestGuildTaskReward(1);
        }
        for (int32_t k = 0; k < 2; ++k) {
            guild().RequestGuildTaskTotalReward(1);
        }
        EXPECT_EQ(Results(), day.results);
    }
}

TEST_F(GuildServerTest, ATaskGivesItsItemsAndGivesTheGuildItsPointsAndExperienceAndABoxGivesItsDrop)
{
    // The Meadow Wardens hold 150 experience. Task 1 is the day's login: 20 points and 10 experience, for 200 gold, 5
    // diamonds and 5 energy; task 2 three battles: 30 points and 20 experience, for 10 diamonds, 300 gold and 5
    // energy. Box 1 opens at 20 points with drop 3801, 300 gold; box 2 at 50 with drop 3802, 20 diamonds. A task's
    // points count to the member's contribution too, which the member list shows.
    constexpr int32_t kGold = 201;
    guild().RequestGuildJoin(kWardens);
    Exchange();
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    struct Case {
        std::string_view name;
        std::function<void()> request;
        int32_t gold, diamonds, energy;
        int32_t exp, points, contribution;
    };
    const Case cases[] = {
        {"the login's task", [] { guild().RequestGuildTaskReward(1); }, 200, 5, 5, 160, 20, 20},
        {"the first box", [] { guild().RequestGuildTaskTotalReward(1); }, 300, 0, 0, 160, 20, 20},
        {"the second box, short of its points", [] { guild().RequestGuildTaskTotalReward(2); }, 0, 0, 0, 160, 20, 20},
        {"the battles' task", [] { guild().RequestGuildTaskReward(2); }, 300, 10, 5, 180, 50, 50},
        {"the second box", [] { guild().RequestGuildTaskTotalReward(2); }, 0, 20, 0, 180, 50, 50},
        {"the level's task, not reached", [] { guild().RequestGuildTaskReward(3); }, 0, 0, 0, 180, 50, 50},
    };
    const int64_t me = NetPlayer::sharedInstance().playerData().uid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t gold = Held(kGold);
        const int32_t diamonds = Held(kDiamonds);
        const int32_t energy = Energy();
        c.request();
        guild().RequestGuildHomePage();
        guild().RequestGuildMember();
        Exchange();
        EXPECT_EQ(Held(kGold) - gold, c.gold);
        EXPECT_EQ(Held(kDiamonds) - diamonds, c.diamonds);
        EXPECT_EQ(Energy() - energy, c.energy);
        EXPECT_EQ(guild().GetGuildHomePageInfo()->m_exp, c.exp);
        EXPECT_EQ(guild().GetGuildHomePageInfo()->m_taskTotal, c.points);
        const auto& members = *guild().GetGuildMemberList();
        const auto mine = std::ranges::find(members, me, [](const auto& member) { return member->m_userId; });
        ASSERT_NE(mine, members.end());
        EXPECT_EQ((*mine)->m_contribution, c.contribution);
    }
    results.clear();
}

TEST_F(GuildServerTest, AGiftMadeWhileTheLinkWasDownWaitsOnTheHomePageAfterTheResume)
{
    guild().RequestGuildJoin(kWardens);
    Exchange();
    ASSERT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 0);
    int32_t pages = 0;
    Sig().Guild.GuildHomePageInfo.Add(this, [&pages] { ++pages; });

    // Willow answers the request at once; the answer and the red mark are lost with the link.
    guild().RequestGuildPowerApply();
    LoseAnswersAndResume();
    EXPECT_EQ(pages, 1) << "the home page comes with the resume, unasked";
    ASSERT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 1);
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower[0], "Willow");
    EXPECT_TRUE(guild().GetGuildInfo()->m_red);
}

TEST_F(GuildServerTest, OnlyTheChairmanExpelsOrHandsOverAndNeverToThemselves)
{
    const int64_t me = NetPlayer::sharedInstance().playerData().uid;
    ASSERT_NE(me, 0);
    guild().RequestGuildKickOut(-2);
    guild().RequestGuildQuit();
    EXPECT_THAT(Results(), ElementsAre(-1, -1)) << "in no guild";

    guild().RequestGuildJoin(kWardens);
    Exchange();
    guild().RequestGuildKickOut(-2);
    guild().RequestGuildChangeChairMan(-1);
    EXPECT_THAT(Results(), ElementsAre(-2, -2)) << "a member";
    guild().RequestGuildQuit();
    Exchange();

    GiveOnServer(kDiamonds, 100);
    guild().RequestGuildCreate("Solo", 1, 1, 0, 1);
    Exchange();
    results.clear();
    guild().RequestGuildKickOut(me);
    guild().RequestGuildChangeChairMan(me);
    guild().RequestGuildKickOut(-2);
    EXPECT_THAT(Results(), ElementsAre(-3, -3, -3)) << "not the chairman, and not a member of this guild";
    EXPECT_TRUE(guild().GetGuildInfo());
}

TEST_F(GuildServerTest, LeavingEndsTheMembershipAndAFoundedGuildWithItsLastMember)
{
    GiveOnServer(kDiamonds, 100);
    guild().RequestGuildCreate("Solo", 1, 1, 0, 1);
    Exchange();
    ASSERT_TRUE(guild().GetGuildInfo());
    guild().RequestGuildQuit();
    Exchange();
    EXPECT_FALSE(guild().GetGuildInfo());
    guild().RequestGuildSearch("solo");
    guild().RequestGuildSearch("1002");
    std::vector<int32_t> found;
    replies.Bind([&](const Msg::G2U_GuildSearch& msg) { found.push_back(msg.m_list.Count()); });
    Exchange();
    EXPECT_THAT(found, ElementsAre(0, 1)) << "the empty guild is gone; a number finds its guild";
}

} // namespace
