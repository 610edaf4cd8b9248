/*
 * Plays the client's guild manager against the development server's guild rules and checks both
 * the answers that come back and the state the manager then holds. A test makes requests through
 * `guild()`, and they wait until `Exchange()` or `Results()` lets the messages pass, so several
 * can be made in a row and their answers read in order. Where play alone can't bring about a
 * situation, `OnServer` changes or reads the server's own records, and `GiveOnServer` fills the
 * purse. `LogIn` makes the client take its state from the server again, and the driven clock moves
 * only when a test advances it, which is how the hour's wait and the day's turn are reached.
 */
#include "devserver/game/features/Guild.h"
#include "devserver/game/features/Head.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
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
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;
using ::testing::ElementsAre;

namespace {

using DevServer::GuildRecord;
using DevServer::Guilds;

constexpr int32_t kDiamonds = 202;
// The guilds with these codes are joined without being made first: the server founds them itself.
// Founding as a player, or writing records through `OnServer`, gives the other guilds used below.
constexpr int32_t kWardens = 1001;
constexpr int32_t kHour = 3600;
constexpr int32_t kKeepers = 1002;

/// The guilds of the development server, on the sample's tables: founding costs 100 diamonds and takes a name of 2 to
/// 16 letters; three requests for energy a day, an hour apart; the Meadow Wardens have three computer players, one of
/// whom gives energy when asked, and Pip waits for a gift.
class GuildServerTest : public ManagerTest {
protected:
    /// `timeZone` is the server's, in seconds east of UTC.
    explicit GuildServerTest(const InlineTables& tables = {}, int32_t timeZone = 0)
    {
        // The zone is set before the login at the end of the constructor, so that the server
        // counts its days by it from the player's first login on.
        realmOptions.timeZone = timeZone;
        LoadSampleTables(tables);
        // The destructor takes the managers down in the reverse of this order.
        NetPlayer::Create();
        NetItem::Create();
        NetHead::Create();
        NetGuild::Create();
        // A refusal adds its reason and a founding adds 0, so one vector tells the answers of
        // mixed requests in the order they came. A join, a quit or a gift that succeeds has no
        // handler here and adds nothing: two joins in a row leave just the second one's -1.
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
        // The login comes last, when the managers and the handlers are in place to receive what it
        // sends.
        LogIn();
    }
    ~GuildServerTest() override
    {
        // The handlers hold `this` and write to `results`, so they are unbound first, before the
        // managers go and while the vector still lives.
        replies.Dispose();
        NetGuild::Destroy();
        NetHead::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetGuild& guild() { return NetGuild::sharedInstance(); }
    // Items and energy are read from the client's managers and not from the server's records, so a
    // test that compares them also proves that the change reached the client.
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
    static int32_t Energy() { return NetPlayer::sharedInstance().playerData().curEnergy; }

    /// The results since the last call.
    std::vector<int32_t> Results()
    {
        // The exchange has to come first, or requests still waiting would have no answer in
        // `results`. Emptying the vector as it is returned lets the next step of a test compare
        // its own answers alone.
        Exchange();
        return std::exchange(results, {});
    }

    NetMessageReg replies;
    // Holds 0 for a success and a negative reason for a refusal. The same number can mean
    // different things for different requests, so read it beside the request that was made.
    std::vector<int32_t> results;
};

TEST_F(GuildServerTest, FoundingRefusesABadNameATakenNameAnEmptyPurseAndAPlayerInAGuild)
{
    // With 60 diamonds the founding is refused for the purse alone. The 40 given for the next case
    // make exactly the 100 it costs and leave 0, and the last 100 stay, since that founding is
    // refused for the membership.
    GiveOnServer(kDiamonds, 60);
    struct Case {
        std::string_view name;
        int32_t given;
        int32_t result;
    };
    // The cases share one player and build on each other, so their order matters: the good name
    // must first fail for the purse, and the last case needs the guild founded just before it. The
    // second name is nine characters that weigh two each, 18 against the 16 allowed.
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
        // The 3 and the 0b11 are read back below as the guild's icon and its label.
        guild().RequestGuildCreate(c.name, 3, 1, 0b11, 1);
        EXPECT_THAT(Results(), ElementsAre(c.result));
    }
    EXPECT_EQ(Held(kDiamonds), 100) << "only the founding that was made is paid";
    ASSERT_TRUE(guild().GetGuildInfo());
    EXPECT_EQ(guild().GetGuildInfo()->m_memberType, 1) << "the founder leads";

