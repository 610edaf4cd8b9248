/*
 * Plays the lantern festival from the game's side against the development server. A test gives the
 * player items on the server, sends requests through NetLoopActivity, NetShop or NetGacha, and
 * lets Exchange carry them over and bring the answers back. It then compares what the managers
 * hold with the results, the tips and the logged words. The managers are shared instances, so the
 * fixture's constructor creates them and logs in, and its destructor takes them down. The derived
 * fixtures differ in the tables they load, and a second LogIn is used to see what the server
 * itself has kept.
 */
#include "devserver/game/features/Tasks.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/LoopActivityBox.h"
#include "game/tables/system/Language.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kKey = 3501;
constexpr int32_t kToken = 3502;
constexpr int32_t kDiamonds = 202;
// In seconds, the unit that both GetLoopActivityTime and Clock::Advance are used with here: 24 *
// 3600 = 86,400.
constexpr int32_t kDay = 24 * 3600;
constexpr int32_t kDailyLogin = 1001;
constexpr int32_t kThreeBattles = 1002;
constexpr int32_t kBoxPage = 101;

/// The lantern festival of the sample's tables on the development server, for a new player: a daily login task and
/// battle tasks; three levels of six boxes, each box for a key, whose first element is the level's big prize; trades
/// for tokens, the later ones unlocked by tokens spent; and goods free once, then twice for videos, then three times
/// for diamonds.
class LoopActivityServerTest : public ManagerTest {
protected:
    /// Puts the result of each of the festival's requests into `results`, in the order they come.
    static void CollectResults(NetMessageReg& replies, std::vector<int32_t>& results)
    {
        // Each binding keeps a reference to `results`, so the vector must outlive the bindings.
        // The tests declare it before their NetMessageReg and call Dispose before they finish.
        replies.Bind([&](const Msg::G2U_LoopActivityTaskGetResult& reply) { results.push_back(reply.m_result); });
        replies.Bind([&](const Msg::G2U_LoopActivityExchangeResult& reply) { results.push_back(reply.m_result); });
        replies.Bind([&](const Msg::G2U_LoopActivityBoxOpenResult& reply) { results.push_back(reply.m_result); });
        replies.Bind([&](const Msg::G2U_LoopActivityBoxRewardResult& reply) { results.push_back(reply.m_result); });
        replies.Bind(
            [&](const Msg::G2U_LoopActivityGachaTotalRewardResult& reply) { results.push_back(reply.m_result); });
    }

    explicit LoopActivityServerTest(const InlineTables& tables = {})
    {
        // The tables come first, since the login below already depends on the festival's rows: the
        // daily login task stands at 1 as soon as a test begins.
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetShop::Create();
        NetLoopActivity::Create();
        NetGacha::Create();
        LogIn();
        // The game's clock is set from the server's, so that the time left in a round is counted
        // from the same moment on both sides.
        OnServer([](DevServer::Player& player) { GameTime::SetServerTime(player.now()); });
    }
    ~LoopActivityServerTest() override
    {
        // Taken down in the reverse of the order of creation, so that a manager goes before those
        // that were there when it was created.
        NetGacha::Destroy();
        NetLoopActivity::Destroy();
        NetShop::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetLoopActivity& loop() { return NetLoopActivity::sharedInstance(); }
    static int32_t Held(int32_t id) { return NetItem::sharedInstance().GetItemNumByID(id); }
    // A reference into the manager's own state; the tests ask for it anew after each Exchange
    // instead of keeping it.
    static const Msg::G2U_LoopActivityBoxInfo& boxes() { return loop().loopActivityBoxInfo(); }
};

TEST_F(LoopActivityServerTest, TheRoundRunsUntilTheNextMondayAndIsAskedForAgain)
{
    ASSERT_TRUE(loop().activityLoopInfo());
    EXPECT_EQ(loop().activityLoopInfo()->m_loop, 1);
    // The bounds hold for any start within a weekly round. From a Wednesday noon to Monday at
    // midnight it is 4 * 86,400 + 43,200 = 388,800 seconds, under the limit of 604,800.
    const int32_t left = loop().GetLoopActivityTime();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 7 * kDay);
    loop().ReqLoopActivityInfo();
    Exchange();
    // No time is advanced between the two readings, so asking again must neither restart nor
    // shorten the round.
    EXPECT_EQ(loop().GetLoopActivityTime(), left);
}

