/*
 * Claims the three tasks of a medal level and raises the medal, with the client manager talking to
 * a development server, and checks progress, level and bag after each exchange. A task moves from
 * its progress count to a claimed mark, and an upgrade needs all three claimed as well as its
 * gold. Stage wins go through the stage manager, while the player's level and some gold amounts
 * are set in the server's record directly. Result codes are collected by binding the reply
 * messages, and gains are compared as whole maps, so an unexpected payment fails a test too.
 * Derived fixtures swap the medal table to change the order, rewards or number of levels.
 */
#include "devserver/game/features/Player.h"
#include "devserver/wire/MedalWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/MedalMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/messages/ClaimedProgress.h"
#include "support/game/Tables.h"

#include <map>
#include <string_view>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;

/// The medal manager against the development server, on the sample's tables: medal 1's tasks are the first stage
/// finished (10 diamonds), level 1 (200 gold) and level 2 (300 gold), and it costs 500 gold.
class MedalServerTest : public ManagerTest {
protected:
    // The stage manager is created here too, because winning stages is what moves some of the
    // tasks. The login comes after the managers, so that its answers reach them.
    explicit MedalServerTest(const InlineTables& tables = {})
    {
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetMedal::Create();
        LogIn();
    }
    ~MedalServerTest() override
    {
        NetMedal::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetMedal& medal() { return NetMedal::sharedInstance(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }

    void Win(int32_t stage)
    {
        // The stage is selected first, as the begin request takes no stage of its own. Begin and
        // end are exchanged separately, so the server has opened the stage before it is asked to
        // close it.
        NetStage::sharedInstance().SetSelectedMapId(stage);
        NetStage::sharedInstance().RequestMainStageBegin();
        Exchange();
        NetStage::sharedInstance().RequestMainStageEnd(stage, 30, 1, {});
        Exchange();
    }
    void WinTheFirstStage() { Win(1001); }
};

TEST_F(MedalServerTest, EachTaskIsClaimedOnceForItsRewardAndTheUpgradeWantsAllThreeAndTheGold)
{
    std::vector<int32_t> claims;
    NetMessageReg replies;
    // The binding collects each claim's result in order, so a refusal can be told from a payment
    // by its code as well as by the bag.
    replies.Bind([&](const Msg::G2U_MedalCondRewardResult& reply) { claims.push_back(reply.m_result); });
    medal().RequestMedalCondReward(1);
    Exchange();
    // Progress is indexed from 0 while tasks are numbered from 1, so task 1 is read at [0].
    EXPECT_EQ(medal().taskCondProgress()[0], 0) << "the first stage is not finished";
    medal().RequestMedalCondReward(2);
    Exchange();
    EXPECT_EQ(medal().taskCondProgress()[1], Msg::kClaimedProgress);
    EXPECT_EQ(Held(kGold), 200);
    medal().RequestMedalCondReward(2);
    Exchange();
    EXPECT_EQ(Held(kGold), 200) << "once";
    EXPECT_EQ(claims,
              (std::vector<int32_t>{Msg::MedalCondRefusal::kNotReached, 0, Msg::MedalCondRefusal::kClaimedAlready}))
        << "each refused for its reason";
    // The binding is dropped here, so the claims further down are not added to the list that was
    // just compared.
    replies.Dispose();

    // Task 2 alone is claimed at this point, so the upgrade is refused and the medal stays at 0,
    // the value before its first level.
    medal().RequestMedalUpLv();
    Exchange();
    EXPECT_EQ(medal().GetLevel().first, 0) << "two tasks left";

    // The first stage won and level 2 reached.
    WinTheFirstStage();
    EXPECT_EQ(medal().taskCondProgress()[0], 1) << "told as the stage was won, not at the next login";
    // The client is not told of the new level and no login follows. The server judges the claim of
    // task 3 by its own record.
    OnServer([](DevServer::Player& player) { DevServer::Record(player).level = 2; });
    for (const int8_t task : {1, 3}) {
        medal().RequestMedalCondReward(task);
    }
    Exchange();
    EXPECT_EQ(Held(kDiamonds), 10);
    // The gold is measured instead of being written as a fixed sum, so the upgrade's price is
    // checked as a difference. Tasks 2 and 3 alone pay 200 + 300 = 500, which is why at least 500
    // must be there.
    const int32_t gold = Held(kGold);
    EXPECT_GE(gold, 500);
    medal().RequestMedalUpLv();
    Exchange();
    EXPECT_EQ(medal().GetLevel().first, 1);
    EXPECT_EQ(Held(kGold), gold - 500);
    EXPECT_EQ(medal().taskCondProgress()[0], 0) << "the next level's tasks start again";
    LogIn();
    EXPECT_EQ(medal().GetLevel().first, 1) << "kept";
}

TEST_F(MedalServerTest, TheUpgradeWaitsForItsThreeTasksAndCostsExactlyItsGold)
{
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_MedalUpLvResult& reply) { results.push_back(reply.m_result); });
    WinTheFirstStage();
    OnServer([](DevServer::Player& player) { DevServer::Record(player).level = 2; });
    struct Case {
        int32_t task, gold, result, level, goldLeft;
        std::string_view what;
    };
    // Level 1 costs 500 gold once its three tasks are claimed; a task claimed pays its own gold first.
    const Case cases[] = {
        {1, 1000, -2, 0, 1000, "two tasks left"},
        {2, 1000, -2, 0, 1200, "one task left"},
        {3, 199, -3, 0, 499, "one gold short"},
        {0, 500, 0, 1, 0, "its gold exactly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gold is set to this amount, not added to: the second case starts again at 1000 and
        // ends at 1000 + 200 = 1200. In the third, 199 + 300 = 499 is one short of 500, and the
        // refused upgrade leaves the task's gold in the bag.
        HoldOnServer(kGold, c.gold);
        // Task 0 means that nothing is claimed in this case; the three tasks were claimed by the
        // cases before it.
        if (c.task != 0) {
            medal().RequestMedalCondReward(static_cast<int8_t>(c.task));
        }
        // Claim and upgrade travel in one exchange, the claim first, so its gold and its claimed
        // state already count when the upgrade is judged.
        medal().RequestMedalUpLv();
        Exchange();
        EXPECT_EQ(results, std::vector<int32_t>{c.result});
        // The list is emptied so that the next case can again demand exactly one reply.
        results.clear();
        // The login comes before the checks, so the level and gold compared are the ones the
        // server kept.
        LogIn();
        EXPECT_EQ(medal().GetLevel().first, c.level);
        EXPECT_EQ(Held(kGold), c.goldLeft);
    }
    replies.Dispose();
}

TEST_F(MedalServerTest, TheNextLevelsTasksComeUnclaimed)
{
    WinTheFirstStage();
    OnServer([](DevServer::Player& player) { DevServer::Record(player).level = 2; });
    // The tasks pay 200 + 300 on top of these 500, so gold cannot be what holds the upgrade back.
    HoldOnServer(kGold, 500);
    for (const int8_t task : {1, 2, 3}) {
        medal().RequestMedalCondReward(task);
    }
    medal().RequestMedalUpLv();
    Exchange();
    LogIn();
    // Without the upgrade the values below would belong to level 1's tasks, so the test stops here
    // if it failed.
    ASSERT_EQ(medal().GetLevel().first, 1);
    // Level 2's tasks: stage 1002, not finished, and two of the player's level, 2 now; none of them claimed.
    const auto& info = *medal().medalInfo();
    EXPECT_EQ(std::vector<int32_t>({info.m_cond1, info.m_cond2, info.m_cond3}), std::vector<int32_t>({0, 2, 2}));
}

TEST_F(MedalServerTest, AClaimWhoseAnswerWasLostIsAnsweredAsDoneAfterTheResumeAndPaidOnce)
{
    medal().RequestMedalCondReward(2);
    // The claim reaches the server and is paid there, but its answer never arrives. The client is
    // left with the gold in its bag and a task that still looks unclaimed.
    LoseAnswersAndResume();
    EXPECT_EQ(Held(kGold), 200) << "the resumed session is told the bag";
    EXPECT_NE(medal().taskCondProgress()[1], Msg::kClaimedProgress) << "the answer was lost";
    // The game sends the claim again as the session resumes.
    medal().RequestMedalCondReward(2);
    Exchange();
    // The repeated claim is answered as done, which lets the client mark the task. The gold stays
    // at 200, where a second payment would have made it 400.
    EXPECT_EQ(medal().taskCondProgress()[1], Msg::kClaimedProgress);
    EXPECT_EQ(Held(kGold), 200) << "paid once";
    medal().RequestMedalCondReward(2);
    Exchange();
    EXPECT_EQ(Held(kGold), 200) << "a claim asked for anew is refused";
}

/// A medal of no levels at all: the player has no next level to work toward.
class MedalOfNoLevels : public MedalServerTest {
protected:
    // The table given has its header line and no rows, so the manager and server find the columns
    // but no medal level.
    MedalOfNoLevels()
        : MedalServerTest({{"Medal", "id,level,name,bg,stars,base_prop,cond1_id,item1,item1_num,cond2_id,item2,"
                                     "item2_num,cond3_id,item3,item3_num,cost_item,cost_itemNum\n"}})
    {}
};

TEST_F(MedalOfNoLevels, EachTaskIsRefusedForHavingNoNextLevelAndPaysNothing)
{
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&results](const Msg::G2U_MedalCondRewardResult& reply) { results.push_back(reply.m_result); });
    for (int32_t type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        // An empty map means that no item count changed, up or down.
        EXPECT_EQ(Gained([type] { medal().RequestMedalCondReward(type); }), (std::map<int32_t, int32_t>{}));
    }
    log.Clear();
    EXPECT_EQ(results, std::vector<int32_t>(3, Msg::MedalCondRefusal::kNoNextLevel));
    std::vector<int32_t> upgrades;
    // The second binding joins the first on the same object, and each fills its own list by
    // message type.
    replies.Bind([&upgrades](const Msg::G2U_MedalUpLvResult& reply) { upgrades.push_back(reply.m_result); });
    EXPECT_EQ(Gained([] { medal().RequestMedalUpLv(); }), (std::map<int32_t, int32_t>{}));
    log.Clear();
    // Having no levels at all is answered just like standing on the last one.
    EXPECT_EQ(upgrades, std::vector<int32_t>{Msg::MedalUpgradeRefusal::kTopLevel}) << "no level to rise to";
}