    // The member list and the home page are separate answers, so both are asked for before the one
    // exchange that fills them.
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
    // No home page has been asked for at this point; it is there once the join is answered. Its
    // four members are the three computer players and the player.
    ASSERT_TRUE(guild().GetGuildHomePageInfo());
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_power.Count(), 1) << "Pip's request";
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_guildBaseInfo->m_num, 4);

    struct Ask {
        int32_t waitSeconds;
        int32_t result;
        int32_t asked;
    };
    // The waits add up from noon. The second ask comes at 3599 seconds and is refused, and the one
    // a second later succeeds, so a refused ask neither counts nor starts the hour again. The last
    // has waited its hour too, but at 15:00 the day's three are used up, and it gets -2 and not
    // -3.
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
    // The first request collects all three gifts at once, a point of energy each; the second finds
    // nothing waiting and is refused with -2.
    EXPECT_THAT(Results(), ElementsAre(0, -2));
    EXPECT_EQ(Energy(), energy + 3);

    // A gift to Pip spends the player's energy; with no request left, a gift is not answered.
    guild().RequestGuildPowerGift();
    guild().RequestGuildPowerGift();
    Exchange();
    // Three points collected less one given to Pip. The second gift took nothing, as Pip's request
    // was already filled.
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
    // The waits lead from 12:00 to 13:00, 14:00, 23:59:59 and 00:00. The ask a second before
    // midnight has waited long past the hour, so its -2 can come from the day's count alone, and
    // the count of 1 at midnight shows that the three have started again.
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.when);
        Engine::Clock::Advance(ask.waitSeconds);
        guild().RequestGuildPowerApply();
        EXPECT_THAT(Results(), ElementsAre(ask.result));
        // Logging in again replaces what the client had counted for itself with the server's own
        // number, which is what the next line is about.
        LogIn();
        EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyCount, ask.asked) << "as the server keeps it";
    }
}

TEST_F(GuildServerTest, EnergyCollectedWhoseAnswerWasLostIsShownAfterTheResumeAndCollectedOnce)
{
    guild().RequestGuildJoin(kWardens);
    guild().RequestGuildPowerApply();
    guild().RequestGuildHomePage();
    // One result for three requests: the join and the home page add none, and the 0 is the request
    // for energy.
    EXPECT_THAT(Results(), ElementsAre(0));
    ASSERT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 1) << "Willow's gift";
    const int32_t energy = Energy();
    int32_t told = 0;
    // The counter is added after the first exchange, so it tells of the signals that the claim and
    // the resume bring and of none from before.
    Sig().Player.UpdateRes.Add(this, [&told] { ++told; });

    guild().RequestGuildPowerReward();
    // The server has paid the gift and just its answer is dropped. The client must therefore learn
    // of the energy from what the resume sends, and the claim made again afterwards is refused
    // with -2 and not paid twice.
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
    guild().RequestGuildTaskReward(1);
    guild().RequestGuildTaskTotalReward(1);
    EXPECT_THAT(Results(), ElementsAre(-1, -1)) << "not in a guild yet";
    guild().RequestGuildJoin(kWardens);
    Exchange();
    // Box 1 is asked for before any task is claimed, when the guild has 0 of the 20 points it
    // needs, and is refused with -3. The same request succeeds further down, once the login's task
    // has brought those 20 points.
    guild().RequestGuildTaskTotalReward(1);
    guild().RequestGuildTaskReward(2); // three campaign battles
    guild().RequestGuildTaskReward(1); // a login
    guild().RequestGuildTaskReward(1);
    guild().RequestGuildTaskReward(99);
    guild().RequestGuildTaskTotalReward(1);
    guild().RequestGuildTaskTotalReward(1);
    // In order: box short of points, task not reached, task paid, task claimed already, no such
    // task, box opened, box claimed already.
    EXPECT_THAT(Results(), ElementsAre(-3, -3, 0, -4, -2, 0, -4));
    // A progress of -1 marks a task whose reward has been taken. Before the claim the login's task
    // stands at 1.
    EXPECT_EQ(guild().GetGuildTaskProgress(1), -1);
    EXPECT_EQ(guild().GetTaskTotalProgress(), 20) << "the task's points";
}