TEST_F(LoopActivityServerTest, TasksAreClaimedOnceAndTheDailyOneAgainTheNextDay)
{
    EXPECT_EQ(loop().GetLoopTaskProgress(kDailyLogin), 1);
    EXPECT_EQ(loop().GetLoopTaskProgress(kThreeBattles), 0);
    ShownTips tips;
    // All three requests go out before the one Exchange and are settled in the order sent: the
    // first pays 8 keys and 50 tokens, the second finds the task claimed, and the third finds no
    // battle fought. The two tips below therefore come in that order.
    loop().ReqLoopActivityTaskGet(kDailyLogin);
    loop().ReqLoopActivityTaskGet(kDailyLogin);
    loop().ReqLoopActivityTaskGet(kThreeBattles);
    Exchange();
    // A claimed task reads as -1 instead of its count, which keeps it apart from one that has not
    // begun and reads 0.
    EXPECT_EQ(loop().GetLoopTaskProgress(kDailyLogin), -1);
    EXPECT_EQ(loop().GetLoopTaskProgress(kThreeBattles), 0) << "not reached";
    EXPECT_EQ(Held(kKey), 8) << "claimed once";
    EXPECT_EQ(Held(kToken), 50);
    EXPECT_EQ(tips.Take(), (std::vector<std::string>{"已经领取", "任务未完成"}));

    // The new day is seen through a fresh login, which also counts toward the login task again;
    // its progress must leave the claimed mark of -1 and be at least 1.
    Engine::Clock::Advance(kDay);
    LogIn();
    EXPECT_GE(loop().GetLoopTaskProgress(kDailyLogin), 1) << "claimable again on a new day";
}

TEST_F(LoopActivityServerTest, BattlesAdvanceTheBattleTasksAsTheyAreFoughtAndReachedOnesAreClaimed)
{
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    EXPECT_EQ(loop().GetLoopTaskProgress(kThreeBattles), 3);
    loop().ReqLoopActivityTaskGet(kThreeBattles);
    Exchange();
    EXPECT_EQ(loop().GetLoopTaskProgress(kThreeBattles), -1);
    EXPECT_EQ(Held(kKey), 4);

    // A task of the round is claimed once in the round, though another claim comes between, and a day passes.
    ShownTips tips;
    // One claim is new and one is a repeat: 4 keys from the battles and 8 from the login make 12,
    // and the repeat adds only a tip.
    loop().ReqLoopActivityTaskGet(kDailyLogin);
    loop().ReqLoopActivityTaskGet(kThreeBattles);
    Exchange();
    EXPECT_EQ(Held(kKey), 4 + 8) << "the day's login's keys, and none again for the battles";
    EXPECT_EQ(tips.Take(), ShownTips::Only("已经领取"));
    Engine::Clock::Advance(kDay);
    LogIn();
    EXPECT_EQ(loop().GetLoopTaskProgress(kThreeBattles), -1);
    loop().ReqLoopActivityTaskGet(kThreeBattles);
    Exchange();
    EXPECT_EQ(Held(kKey), 12);
}

TEST_F(LoopActivityServerTest, BoxesAreOpenedToTheBigPrizeWhoseRewardLeadsToTheNextLevel)
{
    // One key for each of the level's six boxes, so the search for the big prize cannot run out of
    // keys wherever the prize lies.
    GiveOnServer(kKey, 6);
    ShownTips tips;
    loop().ReqLoopActivityBoxOpen(1, 0);
    // The second request names a box that is already open. It is refused before a key is taken,
    // which leaves 6 - 1 = 5 keys.
    loop().ReqLoopActivityBoxOpen(1, 0);
    Exchange();
    ASSERT_EQ(boxes().m_box.Count(), 1) << "a box opens once";
    EXPECT_EQ(tips.Take(), ShownTips::Only("灯笼已开启"));
    EXPECT_EQ(Held(kKey), 5);

    // The claim is made too early on purpose, so this step needs the box at position 0 to hold
    // something other than the big prize.
    loop().ReqLoopActivityBoxReward(1, 0);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("尚未获得大奖"));
    // Position 0 is open already, so the search starts at 1. It stops at the prize, because the
    // server opens nothing more on this level until the reward is chosen.
    for (int32_t pos = 1; pos < 6 && !boxes().m_bigReward; ++pos) {
        loop().ReqLoopActivityBoxOpen(1, pos);
        Exchange();
    }
    ASSERT_TRUE(boxes().m_bigReward);
    // Boxes are listed in the order they were opened, so the last entry is the one that ended the
    // search. Its m_pos is the place on the board and its m_index the element found there.
    const Engine::Shared<Msg::LoopActivityBox> last = boxes().m_box[boxes().m_box.Count() - 1];
    EXPECT_EQ(last->m_index, 0) << "the board's first element is its big prize";
    const int32_t keys = Held(kKey);
    // Asks for a position other than the prize's own. With the prize at 3 it asks for 5, still
    // closed; with the prize at 5 it asks for 4, already open. The expected tip is the same, as
    // the waiting prize is checked before whether the box is open.
    loop().ReqLoopActivityBoxOpen(1, 5 - (last->m_pos == 5 ? 1 : 0));
    Exchange();
    EXPECT_EQ(Held(kKey), keys) << "the prize's reward comes first";
    EXPECT_EQ(tips.Take(), ShownTips::Only("请先领取大奖"));

    // Level 1 offers two rewards, at index 0 and 1, so 2 is the first index past them. Row 2
    // exists but its level is not reached yet, while row 99 does not exist at all. None of these
    // may use up the choice, which is still made after the loop.
    const struct {
        int32_t cfgId, index;
        std::string_view tip;
    } refusals[] = {{2, 0, "该层尚未解锁"}, {1, 2, "奖励不存在"}, {1, 5, "奖励不存在"}, {99, 0, "奖励不存在"}};
    for (const auto& refused : refusals) {
        loop().ReqLoopActivityBoxReward(refused.cfgId, refused.index);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only(refused.tip)) << refused.cfgId;
        EXPECT_EQ(boxes().m_level, 1) << refused.cfgId;
    }
    const int32_t diamonds = Held(kDiamonds);
    // The accepted choice does four things at once: it pays the 50 diamonds, raises the level,
    // empties the board and clears the flag that was holding back further boxes.
    loop().ReqLoopActivityBoxReward(1, 0);
    Exchange();
    EXPECT_EQ(boxes().m_level, 2);
    EXPECT_EQ(boxes().m_box.Count(), 0);
    EXPECT_FALSE(boxes().m_bigReward);
    EXPECT_EQ(Held(kDiamonds), diamonds + 50);
    EXPECT_EQ(loop().GetLoopActivityBox(kBoxPage)->id, 2);

    LogIn();
    EXPECT_EQ(boxes().m_level, 2) << "kept by the server";
}

