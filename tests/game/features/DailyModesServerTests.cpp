#include "devserver/wire/SideStageWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kHour = 3600;
constexpr int32_t kDay = 24 * kHour;
constexpr int8_t kWin = 1;
constexpr int8_t kLose = -1;

/// The daily stages and the daily challenge against the development server, on the sample's tables. The gold mine's
/// first tier (11), open once stage 1001 is finished, is entered twice a day: a win pays the gold picked up and drop
/// 9501, 2,000 gold, and a loss only drop 9511, 500 gold. The daily challenge's three boxes hold drops 3701 to 3703:
/// 1,000 gold and 20 diamonds, 2,000 and 40, 4,000 and 80; once all three are claimed, a reset for 50 diamonds brings
/// the bosses back. The clock starts at noon.
class DailyModesServerTest : public ManagerTest {
protected:
    /// `timeZone` is the server's, in seconds east of UTC.
    explicit DailyModesServerTest(const InlineTables& tables = {}, int32_t timeZone = 0)
    {
        realmOptions.timeZone = timeZone;
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetDailyStage::Create();
        m_replies.Bind([this](const Msg::G2U_StageDailyBeginResult& reply) { begun = reply.m_result; });
        LogIn();
    }
    ~DailyModesServerTest() override
    {
        BattleResult::Lobby()->record.reset();
        m_replies.Dispose();
        NetDailyStage::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetDailyStage& daily() { return NetDailyStage::sharedInstance(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }

    static OrvenKit::List<Engine::Shared<Msg::Item>> Items(std::initializer_list<std::pair<int32_t, int32_t>> items)
    {
        OrvenKit::List<Engine::Shared<Msg::Item>> list;
        for (const auto& [id, num] : items) {
            auto item = Engine::MakeShared<Msg::Item>();
            item->m_cfgId = id;
            item->m_num = num;
            list.Add(std::move(item));
        }
        return list;
    }

    /// Today's challenge as the server tells it.
    const Msg::G2U_StageChallengeDayInfo& Challenge()
    {
        daily().RequestStageChallengeDayInfo();
        Exchange();
        return *daily().dailyChallengeInfo();
    }
    /// Today's challenge begun and ended, won with this many bosses beaten.
    void BeatBosses(int32_t bosses)
    {
        const int32_t challenge = Challenge().m_rewardCfgId;
        daily().RequestStageChallengeDayBegin(challenge);
        Exchange();
        BattleResult::Lobby()->record = BattleResult::Record{.bossKills = bosses};
        daily().RequestStageChallengeDayEnd(challenge, 60, kWin, {});
        Exchange();
        BattleResult::Lobby()->record.reset();
    }

    std::optional<int32_t> begun;

private:
    NetMessageReg m_replies;
};

TEST_F(DailyModesServerTest, ADailyStagePaysAWinItsPickUpsAndItsDropAndALossItsSmallerDropTwiceADay)
{
    NetStage& stages = NetStage::sharedInstance();
    stages.SetSelectedMapId(1001);
    stages.RequestMainStageBegin();
    Exchange();
    stages.RequestMainStageEnd(1001, 30, kWin, {});
    Exchange();

    struct Case {
        std::string_view name;
        double wait;
        std::optional<int8_t> result; // none: refused at the begin
        int32_t gold, entries;
        /// Seconds between the begin and the end.
        double fought;
    };
    const Case cases[] = {
        {"a win keeps the 150 gold picked up", 0, kWin, 150 + 2000, 1, 0},
        {"a loss keeps nothing picked up", 0, kLose, 500, 2, 0},
        {"a third entry is refused", 0, std::nullopt, 0, 2, 0},
        {"a second before midnight", 12 * kHour - 1, std::nullopt, 0, 2, 0},
        {"the next day", 1, kWin, 150 + 2000, 1, 0},
        {"begun a second before the next midnight, it ends in the day after and counts there", kDay - 1, kWin,
         150 + 2000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.wait);
        const int32_t gold = Held(kGold);
        begun.reset();
        windows().opened.clear();
        daily().RequestStageDailyBegin(11);
        Exchange();
        ASSERT_TRUE(begun);
        EXPECT_EQ(*begun == 0, c.result.has_value()) << int{*begun};
        if (c.result) {
            Engine::Clock::Advance(c.fought);
            daily().RequestStageDailyEnd(11, 40, *c.result, Items({{kGold, 150}}));
            Exchange();
        }
        daily().RequestStageDailyInfo();
        Exchange();
        EXPECT_EQ(Held(kGold) - gold, c.gold);
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0) << "the battle's result shows them";
        ASSERT_TRUE(daily().GetDailyStageInfo(1));
        EXPECT_EQ(daily().GetDailyStageInfo(1)->m_count, c.entries);
    }
}

// A daily stage's end whose answer was lost, asked again: it pays once, and its retelling is the daily stage's, which
// the battle's result shows, and opens no window of gains.
TEST_F(DailyModesServerTest, ADailyStagesEndWhoseAnswerWasLostIsToldAgainAsTheDailyStagesAndPaysOnce)
{
    using Reason = Testing::ChangeReasons::Reason;
    PlayStage(1001);
    const int32_t gold = Held(kGold);
    daily().RequestStageDailyBegin(11);
    Exchange();
    daily().RequestStageDailyEnd(11, 40, kWin, Items({{kGold, 150}}));
    LoseAnswersAndResume();
    // The resume tells the whole bag again, as every feature's gains since the cut; the end asked again is the stage's.
    Testing::ChangeReasons reasons;
    windows().opened.clear();
    std::vector<std::pair<int32_t, int32_t>> ends;
    NetMessageReg replies;
    replies.Bind([&ends](const Msg::G2U_StageDailyEndResult& reply) {
        int32_t gold = 0;
        for (const Engine::Shared<Msg::Item>& item : reply.m_rewardList) {
            gold += item->m_cfgId == kGold ? item->m_num : 0;
        }
        ends.emplace_back(reply.m_result, gold);
    });
    daily().RequestStageDailyEnd(11, 40, kWin, Items({{kGold, 150}}));
    Exchange();
    replies.Dispose();
    EXPECT_EQ(ends, (std::vector<std::pair<int32_t, int32_t>>{{kWin, 150 + 2000}}))
        << "answered as it ended, the battle's result listing what it paid";
    const std::vector<Reason> heard = reasons.Take();
    EXPECT_GE(std::ranges::count(heard, Reason::DailyActivityChallenge), 1);
    EXPECT_THAT(heard, testing::Each(testing::AnyOf(Reason::DailyActivityChallenge, Reason::LevelUp)));
    EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0);
    EXPECT_EQ(Held(kGold) - gold, 150 + 2000) << "paid once";
}