TEST_F(GuildServerTest, TheDaysTasksBoxesAndPointsStartAgainTheNextDay)
{
    guild().RequestGuildJoin(kWardens);
    Exchange();
    constexpr int32_t kDay = 24 * kHour;
    // `waitSeconds` counts from the row before, and `results` are the answers to two claims of the
    // task followed by two claims of the box.
    struct Day {
        std::string_view name;
        int32_t waitSeconds;
        std::vector<int32_t> results;
    };
    // The rows fall at noon, at 13:00, and at 13:00 of the next day. All of them run on one
    // membership, so the last row proves that the claims and the 20 points of the first have been
    // put back.
    const Day days[] = {
        {"today: the login's task and the box its points open, once each", 0, {0, -4, 0, -4}},
        {"later the same day nothing is claimed again", kHour, {-4, -4, -4, -4}},
        {"the next day they are there to claim again", kDay, {0, -4, 0, -4}},
    };
    for (const Day& day : days) {
        SCOPED_TRACE(day.name);
        Engine::Clock::Advance(day.waitSeconds);
        // The login counts toward task 1, so the player has to log in on the new day for the task
        // to be there to claim.
        LogIn();
        guild().RequestGuildHomePage();
        Exchange();
        // Whether the day is a new one is read from the row's first expected answer. A 0 means
        // that the task can be claimed, so its progress is 1 and the guild has 0 points; a -4
        // means that it was claimed earlier that day, so they are -1 and 20.
        const bool fresh = day.results.front() == 0;
        EXPECT_EQ(guild().GetGuildTaskProgress(1), fresh ? 1 : -1) << "the day's login";
        EXPECT_EQ(guild().GetTaskTotalProgress(), fresh ? 0 : 20) << "the guild's points";
        // The second request of each pair shows that the reward is given once: the first gets 0
        // and the next gets -4.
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
    // The three battles are counted straight into the server's record, as none are fought here.
    // They make task 2 ready before the first case, which leaves the points as the one thing that
    // keeps box 2 shut in the third.
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    // The gold, diamonds and energy are what this one request adds, while the experience, points
    // and contribution are the totals standing after it.
    struct Case {
        std::string_view name;
        std::function<void()> request;
        int32_t gold, diamonds, energy;
        int32_t exp, points, contribution;
    };
    // The order carries the totals along: experience goes from 150 to 160 and 180, points from 0
    // to 20 and 50. Opening a box spends no points, so they stay at 20 after the first box, and
    // the second opens only after the battles' task has lifted them to 50.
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
        // The experience and points are read from the home page and the contribution from the
        // member list, so both are fetched anew after each claim.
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
    // No gift waits yet, so the one found after the resume must come from the request made while
    // the answers were being lost.
    ASSERT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 0);
    int32_t pages = 0;
    // Counting begins after the join, whose own home page would otherwise be added to the one that
    // the resume brings.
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
    // The three refusals follow the player's standing: -1 in no guild, -2 as a member who is not
    // the chairman, and -3 as a chairman who names themselves or someone outside the guild.
    guild().RequestGuildKickOut(-2);
    guild().RequestGuildQuit();
    EXPECT_THAT(Results(), ElementsAre(-1, -1)) << "in no guild";

    guild().RequestGuildJoin(kWardens);
    Exchange();
    guild().RequestGuildKickOut(-2);
    guild().RequestGuildChangeChairMan(-1);
    EXPECT_THAT(Results(), ElementsAre(-2, -2)) << "a member";
    // The player has to leave the Wardens before founding a guild, since a member of one is
    // refused.
    guild().RequestGuildQuit();
    Exchange();

    GiveOnServer(kDiamonds, 100);
    guild().RequestGuildCreate("Solo", 1, 1, 0, 1);
    Exchange();
    // Drops the 0 of the founding, so that the three refusals below stand alone.
    results.clear();
    guild().RequestGuildKickOut(me);
    guild().RequestGuildChangeChairMan(me);
    // By now -2 is nobody in this guild, whose one member is the player, so the chairman too is
    // refused.
    guild().RequestGuildKickOut(-2);
    EXPECT_THAT(Results(), ElementsAre(-3, -3, -3)) << "not the chairman, and not a member of this guild";
    EXPECT_TRUE(guild().GetGuildInfo());
}

// The join level runs from 1 to 5, the door is closed (0) or open (1), and the icon is one of the table's.
TEST_F(GuildServerTest, TheChairmansSettingsAreOfTheLevelsDoorsAndIconsThatTheGuildsHave)
{
    GiveOnServer(kDiamonds, 100);
    guild().RequestGuildCreate("Solo", 1, 1, 0, 1);
    guild().RequestGuildHomePage();
    Exchange();
    std::vector<int32_t> answers;
    // The answers about settings go into a vector of their own through a second registry, which is
    // disposed of at the end of the test while `answers` still exists.
    NetMessageReg settled;
    settled.Bind([&answers](const Msg::G2U_GuildSetFailed& msg) { answers.push_back(msg.m_reason); });
    settled.Bind([&answers](const Msg::G2U_GuildSet&) { answers.push_back(0); });
    struct Case {
        int32_t icon;
        int8_t type;
        uint16_t joinLevel;
        int32_t answer;
    };
    const int32_t bad = Msg::GuildMemberRefusal::kBadSettings;
    // The first two rows take the ends of the ranges, level 5 with the door open and level 1 with
    // it closed. Each refused row has a single value out of range, level 6, level 0, door 2 or
    // icon 99, so its refusal can be laid to that value.
    const Case cases[] = {{2, 1, 5, 0}, {2, 0, 1, 0}, {2, 1, 6, bad}, {2, 1, 0, bad}, {2, 2, 1, bad}, {99, 1, 1, bad}};
    for (const Case& c : cases) {
        // The door is an `int8_t`, which a stream would print as a character; the conversion to
        // `int` shows it as a number.
        SCOPED_TRACE(testing::Message() << "icon " << c.icon << ", door " << int{c.type} << ", level " << c.joinLevel);
        auto info = Engine::MakeShared<Msg::GuildSetInfo>();
        info->m_type = c.type;
        info->m_joinLevel = c.joinLevel;
        guild().RequestGuildSet(c.icon, info);
        Exchange();
        EXPECT_THAT(answers, ElementsAre(c.answer));
        answers.clear();
    }
    settled.Dispose();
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
    // The search in small letters would still match the name "Solo" if the guild were there. The
    // second search is by the number of the Keepers, and shows that an empty answer is not what
    // all searches get.
    guild().RequestGuildSearch("solo");
    guild().RequestGuildSearch("1002");
    std::vector<int32_t> found;
    // Binding after the requests is early enough, because no answer arrives before the exchange.
    replies.Bind([&](const Msg::G2U_GuildSearch& msg) { found.push_back(msg.m_list.Count()); });
    Exchange();
    EXPECT_THAT(found, ElementsAre(0, 1)) << "the empty guild is gone; a number finds its guild";
}

