/*
 * Checks the war game's windows, their shared rules for waves, sweeps and rank, and the step from
 * one wave to the next. Tests set the player's record with one message, open a window, and answer
 * its request with a second message that carries the ranking and the stage. They then tap, read
 * the nodes by path and take the requests sent. The record holds the furthest wave cleared and the
 * uses of the day, and buttons, red point and reward windows are all judged against it. State
 * lasts from one case to the next within a test, so windows are closed and settled in between.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/WarGameWire.h"
#include "game/battle/session/BattleEvents.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/RedPointChecks.h"
#include "game/net/GameTime.h"
#include "game/tables/WarGame.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/modes/WarGameWindows.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;
using testing::ElementsAre;

// The local player's id. The other ids in the rankings below, 5 and 6, stand for other players.
constexpr int64_t kPlayer = 77;
/// Stage 1002 belongs to rank group 1, whose waves are 1001 to 1005.
constexpr int32_t kStage = 1002;

/// The war game's windows on the sample's tables: three challenges and one free sweep a day.
class WarGameWindows : public Testing::BattleWindowTest {
protected:
    // The player's id is set here because the place in the ranking is found by comparing it with
    // the userId of each row.
    WarGameWindows()
    {
        NetPlayer::Create();
        NetWarGame::Create();
        NetPlayer::sharedInstance().playerData().uid = kPlayer;
    }
    ~WarGameWindows() override { NetWarGame::Destroy(); }

    // Changes the record alone. Where the main window is already open, the tests follow it with a
    // G2U_WarMainUi and a Settle before they read that window again.
    void Record(Wire::G2U_WarInfo info) { Receive(info); }

    // The order matters: the record must be there when the window opens, and the answer must come
    // after the window has asked. The check on the request also takes it, and it expects exactly
    // one, so a test that calls this in a loop closes the window after each round.
    void OpenOn(Wire::G2U_WarInfo info, std::vector<Wire::WarBase> ranks = {})
    {
        Record(info);
        Open(WindowIDsStatic::WarGameWindow());
        EXPECT_EQ(TakeSent<Wire::U2G_WarMainUi>().size(), 1U) << "asked at the opening";
        Receive(Wire::G2U_WarMainUi{.rank = std::move(ranks), .mainStageId = kStage});
        Settle();
    }

    // Gives one entry for each of the three slots, with an empty text for a slot that is not
    // there, so that the position in the result still tells which slot is empty.
    static std::vector<std::string> Slots()
    {
        std::vector<std::string> shown;
        for (int32_t i = 1; i <= 3; ++i) {
            const std::string slot = "WarGameWindow/Waves/Wave" + std::to_string(i);
            shown.push_back(Exists(slot) ? TextOf(slot + "/txtWave") : "");
        }
        return shown;
    }
};

TEST_F(WarGameWindows, TheEffectsTakenShowEachWithHowManyTimesItWasTaken)
{
    // Effect 1 was taken twice and effect 2 once, so three entries make two rows: x2, then x1, and
    // no third.
    OpenOn({.nowWave = 3, .effectId = {1, 2, 1}});
    Tap("WarGameWindow/BtnEffects");
    ASSERT_TRUE(Exists("WarEffectWindow"));
    EXPECT_EQ(TextOf("WarEffectWindow/EffectList/#1/Lv"), "x2");
    EXPECT_EQ(TextOf("WarEffectWindow/EffectList/#2/Lv"), "x1");
    EXPECT_FALSE(Exists("WarEffectWindow/EffectList/#3"));
    Tap("WarEffectWindow/EffectList/#1");
    EXPECT_EQ(TextOf("ItemInfoWindow/TipsInfo/ItemDes"), "Attacks deal 20% more.")
        << "a tapped effect says what it does";
}

TEST_F(WarGameWindows, TheSlotsShowTheWaveToFightBetweenTheLastClearedAndTheNext)
{
    // Ten waves of a group of their own, with wave n under the id 9000 + n, so the expected ids
    // below can be read as wave numbers.
    std::string csv = "id,group_id,order\n";
    for (int32_t wave = 1; wave <= 10; ++wave) {
        csv += std::to_string(9000 + wave) + ",9," + std::to_string(wave) + "\n";
    }
    Testing::LoadSampleTables({{"WarGame", csv}});
    WarGameWindow::Waves waves;
    for (const Row<DBConfig::WarGame>& wave : DBConfig::WarGame::All()) {
        waves.Add(wave);
    }
    // The slots hold the last wave cleared, the one to fight and the one after it, with 0 for an
    // empty slot: 3 cleared gives 9003, 9004, 9005. Near the end the row stops moving: from 8
    // cleared on it stays at the last two waves, 9009 and 9010, with the third slot empty.
    struct Case {
        int32_t nowWave;
        std::array<int32_t, 3> slots;
    };
    for (const Case c : {Case{0, {0, 9001, 9002}}, Case{3, {9003, 9004, 9005}}, Case{7, {9007, 9008, 9009}},
                         Case{8, {9009, 9010, 0}}, Case{9, {9009, 9010, 0}}, Case{10, {9009, 9010, 0}}}) {
        SCOPED_TRACE(c.nowWave);
        EXPECT_EQ(WarGameWindow::GetWarMaps(waves, c.nowWave), c.slots);
    }
    // A single wave goes to the middle slot with nothing on either side, and an empty list gives
    // three zeros.
    WarGameWindow::Waves one;
    one.Add(waves[0]);
    EXPECT_EQ(WarGameWindow::GetWarMaps(one, 1), (std::array<int32_t, 3>{0, 9001, 0})) << "no row is made up";
    EXPECT_EQ(WarGameWindow::GetWarMaps({}, 0), (std::array<int32_t, 3>{}));
}

TEST_F(WarGameWindows, TheResetCountdownRunsToTheWeeksEndNotTheDays)
{
    // A Wednesday at 13:19:30: the day ends in 10 h 40 min, the week four days and 10 h 40 min later.
    GameTime::SetServerTime(1'768'396'770);
    OpenOn({.nowWave = 1});
    // The text has days and hours only, so the 40 minutes are dropped. A countdown to the end of
    // the day would have no days to show.
    EXPECT_EQ(TextOf("WarGameWindow/Refresh"), "Resets in 4d 10h");
}

TEST_F(WarGameWindows, TheWindowShowsTheWavesTheRewardsTheCountsAndThePlayersRank)
{
    // dayChallengeCount counts uses, so 3 leaves 0 of 3. The player is the second row of the
    // ranking, hence the place "2".
    OpenOn({.nowWave = 1, .dayChallengeCount = 3}, {{.userId = 5, .wave = 3}, {.userId = kPlayer, .wave = 1}});
    EXPECT_THAT(Slots(), ElementsAre("Wave 1", "Wave 2", "Wave 3"));
    EXPECT_EQ(TextOf("WarGameWindow/Rewards/#1/Num"), "500") << "the rewards of wave 2, the one to fight";
    EXPECT_TRUE(Exists("WarGameWindow/Rewards/#2"));
    EXPECT_FALSE(Exists("WarGameWindow/Rewards/#3"));
    EXPECT_EQ(TextOf("WarGameWindow/Challenges"), "Challenges 0/3");
    EXPECT_EQ(TextOf("WarGameWindow/Rank/Place"), "2");
    EXPECT_FALSE(Exists("WarGameWindow/BtnBuff")) << "no blessing today";
    Screenshot("war_game");

    // With no challenge left, the tap must end in a tip and send nothing.
    Tap("WarGameWindow/BtnStart");
    EXPECT_TRUE(Exists("RollUpTipsWindow/=No attempts are left today."));
    EXPECT_TRUE(TakeSent<Wire::U2G_WarChallengeBegin>().empty());
    Tap("WarGameWindow/BtnEffects");
    EXPECT_TRUE(Exists("RollUpTipsWindow/=No effect has been taken yet."));
    EXPECT_FALSE(Exists("WarEffectWindow"));
    Tap("WarGameWindow/BtnRank");
    EXPECT_EQ(TakeSent<Wire::U2G_WarRank>().size(), 1U);
}

TEST_F(WarGameWindows, TheLastWavesStayInTheSlotsAndARankIsKeptUntilThePlayerIsListed)
{
    // Four of the five waves are cleared, so the slots already stand at the end of the row: waves
    // 4 and 5, then an empty one, as for 9 of 10 above.
    OpenOn({.nowWave = 4});
    EXPECT_THAT(Slots(), ElementsAre("Wave 4", "Wave 5", ""));
    EXPECT_EQ(TextOf("WarGameWindow/Rewards/#1/Num"), "500");
    EXPECT_EQ(TextOf("WarGameWindow/Rank/Place"), "Not ranked");
    EXPECT_EQ(TextOf("WarGameWindow/Challenges"), "Challenges 3/3");

    // A second answer reaches the window while it is open. It brings a ranking without the player,
    // and an effect id, which makes BtnBuff appear; the test above leaves that id out and finds no
    // button.
    Receive(Wire::G2U_WarMainUi{.rank = {{.userId = 5, .wave = 3}}, .mainStageId = kStage, .qucikEffectId = 101});
    Settle();
    EXPECT_EQ(TextOf("WarGameWindow/Rank/Place"), "Not ranked") << "the player is not among them";
    EXPECT_TRUE(Exists("WarGameWindow/BtnBuff"));

    Tap("WarGameWindow/BtnStart");
    const auto begun = TakeSent<Wire::U2G_WarChallengeBegin>();
    ASSERT_EQ(begun.size(), 1U);
    EXPECT_EQ(begun[0].mapsCfgId, 6001) << "the only war map";
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(WarGameWindows, ThePlaceSaysNotRankedWhereOthersAreRankedFromTheFirstAnswer)
{
    // Here the very first answer already lists other players, where the test above begins with an
    // empty ranking.
    OpenOn({.nowWave = 1}, {{.userId = 5, .wave = 3}, {.userId = 6, .wave = 2}});
    EXPECT_EQ(TextOf("WarGameWindow/Rank/Place"), "Not ranked") << "not left empty beside its label";
}

TEST_F(WarGameWindows, ThePlaceIsThePlayersOwnInTheListHoweverLongItIs)
{
    // The place is the position in the list counted from 1: {5, 6, kPlayer} gives "3". An empty
    // list and one without the player both give "Not ranked".
    struct Case {
        std::vector<int64_t> ranked;
        std::string_view place;
    };
    for (const Case& c : {Case{{}, "Not ranked"}, Case{{kPlayer}, "1"}, Case{{5, kPlayer}, "2"},
                          Case{{5, 6, kPlayer}, "3"}, Case{{5}, "Not ranked"}}) {
        SCOPED_TRACE(c.ranked.size());
        std::vector<Wire::WarBase> ranks;
        for (const int64_t user : c.ranked) {
            // All rows have the same wave, so the place can only come from the order of the list.
            ranks.push_back({.userId = user, .wave = 2});
        }
        OpenOn({.nowWave = 1}, ranks);
        EXPECT_EQ(TextOf("WarGameWindow/Rank/Place"), c.place);
        // The window must be closed before the next OpenOn, which expects a fresh opening to send
        // its request.
        manager->Close(WindowIDsStatic::WarGameWindow());
        Settle();
    }
}

TEST_F(WarGameWindows, OnceEveryWaveIsWonTheStartSaysSoAndInvitesNoMore)
{
    OpenOn({.nowWave = 4, .dayChallengeCount = 1});
    EXPECT_EQ(TextOf("WarGameWindow/Challenges"), "Challenges 2/3");
    // The red point needs both a challenge left and a wave left. Here there are two challenges and
    // wave 5.
    EXPECT_EQ(RedPointChecks::CheckWarGameChallenge(SValue::nil), 1) << "wave 5 is left";

    EXPECT_EQ(TextOf("WarGameWindow/RewardsTitle"), "Rewards of the next wave");
    EXPECT_FALSE(Exists("WarGameWindow/AllWon"));
    EXPECT_EQ(SpriteOf("WarGameWindow/BtnStart"), "button_green");
    Record({.nowWave = 5, .dayChallengeCount = 1});
    // Read before the next answer arrives: the red point goes by the record at once, while the
    // window's own changes are checked after the answer below.
    EXPECT_EQ(RedPointChecks::CheckWarGameChallenge(SValue::nil), 0) << "two challenges left, but no wave";
    Receive(Wire::G2U_WarMainUi{.mainStageId = kStage});
    Settle();
    // No wave is next: the box says so in its middle, with no title over an empty row of rewards, and Start looks
    // as it acts.
    EXPECT_EQ(TextOf("WarGameWindow/AllWon"), "Every wave is won this week");
    EXPECT_FALSE(Exists("WarGameWindow/RewardsTitle"));
    EXPECT_FALSE(Exists("WarGameWindow/Rewards"));
    EXPECT_EQ(SpriteOf("WarGameWindow/BtnStart"), "button_grey");
    EXPECT_EQ(TextOf("WarGameWindow/Challenges"), "") << "two are left today, but none can be begun";
    // The grey button still takes taps. It answers with the reason instead of starting a
    // challenge.
    Tap("WarGameWindow/BtnStart");
    EXPECT_TRUE(Exists("RollUpTipsWindow/=Every wave is won this week. New ones come with the next."));
    EXPECT_TRUE(TakeSent<Wire::U2G_WarChallengeBegin>().empty());
}

TEST_F(WarGameWindows, ASweepNeedsAWaveReachedAndClosesAfterTheDaysLast)
{
    // An empty record means no wave cleared, so the main window refuses before the sweep window is
    // opened.
    OpenOn({});
    Tap("WarGameWindow/BtnSweep");
    EXPECT_TRUE(Exists("RollUpTipsWindow/=Clear a wave first."));
    EXPECT_FALSE(Exists("WarGameRewardWindow"));

    Record({.nowWave = 2});
    Receive(Wire::G2U_WarMainUi{.mainStageId = kStage});
    Settle();
    Tap("WarGameWindow/BtnSweep");
    EXPECT_EQ(TextOf("WarGameRewardWindow/Wave"), "Sweep wave 2");
    EXPECT_EQ(TextOf("WarGameRewardWindow/Rewards/#1/Num"), "600") << "the drop of the furthest wave";
    EXPECT_EQ(TextOf("WarGameRewardWindow/Sweeps"), "Sweeps 1/1");
    EXPECT_TRUE(Exists("WarGameRewardWindow/Free"));
    EXPECT_FALSE(Exists("WarGameRewardWindow/SweepPrice"));
    Screenshot("war_game_sweep");

    Tap("WarGameRewardWindow/BtnSweep");
    EXPECT_EQ(TakeSent<Wire::U2G_WarDayReward>().size(), 1U);
    // A negative result is a refusal: the window stays open, and the free sweep is still on offer.
    Receive(Wire::G2U_WarDayRewardResult{.result = -3});
    Settle();
    EXPECT_TRUE(Exists("WarGameRewardWindow/Free")) << "a refusal changes nothing";
    // Zero is success. No new record follows, so this answer alone uses up the day's one sweep,
    // closes the window, and makes the next tap on the main window's button a refusal.
    Receive(Wire::G2U_WarDayRewardResult{.result = 0});
    Settle();
    EXPECT_FALSE(Exists("WarGameRewardWindow"));
    Tap("WarGameWindow/BtnSweep");
    EXPECT_TRUE(Exists("RollUpTipsWindow/=No attempts are left today."));
}

TEST_F(WarGameWindows, SweepsBoughtPastTheFreeOneShowTheirPriceAndAreRefusedWithoutIt)
{
    // A month card in force adds two sweeps to the free one; bought sweeps cost 20, 40 and 80 diamonds in turn.
    NetActivityManager::Create();
    // The card's row raises the day's sweeps from one to three, the 3/3 of the first case below.
    Testing::LoadSampleTables({{"MonthlyCard", "id,services\n1,10 2\n"}});
    Receive(Wire::G2U_MonthlyCardInfo{{{.id = 1, .endTime = GameTime::GetServerTime(false) + 86400}}});
    // Count and price take turns: with none used, the texts are "Sweeps 3/3" and no price; with
    // one used, the count is empty and the price is "20". A sweep is free exactly where no price
    // is given.
    struct Case {
        int8_t swept;
        int32_t held;
        std::string_view sweeps, price;
        bool sends;
    };
    // Once a sweep is bought, the price says what the count would. Each is asked for with exactly its price held, and
    // not with one diamond fewer.
    for (const Case c :
         {Case{0, 0, "Sweeps 3/3", "", true}, Case{1, 20, "", "20", true}, Case{2, 39, "", "40", false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.swept));
        Receive(Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = c.held}}});
        OpenOn({.nowWave = 2, .dayRewardCount = c.swept});
        Tap("WarGameWindow/BtnSweep");
        EXPECT_EQ(TextOf("WarGameRewardWindow/Sweeps"), c.sweeps);
        EXPECT_EQ(Exists("WarGameRewardWindow/Free"), c.price.empty());
        EXPECT_EQ(Exists("WarGameRewardWindow/SweepPrice"), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(TextOf("WarGameRewardWindow/SweepPrice"), c.price);
        }
        Tap("WarGameRewardWindow/BtnSweep");
        EXPECT_EQ(TakeSent<Wire::U2G_WarDayReward>().size(), c.sends ? 1U : 0U);
        // Each refused case here has a price, so a refusal always opens this window. The refusals
        // for a spent count or no wave come at the end of the test.
        EXPECT_EQ(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow()), !c.sends)
            << "a price not held is told where diamonds are had";
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        manager->Close(WindowIDsStatic::WarGameRewardWindow());
        manager->Close(WindowIDsStatic::WarGameWindow());
        Settle();
    }

    // A sweep with more left redraws the window at the next one's price, where the last closes it.
    OpenOn({.nowWave = 2, .dayRewardCount = 1});
    // The 39 diamonds of the last case are still held, enough for the price of 20 but not for the
    // 40 that comes next.
    Tap("WarGameWindow/BtnSweep");
    Tap("WarGameRewardWindow/BtnSweep");
    EXPECT_EQ(TakeSent<Wire::U2G_WarDayReward>().size(), 1U);
    Receive(Wire::G2U_WarDayRewardResult{.result = 0});
    Settle();
    EXPECT_EQ(TextOf("WarGameRewardWindow/SweepPrice"), "40");
    // Without this the second tap would be refused, as 39 held against a price of 40 was above.
    Receive(Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 40}}});
    Tap("WarGameRewardWindow/BtnSweep");
    EXPECT_EQ(TakeSent<Wire::U2G_WarDayReward>().size(), 1U);
    Receive(Wire::G2U_WarDayRewardResult{.result = 0});
    Settle();
    EXPECT_FALSE(Exists("WarGameRewardWindow"));

    // Opened on a day whose sweeps are used, or before a wave is reached, the window says so and asks nothing.
    struct Refusal {
        Wire::G2U_WarInfo record;
        std::string_view tip;
    };
    for (const Refusal& r : {Refusal{{.nowWave = 2, .dayRewardCount = 3}, "No attempts are left today."},
                             Refusal{{.nowWave = 0}, "Clear a wave first."}}) {
        SCOPED_TRACE(r.tip);
        Record(r.record);
        // Opened directly, past the main window's own check, so that the sweep window has to
        // refuse by itself. Its argument is the wave to sweep.
        Open(WindowIDsStatic::WarGameRewardWindow(), int32_t{r.record.nowWave});
        EXPECT_FALSE(Exists("WarGameRewardWindow/SweepPrice"));
        Tap("WarGameRewardWindow/BtnSweep");
        EXPECT_TRUE(Exists("RollUpTipsWindow/=" + std::string(r.tip)));
        EXPECT_TRUE(TakeSent<Wire::U2G_WarDayReward>().empty());
        manager->Close(WindowIDsStatic::WarGameRewardWindow());
        Settle();
    }
    NetActivityManager::Destroy();
}

TEST_F(WarGameWindows, AWavesRewardsGoByThemselvesAndTheNextWaveOrTheEndFollows)
{
    // The stage has to be known before a wave is cleared, since the next wave is looked up in that
    // stage's group. No window needs to be open for this message.
    Receive(Wire::G2U_WarMainUi{.mainStageId = kStage});
    // Declared before the subscription, whose handler writes to it, so it is destroyed after it.
    std::vector<int32_t> begun;
    const Engine::Subscription begin =
        BattleEvents::onGameWarTimeLineBegin.Subscribe([&begun](int32_t id) { begun.push_back(id); });
    // With waves 1001 to 1005, clearing wave 2 leads to 1003 and clearing wave 4 to 1005. After
    // wave 5 there is none, and the event carries 0.
    struct Case {
        uint16_t cleared;
        int32_t next;
    };
    for (const Case c : {Case{2, 1003}, Case{4, 1005}, Case{5, 0}}) {
        SCOPED_TRACE(c.cleared);
        begun.clear();
        Record({.nowWave = c.cleared});
        Open(WindowIDsStatic::WarGameWaveRewardWindow(), CommonUtils::RewardItems({{202, 5}, {101, 40}, {103, 2}}));
        Settle();
        // The rewards are not shown in the order given: item 101 with 40 comes first and 103 with
        // 2 second, though 202 was passed ahead of them.
        EXPECT_EQ(TextOf("WarGameWaveRewardWindow/Items/#1/Num"), "40");
        EXPECT_EQ(TextOf("WarGameWaveRewardWindow/Items/#2/Num"), "2");
        EXPECT_TRUE(Exists("WarGameWaveRewardWindow/Items/#3"));
        if (c.cleared == 2) {
            Screenshot("war_wave_rewards");
        }
        // The two waits set limits on the closing time: the window is still open after 2 seconds
        // and gone after 3.5, with no tap in between.
        RunSeconds(2);
        EXPECT_TRUE(Exists("WarGameWaveRewardWindow"));
        EXPECT_TRUE(begun.empty()) << "the next wave waits for the window";
        RunSeconds(1.5);
        EXPECT_FALSE(Exists("WarGameWaveRewardWindow"));
        // Exactly one event per window, sent even after the last wave, where its 0 tells listeners
        // that no wave follows.
        EXPECT_THAT(begun, ElementsAre(c.next));
    }
}

} // namespace
} // namespace TansyGame