TEST_F(DailyModesServerTest, TheChallengesBoxesPayTheirDropsOnceAndTheNextDayBringsBossesBoxesAndResetsBack)
{
    BeatBosses(2);
    struct Claim {
        int32_t box;
        int32_t gold, diamonds;
    };
    // The second claim of box 1 is refused, and so is box 3, whose boss is still standing.
    for (const Claim& claim : {Claim{1, 1000, 20}, Claim{1, 0, 0}, Claim{2, 2000, 40}, Claim{3, 0, 0}}) {
        SCOPED_TRACE(claim.box);
        const int32_t gold = Held(kGold);
        const int32_t diamonds = Held(kDiamonds);
        daily().RequestStageChallengeDayReward(claim.box);
        Exchange();
        EXPECT_EQ(Held(kGold) - gold, claim.gold);
        EXPECT_EQ(Held(kDiamonds) - diamonds, claim.diamonds);
    }
    EXPECT_EQ(Challenge().m_bossKill, 2);
    EXPECT_EQ(Challenge().m_bossKillReward, 0b11);

    BeatBosses(3);
    daily().RequestStageChallengeDayReward(3);
    Exchange();
    const int32_t diamonds = Held(kDiamonds);
    daily().RequestStageChallengeDayReset();
    Exchange();
    EXPECT_EQ(diamonds - Held(kDiamonds), 50) << "the first reset's price";
    EXPECT_EQ(Challenge().m_resetCount, 1);
    EXPECT_EQ(Challenge().m_bossKill, 0);
    BeatBosses(1);
    EXPECT_EQ(Challenge().m_bossKill, 1);

    Engine::Clock::Advance(kDay);
    const Msg::G2U_StageChallengeDayInfo& next = Challenge();
    EXPECT_EQ(next.m_bossKill, 0);
    EXPECT_EQ(next.m_bossKillReward, 0);
    EXPECT_EQ(next.m_resetCount, 0);
    const int32_t gold = Held(kGold);
    daily().RequestStageChallengeDayReward(1);
    Exchange();
    EXPECT_EQ(Held(kGold), gold) << "no boss beaten yet today";
}