TEST_F(GuildServerTest, AGuildRisesAtItsLevelsExperienceAndTakesMembersUpToThatLevelsRoom)
{
    // Level 1 holds 20 members and ends at 100 experience; level 2 holds 25.
    struct Case {
        std::string_view what;
        int32_t exp, members;
        uint16_t level;
        bool open;
    };
    // The pairs sit on both sides of each limit. At 99 experience the guild is of level 1, and its
    // 20th member fills it; at 100 it is of level 2, where the same 20 leave room and 25 do not.
    const Case cases[] = {
        {"a place left at level 1", 99, 19, 1, true},
        {"full at level 1", 99, 20, 1, false},
        {"level 2 at exactly its experience", 100, 20, 2, true},
        {"full at level 2", 100, 25, 2, false},
    };
    std::vector<uint16_t> levels;
    std::vector<int32_t> listed;
    replies.Bind([&levels](const Msg::G2U_GuildLook& msg) { levels.push_back(msg.m_info->m_base->m_level); });
    replies.Bind([&listed](const Msg::G2U_GuildList& msg) {
        for (const auto& each : msg.m_list) {
            listed.push_back(each->m_code);
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnServer([&c](DevServer::Player& server) {
            GuildRecord keepers{.code = kKeepers, .name = "Lantern Keepers", .exp = c.exp};
            for (int32_t k = 1; k <= c.members; ++k) {
                keepers.members.push_back(
                    {.userId = -k, .code = 90000 + k, .name = "Keeper", .memberType = static_cast<int8_t>(k == 1)});
            }
            // The server's guilds are replaced as a whole and marked as seeded, so the list can
            // hold the Keepers and no other guild.
            server.World().State<Guilds>() = {.all = {keepers}, .lastCode = kKeepers, .seeded = true};
        });
        levels.clear();
        listed.clear();
        // The list is asked for ahead of the join. In the first case the player becomes the 20th
        // of 20 members, and a full guild is left out of the list, as the second case shows.
        guild().RequestGuildLook(kKeepers);
        guild().RequestGuildList();
        guild().RequestGuildJoin(kKeepers);
        // A join that succeeds adds no result, so an empty vector stands for the open guild and -3
        // for the full one.
        EXPECT_EQ(Results(), c.open ? std::vector<int32_t>{} : std::vector<int32_t>{-3});
        EXPECT_THAT(levels, ElementsAre(c.level));
        EXPECT_EQ(listed, c.open ? std::vector<int32_t>{kKeepers} : std::vector<int32_t>{});
        LogIn();
    }
}

// Each refusal of a join is sent for its own reason and said in its own words.
TEST_F(GuildServerTest, EachRefusalOfAJoinIsSaidForItsReason)
{
    // The tips are compared by their English wording, so the language is fixed first.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    constexpr int32_t kPrivate = 1003;
    constexpr int32_t kOfLevelTen = 1004;
    // Beside the guilds that the server founds as it is first asked for one.
    guild().RequestGuildList();
    // The server must have answered, and so have founded its own guilds, before the two below are
    // added to them.
    Exchange();
    OnServer([](DevServer::Player& server) {
        Guilds& guilds = server.World().State<Guilds>();
        const auto add = [&guilds](int32_t code, int8_t type, uint16_t joinLevel) {
            GuildRecord guild{.code = code, .name = "Guild " + std::to_string(code)};
            guild.setInfo = {.label = 0, .type = type, .joinLevel = joinLevel};
            guild.members.push_back({.userId = -code, .code = 90000 + code, .name = "Chair", .memberType = 1});
            guilds.all.push_back(guild);
        };
        // A door of 2 makes the guild private. A chairman's settings refuse that value, and a join
        // level of 10 as well, so both guilds are written straight into the server's records.
        add(kPrivate, 2, 1);
        add(kOfLevelTen, 1, 10);
    });
    struct Case {
        std::string_view what;
        int32_t guild;
        int32_t result;
        std::string_view tip;
    };
    // The Wardens stand before the Keepers on purpose: the last refusal is for a player in a
    // guild, which the successful join has just made true.
    const Case cases[] = {
        {"no such guild", 9999, -2, "That guild is no more"},
        {"a private guild", kPrivate, -4, "That guild is private"},
        {"a guild of level 10 at level 1", kOfLevelTen, -5, "Your level is below the guild's join level"},
        {"the Wardens", kWardens, 0, ""},
        {"the Keepers from the Wardens", kKeepers, -1, "You are in a guild already"},
    };
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guild().RequestGuildJoin(c.guild);
        EXPECT_EQ(Results(), c.result == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.result});
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
}

TEST_F(GuildServerTest, TheChatKeepsItsFiftyLatestLines)
{
    guild().RequestGuildJoin(kWardens);
    Exchange();
    // The Wardens' chat holds a line of each of its three computer players, and each phrase brings a greeting from
    // Old Bram: 25 phrases and their greetings are the fifty kept.
    constexpr int32_t kBram = 90001;
    for (int32_t k = 0; k < 25; ++k) {
        // The last phrase is a different one, so that it can be told from the 24 before it.
        guild().RequestGuildChat(k < 24 ? 1 : 2);
    }
    guild().RequestGuildHomePage();
    Exchange();
    const auto& chat = guild().GetGuildHomePageInfo()->m_chat;
    // Three lines from before, 25 phrases and 25 greetings make 53, and the oldest three fall out.
    // The phrases then stand at even places and the greetings at odd ones, with the last pair at
    // 48 and 49.
    ASSERT_EQ(chat.Count(), 50);
    int32_t greetings = 0;
    for (const auto& line : chat) {
        greetings += line->m_code == kBram ? 1 : 0;
    }
    EXPECT_EQ(greetings, 25) << "the three lines of before have gone";
    EXPECT_EQ(chat[0]->m_chatCfgId, 1);
    EXPECT_EQ(chat[48]->m_chatCfgId, 2) << "the last phrase";
    EXPECT_EQ(chat[49]->m_code, kBram);
}

// The player's portrait and frame, as chosen, are theirs in the guild's list of members and on their lines of the
// chat; the computer players have chosen none, and show the portrait that every player has.
TEST_F(GuildServerTest, AMembersPortraitAndFrameAreTheirOwnInTheListAndTheChat)
{
    // Portrait 2 is marked as earned on the server before the player chooses it.
    OnServer([](DevServer::Player& server) { server.State<DevServer::Portrait>().earned.insert(2); });
    // The same request sets both: 2 is read back as the portrait and 102 as the frame. One is
    // chosen before the join and the other after it, so the member list has to show the player's
    // look as it is when asked for.
    NetHead::sharedInstance().RequestSetHead(2);
    guild().RequestGuildJoin(kWardens);
    NetHead::sharedInstance().RequestSetHead(102);
    guild().RequestGuildMember();
    Exchange();
    const int32_t own = NetPlayer::sharedInstance().playerData().code;
    std::map<int32_t, std::pair<int32_t, int32_t>> looks;
    for (const auto& member : *guild().GetGuildMemberList()) {
        looks[member->m_code] = {member->m_head, member->m_headBox};
    }
    EXPECT_EQ(looks.at(own), std::pair(2, 102));
    EXPECT_EQ(looks.at(90001), std::pair(0, 0)) << "Old Bram";

    // The portrait changes before the line is said, so the line must carry 1 with the frame 102
    // that was kept, and not the 2 seen in the member list.
    NetHead::sharedInstance().RequestSetHead(1);
    guild().RequestGuildChat(1);
    guild().RequestGuildHomePage();
    Exchange();
    const auto& chat = guild().GetGuildHomePageInfo()->m_chat;
    const auto line = std::ranges::find_if(chat, [own](const auto& said) { return said->m_code == own; });
    ASSERT_NE(line, chat.end());
    EXPECT_EQ(std::pair((*line)->m_head, (*line)->m_headBox), std::pair(1, 102)) << "as chosen when it was said";
}

TEST_F(GuildServerTest, TheChairPassesToWhomTheChairmanNamesOrToTheNextWhenTheChairmanLeaves)
{
    GiveOnServer(kDiamonds, 100);
    guild().RequestGuildCreate("Hearth", 1, 1, 0, 1);
    EXPECT_THAT(Results(), ElementsAre(0));
    constexpr int64_t kHeron = -7;
    // Puts Heron among the guild's members in the server's records alone. The client knows nothing
    // of it until it asks for the member list again.
    const auto joinedByHeron = [this](const std::string& name) {
        OnServer([&name](DevServer::Player& server) {
            for (GuildRecord& each : server.World().State<Guilds>().all) {
                if (each.name == name) {
                    each.members.push_back({.userId = kHeron, .code = 90007, .name = "Heron"});
                }
            }
        });
    };
    joinedByHeron("Hearth");
    std::vector<int32_t> refusedSettings;
    replies.Bind([&refusedSettings](const Msg::G2U_GuildSetFailed& msg) { refusedSettings.push_back(msg.m_reason); });
    guild().RequestGuildChangeChairMan(kHeron);
    EXPECT_THAT(Results(), ElementsAre(0));
    guild().RequestGuildMember();
    Exchange();
    const int64_t me = NetPlayer::sharedInstance().playerData().uid;
    std::map<int64_t, int32_t> types;
    for (const auto& member : *guild().GetGuildMemberList()) {
        types[member->m_userId] = member->m_memberType;
    }
    // Naming a new chairman swaps the two types: Heron has 1, and the player stays in the guild
    // with 0.
    EXPECT_EQ(types, (std::map<int64_t, int32_t>{{kHeron, 1}, {me, 0}}));
    // Now a member, the player may neither expel nor change the settings.
    guild().RequestGuildKickOut(kHeron);
    EXPECT_THAT(Results(), ElementsAre(-2));
    guild().RequestGuildSet(2, Engine::MakeShared<Msg::GuildSetInfo>());
    Exchange();
    EXPECT_THAT(refusedSettings, ElementsAre(-2));

    // A chairman who leaves hands the chair to the next member.
    guild().RequestGuildQuit();
    // The first founding spent the earlier 100 diamonds, so the second needs a new 100. The quit
    // before it adds no result, which leaves the founding's 0 alone.
    GiveOnServer(kDiamonds, 100);
    guild().RequestGuildCreate("Second Hearth", 1, 1, 0, 1);
    EXPECT_THAT(Results(), ElementsAre(0));
    joinedByHeron("Second Hearth");
    guild().RequestGuildQuit();
    Exchange();
    // The player has left and can't see the guild through the client any more, so the server's
    // records are read. A failed `ASSERT` here returns from the lambda and not from the test.
    OnServer([](DevServer::Player& server) {
        const auto& all = server.World().State<Guilds>().all;
        const auto second = std::ranges::find(all, std::string("Second Hearth"), &GuildRecord::name);
        ASSERT_NE(second, all.end());
        ASSERT_EQ(second->members.size(), 1U);
        EXPECT_EQ(second->members[0].memberType, 1) << "Heron leads";
    });
}

/// A player's guild, as the development server saves it.
struct Membership {
    // The code of the guild that the player is in, or 0 for none.
    int32_t guild = 0;
    SAVED(Membership, guild);
};

TEST_F(GuildServerTest, AMemberExpelledByTheChairmanLeavesTheGuildItsListAndItsRequestsForEnergy)
{
    GiveOnServer(kDiamonds, 100);
    guild().RequestGuildCreate("Hearth", 1, 1, 0, 1);
    EXPECT_THAT(Results(), ElementsAre(0));
    // Wren, another account of the server, is a member who has asked for energy.
    const int64_t me = NetPlayer::sharedInstance().playerData().uid;
    const int64_t wren = me + 1;
    // Wren is entered in three places, the guild's members, its requests and Wren's own saved
    // membership, because the expulsion has to clear all three and each is checked below.
    OnServer([wren](DevServer::Player& server) {
        for (GuildRecord& each : server.World().State<Guilds>().all) {
            if (each.name == "Hearth") {
                each.members.push_back({.userId = wren, .code = 90008, .name = "Wren"});
                each.requests.push_back({.userId = wren, .name = "Wren"});
                server.Other(wren).State<Membership>().guild = each.code;
            }
        }
    });
    guild().RequestGuildKickOut(wren);
    EXPECT_THAT(Results(), ElementsAre(0));
    guild().RequestGuildMember();
    Exchange();
    std::vector<int64_t> members;
    for (const auto& member : *guild().GetGuildMemberList()) {
        members.push_back(member->m_userId);
    }
    EXPECT_EQ(members, std::vector<int64_t>{me});
    OnServer([wren](DevServer::Player& server) {
        EXPECT_EQ(server.Other(wren).State<Membership>().guild, 0) << "Wren is in no guild";
        const auto& all = server.World().State<Guilds>().all;
        const auto hearth = std::ranges::find(all, std::string("Hearth"), &GuildRecord::name);
        ASSERT_NE(hearth, all.end());
        EXPECT_TRUE(hearth->requests.empty()) << "Wren's request went with Wren";
        ASSERT_EQ(hearth->members.size(), 1U);
        EXPECT_EQ(hearth->members[0].memberType, 1) << "the chairman stays";
    });
    EXPECT_TRUE(guild().GetGuildInfo()) << "the player is still in the guild";
}

TEST_F(GuildServerTest, ASearchFindsTheTwentyFirstFoundedOfTheGuildsThatItMatches)
{
    OnServer([](DevServer::Player& server) {
        // All 22 names match "oak", whatever the case of the letters, and the guilds stand in the
        // order of their founding. The answer stops at 20, so codes 21 and 22 are left out.
        Guilds guilds{.lastCode = 22, .seeded = true};
        for (int32_t code = 1; code <= 22; ++code) {
            guilds.all.push_back({.code = code, .name = "Oak " + std::to_string(code)});
        }
        server.World().State<Guilds>() = guilds;
    });
    std::vector<int32_t> found;
    replies.Bind([&found](const Msg::G2U_GuildSearch& msg) {
        for (const auto& each : msg.m_list) {
            found.push_back(each->m_code);
        }
    });
    guild().RequestGuildSearch("oak");
    Exchange();
    std::vector<int32_t> expected(20);
    // Fills in the codes 1 to 20, in the order in which the guilds have to come.
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(found, expected);
}

TEST_F(GuildServerTest, ABoxClaimedInOneGuildIsNotClaimedInTheNextGuildJoinedThatDay)
{
    guild().RequestGuildJoin(kWardens);
    guild().RequestGuildTaskReward(1);
    guild().RequestGuildTaskTotalReward(1);
    EXPECT_THAT(Results(), ElementsAre(0, 0));
    guild().RequestGuildQuit();
    guild().RequestGuildJoin(kKeepers);
    Exchange();
    // The new guild starts with no box claimed. The refusal that follows is therefore the -3 of
    // points not reached, where a claim remembered from the Wardens would have given -4.
    EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_taskTotalReward, 0);
    guild().RequestGuildTaskTotalReward(1);
    EXPECT_THAT(Results(), ElementsAre(-3)) << "the Keepers' points have not reached it";
}