TEST_F(MedalServerTest, ATaskOfNoneOfTheLevelsThreeKindsIsRefusedAndPaysNothing)
{
    // With the stage won and level 1 held, tasks 1 and 2 are ready to pay. A wrong kind mistaken
    // for one of them would therefore show as a gain.
    WinTheFirstStage();
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&results](const Msg::G2U_MedalCondRewardResult& reply) { results.push_back(reply.m_result); });
    // 0 and 4 lie just outside the valid kinds 1 to 3. Both get the code that is also used when
    // there is no next level.
    for (const int32_t type : {0, 4}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Gained([type] { medal().RequestMedalCondReward(type); }), (std::map<int32_t, int32_t>{}));
    }
    log.Clear();
    EXPECT_EQ(results, std::vector<int32_t>(2, Msg::MedalCondRefusal::kNoNextLevel));
}

/// The sample's medal 1 with its tasks turned about: level 1, then the first stage finished, then the second.
class MedalOfTwoStages : public MedalServerTest {
protected:
    // The row puts condition 1301 first for 200 gold, condition 1 second for 10 diamonds and
    // condition 2 third for 20. The first stage's task therefore sits in another position than in
    // the sample, so progress tied to a fixed position would fail.
    MedalOfTwoStages()
        : MedalServerTest({{"Medal", "id,level,name,bg,stars,base_prop,cond1_id,item1,item1_num,cond2_id,item2,"
                                     "item2_num,cond3_id,item3,item3_num,cost_item,cost_itemNum\n"
                                     "1,1,3650201,Item/medal,1,102 100,1301,201,200,1,202,10,2,202,20,201,500\n"}})
    {}
};

