/*
 * Checks the client's competitions by feeding server messages to NetCompetition, moving the clock
 * and asking what each group shows. The answers come from three things together: the record last
 * received, the tables loaded by the fixture, and the server time set through At. Messages go in
 * through Receive, while signals are gathered in the fixture's lists and requests are read back
 * with TakeSent. The steps within a test build on each other, since records, rankings and the
 * clock carry over from one step to the next.
 */
#include "devserver/wire/CompetitionWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/CompetitionMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/CompetitionSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

// Midnight UTC, 20000 days after the epoch. The clock readings in these tests are offsets of at
// most 20000 s from it, so they stay within that one day.
constexpr int32_t kDay = 20000 * 86400;

/// Competitions 11 and 12 are group 1, 21 is group 2 and 31, of reward group 6, group 3; their kind signs up for
/// 3600 s, runs until 7200 and ends at 9000, and the next comes 600 s later. Reward group 5 with rank group 2 pays
/// ranks 1 to 2.
class NetCompetitionTest : public ManagerTest {
protected:
    // The tables and the clock are set before the managers are created, and the player before
    // NetCompetition. The destructor takes the two managers down in reverse, so NetCompetition
    // does not outlive the player whose code it looks for in rankings.
    NetCompetitionTest()
    {
        // Each competition names two successors: nextId follows one that was joined, timeOutNextID
        // one whose sign-up ran out. For 11 they are 12 and 13, so the id a test gets back tells
        // which way was taken.
        LoadTables({{"Competition", "id,group,competitiontype,nextId,nextTime,timeOutNextID,rewardGroup\n"
                                    "11,1,1,12,600,13,5\n12,1,1,11,600,11,5\n21,2,1,22,600,23,5\n31,3,1,32,600,33,6\n"},
                    {"CompetitionType", "id,joinTime,continueTime,endTime\n1,3600,7200,9000\n"},
                    {"CompetitionReward",
                     "id,rewardGroup,rank_group,reward\n1,5,1,1 1; 2 9\n2,5,2,1 1; 2 2\n3,6,1,1 1 70; 4 5 71\n"},
                    {"texts", "id,en\n1010194,The sign-up is closed\n1010202,Not ranked\n"}});
        GameTime::SetTimeZone(0);
        At(0);
        NetPlayer::Create();
        // Rankings list players by code, so the entry with code 77 is the player's own.
        NetPlayer::sharedInstance().playerData().code = 77;
        NetCompetition::Create();
        Sig().Competition.CompetitionChange.Add(
            this, [this](const Msg::CompetitionInfo& info) { changes.push_back(info.m_cfgId); });
        Sig().Competition.CompetitionRemove.Add(this, [this](int32_t cid) { removed.push_back(cid); });
        Sig().Competition.CompetitionSignUp.Add(this, [this] { ++signUps; });
    }
    ~NetCompetitionTest() override
    {
        NetCompetition::Destroy();
        NetPlayer::Destroy();
    }

    static NetCompetition& competitions() { return NetCompetition::sharedInstance(); }

    // Sets the clock to so many seconds past kDay. The next-day line is taken from the log whether
    // or not the jump wrote one, so its count is not checked here.
    void At(int32_t seconds)
    {
        GameTime::SetServerTime(kDay + seconds);
        log.Take(GameTime::kNextDayLine);
    }