// The Keepers have no member who gives when asked: Tumble's request waits, and the player's own joins it.
TEST_F(GuildServerTest, AGiftOfEnergyFillsAnotherMembersRequestAndCountsAsTheGiversHelp)
{
    guild().RequestGuildJoin(kKeepers);
    guild().RequestGuildPowerApply();
    Exchange();
    const int64_t me = NetPlayer::sharedInstance().playerData().uid;
    // Fetches the member list anew and gives the player's count of help, or -1 if the player is
    // not in it.
    const auto help = [this, me] {
        guild().RequestGuildMember();
        Exchange();
        const auto& members = *guild().GetGuildMemberList();
        const auto found = std::ranges::find(members, me, [](const auto& member) { return member->m_userId; });
        return found == members.end() ? -1 : (*found)->m_help;
    };
    const int32_t helped = help();
    const int32_t energy = Energy();
    // The first gift goes to Tumble. The second finds no request but the player's own, which they
    // can't fill, so it costs no energy and adds no help.
    guild().RequestGuildPowerGift();
    guild().RequestGuildPowerGift();
    Exchange();
    EXPECT_EQ(Energy(), energy - 1) << "Tumble's, and never the player's own";
    EXPECT_EQ(help(), helped + 1);
}

TEST_F(GuildServerTest, AGiftOfEnergyToAnotherPlayersRequestWaitsForThemAndMarksTheirGuildRed)
{
    guild().RequestGuildJoin(kKeepers);
    Exchange();
    // Wren, an account of the server, asked before Tumble.
    const int64_t wren = NetPlayer::sharedInstance().playerData().uid + 1;
    OnServer([wren](DevServer::Player& server) {
        for (GuildRecord& each : server.World().State<Guilds>().all) {
            if (each.code == kKeepers) {
                // Wren's request goes in at the front because a gift goes to the oldest one
                // waiting; at the back, Tumble would receive it.
                each.requests.insert(each.requests.begin(), {.userId = wren, .name = "Wren"});
            }
        }
    });
    // Cleared so that a letter sent by the join isn't counted with the one that the gift sends.
    lettersToOthers.clear();
    const int32_t energy = Energy();
    guild().RequestGuildPowerGift();
    Exchange();
    ASSERT_EQ(lettersToOthers.size(), 1U);
    EXPECT_EQ(lettersToOthers[0].userId, wren);
    EXPECT_TRUE(lettersToOthers[0].packet.Is<Wire::G2U_GuildRed>());

    // The gift waits for Wren: the giver has nothing to collect.
    guild().RequestGuildHomePage();
    // Had the gift landed with the giver, collecting it would bring the energy back, and the count
    // below would not be one short.
    guild().RequestGuildPowerReward();
    Exchange();
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_rewardPower.Count(), 0);
    EXPECT_EQ(Energy(), energy - 1);
}