TEST_F(MedalOfTwoStages, EachTaskIsToldItsOwnChangeAsAStageIsWon)
{
    std::vector<int32_t> third;
    NetMessageReg told;
    told.Bind([&](const Msg::G2U_MedalCond3Change& change) { third.push_back(change.m_cond); });
    Win(1001);
    EXPECT_EQ(medal().taskCondProgress()[1], 1);
    EXPECT_EQ(medal().taskCondProgress()[2], 0);
    EXPECT_TRUE(third.empty()) << "the second stage is not won yet";
    // The third task reaches what the second has held since the first stage.
    Win(1002);
    // One entry means that the third task was told once, by the second win, and not by the first.
    EXPECT_EQ(third, std::vector<int32_t>{1});
    EXPECT_EQ(medal().taskCondProgress()[1], 1);
    EXPECT_EQ(medal().taskCondProgress()[2], 1);
    told.Dispose();
}

TEST_F(MedalOfTwoStages, TheLoginShowsEachTaskItsOwnProgressOrClaimed)
{
    // Level 1 reached and the first stage finished: the first task is claimed, the third waits for the second stage.
    Win(1001);
    medal().RequestMedalCondReward(1);
    Exchange();
    // The fresh login makes the server state all three at once: a claimed task shows its mark, a
    // finished but unclaimed one shows its count of 1, and an unfinished one shows 0.
    LogIn();
    EXPECT_EQ(medal().taskCondProgress()[0], Msg::kClaimedProgress);
    EXPECT_EQ(medal().taskCondProgress()[1], 1);
    EXPECT_EQ(medal().taskCondProgress()[2], 0);
}

