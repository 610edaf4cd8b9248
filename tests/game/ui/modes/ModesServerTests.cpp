/*
 * Sends the game's own requests for campaign awards, patrols, trials, challenges and daily stages
 * to the development server, then checks the answers and the state that the game holds afterwards.
 * Answers arrive during Exchange, where the handlers bound by the fixtures append them to lists
 * that the tests compare in order. ModesServerTest sets up the tables, the managers and the login;
 * the two daily fixtures build on it with a won first stage and one more manager. Tests move time
 * with Engine::Clock::Advance and change the server's record of the player through OnServer.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/guides/NetGuide.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/MainMaps.h"
#include "game/ui/modes/PatrolWindows.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using testing::ElementsAre;
using testing::Pair;

namespace {

// Item ids of the sample tables. Experience is told as a gain, so the tests read it from changed,
// while the others are compared through Held.
constexpr int32_t kExperience = 101;
constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kPolish = 204001;

/// The campaign's awards and the patrol against the development server, on the sample's tables: awards 1 to 5 for
/// stages 1001 to 1005, periods of 10 minutes up to 72, and 30 periods, 15 energy, a quick patrol.
class ModesServerTest : public Testing::ManagerTest {
protected:
    // The tables are loaded before the managers are created, and the handlers are bound before
    // LogIn, so an answer that comes with the login is recorded too.
    ModesServerTest()
    {
        Testing::LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetGuide::Create();
        NetMainTask::Create();
        NetRole::Create();
        NetStageChallenge::Create();
        // The three kinds of challenge reply share one list, so a test can check their order
        // across kinds. The word in front tells them apart.
        m_replies.Bind([this](const Msg::G2U_StageChallengeBeginResult& reply) {
            challenges.emplace_back("begin", reply.m_cfgId, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_StageChallengeEndResult& reply) {
            challenges.emplace_back("end", reply.m_cfgId, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_StageChallengeRewardResult& reply) {
            challenges.emplace_back("claim", reply.m_cfgId, reply.m_result);
        });
        // The result comes first here and the id second, the other way round from the challenge
        // replies: Pair(0, 2) is award 2 paid, Pair(-1, 0) a refusal that names no award.
        m_replies.Bind([this](const Msg::G2U_StageMainRewardResult& reply) {
            awards.emplace_back(reply.m_result, reply.m_cfgId);
        });
        m_replies.Bind([this](const Msg::G2U_StageMainPatrolReward& reply) { claims.push_back(reply.m_result); });
        m_replies.Bind([this](const Msg::G2U_StageMainFastPatrolReward& reply) {
            quick.emplace_back(reply.m_type, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_ItemChange& change) {
            for (const Shared<Msg::Item>& item : change.m_changeList) {
                changed[item->m_cfgId] = item->m_num;
            }
        });
        LogIn();
    }
    ~ModesServerTest() override
    {
        // The handlers capture this fixture, so they are dropped before anything else goes. The
        // managers then go in the reverse order of their creation.
        m_replies.Dispose();
        NetStageChallenge::Destroy();
        NetRole::Destroy();
        NetMainTask::Destroy();
        NetGuide::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetStage& stages() { return NetStage::sharedInstance(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
    static int32_t Energy() { return NetPlayer::sharedInstance().playerData().curEnergy; }

    // Plays one campaign stage to a win, with an exchange after the begin and another after the
    // end, so the caller finds the stage's rewards already counted.
    void Win(int32_t stage)
    {
        stages().SetSelectedMapId(stage);
        stages().RequestMainStageBegin();
        Exchange();
        stages().RequestMainStageEnd(stage, 30, 1, {});
        Exchange();
    }
    void ClaimAward()
    {
        // The request names no award: the server picks the next one in the chain, which is why
        // repeated claims walk from award 1 to 2.
        stages().RequestMainStageReward();
        Exchange();
    }

    std::vector<std::pair<int32_t, int32_t>> awards;
    std::vector<int32_t> claims;
    std::vector<std::pair<int32_t, int32_t>> quick;
    std::vector<std::tuple<std::string, int32_t, int32_t>> challenges;
    /// The last count told of each item: a total, but a gain for experience.
    std::map<int32_t, int32_t> changed;

private:
    NetMessageReg m_replies;
};

TEST_F(ModesServerTest, StageAwardsAreClaimedOneAtATimeAlongTheirChain)
{
    // Nothing is won yet, so this first claim is the leading Pair(-1, 0) in the list below.
    ClaimAward();
    Win(1001);
    EXPECT_EQ(stages().stageMainInfo()->m_nowFinishRewardId, 1) << "the win tells what it earned";
    Win(1002);
    // Three claims follow two wins: the first two pay awards 1 and 2, and the third is refused
    // because stage 1003 is not won.
    ClaimAward();
    ClaimAward();
    ClaimAward();
    EXPECT_THAT(awards, ElementsAre(Pair(-1, 0), Pair(0, 1), Pair(0, 2), Pair(-1, 0)));
    EXPECT_EQ(Held(kDiamonds), 50);
    EXPECT_EQ(Held(kGold), 500 + 20 + 30) << "award 2, and the stages' own gold";
    EXPECT_EQ(stages().stageMainInfo()->m_haveGetRewardId, 2);

    // A new login tells the state again, so these values come from what the server kept and not
    // from what the game remembered.
    LogIn();
    EXPECT_EQ(stages().stageMainInfo()->m_haveGetRewardId, 2);
    EXPECT_EQ(stages().stageMainInfo()->m_nowFinishRewardId, 2);

    // The chain goes on from the kept award 2: stage 1003 opens award 3 and nothing more.
    Win(1003);
    awards.clear();
    ClaimAward();
    ClaimAward();
    EXPECT_THAT(awards, ElementsAre(Pair(0, 3), Pair(-1, 0)));
}

TEST_F(ModesServerTest, AChainThatEndsOrNamesNoRowIsRefused)
{
    // Both tables hold the single award 1. Its next_id is 0 in the first, which ends the chain and
    // gives -3, and 7 in the second, which names no row and gives -2.
    struct Case {
        std::string_view awards;
        int32_t refusal;
    };
    for (const Case c : {Case{"1,202,5,1001,0\n", -3}, Case{"1,202,5,1001,7\n", -2}}) {
        SCOPED_TRACE(c.refusal);
        Testing::LoadSampleTables({{"MainAward", "id,item,item_num,main_maps,next_id\n" + std::string(c.awards)}});
        // The server's player outlives each round of the loop. Without this, award 1 would already
        // be claimed in the second case, and the first claim could not pay.
        OnServer([](DevServer::Player& server) { server.ForgetEverything(); });
        LogIn();
        Win(1001);
        awards.clear();
        ClaimAward();
        ClaimAward();
        EXPECT_THAT(awards, ElementsAre(Pair(0, 1), Pair(c.refusal, 0)));
    }
}

TEST_F(ModesServerTest, ThePatrolPaysWhatTheWindowListsForItsCompletePeriods)
{
    // The last stage won sets the rates: the listing below is computed from the row of stage 1002.
    Win(1001);
    Win(1002);
    stages().RequestMainStagePatrolReward();
    Exchange();
    EXPECT_THAT(claims, ElementsAre(-1)) << "no period is complete";

    const int32_t start = stages().stageMainInfo()->m_patrolBeginTime;
    // The clock advances in seconds while the patrol's begin time counts minutes. 75 minutes hold
    // seven complete periods of 10, and the eighth began at start + 70.
    Engine::Clock::Advance(75 * 60);
    stages().RequestPatrolInfo();
    Exchange();
    const PatrolData patrol = stages().patrolData();
    EXPECT_EQ(patrol.patrolNormalCount, 7);
    EXPECT_EQ(patrol.patrolBeginTime, start + 70) << "the unfinished period began on the boundary";
    EXPECT_EQ(patrol.patrolDrop1Count, 1) << "one find in every six periods";

    std::vector<std::pair<int32_t, int32_t>> listed;
    // The window's own listing is worked out first, and the claim below must then pay the same
    // amounts: over seven periods, 210 gold is 30 each and 315 experience is 45 each.
    for (const auto& item : PatrolRewards::Accrued(*DBConfig::MainMaps::Get(1002), patrol, {})) {
        listed.emplace_back(item->m_cfgId, item->m_num);
    }
    // A polish for each period, after the stage's rates and before the finds.
    EXPECT_THAT(listed, ElementsAre(Pair(kGold, 210), Pair(kExperience, 315), Pair(kPolish, 7), Pair(kDiamonds, 5)));
    const int32_t gold = Held(kGold);
    const int32_t diamonds = Held(kDiamonds);
    const int32_t polish = Held(kPolish);
    // The two wins have already told experience. Clearing the map makes sure that the 315 below
    // comes from the claim.
    changed.clear();
    stages().RequestMainStagePatrolReward();
    Exchange();
    EXPECT_EQ(Held(kGold) - gold, 210);
    EXPECT_EQ(Held(kDiamonds) - diamonds, 5);
    EXPECT_EQ(Held(kPolish) - polish, 7);
    EXPECT_EQ(changed[kExperience], 315);
    EXPECT_EQ(stages().patrolData().patrolNormalCount, 0);

    // Claimed again at once, the patrol has no complete period and answers -1, the last entry in
    // the list.
    stages().RequestMainStagePatrolReward();
    stages().RequestPatrolInfo();
    Exchange();
    EXPECT_THAT(claims, ElementsAre(-1, 0, -1)) << "the next period has only begun";
    // The paid claim started a new period at its own minute, 75. The five minutes gathered since
    // the boundary at 70 are not carried over, and the refused claim moved nothing.
    EXPECT_EQ(stages().patrolData().patrolBeginTime, start + 75);
}

TEST_F(ModesServerTest, ThePatrolStopsGatheringAtItsCap)
{
    // 30 hours would make 180 periods of 10 minutes. The count stops at 72, which is 12 hours.
    Engine::Clock::Advance(30 * 3600);
    stages().RequestPatrolInfo();
    Exchange();
    EXPECT_EQ(stages().patrolData().patrolNormalCount, 72);
}

TEST_F(ModesServerTest, QuickPatrolsAreCountedByKindAndEnergyIsPaid)
{
    // No level is reached, whose energy would hide what the patrol paid.
    Testing::LoadSampleTables({{"PlayerLv", "id,need_exp,max_energy,add_energy\n1,100000,60,0\n"}});
    Win(1001);
    Win(1002);
    const int32_t gold = Held(kGold);
    const int32_t energy = Energy();
    // Kind 0 is paid with energy. It gives 30 periods at once at the rates of stage 1002: 30 times
    // 30 gold is 900, and 30 times 45 experience is 1350.
    stages().RequestQuickPatrol(0);
    Exchange();
    EXPECT_EQ(Held(kGold) - gold, 900);
    EXPECT_EQ(changed[kExperience], 1350);
    EXPECT_EQ(energy - Energy(), 15);
    // A PatrolData made on the spot gives the day's count, so the count does not depend on the
    // copy that patrolData() returned earlier.
    EXPECT_EQ(PatrolData{}.dayEnergyPatrolCount(), 1);

    // Kind 1 has its own limit of two a day, so the third request is refused with -2. Kind 7 does
    // not exist and gets -1.
    for (int i = 0; i < 3; ++i) {
        stages().RequestQuickPatrol(1);
    }
    stages().RequestQuickPatrol(7);
    Exchange();
    EXPECT_THAT(quick, ElementsAre(Pair(0, 0), Pair(1, 0), Pair(1, 0), Pair(1, -2), Pair(7, -1)));
    EXPECT_EQ(PatrolData{}.dayAdvPatrolCount(), 2);

    // Three a day for energy.
    quick.clear();
    // One energy patrol was already made above, so two of these succeed and the third is refused
    // with -2.
    for (int i = 0; i < 3; ++i) {
        stages().RequestQuickPatrol(0);
    }
    Exchange();
    EXPECT_THAT(quick, ElementsAre(Pair(0, 0), Pair(0, 0), Pair(0, -2)));

    LogIn();
    EXPECT_EQ(PatrolData{}.dayEnergyPatrolCount(), 3) << "the server keeps the day's count";
    // The day's counts are read again after a login, since the advance alone sends nothing to the
    // game.
    Engine::Clock::Advance(24 * 3600);
    LogIn();
    EXPECT_EQ(PatrolData{}.dayEnergyPatrolCount(), 0) << "a new day";
}

TEST_F(ModesServerTest, AQuickPatrolNeedsItsEnergy)
{
    // Spent directly on the server, this leaves less than the 15 energy of a quick patrol. The
    // refusal is -3, and the patrol does not count towards the day.
    OnServer([](DevServer::Player& server) { DevServer::SpendEnergy(server, 50); });
    stages().RequestQuickPatrol(0);
    Exchange();
    EXPECT_THAT(quick, ElementsAre(Pair(0, -3)));
    EXPECT_EQ(PatrolData{}.dayEnergyPatrolCount(), 0);
}

TEST_F(ModesServerTest, ATrialPaysItsRewardAtItsFirstEndHoweverItEndsAndNeverAgain)
{
    std::vector<std::tuple<std::string, int32_t, int32_t>> replies;
    NetMessageReg trials;
    trials.Bind(
        [&](const Msg::G2U_StageTrialResult& reply) { replies.emplace_back("begin", reply.m_cfgId, reply.m_result); });
    trials.Bind(
        [&](const Msg::G2U_StageTrialEndResult& reply) { replies.emplace_back("end", reply.m_cfgId, reply.m_result); });
    // begin and end say which requests the case sends, result is the code of its last answer, and
    // diamonds is what the whole case gains. outcome is what the end request reports, which need
    // not equal the result: the last case reports -1 and is answered 1.
    struct Case {
        bool begin, end;
        int32_t trial, result, diamonds;
        int8_t outcome;
        std::string_view logged, what;
    };
    // Trial 1 pays 50 diamonds the first time. The game logs each refusal, an end's with the refusal's words.
    constexpr int32_t kNoSuchTrial = Msg::TrialRefusal::kNoSuchTrial;
    constexpr int32_t kNotBegun = Msg::TrialRefusal::kTrialNotBegun;
    const auto words = [](int32_t refusal) { return Msg::TrialRefusal::Find(refusal)->logged; };
    // The cases share one player and depend on their order. The fourth pays the 50 diamonds
    // although it is lost, so the fifth gains none although it is won, and the sixth repeats the
    // end of the fifth.
    const Case cases[] = {
        {true, false, 99, kNoSuchTrial, 0, 0, "OnStageTrialResult fail : id = 99", "no such trial"},
        {false, true, 99, kNoSuchTrial, 0, 1, words(kNoSuchTrial), "the end of no such trial"},
        {false, true, 1, kNotBegun, 0, 1, words(kNotBegun), "an end without its begin"},
        {true, true, 1, -1, 50, -1, "", "the first end, lost"},
        {true, true, 1, 1, 0, 1, "", "the second, won"},
        // An end that comes again, as after a lost answer, is answered as the battle's own end was, whatever it says.
        {false, true, 1, 1, 0, -1, "", "that end again, as lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replies.clear();
        const int32_t diamonds = Held(kDiamonds);
        if (c.begin) {
            stages().RequestTrialBegin(c.trial);
            Exchange();
        }
        if (c.end) {
            stages().RequestTrialEnd(c.trial, 60, c.outcome);
            Exchange();
        }
        // Stops before back() would read an empty list.
        ASSERT_FALSE(replies.empty());
        // A case with both steps is judged by the answer to its end; its begin shows only through
        // the end being accepted.
        EXPECT_EQ(replies.back(), std::tuple(std::string(c.end ? "end" : "begin"), c.trial, c.result));
        EXPECT_EQ(Held(kDiamonds) - diamonds, c.diamonds);
        if (!c.logged.empty()) {
            EXPECT_EQ(log.Take(c.logged), 1);
        }
    }
    // The handlers refer to this test's local list, so they are dropped as soon as the cases are
    // done.
    trials.Dispose();
    LogIn();
    EXPECT_TRUE(stages().IsGetTrialStageReward(1)) << "kept by the server";
}

TEST_F(ModesServerTest, ChallengesOpenInTheirChaptersOrderAndAreRewardedOnce)
{
    using Reply = std::tuple<std::string, int32_t, int32_t>;
    // This local hides the fixture's stages() for the rest of the test. Win still works on the
    // campaign's manager.
    NetStageChallenge& stages = NetStageChallenge::sharedInstance();
    const auto play = [&](int32_t stage, int32_t result) {
        stages.ReqStageChallengeBegin(stage);
        Exchange();
        stages.ReqStageChallengeEnd(stage, 40, result);
        Exchange();
    };
    // Three requests travel in one exchange, and their answers come back in the order sent.
    stages.ReqStageChallengeBegin(101);
    stages.ReqStageChallengeBegin(999);
    stages.ReqStageChallengeEnd(101, 40, 1);
    Exchange();
    EXPECT_THAT(challenges, ElementsAre(Reply{"begin", 101, -2}, Reply{"begin", 999, -1}, Reply{"end", 101, -1}))
        << "the campaign has not reached it, there is no such stage, and none has begun";

    Win(1001);
    // Counts the battles that the game has started. Of the two begins that follow, 102 is refused
    // and 101 accepted, so the count must grow by exactly one.
    const size_t battles = shell().battles.size();
    challenges.clear();
    stages.ReqStageChallengeBegin(102);
    Exchange();
    play(101, -1);
    stages.ReqStageChallengeReward(101);
    Exchange();
    EXPECT_THAT(challenges, ElementsAre(Reply{"begin", 102, -2}, Reply{"begin", 101, 0}, Reply{"end", 101, 0},
                                        Reply{"claim", 101, -2}))
        << "the second waits for the first; a lost battle clears nothing and is told as 0";
    EXPECT_EQ(shell().battles.size(), battles + 1);

    // Stage 101 is now won, which lets its reward be claimed and stage 102 begin. The gold and
    // diamonds are read after the win, so the differences below hold the reward alone.
    play(101, 1);
    const int32_t gold = Held(kGold);
    const int32_t diamonds = Held(kDiamonds);
    challenges.clear();
    // The second claim for 101 is refused with -3, and 7 is no stage and gets -1. The gains of 200
    // gold and 20 diamonds therefore come from a single payment.
    stages.ReqStageChallengeReward(101);
    stages.ReqStageChallengeReward(101);
    stages.ReqStageChallengeReward(7);
    stages.ReqStageChallengeBegin(102);
    Exchange();
    EXPECT_THAT(challenges, ElementsAre(Reply{"claim", 101, 0}, Reply{"claim", 101, -3}, Reply{"claim", 7, -1},
                                        Reply{"begin", 102, 0}));
    EXPECT_EQ(Held(kGold) - gold, 200);
    EXPECT_EQ(Held(kDiamonds) - diamonds, 20);

    LogIn();
    stages.ReqStageChallengeInfo();
    Exchange();
    EXPECT_TRUE(stages.IsFinished(101));
    EXPECT_TRUE(stages.IsReceived(101));
    // Stage 102 was begun but never ended, and a begin alone does not finish it.
    EXPECT_FALSE(stages.IsFinished(102));
}

} // namespace

namespace {

/// The daily challenge against the development server: its boxes hold 1000, 2000 and 4000 gold and 20, 40 and 80
/// diamonds; a battle costs 5 energy, and a reset 50 diamonds and then 100.
class DailyChallengeServerTest : public ModesServerTest {
protected:
    // The base has already logged in when this body runs. This manager starts without the day's
    // challenge, so the day is requested after the win that opens it, and Day() has something to
    // read when a test begins.
    DailyChallengeServerTest()
    {
        NetDailyStage::Create();
        m_replies.Bind([this](const Msg::G2U_StageChallengeDayBeginResult& reply) {
            replies.emplace_back("begin", reply.m_cfgId, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_StageChallengeDayEndResult& reply) {
            replies.emplace_back("end", reply.m_cfgId, reply.m_result);
        });
        // A box reply is listed by its box number, and a reset, which has no id, by 0.
        m_replies.Bind([this](const Msg::G2U_StageChallengeDayRewardResult& reply) {
            replies.emplace_back("box", reply.m_num, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_StageChallengeDayResetResult& reply) {
            replies.emplace_back("reset", 0, reply.m_result);
        });
        Win(1001);
        daily().RequestStageChallengeDayInfo();
        Exchange();
    }
    ~DailyChallengeServerTest() override
    {
        // The record lives in BattleResult::Lobby(), outside the fixture. Clearing it here keeps
        // one test's bosses out of the next, even when a test set it by hand.
        BattleResult::Lobby()->record.reset();
        m_replies.Dispose();
        NetDailyStage::Destroy();
    }

    static NetDailyStage& daily() { return NetDailyStage::sharedInstance(); }
    static const Msg::G2U_StageChallengeDayInfo& Day() { return *daily().dailyChallengeInfo(); }
    // The id joins the kind of challenge and the stage reached: kind 1 at stage 1001 is row 11001.
    int32_t Today() const { return Day().m_rewardCfgId; }

    /// A battle of today's challenge in which so many bosses fall.
    void Fight(int32_t bosses)
    {
        daily().RequestStageChallengeDayBegin(Today());
        Exchange();
        // The end request has no argument for the bosses, which reach the server through this
        // record. It has to be set before the end is sent, and is cleared afterwards so that it
        // counts for one battle only.
        BattleResult::Lobby()->record = BattleResult::Record{.bossKills = bosses};
        daily().RequestStageChallengeDayEnd(Today(), 60, 1, {});
        Exchange();
        BattleResult::Lobby()->record.reset();
    }
    void Claim(std::initializer_list<int32_t> boxes)
    {
        // All claims go out in one exchange, so a later box is judged after the earlier ones.
        // Boxes count from 1 here but from 0 in DailyBoxIsReceived.
        for (const int32_t box : boxes) {
            daily().RequestStageChallengeDayReward(box);
        }
        Exchange();
    }

    using Reply = std::tuple<std::string, int32_t, int32_t>;
    std::vector<Reply> replies;

private:
    NetMessageReg m_replies;
};

TEST_F(DailyChallengeServerTest, ABattlePaysEnergyAndItsBossesOpenTheBoxes)
{
    const int32_t kind = Today() / 10000;
    EXPECT_EQ(Today() % 10000, 1001) << "the row of the stage reached";
    EXPECT_EQ(Day().m_gainBuffId, 101);
    EXPECT_EQ(Day().m_deBuffId, 201);
    // Turns 1 into 2 and 2 into 1: on a day of kind 1 this is 21001, on a day of kind 2 it is
    // 11001. The row exists, so the refusal is -2 and not the -1 of row 99.
    const int32_t otherKind = (kind % 2 + 1) * 10000 + 1001;
    daily().RequestStageChallengeDayBegin(99);
    daily().RequestStageChallengeDayBegin(otherKind);
    daily().RequestStageChallengeDayEnd(Today(), 60, 1, {});
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 99, -1}, Reply{"begin", otherKind, -2}, Reply{"end", Today(), -11}))
        << "no such row, not today's kind, and nothing begun";

    replies.clear();
    const int32_t energy = Energy();
    Fight(2);
    EXPECT_EQ(energy - Energy(), 5);
    Fight(1);
    EXPECT_EQ(Day().m_bossKill, 2) << "the day keeps its best battle";
    const int32_t gold = Held(kGold);
    const int32_t diamonds = Held(kDiamonds);
    // Two bosses have fallen. Box 1 pays, box 3 lacks its third boss and gets -2, box 1 again gets
    // -3, and box 4 does not exist and gets -1.
    Claim({1, 3, 1, 4});
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", Today(), 0}, Reply{"end", Today(), 1}, Reply{"begin", Today(), 0},
                                     Reply{"end", Today(), 1}, Reply{"box", 1, 0}, Reply{"box", 3, -2},
                                     Reply{"box", 1, -3}, Reply{"box", 4, -1}));
    EXPECT_EQ(Held(kGold) - gold, 1000);
    EXPECT_EQ(Held(kDiamonds) - diamonds, 20);
    EXPECT_TRUE(daily().DailyBoxIsReceived(0));
    replies.clear();
    Claim({2});
    EXPECT_THAT(replies, ElementsAre(Reply{"box", 2, 0})) << "the second boss fell in the day's best battle";

    replies.clear();
    // Leaves exactly 4 energy, one short of a battle's price.
    OnServer([](DevServer::Player& server) { DevServer::SpendEnergy(server, DevServer::Record(server).energy - 4); });
    daily().RequestStageChallengeDayBegin(Today());
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", Today(), -4}));
}

TEST_F(DailyChallengeServerTest, AGivenUpBattleEndsWithoutARefusalOrItsBossesAndTheNextPaysAgain)
{
    const int32_t energy = Energy();
    daily().RequestStageChallengeDayBegin(Today());
    Exchange();
    // The record says that two bosses fell, so the zero below shows that a given-up battle counts
    // none of them, not that there were none to count.
    BattleResult::Lobby()->record = BattleResult::Record{.bossKills = 2};
    daily().RequestStageChallengeDayEnd(Today(), 30, 0, {});
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", Today(), 0}, Reply{"end", Today(), 0}));
    EXPECT_EQ(Day().m_bossKill, 0);
    Fight(1);
    // Two begins at 5 energy each: giving up neither refunds the first nor makes the next one
    // free.
    EXPECT_EQ(energy - Energy(), 10);
    EXPECT_EQ(Day().m_bossKill, 1);
}

TEST_F(DailyChallengeServerTest, AResetPaysItsRowAndBringsTheBossesBack)
{
    Fight(3);
    Claim({1, 2});
    // With all three bosses beaten there is nothing left to fight, so the begin gets -3. The reset
    // gets -1 because box 3 is still unclaimed.
    daily().RequestStageChallengeDayBegin(Today());
    daily().RequestStageChallengeDayReset();
    Exchange();
    EXPECT_THAT(replies,
                testing::ElementsAreArray({Reply{"begin", Today(), 0}, Reply{"end", Today(), 1}, Reply{"box", 1, 0},
                                           Reply{"box", 2, 0}, Reply{"begin", Today(), -3}, Reply{"reset", 0, -1}}))
        << "the three bosses are beaten, and a box is unclaimed";

    // Claiming the last box removes that refusal, so the next one can only be about the price.
    Claim({3});
    const int32_t diamonds = Held(kDiamonds);
    replies.clear();
    // Pays away every diamond the player holds, leaving none for the first price of 50.
    OnServer(
        [&](DevServer::Player& server) { DevServer::Pay(server, {{kDiamonds, diamonds}}, DevServer::kNoItemReason); });
    daily().RequestStageChallengeDayReset();
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"reset", 0, -3})) << "too few diamonds";
    // 1000 diamonds cover both prices, 50 and then 100.
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 1000}}, DevServer::kNoItemReason); });

    for (const int32_t price : {50, 100}) {
        SCOPED_TRACE(price);
        replies.clear();
        // Read after the previous round's boxes were claimed, so the difference is the price
        // alone.
        const int32_t before = Held(kDiamonds);
        daily().RequestStageChallengeDayReset();
        Exchange();
        EXPECT_THAT(replies, ElementsAre(Reply{"reset", 0, 0}));
        EXPECT_EQ(before - Held(kDiamonds), price);
        EXPECT_EQ(Day().m_bossKill, 0) << "the day's record is sent again";
        EXPECT_EQ(Day().m_bossKillReward, 0);
        // Beats the bosses and empties the boxes again. Otherwise the next reset would be refused
        // with -1 for an unclaimed box, and the last one below would not show the -2 of used-up
        // resets.
        Fight(3);
        Claim({1, 2, 3});
    }
    EXPECT_EQ(Day().m_resetCount, 2);
    replies.clear();
    daily().RequestStageChallengeDayReset();
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"reset", 0, -2})) << "one reset for each row of prices";
}

TEST_F(DailyChallengeServerTest, TheDaysBossesBoxesAndResetsStartAgainAtMidnightWithTheOtherKind)
{
    const int32_t firstKind = Today() / 10000;
    // Leaves the day with one reset, two bosses and one claimed box, so each of the three counts
    // has something to lose at midnight.
    Fight(3);
    Claim({1, 2, 3});
    daily().RequestStageChallengeDayReset();
    Exchange();
    Fight(2);
    Claim({1});
    // wait is counted from the previous case, not from the start of the test. boxes is a set of
    // bits in which 0b1 means that only box 1 is claimed.
    struct Case {
        double wait;
        int32_t resets, bosses, boxes;
        bool sameKind;
        std::string_view when;
    };
    // The driven clock starts at noon; the sample's two kinds of challenge take turns by the day.
    const Case cases[] = {
        {12 * 3600 - 1, 1, 2, 0b1, true, "a second to midnight"},
        {1, 0, 0, 0, false, "midnight"},
        {24 * 3600, 0, 0, 0, true, "the day after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        // The day is asked for after each advance, so the comparison uses the server's view at
        // that moment.
        daily().RequestStageChallengeDayInfo();
        Exchange();
        EXPECT_EQ(std::tuple(int32_t{Day().m_resetCount}, int32_t{Day().m_bossKill}, int32_t{Day().m_bossKillReward}),
                  std::tuple(c.resets, c.bosses, c.boxes));
        EXPECT_EQ(Today() / 10000 == firstKind, c.sameKind);
    }
    // The new day's first box waits for its boss, and a battle costs exactly its 5 energy.
    replies.clear();
    Claim({1});
    // Leaves exactly 5 energy, so the battle just fits and the energy ends at 0.
    OnServer([](DevServer::Player& server) { DevServer::SpendEnergy(server, DevServer::Record(server).energy - 5); });
    Fight(1);
    Claim({1});
    EXPECT_THAT(replies, ElementsAre(Reply{"box", 1, -2}, Reply{"begin", Today(), 0}, Reply{"end", Today(), 1},
                                     Reply{"box", 1, 0}));
    EXPECT_EQ(Energy(), 0);
}

TEST_F(DailyChallengeServerTest, ABoxOrAResetWhoseAnswerWasLostShowsAfterTheResume)
{
    Fight(3);
    Claim({1, 2});
    // Sent directly and not through Claim, whose exchange would deliver the answer that this test
    // wants lost.
    daily().RequestStageChallengeDayReward(3);
    LoseAnswersAndResume();
    EXPECT_TRUE(daily().DailyBoxIsReceived(2)) << "the resumed session is told the day";
    // Read after the resume, so the diamonds of box 3 are already included and the difference
    // below is the reset's price of 50.
    const int32_t diamonds = Held(kDiamonds);
    daily().RequestStageChallengeDayReset();
    LoseAnswersAndResume();
    EXPECT_EQ(diamonds - Held(kDiamonds), 50);
    EXPECT_EQ(Day().m_resetCount, 1);
    EXPECT_EQ(Day().m_bossKill, 0) << "the bosses are back";
    EXPECT_EQ(Day().m_bossKillReward, 0);
}

} // namespace

namespace {

/// The daily stages against the development server: the gold mine's tiers open with stages 1001, 1003 and 1005, the
/// training grounds' with 1002, 1004 and 1006, two entries a day each; a win of the mine's first tier pays 2000 gold
/// and a loss 500.
class DailyStagesServerTest : public ModesServerTest {
protected:
    DailyStagesServerTest()
    {
        NetDailyStage::Create();
        m_replies.Bind([this](const Msg::G2U_StageDailyBeginResult& reply) {
            replies.emplace_back("begin", reply.m_cfgId, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_StageDailyEndResult& reply) {
            replies.emplace_back("end", reply.m_cfgId, reply.m_result);
            // Each end replaces the list, so it never mixes the rewards of two battles.
            shown.clear();
            for (const Shared<Msg::Item>& item : reply.m_rewardList) {
                shown.emplace_back(item->m_cfgId, item->m_num);
            }
        });
        // Stage 1001 opens tier 11, the mine's first, which the tests below play.
        Win(1001);
    }
    ~DailyStagesServerTest() override
    {
        m_replies.Dispose();
        NetDailyStage::Destroy();
    }

    static NetDailyStage& daily() { return NetDailyStage::sharedInstance(); }
    // Gives -1 for a group that the server has not told, which keeps it apart from a told group
    // with 0 entries.
    static int32_t Entries(int32_t group)
    {
        const Msg::StageDailyInfo* info = daily().GetDailyStageInfo(group);
        return info ? info->m_count : -1;
    }
    void Play(int32_t tier, int32_t result, const List<Shared<Msg::Item>>& pickedUp = {})
    {
        daily().RequestStageDailyBegin(tier);
        Exchange();
        daily().RequestStageDailyEnd(tier, 60, result, pickedUp);
        Exchange();
    }
    static Shared<Msg::Item> Picked(int32_t cfgId, int32_t num)
    {
        auto item = Engine::MakeShared<Msg::Item>();
        item->m_cfgId = cfgId;
        item->m_num = num;
        return item;
    }

    using Reply = std::tuple<std::string, int32_t, int32_t>;
    std::vector<Reply> replies;
    /// The rewards that the last end's answer shows.
    std::vector<std::pair<int32_t, int32_t>> shown;

private:
    NetMessageReg m_replies;
};

TEST_F(DailyStagesServerTest, EachStageIsEnteredTwiceADayInTheTiersTheCampaignHasOpened)
{
    daily().RequestStageDailyInfo();
    Exchange();
    EXPECT_EQ(Entries(1), 0) << "every stage is told, entered or not";
    EXPECT_EQ(Entries(2), 0);

    // Tier 99 does not exist and gets -1, tier 12 waits for stage 1003 and gets -2, and ending
    // tier 11 without a begin gets -11.
    daily().RequestStageDailyBegin(99);
    daily().RequestStageDailyBegin(12);
    daily().RequestStageDailyEnd(11, 60, 1, {});
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 99, -1}, Reply{"begin", 12, -2}, Reply{"end", 11, -11}))
        << "no such tier, one that stage 1003 opens, and nothing begun";

    replies.clear();
    const int32_t gold = Held(kGold);
    Play(11, 1);
    EXPECT_EQ(Held(kGold) - gold, 2000);
    // A loss uses up an entry like a win, and adds 500 to the 2000 already paid. The next begin is
    // therefore the third and gets -3.
    Play(11, -1);
    EXPECT_EQ(Held(kGold) - gold, 2500) << "a loss pays less";
    daily().RequestStageDailyBegin(11);
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 11, 0}, Reply{"end", 11, 1}, Reply{"begin", 11, 0},
                                     Reply{"end", 11, -1}, Reply{"begin", 11, -3}))
        << "the day's two entries are used";
    EXPECT_EQ(Entries(1), 2);

    LogIn();
    daily().RequestStageDailyInfo();
    Exchange();
    EXPECT_EQ(Entries(1), 2) << "the server keeps the count";
}

TEST_F(DailyStagesServerTest, AWinKeepsTheGoldItsBattlePickedUpBesideTheTiersDropAndALossOnlyItsDrop)
{
    const int32_t gold = Held(kGold);
    // The drop of 2000 gold and the 565 picked up are shown as one line of 2565; the 3 diamonds,
    // which the drop does not hold, get their own.
    Play(11, 1, {Picked(kGold, 565), Picked(kDiamonds, 3)});
    EXPECT_EQ(Held(kGold) - gold, 2565);
    EXPECT_THAT(shown, ElementsAre(Pair(kGold, 2565), Pair(kDiamonds, 3))) << "one line an item, as the bag has them";

    // The same 565 are reported but not paid: the total grows from 2565 by the loss's 500 alone,
    // to 3065.
    Play(11, -1, {Picked(kGold, 565)});
    EXPECT_EQ(Held(kGold) - gold, 3065) << "a lost battle keeps only the tier's smaller drop";
    EXPECT_THAT(shown, ElementsAre(Pair(kGold, 500)));
}

TEST_F(DailyStagesServerTest, TheDaysEntriesComeBackAtMidnightAndABattleAcrossItEndsInTheNewDay)
{
    // wait is counted from the previous case. entries is the count after the case, and answer is
    // the last reply it brings.
    struct Case {
        double wait;
        bool begin, end;
        int32_t entries, gold;
        Reply answer;
        std::string_view when;
    };
    // The driven clock starts at noon. The mine's first tier, 11, is entered twice a day; a win pays 2000 gold.
    const Case cases[] = {
        {0, true, true, 1, 2000, {"end", 11, 1}, "the first entry"},
        {0, true, true, 2, 2000, {"end", 11, 1}, "the second"},
        {12 * 3600 - 1, true, false, 2, 0, {"begin", 11, -3}, "a second to midnight, none left"},
        {1, true, true, 1, 2000, {"end", 11, 1}, "midnight: the first of the new day"},
        {24 * 3600 - 1, true, false, 1, 0, {"begin", 11, 0}, "the second begun a second to midnight"},
        {2, false, true, 1, 2000, {"end", 11, 1}, "and won after it, the first of its day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        replies.clear();
        // Measured afresh in each case, so gold is what the case itself pays and not a running
        // total.
        const int32_t gold = Held(kGold);
        if (c.begin) {
            daily().RequestStageDailyBegin(11);
            Exchange();
        }
        if (c.end) {
            daily().RequestStageDailyEnd(11, 60, 1, {});
            Exchange();
        }
        ASSERT_FALSE(replies.empty());
        EXPECT_EQ(replies.back(), c.answer);
        EXPECT_EQ(Held(kGold) - gold, c.gold);
        // A login and a new request make the count come from the server. In the fifth case this
        // falls between a begin and its end, so the last case also shows that the begun battle
        // outlasts a login.
        LogIn();
        daily().RequestStageDailyInfo();
        Exchange();
        EXPECT_EQ(Entries(1), c.entries);
    }
}

} // namespace