/// The guilds on a server eight hours east of UTC: the driven clock's noon in UTC is 20:00 there, and its day turns
/// at 16:00 in UTC.
class GuildEastOfUtcTest : public GuildServerTest {
protected:
    GuildEastOfUtcTest() : GuildServerTest({}, Testing::kEastOfUtc) {}
};

TEST_F(GuildEastOfUtcTest, TheDaysRequestsTasksAndPointsLastUntilTheZonesMidnightAndThenComeBack)
{
    // These claims fall before the zone's midnight and give the loop something to lose: one
    // request counted, the login's task claimed and 20 points for the guild.
    guild().RequestGuildJoin(kWardens);
    guild().RequestGuildPowerApply();
    guild().RequestGuildTaskReward(1); // the day's login
    EXPECT_THAT(Results(), ElementsAre(0, 0));
    for (const Testing::ZoneTurn& turn : Testing::kZoneDayTurns) {
        SCOPED_TRACE(turn.when);
        Engine::Clock::Advance(turn.wait);
        // The login fetches the server's counts, and once the day has turned it is also the login
        // that makes task 1 ready again, so its progress reads 1 and not 0.
        LogIn();
        guild().RequestGuildHomePage();
        Exchange();
        EXPECT_EQ(guild().GetGuildInfo()->m_ownInfo->m_powerApplyCount, turn.turned ? 0 : 1)
            << "the requests for energy";
        EXPECT_EQ(guild().GetGuildTaskProgress(1), turn.turned ? 1 : -1) << "the login's task";
        EXPECT_EQ(guild().GetTaskTotalProgress(), turn.turned ? 0 : 20) << "the guild's points";
    }
}