TEST_F(LoopActivityServerTest, EachLanternGivesTheElementThatItsAnswerNames)
{
    // Level 1's six elements, by index: 100 tokens (the big prize), 500 gold, 20 tokens, 200 gold, 5 energy and 30
    // tokens.
    constexpr int32_t kGold = 201;
    constexpr int32_t kEnergy = 102;
    const std::pair<int32_t, int32_t> elements[] = {{kToken, 100}, {kGold, 500}, {kToken, 20},
                                                    {kGold, 200},  {kEnergy, 5}, {kToken, 30}};
    const auto energy = [] { return NetPlayer::sharedInstance().playerData().curEnergy; };
    GiveOnServer(kKey, 6);
    for (int8_t pos = 0; pos < 6 && !boxes().m_bigReward; ++pos) {
        SCOPED_TRACE(int{pos});
        // Energy is part of the player's data and not an item, so it is read apart from the two
        // counts. All three are taken before each opening, since earlier boxes have already
        // changed them.
        const std::array<int32_t, 3> before{Held(kToken), Held(kGold), energy()};
        loop().ReqLoopActivityBoxOpen(1, pos);
        Exchange();
        ASSERT_EQ(boxes().m_box.Count(), pos + 1);
        // Positions are opened in order from 0, so entry `pos` of the opening order is the box
        // just opened. If its m_index is 2, the element is 20 tokens: tokens must rise by 20, and
        // gold and energy by 0.
        const auto [item, num] = elements[boxes().m_box[pos]->m_index];
        EXPECT_EQ(Held(kToken) - before[0], item == kToken ? num : 0);
        EXPECT_EQ(Held(kGold) - before[1], item == kGold ? num : 0);
        EXPECT_EQ(energy() - before[2], item == kEnergy ? num : 0);
    }
    EXPECT_TRUE(boxes().m_bigReward);
}

// Level 1 unlocks 50 diamonds or 3,000 gold for the choice, and level 2 100 diamonds. A choice pays the one reward
// that it names, of any level reached so far, and leads to the next level, if there is one.
TEST_F(LoopActivityServerTest, TheBigPrizesChoicePaysTheRewardItNamesOfAnyLevelReached)
{
    constexpr int32_t kGold = 201;
    constexpr int32_t kPotion = 3001;
    // Three levels of six boxes at a key each need at most 18 keys, wherever the big prizes lie.
    GiveOnServer(kKey, 18);
    struct Case {
        int32_t level, cfgId, index;
        std::map<int32_t, int32_t> gained;
    };
    // Level 1's second reward is 3,000 gold, level 2's first 100 diamonds and its second two potions of the bag.
    const Case cases[] = {
        {1, 1, 1, {{kGold, 3000}}},
        {2, 2, 0, {{kDiamonds, 100}}},
        {3, 2, 1, {{kPotion, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(boxes().m_level, c.level);
        for (int8_t pos = 0; pos < 6 && !boxes().m_bigReward; ++pos) {
            // The row is looked up for each opening because it changes with the level; a fixed id
            // would be refused once the first prize is chosen.
            loop().ReqLoopActivityBoxOpen(loop().GetLoopActivityBox(kBoxPage)->id, pos);
            Exchange();
        }
        ASSERT_TRUE(boxes().m_bigReward);
        // Gained compares the whole change in items, so a choice that also paid the level's other
        // reward would fail here.
        EXPECT_EQ(Gained([&c] { loop().ReqLoopActivityBoxReward(c.cfgId, c.index); }), c.gained);
        EXPECT_FALSE(boxes().m_bigReward);
    }
    // The last level stays the last once its prize is chosen, on both sides.
    EXPECT_EQ(boxes().m_level, 3);
    LogIn();
    EXPECT_EQ(boxes().m_level, 3) << "as the server tells the round at the next login";
}

TEST_F(LoopActivityServerTest, ALanternWithoutAKeyIsRefusedWithTheKeysOwnTip)
{
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_LoopActivityBoxOpenResult& reply) { results.push_back(reply.m_result); });
    ASSERT_EQ(Held(kKey), 0);
    ShownTips tips;
    loop().ReqLoopActivityBoxOpen(1, 0);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("灯笼钥匙不足"));
    replies.Dispose();
    ASSERT_EQ(results.size(), 1U);
    // A refusal -k is told by text 1010234 + k; 1010243 says that the keys are too few.
    EXPECT_EQ(1010234 - results[0], 1010243);
    EXPECT_EQ(boxes().m_box.Count(), 0);
}

