/*
 * Tests the looping activity: its pages, its box, its exchanges and tasks, its gacha totals and
 * the turn from one loop to the next. The loop the server last told decides which table rows
 * apply, so most tests send that message first and then feed in results. Successful results change
 * the held state and raise signals, which the fixture collects by name in `events`. Draws reach
 * the activity through the gacha feature, so both managers are created for every test.
 */
#include "devserver/wire/GachaWire.h"
#include "devserver/wire/LoopActivityWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/GachaSignals.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LoopActivityBox.h"
#include "game/tables/LoopActivityShow.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <string_view>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kNow = 1'700'000'000;

/// Loop 1 pauses 100 s before loop 2 comes. Loop 2 shows the pages of type 2 twice and type 3 once. Its box rows for
/// page 9 have levels 1 to 3 (ids 21 to 23), and loop 1's a level 4 (id 24); exchange 5 costs 20 of item 501 and a row
/// without a count. Gacha 8 belongs to the activity; cumulative reward 61 of gacha 8 has the index 3.
class NetLoopActivityTest : public ManagerTest {
protected:
    NetLoopActivityTest()
    {
        LoadTables({{"LoopActivity", "id,type,next_id,nextTime\n1,2,2,100\n2,2 2 3,1,100\n"},
                    {"LoopActivityShow", "id,template_type,loop_id,type,sort\n1,1,2,2,5\n2,1,2,3,1\n3,2,2,2,0\n"
                                         "4,1,1,2,0\n"},
                    {"LoopActivityBox", "id,show_id,loop_id,level,level_item\n21,9,2,1,7 1\n22,9,2,2,7 2\n"
                                        "23,9,2,3,7 3; 8 4\n24,9,1,4,7 5\n"},
                    {"LoopActivityExchange", "id,cost_item\n5,501 20; 502\n"},
                    {"LoopActivityGacha", "id,gacha_id\n1,7 8\n"},
                    {"LoopActivityGachatotal", "id,gacha_id,index\n61,8,3\n62,8,33\n"},
                    {"Gacha", "id,count_group\n8,1\n9,1\n"},
                    {"texts", "id,en\n1010056,The bag is full.\n"}});
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
        // The destructor takes the two managers down in the reverse of this order.
        NetLoopActivity::Create();
        NetGacha::Create();
        auto& sig = Sig().LoopActivity;
        sig.OpenBox.Add(this, [this] { events.push_back("box"); });
        sig.Exchange.Add(this, [this] { events.push_back("exchange"); });
        sig.GachaResult.Add(this, [this] { events.push_back("gacha"); });
        Sig().Gacha.GachaSuccess.Add(this, [this](const auto&) { events.push_back("drawn"); });
    }
    ~NetLoopActivityTest() override
    {
        NetGacha::Destroy();
        NetLoopActivity::Destroy();
    }

    static NetLoopActivity& loop() { return NetLoopActivity::sharedInstance(); }

    std::vector<std::string> events;
};

TEST_F(NetLoopActivityTest, AWindowShowsTheLoopsPagesOncePerTypeListed)
{
    std::vector<int32_t> pages;
    for (const auto& page : loop().GetLoopActivityInfo(1)) {
        pages.push_back(page->id);
    }
    EXPECT_EQ(pages, std::vector<int32_t>{4}) << "loop 1 before the server has said";

    // Loop 2 lists types 2, 2 and 3. Page 1 is of type 2 and so appears twice, page 2 once;
    // sorting by `sort` puts page 2 (1) before page 1 (5). Page 3 has another template type and
    // stays out of window 1.
    Receive(Wire::G2U_LoopActivityInfo{2, kNow + 50});
    pages.clear();
    for (const auto& page : loop().GetLoopActivityInfo(1)) {
        pages.push_back(page->id);
    }
    EXPECT_EQ(pages, (std::vector<int32_t>{2, 1, 1}));
    EXPECT_EQ(loop().GetLoopActivityTime(), 50);
    GameTime::SetServerTime(kNow + 49);
    EXPECT_TRUE(loop().CheckActivityIsOpen());
    GameTime::SetServerTime(kNow + 50);
    EXPECT_FALSE(loop().CheckActivityIsOpen()) << "its end";
    // Thirty seconds past the end the time left is 0, not -30.
    GameTime::SetServerTime(kNow + 80);
    EXPECT_EQ(loop().GetLoopActivityTime(), 0);
    EXPECT_FALSE(loop().CheckActivityIsOpen());
}