/// Boxes at the first and the last of the day's eight places, one past them and one before them, each open at 20
/// points.
class EightBoxGuildTest : public GuildServerTest {
protected:
    // Each row gives a box's id, its place, its points and its drop. The boxes with ids 9 and 10
    // have the places 9 and 0, outside the eight, and need no more points than the others, so
    // their refusal can't come from the points.
    EightBoxGuildTest()
        : GuildServerTest(
              {{"GuildTaskTotal", "id,index,need_total,drop\n1,1,20,3801\n8,8,20,3802\n9,9,20,3803\n10,0,20,3803\n"}})
    {}
};

TEST_F(EightBoxGuildTest, TheLastOfTheEightBoxesIsClaimedAndNoneBeyond)
{
    // The login's task gives 20 points and 5 diamonds; box 8's drop is 20 diamonds.
    guild().RequestGuildJoin(kWardens);
    guild().RequestGuildTaskReward(1);
    guild().RequestGuildTaskTotalReward(8);
    guild().RequestGuildTaskTotalReward(9);
    guild().RequestGuildTaskTotalReward(10);
    // No row has the id 99, and it gets the same refusal as the two boxes whose places lie outside
    // the day's eight.
    guild().RequestGuildTaskTotalReward(99);
    EXPECT_THAT(Results(), ElementsAre(0, 0, Msg::GuildTaskRefusal::kNoSuchTask, Msg::GuildTaskRefusal::kNoSuchTask,
                                       Msg::GuildTaskRefusal::kNoSuchTask));
    // Five diamonds from the task and 20 from box 8; the three refused claims add nothing.
    EXPECT_EQ(Held(kDiamonds), 5 + 20);
}