TEST_F(LoopActivityServerTest, WithNoFestivalRunningEachOfItsRequestsIsRefusedForThatAndPaysNothing)
{
    GiveOnServer(kKey, 2);
    GiveOnServer(kToken, 100);
    // The header alone leaves the activity table with no rows, so no festival runs. This is done
    // after the login, while the rows of tasks, trades, boxes and milestones are still there to be
    // asked for.
    LoadSampleTables({{"LoopActivity", "id,finishTime,name,next_id,nextTime,type\n"}});
    std::vector<int32_t> results;
    NetMessageReg replies;
    CollectResults(replies, results);
    // The tasks' and the trades' refusals are only logged, in their own words; the others say that the festival has
    // moved on.
    constexpr std::string_view kNotRunning = "活动未开启";
    constexpr std::string_view kMovedOn = "活动已进入下一轮";
    struct Case {
        std::string_view name;
        std::function<void()> ask;
        int32_t result;
        std::string_view logged, tip;
    };
    // Trade 1 has a row and gets -2 for the festival that is not running, while trade 999 gets -1:
    // a missing row is found before the festival is looked at.
    const Case cases[] = {
        {"the daily login task", [] { loop().ReqLoopActivityTaskGet(kDailyLogin); }, -2, kNotRunning, ""},
        {"the first trade", [] { loop().ReqLoopActivityExchange(1); }, -2, kNotRunning, ""},
        {"a trade of no row", [] { loop().ReqLoopActivityExchange(999); }, -1, "找不到配置", ""},
        {"a lantern", [] { loop().ReqLoopActivityBoxOpen(1, 0); }, -2, "", kMovedOn},
        {"a big prize", [] { loop().ReqLoopActivityBoxReward(1, 0); }, -2, "", kMovedOn},
        {"the draws' first milestone", [] { loop().ReqLoopActivityGachaTotalReward(1); }, -2, "", kMovedOn},
    };
    ShownTips tips;
    // The results are emptied for each case and compared as a whole list, so a request must be
    // answered exactly once, neither left silent nor answered twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        c.ask();
        Exchange();
        EXPECT_EQ(results, std::vector<int32_t>{c.result});
        // Cases that log nothing of interest leave `logged` empty and are judged by result and tip
        // alone.
        if (!c.logged.empty()) {
            EXPECT_EQ(log.Take(c.logged), 1);
        }
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    replies.Dispose();
    EXPECT_EQ(Held(kKey), 2);
    EXPECT_EQ(Held(kToken), 100);
}

/// The festival beside rows of another round, 2: a login task, a lantern board and a draw's milestone; milestones of
/// index 0 and 33, which name no bit of the round's record, and of 32, its last; and a first board whose every lantern
/// holds gold. The currencies' tab of the bag holds one kind.
class LoopActivityRefusalsTest : public LoopActivityServerTest {
protected:
    // Tables is called while the base is still to be constructed, so it has to be static: there is
    // no object yet for a member function to work on.
    LoopActivityRefusalsTest() : LoopActivityServerTest(Tables()) {}

    static InlineTables Tables()
    {
        // Every element of board 1 becomes gold, with its counts kept. Whichever element a lantern
        // draws, it then needs room for gold, so the full bag refuses it without depending on the
        // draw.
        InlineTables tables = SampleTableWith("LoopActivityBox", "3502 100; 201 500; 3502 20; 201 200; 102 5; 3502 30",
                                              "201 100; 201 500; 201 20; 201 200; 201 5; 201 30");
        // Row 9 has the same page, level and key cost as a usable board and differs in its round,
        // 2, so the round is what refuses it.
        tables.at("LoopActivityBox") += "9,2,101,1,3501,1,3502 100,202 50\n";
        InlineTables more = SampleTables({"LoopActivityTask", "LoopActivityGachatotal"});
        more.at("LoopActivityTask") += "9001,2,102,101,,1,3501,8,,,,\n";
        // The round's record holds one bit for each milestone, index 1 being the lowest. Index 32
        // is thus the highest bit of 32, and 0 and 33 fall just outside on either side.
        more.at("LoopActivityGachatotal") += "90,2,11,6,1,201 1,201,1,,,105\n91,1,11,0,1,201 1,201,1,,,105\n"
                                             "92,1,11,33,1,201 1,201,1,,,105\n93,1,11,32,1,201 1,201,1,,,105\n";
        // Merging moves over only the tables whose names are not there yet. The box table is in
        // one map and the other two in the second, so nothing is left behind.
        tables.merge(more);
        tables.emplace("ItemBag", "id,name,showUI,maxCell\n1,0,0,1\n2,3953002,1,\n3,3953003,1,\n");
        return tables;
    }
};