/// The daily modes on a server eight hours east of UTC: the driven clock's noon in UTC is 20:00 there, and its day
/// turns at 16:00 in UTC.
class DailyModesEastOfUtcTest : public DailyModesServerTest {
protected:
    DailyModesEastOfUtcTest() : DailyModesServerTest({}, 8 * kHour) {}
};

TEST_F(DailyModesEastOfUtcTest, TheChallengesBossesAndBoxesLastUntilTheZonesMidnightAndThenComeBack)
{
    BeatBosses(2);
    daily().RequestStageChallengeDayReward(1);
    Exchange();
    struct Turn {
        double wait;
        int32_t bosses, boxes;
        std::string_view when;
    };
    for (const Turn& turn :
         {Turn{0, 2, 0b1, "20:00 there"}, Turn{4 * kHour - 1, 2, 0b1, "a second before its midnight"},
          Turn{1, 0, 0, "its midnight"}}) {
        SCOPED_TRACE(turn.when);
        Engine::Clock::Advance(turn.wait);
        LogIn();
        EXPECT_EQ(Challenge().m_bossKill, turn.bosses);
        EXPECT_EQ(Challenge().m_bossKillReward, turn.boxes) << "the boxes claimed";
    }
}

/// The daily challenge's first box holds a single gold and nothing else.
class ChallengeOfAOneGoldBox : public DailyModesServerTest {
protected:
    ChallengeOfAOneGoldBox()
        : DailyModesServerTest(SampleTableWith("Drop/daily", "\n3701,201 1000; 202 20\n", "\n3701,201 1\n"))
    {}
};

TEST_F(ChallengeOfAOneGoldBox, ABoxOfASingleItemPaysItOnce)
{
    BeatBosses(1);
    EXPECT_EQ(Gained([] { daily().RequestStageChallengeDayReward(1); }), (std::map<int32_t, int32_t>{{kGold, 1}}));
    EXPECT_EQ(Challenge().m_bossKillReward, 0b1);
    EXPECT_EQ(Gained([] { daily().RequestStageChallengeDayReward(1); }), (std::map<int32_t, int32_t>{}));
    log.Clear();
}