TEST_F(NetLoopActivityTest, TheBoxOpensItsPlacesAndLevelsUpWhileTheLoopHasLevels)
{
    // Reading the box before the server has sent one makes it, at level 1. The same object comes
    // back on later reads, so changes to it last.
    Msg::G2U_LoopActivityBoxInfo& made = loop().loopActivityBoxInfo();
    EXPECT_EQ(made.m_level, 1);
    EXPECT_EQ(&loop().loopActivityBoxInfo(), &made);
    Receive(Wire::G2U_LoopActivityBoxRewardResult{9, 0, 0});
    EXPECT_EQ(loop().loopActivityBoxInfo().m_level, 1) << "no loop told yet";
    EXPECT_EQ(log.Take("G2U_LoopActivityBoxRewardResult before G2U_LoopActivityInfo"), 1);
    events.clear();

    Receive(Wire::G2U_LoopActivityInfo{2, kNow + 50});
    Receive(Wire::G2U_LoopActivityBoxInfo{.level = 2});
    struct Case {
        int8_t result;
        int32_t places;
        bool big;
    };
    // Results 0 and 1 add an opened place, and 1 also marks the big reward, which then stays
    // marked. Other results, such as 5 and -3, leave the box alone but still raise the signal.
    for (const Case c : {Case{0, 1, false}, Case{1, 2, true}, Case{5, 2, true}, Case{-3, 2, true}}) {
        SCOPED_TRACE(int{c.result});
        Receive(Wire::G2U_LoopActivityBoxOpenResult{9, 4, 1, c.result});
        EXPECT_EQ(loop().loopActivityBoxInfo().m_box.Count(), c.places);
        EXPECT_EQ(loop().loopActivityBoxInfo().m_bigReward, c.big);
    }
    EXPECT_EQ(events.size(), 4U) << "every result is told";

    events.clear();
    Receive(Wire::G2U_LoopActivityBoxRewardResult{9, 0, -1});
    EXPECT_EQ(loop().loopActivityBoxInfo().m_box.Count(), 2) << "a refused claim leaves the box as it was";
    EXPECT_TRUE(events.empty());
    // The first claim lifts the box from level 2 to 3. The second finds no higher row, as the
    // level 4 row belongs to loop 1, and stays at 3. Either way the opened places and the big
    // reward mark are cleared.
    for (const int32_t level : {3, 3}) {
        Receive(Wire::G2U_LoopActivityBoxRewardResult{9, 0, 0});
        EXPECT_EQ(loop().loopActivityBoxInfo().m_level, level);
        EXPECT_EQ(loop().loopActivityBoxInfo().m_box.Count(), 0);
        EXPECT_FALSE(loop().loopActivityBoxInfo().m_bigReward);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"box", "box"})) << "each claim draws the box again";
    EXPECT_EQ(loop().GetLoopActivityBox(9)->id, 23);
    Receive(Wire::G2U_LoopActivityBoxInfo{.level = 7});
    EXPECT_EQ(loop().GetLoopActivityBox(9)->id, 23) << "the highest level when none matches";
    EXPECT_FALSE(loop().GetLoopActivityBox(4));

    // The index counts from 0: row 23 gives "7 3; 8 4", so index 1 is item 8, four of it.
    const ActivityBoxRewardData reward(DBConfig::LoopActivityBox::Get(23), 1);
    EXPECT_EQ(reward.itemId(), 8);
    EXPECT_EQ(reward.itemNum(), 4);
    EXPECT_TRUE(reward.isUnlock());
    // The reward object is made once, yet its answer follows the box: it compares the row's level
    // 3 with the box's level at the time of the call.
    for (const auto [level, unlocked] : {std::pair(3, true), {2, false}}) {
        Receive(Wire::G2U_LoopActivityBoxInfo{.level = static_cast<int8_t>(level)});
        EXPECT_EQ(reward.isUnlock(), unlocked) << level;
    }
    // A login's reset forgets the last account's box: the next one read is a new box at the first level.
    loop().Init();
    EXPECT_EQ(loop().loopActivityBoxInfo().m_level, 1);
    EXPECT_EQ(loop().loopActivityBoxInfo().m_box.Count(), 0);
}