TEST_F(LoopActivityRefusalsTest, EachRefusalOfARunningFestivalSaysWhyAndPaysNothing)
{
    // Tips follow the current language; it is set before the first request so that the expected
    // texts below can be in English.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // This one diamond takes the single cell of the currencies' tab. Gold would be a second kind
    // there, so each reward of gold is refused for want of room.
    GiveOnServer(kDiamonds, 1);
    GiveOnServer(kKey, 2);
    GiveOnServer(kToken, 100);
    std::vector<int32_t> results;
    NetMessageReg replies;
    CollectResults(replies, results);
    struct Case {
        std::string_view name;
        std::function<void()> ask;
        int32_t result;
        std::string_view tip;
    };
    // Since every case is refused, none changes the state that the next one meets: level 1 stays
    // current and its board stays closed. The keys and tokens given above are enough for a lantern
    // or a first trade, so these are not refused for their cost.
    const Case cases[] = {
        {"a task of no row", [] { loop().ReqLoopActivityTaskGet(9999); }, Msg::LoopTaskRefusal::kNoSuchRow, ""},
        {"a task of round 2", [] { loop().ReqLoopActivityTaskGet(9001); }, Msg::LoopTaskRefusal::kOtherLoop, ""},
        {"the gold login task", [] { loop().ReqLoopActivityTaskGet(3001); }, Msg::LoopTaskRefusal::kBagFull,
         "The bag is full."},
        {"a trade for gold", [] { loop().ReqLoopActivityExchange(1); }, Msg::LoopExchangeRefusal::kBagFull,
         "The bag is full."},
        {"a lantern of no row", [] { loop().ReqLoopActivityBoxOpen(99, 0); }, Msg::LanternRefusal::kNoSuchRow,
         "That lantern is not in the festival"},
        {"a lantern of round 2", [] { loop().ReqLoopActivityBoxOpen(9, 0); }, Msg::LanternRefusal::kOtherLoop,
         "The festival has moved on"},
        {"a lantern of the next level", [] { loop().ReqLoopActivityBoxOpen(2, 0); }, Msg::LanternRefusal::kNotTheLevel,
         "That lantern belongs to another level"},
        {"a lantern past the board", [] { loop().ReqLoopActivityBoxOpen(1, 6); }, Msg::LanternRefusal::kNoSuchPlace,
         "There is no lantern there"},
        {"a lantern before the board", [] { loop().ReqLoopActivityBoxOpen(1, -1); }, Msg::LanternRefusal::kNoSuchPlace,
         "There is no lantern there"},
        {"a lantern of gold", [] { loop().ReqLoopActivityBoxOpen(1, 0); }, Msg::LanternRefusal::kBagFull,
         "The bag is full"},
        {"a milestone of round 2", [] { loop().ReqLoopActivityGachaTotalReward(90); },
         Msg::DrawMilestoneRefusal::kOtherLoop, "That milestone belongs to another round"},
        {"a milestone of index 0", [] { loop().ReqLoopActivityGachaTotalReward(91); },
         Msg::DrawMilestoneRefusal::kNoSuchRow, "No such milestone"},
        {"a milestone of index 33", [] { loop().ReqLoopActivityGachaTotalReward(92); },
         Msg::DrawMilestoneRefusal::kNoSuchRow, "No such milestone"},
        {"a milestone of index 32, not reached", [] { loop().ReqLoopActivityGachaTotalReward(93); },
         Msg::DrawMilestoneRefusal::kNotReached, "Not enough draws yet"},
    };
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        EXPECT_EQ(Gained(c.ask), (std::map<int32_t, int32_t>{}));
        EXPECT_EQ(results, std::vector<int32_t>{c.result});
        // The refusals' logged words are dropped without being compared; here the result and the
        // tip tell the reasons apart.
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    replies.Dispose();
}