// Each refusal of a challenge's box or reset is sent for its own reason, and a box's said in its own words; a reset's
// refusal has no words.
TEST_F(DailyModesServerTest, EachRefusalOfAChallengesBoxOrResetIsSentForItsReason)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_StageChallengeDayRewardResult& reply) { results.push_back(reply.m_result); });
    replies.Bind([&](const Msg::G2U_StageChallengeDayResetResult& reply) { results.push_back(reply.m_result); });
    replies.Bind([&](const Msg::G2U_StageChallengeDayBeginResult& reply) { results.push_back(reply.m_result); });
    ShownTips tips;
    const auto expect = [&](std::string_view what, const std::function<void()>& ask, int32_t result,
                            std::string_view tip) {
        SCOPED_TRACE(what);
        results.clear();
        tips.Take();
        ask();
        Exchange();
        EXPECT_EQ(results, std::vector<int32_t>{result});
        log.Clear();
        EXPECT_EQ(tips.Take(), ShownTips::Only(tip));
    };
    const auto claim = [](int32_t box) { return [box] { daily().RequestStageChallengeDayReward(box); }; };
    const auto reset = [] { daily().RequestStageChallengeDayReset(); };
    const auto beatAll = [this] {
        BeatBosses(3);
        for (int32_t box = 1; box <= 3; ++box) {
            daily().RequestStageChallengeDayReward(box);
            Exchange();
        }
    };
    using Box = Msg::DailyChallengeBoxRefusal;
    using Reset = Msg::DailyChallengeResetRefusal;
    expect(
        "no such challenge", [] { daily().RequestStageChallengeDayBegin(99); },
        Msg::DailyChallengeBeginRefusal::kNoSuchChallenge, "This battle was not begun.");
    expect("box 0", claim(0), Box::kNoSuchBox, "There is no such box.");
    expect("box 4 of 3", claim(4), Box::kNoSuchBox, "There is no such box.");
    expect("box 1 with no boss beaten", claim(1), Box::kBossNotBeaten, "Beat its boss first.");
    expect("a reset with no box claimed", reset, Reset::kBoxesUnclaimed, "");
    BeatBosses(1);
    expect("box 1 of a boss beaten", claim(1), 0, "");
    beatAll();
    expect("box 1 again", claim(1), Box::kBoxClaimed, "This box is already open.");
    expect("the first reset", reset, 0, "");
    beatAll();
    HoldOnServer(kDiamonds, 99);
    expect("the second reset, a diamond short", reset, Reset::kCannotPay, "");
    HoldOnServer(kDiamonds, 100);
    expect("the second reset", reset, 0, "");
    beatAll();
    expect("a third reset", reset, Reset::kNoResetLeft, "");
    EXPECT_EQ(Challenge().m_resetCount, 2);
}

// A reset waits for all three boxes, the third paying its own drop; the day has two resets, for 50 and for 100
// diamonds.
TEST_F(DailyModesServerTest, AResetWaitsForTheThirdBoxAndTheDayHasTwo)
{
    const auto claim = [this](int32_t box) {
        daily().RequestStageChallengeDayReward(box);
        Exchange();
    };
    const auto reset = [this] {
        const int32_t diamonds = Held(kDiamonds);
        daily().RequestStageChallengeDayReset();
        Exchange();
        return diamonds - Held(kDiamonds);
    };
    BeatBosses(3);
    claim(1);
    claim(2);
    EXPECT_EQ(reset(), 0) << "the third box is unclaimed";
    const int32_t gold = Held(kGold);
    const int32_t diamonds = Held(kDiamonds);
    claim(3);
    EXPECT_EQ(Held(kGold) - gold, 4000);
    EXPECT_EQ(Held(kDiamonds) - diamonds, 80);
    EXPECT_EQ(reset(), 50);
    EXPECT_EQ(daily().dailyChallengeInfo()->m_bossKill, 0) << "told with the reset, not asked for";
    EXPECT_EQ(daily().dailyChallengeInfo()->m_bossKillReward, 0);
    for (const int32_t price : {100, 0}) {
        SCOPED_TRACE(price);
        BeatBosses(3);
        for (int32_t box = 1; box <= 3; ++box) {
            claim(box);
        }
        EXPECT_EQ(reset(), price);
    }
    EXPECT_EQ(Challenge().m_resetCount, 2);
}