// Each request goes out as its own message and leaves its own line in the log, the box's position before its id.
TEST_F(NetLoopActivityTest, EachRequestSendsItsMessageAndLogsItsLine)
{
    struct Case {
        std::string_view sent;
        std::function<void()> request;
        std::string_view line;
    };
    const Case cases[] = {
        {"U2G_LoopActivityInfo", [] { loop().ReqLoopActivityInfo(); }, "ReqLoopActivityInfo "},
        {"U2G_LoopActivityTaskGet", [] { loop().ReqLoopActivityTaskGet(31); }, "ReqLoopActivityTaskGet :cfgId = 31"},
        {"U2G_LoopActivityExchange", [] { loop().ReqLoopActivityExchange(5); }, "ReqLoopActivityExchange :cfgId = 5"},
        {"U2G_LoopActivityBoxReward", [] { loop().ReqLoopActivityBoxReward(9, 2); },
         "ReqLoopActivityBoxReward :cid = 9,index = 2"},
        {"U2G_LoopActivityGachaTotalReward", [] { loop().ReqLoopActivityGachaTotalReward(61); },
         "ReqLoopActivityGachaTotalReward :cfg id = 61"},
        {"U2G_LoopActivityBoxOpen", [] { loop().ReqLoopActivityBoxOpen(9, 4); },
         "ReqLoopActivityBoxOpen :pos = 4,cid = 9"},
    };
    // Taking the names empties the list, so a request that sent a second message, or none, would
    // fail its own case and not a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        c.request();
        EXPECT_THAT(TakeSentNames(), testing::ElementsAre(c.sent));
        EXPECT_EQ(log.Take(c.line), 1);
    }
}

TEST_F(NetLoopActivityTest, ExchangesCountWhatTheyCostAndTasksTheirClaims)
{
    ShownTips tips;
    Receive(Wire::G2U_LoopActivityExchangeResult{5, -5});
    Receive(Wire::G2U_LoopActivityExchangeResult{5, -1});
    EXPECT_EQ(log.Take(LoggedWords<Msg::LoopExchangeRefusal>(Msg::LoopExchangeRefusal::kNoSuchRow)), 1);
    // Two exchanges at 20 each make 40 of item 501. The two refusals before them are not counted,
    // or it would be 80, and item 502, which has no count, adds nothing.
    Receive(Wire::G2U_LoopActivityExchangeResult{5, 0});
    Receive(Wire::G2U_LoopActivityExchangeResult{5, 0});
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(5), 2);
    EXPECT_EQ(loop().GetLoopActivityExchangeItemCount(501), 40);
    EXPECT_EQ(loop().GetLoopActivityExchangeItemCount(502), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"exchange", "exchange"}));

    Receive(Wire::G2U_LoopActivityTaskInfo{{{3, 4}}});
    Receive(Wire::G2U_LoopActivityTaskInfo{{{6, 1}}});
    EXPECT_EQ(loop().GetLoopTaskProgress(3), 4) << "a snapshot adds to what is held";
    // A refused claim leaves task 6 at its count of 1; a successful one sets task 3 to -1, the
    // mark of a claimed task.
    Receive(Wire::G2U_LoopActivityTaskGetResult{6, -7});
    Receive(Wire::G2U_LoopActivityTaskGetResult{3, 0});
    EXPECT_EQ(loop().GetLoopTaskProgress(6), 1);
    EXPECT_EQ(loop().GetLoopTaskProgress(3), -1);
    // The count sent takes the place of the old one: task 6 goes to 2, not to 1 + 2 = 3.
    Receive(Wire::G2U_LoopActivityTaskInfoChange{{6, 2}});
    EXPECT_EQ(loop().GetLoopTaskProgress(6), 2) << "a change is the new count";
    EXPECT_THAT(tips.Take(), testing::ElementsAre("The bag is full.")) << "a full bag is said";
}