TEST_F(LoopActivityServerTest, ALanternOrATradeWhoseAnswerWasLostIsAnsweredAgainAfterTheReconnectAndPaidOnce)
{
    GiveOnServer(kKey, 2);
    GiveOnServer(kToken, 100);
    // The server opens the lantern and takes the key, but its answer never arrives. What the game
    // knows after the resume comes from the server's telling of the board.
    loop().ReqLoopActivityBoxOpen(1, 0);
    LoseAnswersAndResume();
    ASSERT_EQ(boxes().m_box.Count(), 1) << "the resumed session is told the board";
    const int32_t index = boxes().m_box[0]->m_index;
    // Sent again as the link comes back, it is answered as it was, and the board is told again.
    loop().ReqLoopActivityBoxOpen(1, 0);
    Exchange();
    ASSERT_EQ(boxes().m_box.Count(), 1);
    EXPECT_EQ(boxes().m_box[0]->m_index, index);
    EXPECT_EQ(Held(kKey), 1);

    // The first trade gives 1,000 gold for 50 tokens, five times a round.
    const int32_t tokens = Held(kToken);
    loop().ReqLoopActivityExchange(1);
    LoseAnswersAndResume();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(1), 1);
    // The repeat stands for the trade already made. Were it taken as a new one, the count would be
    // 2 and the tokens down by 100.
    loop().ReqLoopActivityExchange(1);
    Exchange();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(1), 1) << "traded once, and counted once";
    EXPECT_EQ(Held(kToken), tokens - 50);
    // Sent again once answered, it is a trade again.
    loop().ReqLoopActivityExchange(1);
    Exchange();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(1), 2);
    EXPECT_EQ(Held(kToken), tokens - 100);
}

TEST_F(LoopActivityServerTest, TradesCostTheirTokensWithinTheirLimitAndTheSpentTokensUnlockTheLaterOnes)
{
    ShownTips tips;
    loop().ReqLoopActivityExchange(1);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("材料不足"));
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(1), 0);

    GiveOnServer(kToken, 1000);
    // Holding 1,000 tokens does not unlock trade 3; only tokens already spent on trades in this
    // round count, and so far there are none.
    loop().ReqLoopActivityExchange(3);
    Exchange();
    EXPECT_EQ(log.Take(LoggedWords<Msg::LoopExchangeRefusal>(Msg::LoopExchangeRefusal::kLocked)), 1);
    EXPECT_EQ(tips.Take(), ShownTips::Only("")) << "a refusal that has no tip is only logged";
    // Trade 2 costs 100 tokens and may be made three times a round. Three trades spend 300, and
    // the fourth request is refused by the limit though 700 tokens are left.
    for (int32_t i = 0; i < 3; ++i) {
        loop().ReqLoopActivityExchange(2);
    }
    loop().ReqLoopActivityExchange(2);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("兑换次数已用完"));
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(2), 3);
    EXPECT_EQ(loop().GetLoopActivityExchangeItemCount(kToken), 300);
    // The 300 tokens spent now unlock trade 3, which costs 150. That leaves 1000 - 300 - 150 =
    // 550, and the spent total becomes 450, as the login below confirms.
    loop().ReqLoopActivityExchange(3);
    Exchange();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(3), 1) << "unlocked by the tokens spent";
    EXPECT_EQ(Held(kToken), 1000 - 300 - 150);
    EXPECT_EQ(Held(kKey), 3);

    LogIn();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(2), 3);
    EXPECT_EQ(loop().GetLoopActivityExchangeItemCount(kToken), 450);

    // The clock starts on a Wednesday at noon: the next Monday a new round begins, which has traded nothing. The login
    // forgets the round that the game kept, as every login does.
    Engine::Clock::Advance(4 * kDay + 12 * 3600);
    loop().Init();
    LogIn();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(2), 0);
    EXPECT_EQ(loop().GetLoopActivityExchangeItemCount(kToken), 0);
    // The player still holds 550 tokens, so it is the spent total's return to 0 that locks the
    // trade again.
    loop().ReqLoopActivityExchange(3);
    Exchange();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(3), 0) << "locked again";
    EXPECT_EQ(log.Take(LoggedWords<Msg::LoopExchangeRefusal>(Msg::LoopExchangeRefusal::kLocked)), 1);
}

TEST_F(LoopActivityServerTest, TheLastTradePaysItsPotionForItsTokensAndGoldOnceTheTokensSpentUnlockIt)
{
    // Trade 4 takes 300 tokens and 1,000 gold for a potion of the bag, once a round, after 300 tokens spent on trades.
    constexpr int32_t kGold = 201;
    constexpr int32_t kPotion = 3001;
    // Exactly enough: three of trade 2 spend 300 of the 600 tokens, which meets the unlock, and
    // trade 4 then takes the other 300 and all 1,000 gold.
    GiveOnServer(kToken, 600);
    GiveOnServer(kGold, 1000);
    for (int32_t i = 0; i < 3; ++i) {
        loop().ReqLoopActivityExchange(2);
    }
    Exchange();
    EXPECT_EQ(Gained([] { loop().ReqLoopActivityExchange(4); }),
              (std::map<int32_t, int32_t>{{kGold, -1000}, {kToken, -300}, {kPotion, 1}}));
    EXPECT_EQ(Gained([] { loop().ReqLoopActivityExchange(4); }), (std::map<int32_t, int32_t>{})) << "once a round";
    log.Clear();
}

