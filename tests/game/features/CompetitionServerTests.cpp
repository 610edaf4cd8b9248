#include "devserver/game/features/Items.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/CompetitionMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using testing::ElementsAre;
using testing::Pair;

namespace {

constexpr int32_t kDay = 86400;
using DevServer::kDiamonds;
using DevServer::kGold;

/// The sample's two competitions against the development server: a day to sign up, then two days of race and a day
/// to claim. The sprint (1) counts the stages 1001 to 1005 cleared and rewards places 1 to 10; the march (2) ranks the
/// furthest stage and rewards places 1 to 3. Twenty-four robots race too: the best of them has cleared five stages,
/// the next four, three two and seven one.
class CompetitionServerTest : public Testing::ManagerTest {
protected:
    explicit CompetitionServerTest(const Testing::InlineTables& tables = {})
    {
        Testing::LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetCompetition::Create();
        m_replies.Bind([this](const Msg::G2U_CompetitionSignUpResult& reply) {
            signUps.emplace_back(reply.m_cfgId, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_CompetitionRankRewardResult& reply) {
            claims.emplace_back(reply.m_cfgId, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_CompetitionRemove& reply) { removed.push_back(reply.m_groupId); });
        LogInAt();
    }
    ~CompetitionServerTest() override
    {
        m_replies.Dispose();
        NetCompetition::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    /// Logs in, with the server's time as the login would tell it.
    void LogInAt()
    {
        LogIn();
        int32_t now = 0;
        OnServer([&now](DevServer::Player& player) { now = player.now(); });
        GameTime::SetServerTime(now);
    }
    static NetCompetition& competitions() { return NetCompetition::sharedInstance(); }
    /// What the server's bag holds.
    int32_t Held(int32_t item)
    {
        int32_t held = 0;
        OnServer([&](DevServer::Player& player) { held = DevServer::Held(player, item); });
        return held;
    }
    void SignUp(int32_t cid)
    {
        competitions().RequestCompetitionSignUp(cid);
        Exchange();
    }
    void Claim(int32_t cid)
    {
        competitions().RequestCompetitionGetReward(cid);
        Exchange();
    }
    /// Wins the campaign's stages from the first up to this one.
    void Finish(int32_t last)
    {
        NetStage& stages = NetStage::sharedInstance();
        for (int32_t stage = 1001; stage <= last; ++stage) {
            stages.SetSelectedMapId(stage);
            stages.RequestMainStageBegin();
            Exchange();
            stages.RequestMainStageEnd(stage, 30, 1, {});
            Exchange();
        }
    }
    int32_t OwnRank(int32_t cid)
    {
        competitions().RequestCompetitionRankInfo(cid);
        Exchange();
        return competitions().GetRankByCompetitionId(cid);
    }

    std::vector<std::pair<int32_t, int32_t>> signUps;
    std::vector<std::pair<int32_t, int32_t>> claims;
    std::vector<int32_t> removed;

private:
    NetMessageReg m_replies;
};

TEST_F(CompetitionServerTest, SignUpOnceWhileTheSignUpLasts)
{
    ASSERT_EQ(competitions().competitionInfos().Count(), 2) << "each group's first competition, told at login";
    EXPECT_FALSE(competitions().GetCompetitionInfo(1)->m_join);
    EXPECT_EQ(competitions().GetCompetitionTime(1), kDay);

    Testing::ShownTips tips;
    Claim(1);
    SignUp(1);
    SignUp(1);
    SignUp(9);
    const Msg::CompetitionInfo* sprint = competitions().GetCompetitionInfo(1);
    EXPECT_TRUE(sprint->m_join);
    EXPECT_EQ(sprint->m_rankGroup, 1);
    EXPECT_EQ(competitions().GetCompetitionTime(1), 2 * kDay) << "the race began with the sign-up";

    Engine::Clock::Advance(kDay);
    SignUp(2);
    EXPECT_THAT(signUps, ElementsAre(Pair(1, 0), Pair(1, -3), Pair(9, -1), Pair(2, -4)));
    EXPECT_THAT(claims, ElementsAre(Pair(1, -2))) << "a claim before the sign-up";
    EXPECT_THAT(tips.Take(), ElementsAre("你没有报名该比赛。", "你已经报名了。", "没有该比赛。", "报名已截止。"));
    LogInAt();
    EXPECT_TRUE(competitions().GetCompetitionInfo(1)->m_join) << "the server kept it";
    EXPECT_EQ(competitions().GetCompetitionInfo(2), nullptr);
    EXPECT_EQ(removed, std::vector<int32_t>{2}) << "the march ended without a sign-up, and nothing follows it";
}

TEST_F(CompetitionServerTest, TheRankingHoldsThePlayerAmongTheRobotsByScoreThenTime)
{
    SignUp(1);
    SignUp(2);
    EXPECT_EQ(OwnRank(1), 13) << "no stage cleared: after the robots with some, before those who took longer";
    Finish(1003);
    EXPECT_EQ(OwnRank(1), 3) << "three stages: level with the two robots who took longer";
    const Engine::Shared<Msg::G2U_CompetitionRankInfo> sprint = *competitions().rankInfos().Find(1);
    ASSERT_EQ(sprint->m_list.Count(), 25);
    EXPECT_EQ(sprint->m_list[0]->m_value, 5);
    EXPECT_EQ(sprint->m_list[2]->m_code, NetPlayer::sharedInstance().playerData().code);
    EXPECT_EQ(OwnRank(2), 3) << "stage 3 is behind 5 and 4";
    EXPECT_EQ((*competitions().rankInfos().Find(2))->m_list[2]->m_value, 3);
}

TEST_F(CompetitionServerTest, ClaimTheRewardsOfTheServersOwnRankInTheRewardTime)
{
    Testing::ShownTips tips;
    SignUp(1);
    SignUp(2);
    Claim(1);
    Engine::Clock::Advance(2 * kDay);
    LogInAt();

    // Place 13 of the sprint wins nothing, but its claim still ends the wait.
    EXPECT_EQ(OwnRank(1), 13);
    EXPECT_EQ(competitions().IsCanGetReward(1), 0);
    const int32_t gold = Held(kGold);
    Claim(1);
    EXPECT_TRUE(competitions().GetCompetitionInfo(1)->m_reward);
    EXPECT_EQ(Held(kGold), gold);

    // Stage 3 is third in the march, behind 5 and 4: its box holds 100 diamonds and 1000 gold.
    Finish(1003);
    EXPECT_EQ(OwnRank(2), 3);
    EXPECT_EQ(competitions().IsCanGetReward(2), 1);
    const int32_t gold2 = Held(kGold);
    const int32_t diamonds = Held(kDiamonds);
    Claim(2);
    Claim(2);
    Claim(5);
    EXPECT_EQ(Held(kDiamonds), diamonds + 100);
    EXPECT_EQ(Held(kGold), gold2 + 1000);
    EXPECT_THAT(claims, ElementsAre(Pair(1, -4), Pair(1, 0), Pair(2, 0), Pair(2, -3), Pair(5, -1)));
    EXPECT_THAT(tips.Take(), ElementsAre("现在无法领取奖励。", "奖励已领取。", "没有该比赛。"));

    Engine::Clock::Advance(kDay);
    LogInAt();
    EXPECT_THAT(removed, ElementsAre(1, 2)) << "neither has a follow-up";
}

TEST_F(CompetitionServerTest, AMarchersFurthestStageThatTheCampaignNoLongerHoldsNumbersNothing)
{
    SignUp(2);
    Finish(1003);
    ASSERT_EQ(OwnRank(2), 3);
    Testing::LoadSampleTables(Testing::SampleTableWith("MainMaps", "1003,3,2001003", "9003,3,2001003"));
    // With no number the march ranks the player as one who cleared nothing: after every robot with a stage.
    EXPECT_EQ(OwnRank(2), 13);
    const Engine::Shared<Msg::G2U_CompetitionRankInfo> march = *competitions().rankInfos().Find(2);
    EXPECT_EQ(march->m_list[12]->m_code, NetPlayer::sharedInstance().playerData().code);
    EXPECT_EQ(march->m_list[12]->m_value, 0);
}

TEST_F(CompetitionServerTest, TheRewardTimeEndsAtTheThirdDaysLastSecond)
{
    SignUp(1);
    SignUp(2);
    Engine::Clock::Advance(3 * kDay - 1);
    Claim(1);
    Engine::Clock::Advance(1);
    Claim(2);
    EXPECT_THAT(claims, ElementsAre(Pair(1, 0), Pair(2, -4)));
}

TEST_F(CompetitionServerTest, APlayerLevelWithRacersWhoTookLongerIsPaidThePlaceAboveThem)
{
    // Two stages of the sprint, level with three robots who cleared theirs later: third, in the box of places 2 and 3,
    // where the robots' places are in that of 4 to 10.
    SignUp(1);
    Finish(1002);
    Engine::Clock::Advance(2 * kDay);
    LogInAt();
    const int32_t diamonds = Held(kDiamonds);
    const int32_t tickets = Held(2101);
    Claim(1);
    EXPECT_THAT(claims, ElementsAre(Pair(1, 0)));
    EXPECT_EQ(Held(kDiamonds) - diamonds, 200);
    EXPECT_EQ(Held(2101) - tickets, 20);
}

TEST_F(CompetitionServerTest, ARewardWithNoPlaceInTheBagIsRefusedAndLeftToClaim)
{
    // Third in the sprint, like the racers who took longer: 200 diamonds, 3,000 gold and 20 tickets, which the bag, its
    // currencies' tab holding one kind, has no place for.
    SignUp(1);
    Finish(1002);
    Engine::Clock::Advance(2 * kDay);
    LogInAt();
    ASSERT_EQ(Held(2101), 0);
    Testing::LoadSampleTables({{"ItemBag", "id,name,showUI,maxCell\n1,0,0,1\n2,3953002,1,\n3,3953003,1,\n"}});
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    Testing::ShownTips tips;
    EXPECT_EQ(Gained([this] { Claim(1); }), (std::map<int32_t, int32_t>{}));
    EXPECT_THAT(claims, ElementsAre(Pair(1, Msg::CompetitionRewardRefusal::kBagFull)));
    EXPECT_THAT(tips.Take(), ElementsAre("The bag is full."));
    EXPECT_FALSE(competitions().GetCompetitionInfo(1)->m_reward) << "still to claim";
    Testing::LoadSampleTables();
    EXPECT_EQ(Gained([this] { Claim(1); }), (std::map<int32_t, int32_t>{{kDiamonds, 200}, {kGold, 3000}, {2101, 20}}))
        << "claimed once the bag has room";
}

/// The march's rewards end at place 2, and a later row of the same reward and rank groups pays places 1 to 10.
class CompetitionOfTwoRewardRows : public CompetitionServerTest {
protected:
    CompetitionOfTwoRewardRows()
        : CompetitionServerTest(Testing::SampleTableWith("CompetitionReward", "1 1 3281; 2 2 3282; 3 3 3283,2",
                                                         "1 1 3281; 2 2 3282,2\n3,,1,1 10 3283,2"))
    {}
};

TEST_F(CompetitionOfTwoRewardRows, OnlyTheFirstRowOfTheGroupsPaysSoAPlacePastItsBandsWinsNothing)
{
    SignUp(2);
    Finish(1003);
    Engine::Clock::Advance(2 * kDay);
    LogInAt();
    ASSERT_EQ(OwnRank(2), 3);
    EXPECT_EQ(competitions().IsCanGetReward(2), 0);
    EXPECT_EQ(Gained([this] { Claim(2); }), (std::map<int32_t, int32_t>{}));
    EXPECT_THAT(claims, ElementsAre(Pair(2, 0))) << "the claim still ends the wait";
}

/// The sprint's rewards of a group that no reward row names, beside a drop of id 1.
class CompetitionOfNoRewardRow : public CompetitionServerTest {
protected:
    CompetitionOfNoRewardRow() : CompetitionServerTest(Tables()) {}

    static Testing::InlineTables Tables()
    {
        Testing::InlineTables tables = Testing::SampleTableWith("Competition", "CompetitionWindow1,2,1,202 201 2101",
                                                                "CompetitionWindow1,2,9,202 201 2101");
        tables.emplace("Drop/first", "id,show\n1,201 7\n");
        return tables;
    }
};

TEST_F(CompetitionOfNoRewardRow, ACompetitionWhoseRewardsNoRowNamesPaysNothingAtAnyPlace)
{
    SignUp(1);
    Finish(1002);
    Engine::Clock::Advance(2 * kDay);
    LogInAt();
    ASSERT_EQ(OwnRank(1), 3);
    EXPECT_EQ(competitions().IsCanGetReward(1), 0);
    EXPECT_EQ(Gained([this] { Claim(1); }), (std::map<int32_t, int32_t>{}));
    EXPECT_THAT(claims, ElementsAre(Pair(1, 0))) << "the claim still ends the wait";
}

/// The sprint leads to competition 4 when its sign-up is missed, and to 3 a day after its claim; 5 is a race to the
/// furthest stage itself.
class CompetitionsThatFollowTest : public CompetitionServerTest {
protected:
    CompetitionsThatFollowTest()
        : CompetitionServerTest(
              {{"Competition", "id,group,competitiontype,rewardGroup,nextId,nextTime,timeOutNextID\n"
                               "1,1,101,1,3,86400,4\n3,1,101,1,0,86400,0\n4,1,101,1,0,86400,0\n5,2,301,2,0,86400,0\n"},
               {"CompetitionType", "id,joinTime,continueTime,endTime\n101,86400,172800,259200\n"
                                   "301,86400,172800,259200\n"}})
    {}

    int32_t ServerNow()
    {
        int32_t now = 0;
        OnServer([&now](DevServer::Player& player) { now = player.now(); });
        return now;
    }
};

TEST_F(CompetitionsThatFollowTest, ASignUpMissedLeadsToItsOwnFollowUpFromTheCloseOfTheSignUp)
{
    const int32_t opened = ServerNow();
    Engine::Clock::Advance(kDay);
    LogInAt();
    const Msg::CompetitionInfo* next = competitions().GetCompetitionInfoByGroup(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_cfgId, 4);
    EXPECT_EQ(next->m_beginTime, opened + kDay);
}

TEST_F(CompetitionsThatFollowTest, AClaimLeadsToItsFollowUpADayAfterTheClaim)
{
    SignUp(1);
    Engine::Clock::Advance(2 * kDay);
    const int32_t claimed = ServerNow();
    Claim(1);
    const auto sprint = [] {
        const Msg::CompetitionInfo* info = competitions().GetCompetitionInfoByGroup(1);
        return info ? std::pair(info->m_cfgId, info->m_beginTime) : std::pair(0, 0);
    };
    for (const int32_t wait : {0, kDay - 1}) {
        Engine::Clock::Advance(wait);
        LogInAt();
        EXPECT_EQ(sprint().first, 1) << wait << " seconds after the claim";
    }
    Engine::Clock::Advance(1);
    LogInAt();
    EXPECT_EQ(sprint(), std::pair(3, claimed + kDay));
}

TEST_F(CompetitionsThatFollowTest, TheRobotsOfARaceToTheFurthestStageAreRankedByTheStagesThemselves)
{
    SignUp(5);
    const Engine::Shared<Msg::G2U_CompetitionRankInfo> ranking = [this] {
        OwnRank(5);
        return *competitions().rankInfos().Find(5);
    }();
    ASSERT_GE(ranking->m_list.Count(), 3);
    EXPECT_EQ(ranking->m_list[0]->m_value, 1005) << "Ada has cleared five stages";
    EXPECT_EQ(ranking->m_list[1]->m_value, 1004);
}

TEST_F(CompetitionsThatFollowTest, ACompetitionOfTheGroupNotRunningIsNeitherSignedUpForNorClaimed)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    Testing::ShownTips tips;
    SignUp(3);
    SignUp(4);
    Claim(3);
    EXPECT_THAT(signUps, ElementsAre(Pair(3, Msg::CompetitionSignUpRefusal::kNotCurrent),
                                     Pair(4, Msg::CompetitionSignUpRefusal::kNotCurrent)));
    EXPECT_THAT(claims, ElementsAre(Pair(3, Msg::CompetitionRewardRefusal::kNotJoined)));
    EXPECT_THAT(tips.Take(), ElementsAre("This competition is not running.", "This competition is not running.",
                                         "You did not sign up for it."));
    EXPECT_FALSE(competitions().GetCompetitionInfo(1)->m_join) << "the sprint runs as it did";
}

} // namespace