// The challenge of the other kind waits for its own day; once the three bosses are beaten none begins; a battle given
// up beats none.
TEST_F(DailyModesServerTest, TheChallengeBeginsOnlyForTodaysKindAndBossesLeftAndAGivenUpBattleBeatsNone)
{
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&results](const Msg::G2U_StageChallengeDayBeginResult& reply) { results.push_back(reply.m_result); });
    const int32_t today = Challenge().m_rewardCfgId;
    const int32_t otherKind = today >= 20'000 ? today - 10'000 : today + 10'000;
    daily().RequestStageChallengeDayBegin(otherKind);
    Exchange();

    daily().RequestStageChallengeDayBegin(today);
    Exchange();
    BattleResult::Lobby()->record = BattleResult::Record{.bossKills = 2};
    daily().RequestStageChallengeDayEnd(today, 60, static_cast<int8_t>(Msg::BattleOutcome::Waive), {});
    Exchange();
    BattleResult::Lobby()->record.reset();
    EXPECT_EQ(Challenge().m_bossKill, 0);

    BeatBosses(3);
    daily().RequestStageChallengeDayBegin(today);
    Exchange();
    replies.Dispose();
    using Refusal = Msg::DailyChallengeBeginRefusal;
    EXPECT_EQ(results, (std::vector<int32_t>{Refusal::kNotToday, 0, 0, Refusal::kAllBeaten}));
}

TEST_F(DailyModesServerTest, TheChallengesEndIsAnsweredWithTheOutcomeOfItsBattle)
{
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&results](const Msg::G2U_StageChallengeDayEndResult& reply) { results.push_back(reply.m_result); });
    const int32_t today = Challenge().m_rewardCfgId;
    using enum Msg::BattleOutcome;
    for (const Msg::BattleOutcome outcome : {Win, Lose, Waive}) {
        daily().RequestStageChallengeDayBegin(today);
        Exchange();
        daily().RequestStageChallengeDayEnd(today, 60, static_cast<int8_t>(outcome), {});
        Exchange();
    }
    replies.Dispose();
    EXPECT_EQ(results, (std::vector<int32_t>{static_cast<int32_t>(Win), static_cast<int32_t>(Lose),
                                             static_cast<int32_t>(Waive)}));
}

TEST_F(DailyModesServerTest, ATierOpensOnceItsOwnStageIsFinished)
{
    // The training grounds' first tier, 21, opens with stage 1002.
    for (const int32_t stage : {1001, 1002}) {
        SCOPED_TRACE(stage);
        PlayStage(stage);
        begun.reset();
        daily().RequestStageDailyBegin(21);
        Exchange();
        ASSERT_TRUE(begun);
        EXPECT_EQ(*begun, stage == 1002 ? 0 : Msg::DailyStageBeginRefusal::kLocked);
    }
}

// Box 1 holds gold and diamonds: two kinds of the currencies' tab.
TEST_F(DailyModesServerTest, AChallengesBoxThatNeedsPlacesTheBagLacksStaysToBeClaimed)
{
    BeatBosses(1);
    struct Case {
        int32_t places;
        int32_t gold, diamonds, claimed;
    };
    for (const Case& c : {Case{1, 0, 0, 0}, Case{2, 1000, 20, 0b1}}) {
        SCOPED_TRACE(c.places);
        LoadSampleTables({{"ItemBag", "id,name,showUI,maxCell\n1,0,0," + std::to_string(c.places)}});
        const int32_t gold = Held(kGold);
        const int32_t diamonds = Held(kDiamonds);
        daily().RequestStageChallengeDayReward(1);
        Exchange();
        EXPECT_EQ(Held(kGold) - gold, c.gold);
        EXPECT_EQ(Held(kDiamonds) - diamonds, c.diamonds);
        EXPECT_EQ(Challenge().m_bossKillReward, c.claimed);
    }
}

// Effects of types 1 to 3 bless the player and 4 to 7 curse the monsters; the day's of each are drawn from their own.
TEST_F(DailyModesServerTest, TheDaysBlessingAndCurseAreEachOfTheirOwnTypes)
{
    struct Case {
        int32_t type;
        bool blessing, curse;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {3, true, false},
                          {4, false, true},  {7, false, true}, {8, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LoadSampleTables({{"MapsEffect", "id,name,des,type,value_1,value_2,value_3\n301,3522101,3522102," +
                                             std::to_string(c.type) + ",4003,,\n"}});
        const Msg::G2U_StageChallengeDayInfo& day = Challenge();
        EXPECT_EQ(day.m_gainBuffId, c.blessing ? 301 : 0);
        EXPECT_EQ(day.m_deBuffId, c.curse ? 301 : 0);
    }
}

} // namespace