TEST_F(LoopActivityServerTest, ATasksProgressIsToldWhenItChangesAndNotAgainAtEachRefresh)
{
    // The counts told for each task, in the order they arrive, so that a repeated message shows up
    // as an extra entry.
    std::map<int32_t, std::vector<int32_t>> told;
    NetMessageReg replies;
    replies.Bind([&told](const Msg::G2U_LoopActivityTaskInfoChange& change) {
        told[change.m_value->m_cfgId].push_back(change.m_value->m_count);
    });
    // Each battle refreshes every goal: the battle tasks' counts move by one each time, the day's login stays.
    for (int32_t i = 0; i < 3; ++i) {
        OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 1); });
    }
    // Refreshes that change nothing, as a goal that no task of the festival counts changes, tell nothing.
    for (int32_t i = 0; i < 2; ++i) {
        OnServer([](DevServer::Player& player) { DevServer::RefreshGoals(player); });
    }
    Exchange();
    // Asked with contains, because told[kDailyLogin] would add an empty list, which the loop below
    // would then compare with 1, 2, 3.
    EXPECT_FALSE(told.contains(kDailyLogin)) << "unchanged, so not told again";
    ASSERT_TRUE(told.contains(kThreeBattles));
    // Holds for every task that was told of, not only the one of three battles. A refresh that
    // told an unchanged count would give 1, 2, 3, 3 and fail.
    for (const auto& [task, counts] : told) {
        EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3})) << task;
    }
}

/// The festival's first level holds a single lantern, its big prize of 100 tokens.
class LoopLevelOfOneLanternTest : public LoopActivityServerTest {
protected:
    LoopLevelOfOneLanternTest()
        : LoopActivityServerTest(
              {{"LoopActivityBox", "id,loop_id,show_id,level,cost_item,cost_itemNum,item,level_item\n"
                                   "1,1,101,1,3501,1,3502 100,202 50; 201 3000\n"}})
    {}
};

TEST_F(LoopLevelOfOneLanternTest, TheLastLanternLeftOpensForItsKey)
{
    GiveOnServer(kKey, 1);
    // Opening pays only the element found, 100 tokens for the one key. The diamonds or gold of the
    // choice are not among the gains, as they take a request of their own.
    EXPECT_EQ(Gained([] { loop().ReqLoopActivityBoxOpen(1, 0); }),
              (std::map<int32_t, int32_t>{{kKey, -1}, {kToken, 100}}));
    EXPECT_TRUE(boxes().m_bigReward) << "the level's only lantern is its big prize";
}

/// A trade of one token for one gold and two diamonds, and one of a token for three gold whose cost and unlock name
/// item 0 too, which is no item.
class LoopTradeOfOnesTest : public LoopActivityServerTest {
protected:
    LoopTradeOfOnesTest()
        : LoopActivityServerTest({{"LoopActivityExchange", "id,loop_id,show_id,cost_item,get_item,limit_num,unlock\n"
                                                           "1,1,103,3502 1,201 1; 202 2,5,\n"
                                                           "2,1,103,0 5; 3502 1,201 3,5,0 10\n"}})
    {}
};

// Counts of one stand beside a count of two in the same trade, so a pair skipped or misread for
// its 1 would show: 3 - 1 = 2 tokens, 1 gold and 2 diamonds.
TEST_F(LoopTradeOfOnesTest, ATradeCostsAndPaysAnItemOfOneAsItsOtherItems)
{
    constexpr int32_t kGold = 201;
    GiveOnServer(kToken, 3);
    loop().ReqLoopActivityExchange(1);
    Exchange();
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(1), 1);
    EXPECT_EQ(Held(kToken), 2);
    EXPECT_EQ(Held(kGold), 1);
    EXPECT_EQ(Held(kDiamonds), 2);
}

TEST_F(LoopTradeOfOnesTest, APairNamingNoItemNeitherCostsNorLocksATrade)
{
    constexpr int32_t kGold = 201;
    GiveOnServer(kToken, 3);
    // If the pairs of item 0 counted, the trade would want 5 of it as payment and 10 of it spent
    // beforehand. The player has neither, so the trade would be refused and the gains would be
    // empty.
    EXPECT_EQ(Gained([] { loop().ReqLoopActivityExchange(2); }),
              (std::map<int32_t, int32_t>{{kToken, -1}, {kGold, 3}}));
    EXPECT_EQ(loop().GetLoopActivityExchangeCount(2), 1);
}

TEST_F(LoopActivityServerTest, AGoodsOfOneFreeTwoVideosAndThreePaidSellsSixTimes)
{
    GiveOnServer(kDiamonds, 1000);
    const int32_t diamonds = Held(kDiamonds);
    // Seven purchases are tried, one Exchange each, so that each is settled at the price of its
    // turn. One free, two for videos and three at 30 diamonds make six; the seventh adds nothing.
    // The cost is 90 diamonds and the yield 6 * 60 = 360 tokens.
    for (int32_t i = 0; i < 7; ++i) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(9701, 1);
        Exchange();
    }
    const Engine::Shared<Msg::ShopGoodsInfo> bought = NetShop::sharedInstance().GetShopGoodsInfo(9701);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->m_buyCount, 6);
    EXPECT_EQ(Held(kDiamonds), diamonds - 3 * 30) << "only the paid ones cost";
    EXPECT_EQ(Held(kToken), 6 * 60);
    log.Take("");
}