/// Medal 1 with a task of each kind paying an item of its own: the first stage finished 3 eggs, level 1 200 gold, and
/// level 2 4 pieces of meat.
class MedalOfThreeItems : public MedalServerTest {
protected:
    // Each condition pays a different item in a different count, 3, 200 and 4, so a reward taken
    // from the wrong column cannot pass for the right one.
    MedalOfThreeItems()
        : MedalServerTest({{"Medal", "id,level,name,bg,stars,base_prop,cond1_id,item1,item1_num,cond2_id,item2,"
                                     "item2_num,cond3_id,item3,item3_num,cost_item,cost_itemNum\n"
                                     "1,1,3650201,Item/medal,1,102 100,1,2301,3,1301,201,200,1302,2302,4,201,500\n"}})
    {}
};

TEST_F(MedalOfThreeItems, EachTaskPaysItsOwnItemInItsOwnCountOnceAndNothingBeforeItIsReached)
{
    constexpr int32_t kEgg = 2301;
    constexpr int32_t kMeat = 2302;
    using Gains = std::map<int32_t, int32_t>;
    // The helper returns a call instead of making it, because Gained has to run the request itself
    // to compare the bag before and after.
    const auto claim = [](int8_t task) { return [task] { medal().RequestMedalCondReward(task); }; };
    // Tasks 1 and 3 are asked for too early here and paid further down, so a refused claim does
    // not use the task up.
    EXPECT_EQ(Gained(claim(1)), Gains{}) << "the first stage is not finished";
    EXPECT_EQ(Gained(claim(3)), Gains{}) << "level 2 is not reached";
    EXPECT_EQ(Gained(claim(2)), (Gains{{kGold, 200}})) << "level 1";
    WinTheFirstStage();
    EXPECT_EQ(Gained(claim(1)), (Gains{{kEgg, 3}})) << "the first stage";
    OnServer([](DevServer::Player& player) { DevServer::Record(player).level = 2; });
    EXPECT_EQ(Gained(claim(3)), (Gains{{kMeat, 4}})) << "level 2";
    EXPECT_EQ(Gained([&] {
                  for (const int8_t task : {1, 2, 3}) {
                      claim(task)();
                  }
              }),
              Gains{})
        << "each once";
}

} // namespace