TEST_F(NetLoopActivityTest, TheActivitysGachaCountsItsDrawsAndItsClaims)
{
    // Gacha 8 is in the activity's list and gacha 9 is not, so both draws are told as draws but
    // only the first is counted and raises the activity's own signal, after the general one.
    Receive(Wire::G2U_GachaLotterySuccess{8, 2, {1, 2, 3}, 3});
    Receive(Wire::G2U_GachaLotterySuccess{9, 2, {1}, 4});
    EXPECT_EQ(loop().GetTotalInfo(8).m_count, 3);
    EXPECT_EQ(loop().GetTotalInfo(9).m_count, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"drawn", "gacha", "drawn"}));
    // The total grows by the number of awards, 3 + 2 = 5, and not by the message's last field,
    // which is 3 here.
    Receive(Wire::G2U_GachaLotterySuccess{8, 2, {1, 2}, 3});
    EXPECT_EQ(loop().GetTotalInfo(8).m_count, 5) << "each draw adds its awards";

    // The refused claim sets no flag. Index 3 then sets bit 2, giving 0b100. Index 33 wraps around
    // 32 bits to bit 0, which makes 0b101.
    Receive(Wire::G2U_LoopActivityGachaTotalRewardResult{61, -2});
    Receive(Wire::G2U_LoopActivityGachaTotalRewardResult{61, 0});
    EXPECT_EQ(loop().GetTotalInfo(8).m_reward, 0b100);
    Receive(Wire::G2U_LoopActivityGachaTotalRewardResult{62, 0});
    EXPECT_EQ(loop().GetTotalInfo(8).m_reward, 0b101) << "index 33 is the flag of index 1";
    ASSERT_TRUE(loop().loopActivityGachaInfo());

    Receive(Wire::G2U_LoopActivityGachaInfo{{{8, 1, 0}}});
    EXPECT_EQ(loop().GetTotalInfo(8).m_count, 1) << "the server's snapshot replaces the client's count";
    // A login's reset clears the totals that GetTotalInfo reads, but the snapshot object itself is
    // kept.
    loop().Init();
    EXPECT_EQ(loop().GetTotalInfo(8).m_count, 0);
    EXPECT_TRUE(loop().loopActivityGachaInfo()) << "the last snapshot stays";
}

TEST_F(NetLoopActivityTest, TheMenuWaitsOutTheLoopsPauseAndThenTurnsToTheNextLoop)
{
    // The fixture does not make this manager, so the test creates it and destroys it at its end;
    // the reference below is good only until then.
    UnlockManager::Create();
    const UnlockManager& unlocks = UnlockManager::sharedInstance();
    Receive(Wire::G2U_LoopActivityInfo{1, kNow + 50});
    // Asks for the loop afresh at each call, since the loop changes during the test.
    const auto running = [] { return loop().activityLoopInfo()->m_loop; };
    GameTime::SetServerTime(kNow + 49);
    EXPECT_TRUE(unlocks.CheckLoopActivity()) << "open while the loop runs";
    GameTime::SetServerTime(kNow + 50 + 99);
    EXPECT_FALSE(unlocks.CheckLoopActivity()) << "closed for the pause";
    EXPECT_EQ(running(), 1);
    // Loop 1 ends at 50 s and its row has a pause of 100 s, so loop 2 is due at 150 s; one second
    // earlier the menu was still closed.
    GameTime::SetServerTime(kNow + 50 + 100);
    // The call is made for its effect, so its result is ignored: asking whether the menu is open
    // is what moves the activity on to the next loop. Reading the loop before this call would not
    // test the turn.
    unlocks.CheckLoopActivity();
    EXPECT_EQ(running(), 2) << "the pause over, the next loop is due";
    EXPECT_TRUE(unlocks.CheckLoopActivity()) << "and open until the server tells its end";
    UnlockManager::Destroy();
}

} // namespace