TEST_F(LoopActivityServerTest, TheFestivalsDrawsCountTowardItsMilestonesWhichAreClaimedOnceReached)
{
    constexpr int32_t kFestivalDraw = 11;
    constexpr int32_t kForgeDraw = 1;
    GiveOnServer(kToken, 300);
    GiveOnServer(kDiamonds, 100);
    ShownTips tips;
    loop().ReqLoopActivityGachaTotalReward(1);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("祈愿次数不足"));
    // A draw of another gacha comes first, to show that it adds neither to the festival's count
    // nor to one of its own.
    NetGacha::sharedInstance().RequestGachaLottery(kForgeDraw, 2);
    Exchange();
    EXPECT_EQ(loop().GetTotalInfo(kFestivalDraw).m_count, 0) << "another gacha's draw";
    EXPECT_EQ(loop().GetTotalInfo(kForgeDraw).m_count, 0);

    NetGacha::sharedInstance().RequestGachaLottery(kFestivalDraw, 2);
    Exchange();
    // The request counts as one draw, although its second argument is 2.
    EXPECT_EQ(loop().GetTotalInfo(kFestivalDraw).m_count, 1);
    // Read after the draw, so that gold which the draw itself may have paid is not taken for the
    // milestone's.
    const int32_t gold = Held(201);
    // Settled in the order sent: milestone 1 is paid, its repeat is already claimed, and milestone
    // 2 needs more than the one draw made. Only the first sets a bit, so the record reads 0b1.
    loop().ReqLoopActivityGachaTotalReward(1);
    loop().ReqLoopActivityGachaTotalReward(1);
    loop().ReqLoopActivityGachaTotalReward(2);
    Exchange();
    EXPECT_EQ(tips.Take(), (std::vector<std::string>{"已经领取", "祈愿次数不足"}));
    EXPECT_EQ(loop().GetTotalInfo(kFestivalDraw).m_reward, 0b1);
    EXPECT_EQ(Held(201) - gold, 1000) << "the first milestone's gold";

    LogIn();
    EXPECT_EQ(loop().GetTotalInfo(kFestivalDraw).m_count, 1) << "kept by the server";
    EXPECT_EQ(loop().GetTotalInfo(kFestivalDraw).m_reward, 0b1);
}

TEST_F(LoopActivityServerTest, ATaskAndADrawsMilestonePayEachOfTheirItemsInItsOwnCount)
{
    // The day's login pays four items and the festival draw's first milestone three, each in a count of its own; the
    // draw itself gives leader food, which neither pays.
    constexpr int32_t kFestivalDraw = 11;
    constexpr int32_t kGold = 201;
    constexpr int32_t kOrb = 3101;
    // The rows are replaced after the login and keep id 1001, so the login already counted still
    // makes the task claimable. Within each row the items' counts differ, so a count paid for the
    // wrong item would show in the sums.
    LoadSampleTables(
        {{"LoopActivityTask", "id,loop_id,show_id,cond_id,menu_id,type,item_1,item_1_num,item_2,item_2_num,item_3,"
                              "item_3_num,item_4,item_4_num\n1001,1,102,101,,1,3501,8,3502,50,201,2000,202,20\n"},
         {"LoopActivityGachatotal",
          "id,loop_id,gacha_id,index,need_total,show_item,item_1,item_1_num,item_2,"
          "item_2_num,item_3,item_3_num,showid\n1,1,11,1,1,201 1000,201,1000,202,50,3101,3,105\n"},
         {"GachaAward", "id,group_id,type_id,type_num,show_vfx_type\n1101,111,205001,1,0\n1104,112,205001,1,1\n"}});
    // Just the price of one draw, so the tokens at the end are 20 - 20 + 50 = 50, all from the
    // login task.
    GiveOnServer(kToken, 20);
    // The draw must be asked for before the milestone that it reaches; with the order reversed,
    // the claim would come while the count is still 0.
    NetGacha::sharedInstance().RequestGachaLottery(kFestivalDraw, 2);
    loop().ReqLoopActivityTaskGet(kDailyLogin);
    loop().ReqLoopActivityGachaTotalReward(1);
    Exchange();
    EXPECT_EQ(Held(kKey), 8);
    EXPECT_EQ(Held(kToken), 50) << "the draw's 20 spent";
    EXPECT_EQ(Held(kGold), 2000 + 1000);
    EXPECT_EQ(Held(kDiamonds), 20 + 50);
    EXPECT_EQ(Held(kOrb), 3);
}

} // namespace