/// The login's task pays a single gold, diamond and axe; the three battles' task names a gold of no count beside its
/// two diamonds. Box 1 opens at the login task's 20 points, box 2 a point later.
class GuildTasksOfSingleItems : public GuildServerTest {
protected:
    // Task 1 lists three items of one each. Task 2 lists gold with a count of 0, two diamonds and
    // an empty third place. The first task's 20 points leave box 2 at 21 shut, and the second
    // task's 30 bring the guild to 50.
    GuildTasksOfSingleItems()
        : GuildServerTest({{"GuildTask", "id,group,cond_id,menu_id,total,guild_exp,showitem1,num1,showitem2,num2,"
                                         "showitem3,num3\n1,1,1401,0,20,10,201,1,202,1,206001,1\n"
                                         "2,1,1402,0,30,20,201,0,202,2,,\n"},
                           {"GuildTaskTotal", "id,index,need_total,drop\n1,1,20,3801\n2,2,21,3802\n"}})
    {}
};

TEST_F(GuildTasksOfSingleItems, ATaskPaysEachItemOfItsCountEvenOfOneAndNoneOfNoCount)
{
    constexpr int32_t kGold = 201;
    constexpr int32_t kAxe = 206001;
    guild().RequestGuildJoin(kWardens);
    Exchange();
    // Counted on the server so that the battles' task is ready to claim without a battle being
    // fought.
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    EXPECT_EQ(Gained([] { guild().RequestGuildTaskReward(1); }),
              (std::map<int32_t, int32_t>{{kGold, 1}, {kDiamonds, 1}, {kAxe, 1}}));
    // At 20 points the first box opens with its 300 gold, and the second, a point short, stays shut.
    EXPECT_EQ(Gained([] { guild().RequestGuildTaskTotalReward(1); }), (std::map<int32_t, int32_t>{{kGold, 300}}));
    // A refused claim gains nothing, so the map is empty. The same box pays its 20 diamonds after
    // the battles' task has been claimed.
    EXPECT_EQ(Gained([] { guild().RequestGuildTaskTotalReward(2); }), (std::map<int32_t, int32_t>{}));
    // The gold of no count must be missing from the gains altogether, while the two diamonds
    // beside it are paid.
    EXPECT_EQ(Gained([] { guild().RequestGuildTaskReward(2); }), (std::map<int32_t, int32_t>{{kDiamonds, 2}}));
    EXPECT_EQ(Gained([] { guild().RequestGuildTaskTotalReward(2); }), (std::map<int32_t, int32_t>{{kDiamonds, 20}}));
    log.Clear();
    guild().RequestGuildHomePage();
    Exchange();
    EXPECT_EQ(guild().GetGuildHomePageInfo()->m_taskTotal, 50) << "both tasks' points, for the guild";
}

TEST_F(GuildServerTest, AMemberWhoLeavesTakesTheirRequestForEnergyAlong)
{
    guild().RequestGuildJoin(kKeepers);
    guild().RequestGuildPowerApply();
    // All three requests go out before one exchange and are taken in order, so the player's
    // request is in the guild's list when the quit has to remove it.
    guild().RequestGuildQuit();
    Exchange();
    std::vector<std::string> asking;
    OnServer([&asking](DevServer::Player& server) {
        for (const GuildRecord& each : server.World().State<Guilds>().all) {
            for (const auto& request : each.requests) {
                // Just the Keepers' requests matter here, as other guilds have members who ask
                // too, such as Pip of the Wardens.
                if (each.code == kKeepers) {
                    asking.push_back(request.name);
                }
            }
        }
    });
    EXPECT_THAT(asking, ElementsAre("Tumble")) << "the Keepers' own, who waits";
}

/// Each gift of energy between members is of four points.
class GenerousGuildTest : public GuildServerTest {
protected:
    // Replaces the row of the sample's global table that sets a gift at 1 point with one that sets
    // it at 4.
    GenerousGuildTest() : GuildServerTest(SampleTableWith("Global", "Guild_EnergNum,1,,,", "Guild_EnergNum,4,,,")) {}
};

TEST_F(GenerousGuildTest, EachGiftOfEnergyIsTheGuildsMeasureAndCountsAsTheGiversHelp)
{
    guild().RequestGuildJoin(kWardens);
    Exchange();
    // Fetches the member list anew and finds the member by name, giving -1 if no one is called
    // that.
    const auto helpOf = [this](std::string_view name) {
        guild().RequestGuildMember();
        Exchange();
        const auto& members = *guild().GetGuildMemberList();
        const auto found = std::ranges::find(members, name, [](const auto& member) { return member->m_name; });
        return found == members.end() ? -1 : (*found)->m_help;
    };
    const int32_t willow = helpOf("Willow");
    // Willow answers each of the day's three requests at once.
    for (int32_t k = 0; k < 3; ++k) {
        guild().RequestGuildPowerApply();
        Exchange();
        // The hour passes after each request, so that the next one is not refused for coming too
        // soon.
        Engine::Clock::Advance(kHour);
    }
    EXPECT_THAT(Results(), ElementsAre(0, 0, 0));
    // Help counts gifts and not points of energy: three gifts of four points add 3 to Willow's
    // count, while the player collects 12.
    EXPECT_EQ(helpOf("Willow"), willow + 3);
    const int32_t energy = Energy();
    guild().RequestGuildPowerReward();
    EXPECT_THAT(Results(), ElementsAre(0));
    EXPECT_EQ(Energy(), energy + 12) << "three gifts of four";

    guild().RequestGuildPowerGift();
    Exchange();
    // Giving costs the same four points that a gift brings: 12 collected less 4 leaves 8.
    EXPECT_EQ(Energy(), energy + 8) << "a gift to Pip";
}

} // namespace