    static std::vector<int32_t> Cached()
    {
        std::vector<int32_t> ids;
        for (const auto& [cid, info] : competitions().competitionInfos()) {
            ids.push_back(cid);
        }
        // Sorted so that the comparisons do not depend on the order in which the records are kept.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<int32_t> changes;
    std::vector<int32_t> removed;
    int signUps = 0;
};

TEST_F(NetCompetitionTest, AGroupsNewCompetitionReplacesItsOldOne)
{
    Receive(Wire::G2U_Competition{{{.cfgId = 11}, {.cfgId = 21}}});
    EXPECT_TRUE(changes.empty()) << "the first list changes nothing that was shown";
    // Competition 12 takes the place of 11 because both are of group 1, while 21 stays although
    // this list does not name it. A begin time of 5 lies far before the clock, yet the record is
    // kept: time alone does not drop it.
    Receive(Wire::G2U_Competition{{{.cfgId = 12, .beginTime = 5}}});
    EXPECT_EQ(changes, std::vector<int32_t>{12});
    EXPECT_EQ(Cached(), (std::vector<int32_t>{12, 21}));

    // The message names a group, not a competition. Group 3 holds none, so the signal carries -1;
    // group 2 holds 21, so the signal carries 21.
    Receive(Wire::G2U_CompetitionRemove{3});
    Receive(Wire::G2U_CompetitionRemove{2});
    EXPECT_EQ(removed, (std::vector<int32_t>{-1, 21}));
    EXPECT_EQ(Cached(), std::vector<int32_t>{12});
    Receive(Wire::G2U_Competition{{{.cfgId = 11, .beginTime = 9}}});
    EXPECT_EQ(changes, (std::vector<int32_t>{12, 11})) << "one competition shown is enough to tell the change";
}

TEST_F(NetCompetitionTest, ACompetitionNotJoinedOffersItsSignUpThenGivesWayToTheNext)
{
    Receive(Wire::G2U_Competition{{{.cfgId = 11, .beginTime = kDay + 1000}}});
    struct Case {
        int32_t now, cid, left;
    };
    // Started at 1000, the sign-up lasts until 1000 + 3600 = 4600, which leaves 600 s at 4000.
    // After the pause of 600 s the timed-out successor 13 comes at 5200; between the two, at 4700,
    // the group has no competition.
    for (const Case c : {Case{4000, 11, 600}, Case{4700, 0, 0}, Case{5200, 13, 0}}) {
        SCOPED_TRACE(c.now);
        At(c.now);
        EXPECT_EQ(competitions().GetCompetitionCid(1), c.cid);
        EXPECT_EQ(competitions().GetCompetitionTime(1), c.left);
        EXPECT_EQ(competitions().GetCompetitionEndTime(1), c.left) << "not joined, it is over with its sign-up";
    }
}

// The ranks are paid from the end of the run, 7200 s after the start, until the competition's end at 9000, to a player
// who joined and has not claimed.
TEST_F(NetCompetitionTest, TheRanksArePaidFromTheRunsEndUntilTheCompetitionsEndToAPlayerWhoJoinedAndHasNotClaimed)
{
    At(8000);
    EXPECT_FALSE(competitions().IsRankRewardTime(1)) << "no competition";
    Receive(Wire::G2U_Competition{{{.cfgId = 11, .beginTime = kDay}}});
    EXPECT_FALSE(competitions().IsRankRewardTime(1)) << "not joined";
    // The answer carries the competition, the result, the start and the rank group; a result of 0
    // marks the competition as joined.
    Receive(Wire::G2U_CompetitionSignUpResult{11, 0, kDay, 2});
    // The start of the span counts and its end does not: 7200 is due, 9000 no longer is.
    for (const auto [now, due] : {std::pair(7199, false), {7200, true}, {8999, true}, {9000, false}}) {
        At(now);
        EXPECT_EQ(competitions().IsRankRewardTime(1), due) << now;
    }
    At(8000);
    Receive(Wire::G2U_CompetitionRankRewardResult{11, 0});
    EXPECT_FALSE(competitions().IsRankRewardTime(1)) << "claimed";
}

/// A reward grid as rows of numbers, none for no grid.
std::optional<std::vector<std::vector<int32_t>>> Rows(const std::optional<OrvenKit::TArrayView2D<int32_t>>& grid)
{
    if (!grid) {
        return std::nullopt;
    }
    std::vector<std::vector<int32_t>> rows;
    for (const OrvenKit::TArrayView<int32_t> row : *grid) {
        // The numbers are copied row by row, as rows may differ in length between rewards: two
        // numbers in reward group 5, three in group 6.
        rows.emplace_back(row.begin(), row.end());
    }
    return rows;
}

// The rank rewards that a competition's window shows are those of its own reward group for the rank group that the
// server gave the player, and they stay shown once the competition is over.
TEST_F(NetCompetitionTest, TheRankRewardsShownAreThoseOfTheCompetitionsRewardGroupForThePlayersRankGroup)
{
    using Grid = std::optional<std::vector<std::vector<int32_t>>>;
    EXPECT_EQ(Rows(competitions().GetRankReward(1)), Grid{}) << "no competition";
    struct Case {
        int32_t cid, rankGroup, group;
        Grid shown;
    };
    // The last two cases find no row: reward group 6 has only rank group 1, and reward group 5 has
    // only rank groups 1 and 2. An absent row gives no grid rather than an empty one.
    const Case cases[] = {
        {11, 1, 1, Grid{{{1, 1}, {2, 9}}}},
        {11, 2, 1, Grid{{{1, 1}, {2, 2}}}},
        {31, 1, 3, Grid{{{1, 1, 70}, {4, 5, 71}}}},
        {31, 2, 3, Grid{}},
        {11, 3, 1, Grid{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cid << " for rank group " << c.rankGroup);
        Receive(Wire::G2U_Competition{{{.cfgId = c.cid, .beginTime = kDay, .rankGroup = c.rankGroup}}});
        EXPECT_EQ(Rows(competitions().GetRankReward(c.group)), c.shown);
    }
    Receive(Wire::G2U_Competition{{{.cfgId = 11, .beginTime = kDay, .rankGroup = 2}}});
    At(20000);
    // Never joined, 11 was over at 3600, so the group no longer shows it at 20000. The rewards
    // still come from its record, which stays until another replaces it.
    ASSERT_NE(competitions().GetCompetitionCid(1), 11);
    EXPECT_EQ(Rows(competitions().GetRankReward(1)), (Grid{{{1, 1}, {2, 2}}})) << "over";
}

// A refusal is shown in its own tip, which the log does not repeat, and leaves the competition as it was.
TEST_F(NetCompetitionTest, ARefusedSignUpOrClaimShowsItsTipUnloggedAndChangesNothing)
{
    // Joined and at 8000, the competition is in its paying time, so a refusal that wrongly cleared
    // the joining or marked the claim would turn IsRankRewardTime false.
    Receive(Wire::G2U_Competition{{{.cfgId = 11, .beginTime = kDay, .rankGroup = 2, .join = true}}});
    At(8000);
    struct Case {
        std::string_view what;
        std::function<void()> answer;
        std::string_view tip;
    };
    // The refused sign-up carries another start, kDay + 5, and another rank group, 1, so taking
    // over either would show in the checks below.
    const Case cases[] = {
        {"sign-up", [this] { Receive(Wire::G2U_CompetitionSignUpResult{11, -1, kDay + 5, 1}); },
         "The sign-up is closed"},
        {"claim", [this] { Receive(Wire::G2U_CompetitionRankRewardResult{11, -3}); }, "Not ranked"},
    };
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.answer();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        EXPECT_EQ(log.Take(c.tip), 0);
        EXPECT_EQ(competitions().GetCompetitionInfo(11)->m_beginTime, kDay);
        EXPECT_EQ(competitions().GetCompetitionInfo(11)->m_rankGroup, 2);
        EXPECT_TRUE(competitions().IsRankRewardTime(1));
    }
    EXPECT_EQ(signUps, 0);
}

TEST_F(NetCompetitionTest, AJoinedCompetitionRunsPaysItsRanksAndWaitsAfterTheClaim)
{
    Receive(Wire::G2U_CompetitionSignUpResult{11, -1, kDay, 2});
    // No list came before, so a refused sign-up must not make a record, while the accepted one
    // below makes it from the answer alone.
    EXPECT_FALSE(competitions().GetCompetitionInfo(11)) << "refused";
    EXPECT_EQ(signUps, 0);
    Receive(Wire::G2U_CompetitionSignUpResult{11, 0, kDay, 2});
    ASSERT_TRUE(competitions().GetCompetitionInfo(11)->m_join);
    EXPECT_EQ(signUps, 1) << "the sign-up window hears of it";
    At(7000);
    // The run has 7200 - 7000 = 200 s left, and the whole competition 9000 - 7000 = 2000 s.
    EXPECT_EQ(competitions().GetCompetitionTime(1), 200);
    EXPECT_EQ(competitions().GetCompetitionEndTime(1), 2000);
    EXPECT_FALSE(competitions().IsRankRewardTime(1));

    At(8000);
    EXPECT_TRUE(competitions().IsRankRewardTime(1));
    EXPECT_EQ(competitions().IsCanGetReward(1), 0) << "no ranking yet: it is asked for";
    EXPECT_EQ(TakeSent<Wire::U2G_CompetitionRankInfo>().at(0).cfgId, 11);
    struct Case {
        std::vector<Wire::CompetitionRankInfo> list;
        int32_t rank, claimable;
    };
    // Equal values are ordered by the earlier time: 77 and 5 both have 9, but time 2 comes before
    // 3, so the player is first though listed second. Rank group 2 pays ranks 1 and 2, so rank 3
    // cannot claim and rank 2 can.
    const Case cases[] = {
        {{{.code = 5, .value = 9, .time = 3}, {.code = 77, .value = 9, .time = 2}, {.code = 6, .value = 5}}, 1, 1},
        {{{.code = 5, .value = 9}, {.code = 6, .value = 8}, {.code = 77, .value = 5}}, 3, 0},
        {{{.code = 5, .value = 9}, {.code = 77, .value = 8}}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        Receive(Wire::G2U_CompetitionRankInfo{11, c.list});
        EXPECT_EQ(competitions().GetRankByCompetitionId(11), c.rank);
        EXPECT_EQ(competitions().IsCanGetReward(1), c.claimable);
    }
    Receive(Wire::G2U_CompetitionRankInfo{11, {}});
    EXPECT_EQ(competitions().GetRankByCompetitionId(11), 2) << "a ranking without a list is ignored";
    // A ranking that has entries replaces the one before, so the player's old second place does
    // not linger.
    Receive(Wire::G2U_CompetitionRankInfo{11, {{.code = 5, .value = 9}}});
    EXPECT_EQ(competitions().IsCanGetReward(1), 0) << "the player is not ranked";

    // Unclaimed, it lasts until its end, and the next comes once the pause after that is over.
    for (const auto [now, cid] : {std::pair(8999, 11), {9000, 0}, {9599, 0}, {9600, 12}}) {
        // The pause runs from the end: 9000 + 600 = 9600. The successor is 12, from nextId,
        // because the competition was joined.
        At(now);
        EXPECT_EQ(competitions().GetCompetitionCid(1), cid) << now;
    }
    Receive(Wire::G2U_CompetitionRankRewardResult{11, -3});
    EXPECT_FALSE(competitions().GetCompetitionInfo(11)->m_reward);
    // An accepted claim starts the pause anew from its own moment, even after the end. The group
    // that showed 12 at 9600 is empty again at 10000, and 12 returns at 10000 + 600 = 10600.
    At(10000);
    Receive(Wire::G2U_CompetitionRankRewardResult{11, 0});
    EXPECT_EQ(competitions().GetCompetitionCid(1), 0);
    At(10600);
    EXPECT_EQ(competitions().GetCompetitionCid(1), 12);
    EXPECT_EQ(competitions().GetRankByCompetitionId(21), -1);
    // The last ranking lacked the player, so one that names them is given first; otherwise -1
    // would not show that Init cleared anything.
    Receive(Wire::G2U_CompetitionRankInfo{11, {{.code = 77, .value = 9}}});
    competitions().Init();
    EXPECT_EQ(competitions().GetRankByCompetitionId(11), -1) << "a new login forgets the rankings of the last";
}

} // namespace
