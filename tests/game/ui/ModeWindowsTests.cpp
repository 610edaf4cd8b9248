/*
 * Plays the server to the windows of the game's modes and checks what they show, send and refuse:
 * patrols, stage awards, challenge stages and daily stages. A test pushes a record in with Receive
 * or Progress, opens a window, lets it settle, then reads its texts and nodes by path and takes
 * the requests it sent. Taking requests or log lines also removes them, so a count covers what
 * came since the last take, and several tests take once just to start from zero. The managers are
 * singletons that a fixture or a test creates before the window that reads them opens. The
 * remaining tests call the rules behind the windows directly, on small tables of their own.
 */
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "engine/platform/OnlineServices.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tables/DailyMaps.h"
#include "game/tables/MainAward.h"
#include "game/tables/MainMaps.h"
#include "game/tools/GameSetting.h"
#include "game/tools/StaticData.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/StageWindow.h"
#include "game/ui/modes/DailyChallenge.h"
#include "game/ui/modes/PatrolWindows.h"
#include "game/ui/modes/StageAwardWindow.h"
#include "game/ui/modes/StageChallengeWindows.h"
#include "game/ui/widgets/LoopList.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include <gmock/gmock.h>

#include <memory>
#include <string_view>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

/// On a minute's boundary.
constexpr int32_t kNow = 1'700'000'040;
// Patrol records hold their start in whole minutes while the clock is set in seconds. As kNow is a
// multiple of 60 the division loses nothing, and a start of kNowInMinutes - 5 lies exactly 300
// seconds back.
constexpr int32_t kNowInMinutes = kNow / 60;

/// The modes' windows on the sample's tables, with the server played by the test.
class ModeWindows : public Testing::BattleWindowTest {
protected:
    // Runs before the constructors of the derived fixtures, so their own managers and windows find
    // the player, the stages and a fixed clock already there. Tests that need another moment set
    // the clock again before they open their window.
    ModeWindows()
    {
        NetPlayer::Create();
        NetStage::Create();
        GameTime::SetServerTime(kNow);
    }

    // Fields left out of the braces travel with their defaults, so each call states the whole
    // campaign record and not a change to the last one: a count set by an earlier call is gone
    // unless it is given again.
    void Progress(Wire::StageMain info) { Receive(Wire::G2U_StageMainInfo{.info = info}); }

    // Keeps the order, the repeated ids and the counts of 0, so that ElementsAre also notices an
    // item that moved, was merged with another or was dropped.
    static std::vector<std::pair<int32_t, int32_t>> Listed(const OrvenKit::List<Shared<Msg::Item>>& items)
    {
        std::vector<std::pair<int32_t, int32_t>> listed;
        for (const Shared<Msg::Item>& item : items) {
            listed.emplace_back(item->m_cfgId, item->m_num);
        }
        return listed;
    }
};

// With periods of ten minutes an hour holds six, so 180 gold and 270 experience an hour are 30 and
// 45 a period. The seven counted periods give 210 and 315; the five minutes of the eighth add to
// the clock, 7 x 10 + 5 = 75 minutes, but not to the gains.
TEST_F(ModeWindows, ThePatrolShowsItsRatesItsGainsAndItsClock)
{
    // One quick patrol of the day's three for energy and one of its two for a video already taken.
    Progress({.nowFinishStageId = 1002, .dayEnergyRewardCount = 1, .dayAdvRewardCount = 1});
    Open(WindowIDsStatic::PatrolWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_StageMainPatrolInfo>().size(), 1U) << "asked at the opening";
    // Seven periods of ten minutes, and five minutes into the eighth.
    Receive(Wire::G2U_StageMainPatrolInfo{
        .patrolBeginTime = kNowInMinutes - 5, .patrolNormalCount = 7, .patrolDrop1Count = 1});
    Settle();
    EXPECT_EQ(TextOf("PatrolWindow/ExpPerHour"), "270/h");
    EXPECT_EQ(TextOf("PatrolWindow/GoldPerHour"), "180/h");
    EXPECT_EQ(TextOf("PatrolWindow/PatrolMaxTime"), "Gathers for up to 12h");
    EXPECT_EQ(TextOf("PatrolWindow/PatrolTimeText"), "Patrolled for 01:15:00");
    EXPECT_EQ(TextOf("PatrolWindow/ItemList/#1/Num"), "210");
    EXPECT_EQ(TextOf("PatrolWindow/ItemList/#2/Num"), "315");
    EXPECT_EQ(TextOf("PatrolWindow/ItemList/#3/Num"), "7") << "a polish for each period";
    EXPECT_EQ(TextOf("PatrolWindow/ItemList/#4/Num"), "5") << "the drop found once";
    EXPECT_EQ(TextOf("PatrolWindow/BtnGet"), "Collect");
    // Both kinds of quick patrol are added into one number: 3 - 1 for energy and 2 - 1 for videos.
    EXPECT_EQ(TextOf("PatrolWindow/PatrolCount"), "Left today: 3");
    Screenshot("patrol");
    Tap("PatrolWindow/BtnGet");
    EXPECT_EQ(TakeSent<Wire::U2G_StageMainPatrolReward>().size(), 1U);
}

// The start lies nine minutes back and the clock stands at second 59, so one second of the ten
// minutes is left. The button then passes through "0s" at 600 seconds and opens at 601, which
// keeps the player from claiming in the very second the period ends.
TEST_F(ModeWindows, ThePatrolsClaimOpensOneSecondAfterThePeriod)
{
    Progress({.nowFinishStageId = 1001});
    GameTime::SetServerTime(kNow + 59);
    Open(WindowIDsStatic::PatrolWindow());
    Receive(Wire::G2U_StageMainPatrolInfo{.patrolBeginTime = kNowInMinutes - 9});
    Settle();
    const Ref<Button> claim = Node("PatrolWindow/BtnGet")->GetComponent<Button>();
    struct Step {
        std::string_view caption;
        bool open;
        size_t asked;
    };
    // The server is asked from the second the period is complete, for as long as it has not counted it.
    TakeSent<Wire::U2G_StageMainPatrolInfo>();
    // Each turn checks first and then lets a little more than a second pass, so that one tick of
    // the clock falls between two steps. The expected requests are those of that one tick, since
    // the check takes them away.
    for (const Step step : {Step{"1s", false, 0}, Step{"0s", false, 1}, Step{"Collect", true, 1}}) {
        SCOPED_TRACE(step.caption);
        EXPECT_EQ(TextOf("PatrolWindow/BtnGet"), step.caption);
        EXPECT_EQ(claim->interactable(), step.open);
        const Ref<Engine::GreyEffect> grey = claim->GetComponent<Engine::GreyEffect>();
        // A button that has no grey effect, or has one switched off, counts as not grey, so the
        // check does not depend on when the effect is added.
        EXPECT_EQ(grey && grey->enabled(), !step.open);
        EXPECT_EQ(TakeSent<Wire::U2G_StageMainPatrolInfo>().size(), step.asked);
        RunSeconds(1.02);
    }
    EXPECT_EQ(TakeSent<Wire::U2G_StageMainPatrolInfo>().size(), 1U)
        << "a period is complete and the server has not counted it";
    // Counted, the period is not asked for again.
    Receive(Wire::G2U_StageMainPatrolInfo{.patrolBeginTime = kNowInMinutes + 1, .patrolNormalCount = 1});
    Settle();
    TakeSent<Wire::U2G_StageMainPatrolInfo>();
    RunSeconds(2.04);
    EXPECT_TRUE(TakeSent<Wire::U2G_StageMainPatrolInfo>().empty());
}

// The cap is 43200 seconds. The first case starts two seconds short of it and runs for four, so
// the clock has to reach the cap and stay there; the other two open at the cap and a minute past
// it, where the clock must stand still from the start.
TEST_F(ModeWindows, ThePatrolsClockRunsUpToItsCapAndStopsThere)
{
    // Twelve hours of periods of ten minutes, none yet counted by the server, which is asked while a period is done.
    constexpr int32_t kCap = 12 * 3600;
    Progress({.nowFinishStageId = 1001});
    struct Case {
        int32_t patrolled;
        std::string_view shown, after;
        size_t asked;
    };
    for (const Case& c : {Case{kCap - 2, "Patrolled for 11:59:58", "Patrolled for 12:00:00", 3},
                          Case{kCap, "Patrolled for 12:00:00", "Patrolled for 12:00:00", 0},
                          Case{kCap + 60, "Patrolled for 12:00:00", "Patrolled for 12:00:00", 0}}) {
        SCOPED_TRACE(c.patrolled);
        // The start can only be given in whole minutes, so the odd seconds go on the clock
        // instead. For 43198 seconds the clock is set 58 seconds on and the start 719 minutes
        // back, and 719 x 60 + 58 is 43198 again.
        GameTime::SetServerTime(kNow + c.patrolled % 60);
        Open(WindowIDsStatic::PatrolWindow());
        Receive(Wire::G2U_StageMainPatrolInfo{.patrolBeginTime = kNowInMinutes - c.patrolled / 60});
        Settle();
        EXPECT_EQ(TextOf("PatrolWindow/PatrolTimeText"), c.shown);
        EXPECT_EQ(TextOf("PatrolWindow/BtnGet"), "Collect");
        // Drops what the opening and the first display asked, so that the count below belongs to
        // the four seconds that follow.
        TakeSent<Wire::U2G_StageMainPatrolInfo>();
        RunSeconds(4.02);
        EXPECT_EQ(TextOf("PatrolWindow/PatrolTimeText"), c.after) << "never past the cap";
        EXPECT_EQ(TakeSent<Wire::U2G_StageMainPatrolInfo>().size(), c.asked) << "a stopped clock asks no more";
        manager->Close(WindowIDsStatic::PatrolWindow());
        Settle();
    }
}

// Five quick patrols less those taken: 5 - 3 - 1 leaves 1. The last case has one video more than
// the day allows; the plain sum would be -1, and this window shows 0, unlike the energy counter of
// the quick patrol's own window.
TEST_F(ModeWindows, ThePatrolCountsTheQuickPatrolsLeftTodayDownToNone)
{
    // Three for energy and two for a video a day.
    struct Case {
        int8_t energy, videos;
        std::string_view left;
    };
    for (const Case c : {Case{0, 0, "Left today: 5"}, Case{3, 1, "Left today: 1"}, Case{3, 2, "Left today: 0"},
                         Case{3, 3, "Left today: 0"}}) {
        SCOPED_TRACE(c.left);
        Progress({.nowFinishStageId = 1002, .dayEnergyRewardCount = c.energy, .dayAdvRewardCount = c.videos});
        Open(WindowIDsStatic::PatrolWindow());
        Receive(Wire::G2U_StageMainPatrolInfo{.patrolBeginTime = kNowInMinutes - 5});
        Settle();
        EXPECT_EQ(TextOf("PatrolWindow/PatrolCount"), c.left);
        manager->Close(WindowIDsStatic::PatrolWindow());
        Settle();
    }
}

// A quick patrol is worth thirty periods, so the 30 gold and 45 experience of this stage become
// 900 and 1350. The test then walks through the ways a purchase ends: sent, short of energy, none
// left today, no video ready and no video left.
TEST_F(ModeWindows, AQuickPatrolShowsWhatItGivesAndWhatItCosts)
{
    Progress({.nowFinishStageId = 1002, .dayAdvRewardCount = 1});
    // Exactly the energy that a quick patrol costs.
    NetPlayer::sharedInstance().playerData().energy = 15;
    Open(WindowIDsStatic::QuickPatrolWindow());
    EXPECT_EQ(TextOf("QuickPatrolWindow/AwardsList/#1/Num"), "900");
    EXPECT_EQ(TextOf("QuickPatrolWindow/AwardsList/#2/Num"), "1350");
    EXPECT_EQ(TextOf("QuickPatrolWindow/AwardsList/#3/Num"), "10") << "the stage's extra items";
    EXPECT_EQ(TextOf("QuickPatrolWindow/AwardsList/#4/Num"), "30") << "a polish for each of its thirty periods";
    EXPECT_EQ(TextOf("QuickPatrolWindow/QuickCostText"), "x15");
    EXPECT_EQ(TextOf("QuickPatrolWindow/EnergyCount"), "Left today: 3");
    EXPECT_EQ(TextOf("QuickPatrolWindow/AdvertCount"), "Left today: 1");
    Screenshot("quick_patrol");

    Tap("QuickPatrolWindow/BtnCostEnergy");
    const auto sent = TakeSent<Wire::U2G_StageMainFastPatrolReward>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].type, 0);

    // One below the price of 15, so the same tap that was sent a moment ago is now refused and
    // leads to the window where energy is bought.
    NetPlayer::sharedInstance().playerData().energy = 14;
    Tap("QuickPatrolWindow/BtnCostEnergy");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Not enough energy.");
    EXPECT_TRUE(Exists("BuyEnergyWindow")) << "where energy is had";
    manager->Close(WindowIDsStatic::BuyEnergyWindow());
    Settle();
    // The record already says three taken, and the reply to a patrol adds one more on top: 3 - 4
    // gives the -1 expected below. The next tap must still be refused, so the check for patrols
    // left has to hold for a number below zero too.
    Progress({.nowFinishStageId = 1002, .dayEnergyRewardCount = 3});
    Receive(Wire::G2U_StageMainFastPatrolReward{.type = 0, .result = 0});
    Settle();
    EXPECT_EQ(TextOf("QuickPatrolWindow/EnergyCount"), "Left today: -1") << "counted by the reply, not clamped";
    Tap("QuickPatrolWindow/BtnCostEnergy");
    EXPECT_TRUE(Exists("RollUpTipsWindow/=No quick patrols are left today."));
    EXPECT_TRUE(TakeSent<Wire::U2G_StageMainFastPatrolReward>().empty());
    EXPECT_EQ(log.Take("No quick patrols are left today."), 1) << "told once";

    // The day's last video still plays; here no advert is ready, and that is what the player hears.
    Progress({.nowFinishStageId = 1002, .dayEnergyRewardCount = 3, .dayAdvRewardCount = 1});
    // The energy patrols are used up here while one video is left. The two limits are separate, so
    // the tap gets past the daily count and fails only for want of an advert.
    Tap("QuickPatrolWindow/BtnAdvertising");
    EXPECT_EQ(log.Take("No advert is ready. Try again later."), 1);
    // Stays at 0 only because the earlier line with the same words was taken from the log above.
    EXPECT_EQ(log.Take("No quick patrols are left today."), 0);
    // The wait for the video lifts a moment later.
    RunSeconds(1);

    // Both of the day's videos watched: the video's way says so too.
    Progress({.nowFinishStageId = 1002, .dayEnergyRewardCount = 3, .dayAdvRewardCount = 2});
    Tap("QuickPatrolWindow/BtnAdvertising");
    EXPECT_EQ(log.Take("No quick patrols are left today."), 1);
    EXPECT_TRUE(TakeSent<Wire::U2G_StageMainFastPatrolReward>().empty());
}

/// A mediation with a video always ready.
struct ReadyAdverts : Engine::Adverts {
    bool isAvailable() const override { return true; }
    bool IsRewardVideoReady(std::string_view) override { return true; }
};

// The reward for a video must not be asked for when the video begins, only when it pays. The
// beginning sends a message of its own, and the patrol's request follows the reward event.
TEST_F(ModeWindows, AnAdvertsQuickPatrolIsAskedForOnlyOnceItsVideoPays)
{
    // Put in place before the tap, which asks whether a video is ready; without it the tap would
    // end as in the test above, with the tip that no advert is ready.
    Engine::Adverts::Install(std::make_unique<ReadyAdverts>());
    Progress({.nowFinishStageId = 1002, .dayAdvRewardCount = 1});
    Open(WindowIDsStatic::QuickPatrolWindow());
    Tap("QuickPatrolWindow/BtnAdvertising");
    EXPECT_EQ(TakeSent<Wire::U2G_AdBegin>().size(), 1U);
    EXPECT_TRUE(TakeSent<Wire::U2G_StageMainFastPatrolReward>().empty()) << "not before the video pays";
    OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent reward;
    reward.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
    // The test raises the reward itself, which stands for a video watched to its end. Up to this
    // line no patrol may have been asked for.
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(reward);
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
    const auto sent = TakeSent<Wire::U2G_StageMainFastPatrolReward>();
    ASSERT_EQ(sent.size(), 1U);
    // Tells the server which way the patrol was paid: a patrol for energy sends type 0, one after
    // a video sends this constant.
    EXPECT_EQ(sent[0].type, NetStage::kPatrolAfterAdvert);
}

// With no stage finished there is no row of the player's own to read the rates from, so the first
// stage's row is used. The patrol is not merely shown: it can be bought, and the request goes out.
TEST_F(ModeWindows, BeforeTheFirstStageIsWonAQuickPatrolYieldsAtTheFirstStagesRates)
{
    Progress({});
    NetPlayer::sharedInstance().playerData().energy = 60;
    Open(WindowIDsStatic::QuickPatrolWindow());
    // Quiet Meadow's 20 gold and 30 experience a period, for 30 periods, and its drop.
    EXPECT_EQ(TextOf("QuickPatrolWindow/AwardsList/#1/Num"), "600");
    EXPECT_EQ(TextOf("QuickPatrolWindow/AwardsList/#2/Num"), "900");
    EXPECT_EQ(TextOf("QuickPatrolWindow/QuickCostText"), "x15");
    EXPECT_EQ(TextOf("QuickPatrolWindow/EnergyCount"), "Left today: 3");
    Tap("QuickPatrolWindow/BtnCostEnergy");
    EXPECT_EQ(TakeSent<Wire::U2G_StageMainFastPatrolReward>().size(), 1U);
}

// The saved time marks the day's buffs as already shown, so their notice does not open over the
// page. While locked, the tap gives the reason as a tip, leaves the panel closed and asks the
// server for nothing.
TEST_F(ModeWindows, TheDailyChallengeStaysLockedUntilTheFirstStageIsClearedAndSaysWhatOpensIt)
{
    NetDailyStage::Create();
    GameSetting::Save(GameSetting::SETTING_KEY_ShOW_DAILYCHALLENGE_TIME, GameTime::GetServerTime(true));
    Progress({});
    Open(WindowIDsStatic::StageSelectWindow());
    const std::string button = "StageSelectWindow/MainNode/Modes/BtnDailyChallenge";
    EXPECT_TRUE(Exists(button + "/Lock"));
    Tap(button);
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Opens when Quiet Meadow is cleared");
    EXPECT_FALSE(Exists("StageSelectWindow/DailyChallengeNode"));
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayInfo>().empty());
    Screenshot("daily_challenge_locked");

    // The first clear, as the battle's result tells it; the page looks for what it opened once it is back on top.
    NetStage::sharedInstance().historyFinishStageId = 1001;
    Progress({.nowFinishStageId = 1001});
    // The check is called by hand in place of the page's return to the top, with the flag set
    // before it. Both the history and the record already say that stage 1001 is cleared, so the
    // lock can go in this one pass.
    UnlockManager::sharedInstance().UI_Init = true;
    UnlockManager::sharedInstance().CheckSystemUnlock();
    Settle();
    EXPECT_FALSE(Exists(button + "/Lock"));
    Tap(button);
    EXPECT_TRUE(Exists("StageSelectWindow/DailyChallengeNode"));
    // This fixture does not own the daily manager, so a test that creates it also destroys it. The
    // checks before this line are EXPECTs, which let the test go on after a failure, so the
    // manager is removed either way.
    NetDailyStage::Destroy();
}

// The type of the last battle acts as a note that a return is still due. A guide or an unlock
// leaves the note as it is and the page opens on its main part; when nothing is in the way the
// panel opens and the note is set to Main, so it is used once.
TEST_F(ModeWindows, BackFromADailyChallengeThePageShowsItsPanelUnlessAGuideOrAnUnlockHasTheLobby)
{
    NetDailyStage::Create();
    GameSetting::Save(GameSetting::SETTING_KEY_ShOW_DAILYCHALLENGE_TIME, GameTime::GetServerTime(true));
    Progress({.nowFinishStageId = 1002});
    struct Case {
        std::string_view what;
        bool guiding, unlocking, back;
    };
    // The panels stay as they were between openings, so the return that shows the challenge's panel comes last.
    for (const Case& c : {Case{"a guide's step", true, false, false}, Case{"an unlocking", false, true, false},
                          Case{"nothing over the lobby", false, false, true}}) {
        SCOPED_TRACE(c.what);
        StaticData::current().s_LastBattleType = BattleArgs::Type::DailyChallenge;
        GuideSystem::sharedInstance().isGuiding = c.guiding;
        UnlockManager::sharedInstance().IsUnlocking = c.unlocking;
        Open(WindowIDsStatic::StageSelectWindow());
        Settle();
        EXPECT_EQ(Exists("StageSelectWindow/DailyChallengeNode"), c.back);
        EXPECT_EQ(Exists("StageSelectWindow/MainNode"), !c.back);
        EXPECT_EQ(StaticData::current().s_LastBattleType,
                  c.back ? BattleArgs::Type::Main : BattleArgs::Type::DailyChallenge)
            << "the return waits for an opening of its own";
        // Both flags live in singletons that outlast the window, so they are lowered at the end of
        // each turn and the next case starts with only its own flag raised.
        GuideSystem::sharedInstance().isGuiding = false;
        UnlockManager::sharedInstance().IsUnlocking = false;
        manager->Close(WindowIDsStatic::StageSelectWindow());
        Settle();
    }
    NetDailyStage::Destroy();
}

// Where the page leads depends on two values, the type of the last battle and, for a trial, the id
// of the finished one. A trial that was not finished opens no window, but its type is cleared to
// Main like the others, so it cannot lead anywhere at a later opening.
TEST_F(ModeWindows, BackFromATrialOrAPartnersChallengeThePageLeadsToWhereTheBattleWasChosen)
{
    // The partners' page shows the sample's partners with their models.
    SceneObjectPool::sharedInstance();
    NetRole::Create();
    RedPointSystem::Create();
    Progress({.nowFinishStageId = 1002});
    NetPlayer::sharedInstance().playerData().level = 8;
    NetPlayer::sharedInstance().playerData().curLv = 8;
    struct Case {
        std::string_view what;
        BattleArgs::Type type;
        int32_t finishedTrial;
        std::string_view opened;
    };
    // The star draw's trial leads back to the shop it was offered from; a partner's challenge to the partners.
    for (const Case& c : {Case{"a trial played to its end", BattleArgs::Type::Trial, 1, "SupermarketWindow"},
                          Case{"a trial never finished", BattleArgs::Type::Trial, 0, ""},
                          Case{"a partner's challenge", BattleArgs::Type::Partner, 0, "PartnerWindow"}}) {
        SCOPED_TRACE(c.what);
        StaticData::current().s_LastBattleType = c.type;
        NetStage::sharedInstance().finishTrialMapId = c.finishedTrial;
        Open(WindowIDsStatic::StageSelectWindow());
        Settle();
        // Checks both windows in each case, so the right one opening together with the wrong one
        // fails. The empty name of the unfinished trial equals neither, which requires both to be
        // closed.
        for (const std::string_view window : {"SupermarketWindow", "PartnerWindow"}) {
            EXPECT_EQ(Exists(window), window == c.opened) << window;
        }
        EXPECT_EQ(StaticData::current().s_LastBattleType, BattleArgs::Type::Main);
        EXPECT_EQ(NetStage::sharedInstance().finishTrialMapId, 0) << "a finished trial leads back once";
        for (const Ref<WindowID>& id : {WindowIDsStatic::SupermarketWindow(), WindowIDsStatic::PartnerWindow(),
                                        WindowIDsStatic::StageSelectWindow()}) {
            manager->Close(id);
        }
        Settle();
    }
}

// Each case lacks just one of the two conditions. With 1002 finished and level 9 only the stage
// before is missing; with 1003 finished and level 5 only the level is, by one.
TEST_F(ModeWindows, ALockedStageTellsWhatOpensItTheStageBeforeItFirst)
{
    // Dusk Orchard opens once Willow Creek is cleared, at level 6.
    const DBConfig::MainMaps& orchard = *DBConfig::MainMaps::Get(1004);
    struct Case {
        int32_t finished, level;
        std::string_view told;
    };
    for (const Case& c : {Case{1002, 9, "Clear Willow Creek to open this stage"}, Case{1003, 5, "Opens at level 6"}}) {
        SCOPED_TRACE(c.told);
        Progress({.nowFinishStageId = c.finished});
        NetPlayer::sharedInstance().playerData().level = c.level;
        EXPECT_EQ(StageWindow::LockedReason(orchard), c.told);
    }
}

TEST_F(ModeWindows, PatrolRewardsFollowTheBonusesAndTheDropsWon)
{
    Testing::LoadSampleTables(
        {{"MainMaps", "id,afk_gold,afk_exp,afk_special,afk_collection,afk_item_1,afk_item_2,afk_auto_item\n"
                      "1,30,45,102 2,202 3,1002 6,1001 4,1001\n"}});
    const DBConfig::MainMaps& stage = *DBConfig::MainMaps::Get(1);
    // Gold, experience and the special item are left out when no period is complete, while the
    // collection item stays in the list with 0. Drops do not depend on periods: two wins of the
    // first drop give 10, so 5 a roll, and below three wins of the second give 30, so 10 a roll.
    EXPECT_THAT(Listed(PatrolRewards::Accrued(stage, {.patrolDrop1Count = 2}, {})),
                ElementsAre(Pair(202, 0), Pair(202, 10)))
        << "without a period: the collection items at 0, and the drops already won";
    EXPECT_THAT(Listed(PatrolRewards::Accrued(stage, {.patrolDrop1Count = 2, .patrolDrop2Count = 3}, {})),
                ElementsAre(Pair(202, 0), Pair(202, 10), Pair(202, 30)))
        << "each drop is rolled as often as it was won";
    // The two gold bonuses are added before they are applied: 30 x 3 = 90, raised by 50 + 50
    // percent, is 180. Experience takes only the monthly one: 45 x 3 = 135 becomes 202.5 and is
    // listed as 202. The special item (2 x 3) and the collection item (3 x 3) get neither.
    EXPECT_THAT(Listed(PatrolRewards::Accrued(stage, {.patrolNormalCount = 3}, {.monthly = 50, .collectionGold = 50})),
                ElementsAre(Pair(201, 180), Pair(101, 202), Pair(102, 6), Pair(202, 9)));
    // The order of rounding shows in the last item: 3 raised by 50 percent is 4.5, cut to 4, and
    // then taken twice for 8. Multiplying first would give 9. The 10 ahead of it comes from the
    // extra items, which do not grow with the number of periods.
    EXPECT_THAT(Listed(PatrolRewards::Quick(stage, 2, {.rankCollection = 50})),
                ElementsAre(Pair(201, 60), Pair(101, 90), Pair(102, 4), Pair(202, 10), Pair(202, 8)))
        << "the extra items come once; the collection's count is raised before it is multiplied";

    struct Case {
        int32_t unit, bonus, perHour;
    };
    // Only whole periods in an hour count: with 7 minutes there are 8, so 8 x 30 = 240 rather than
    // about 257. A period of 90 minutes fits no whole time and gives 0, and a length of 0 gives 0
    // instead of a division by zero.
    for (const Case c : {Case{10, 0, 180}, Case{10, 100, 360}, Case{7, 0, 240}, Case{0, 0, 0}, Case{90, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.unit << " minutes, " << c.bonus << "%");
        EXPECT_EQ(PatrolRewards::PerHour(30, c.unit, c.bonus), c.perHour);
    }
}

// The list and the current award are worked out separately and need not agree: with no record, or
// with nothing earned, the current award is 1 while the list begins at 2. A caller that looks for
// the current award in the list has to expect that it is not there.
TEST_F(ModeWindows, TheAwardsListedAreThoseToClaimAndThoseOfTheStagesReached)
{
    const auto ids = [](const Shared<Msg::StageMain>& info) {
        std::vector<int32_t> listed;
        for (const Row<DBConfig::MainAward>& award : StageAwardWindow::ListedAwards(info)) {
            listed.push_back(award->id);
        }
        return listed;
    };
    const auto record = [](int32_t earned, int32_t claimed) {
        auto info = Engine::MakeShared<Msg::StageMain>();
        info->m_nowFinishRewardId = earned;
        info->m_haveGetRewardId = claimed;
        return info;
    };
    struct Case {
        std::string_view name;
        Shared<Msg::StageMain> info;
        std::vector<int32_t> listed;
        int32_t current;
    };
    // The current award is the one after the last claimed: 1 claimed gives 2. After the last award
    // it stays on 5, as nothing follows, and a claimed id that is in no row, 99, gives 0. A null
    // record is read as one with nothing claimed.
    for (const Case& c :
         {Case{"no record", nullptr, {2, 3}, 1}, Case{"none earned", record(0, 0), {2, 3}, 1},
          Case{"three earned, one claimed", record(3, 1), {2, 3}, 2}, Case{"one earned", record(1, 0), {1, 2, 3}, 1},
          Case{"the last claimed", record(5, 5), {5}, 5}, Case{"a claim that is no award", record(3, 99), {2, 3}, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(ids(c.info), ElementsAreArray(c.listed));
        EXPECT_EQ(StageAwardWindow::CurrentAward(c.info), c.current);
    }
}

// Awards 2 and 3 are both earned here and 1 is claimed, so award 2 of Old Mill has to be offered
// first. Its claim then moves the window on to award 3, which is already earned and can be claimed
// right away.
TEST_F(ModeWindows, OnlyTheAwardAfterTheLastClaimedOneCanBeClaimed)
{
    Progress({.nowFinishStageId = 1003, .nowFinishRewardId = 3, .haveGetRewardId = 1});
    Open(WindowIDsStatic::StageAwardWindow());
    EXPECT_EQ(TextOf("StageAwardWindow/StageName"), "Old Mill");
    EXPECT_TRUE(Exists("StageAwardWindow/BtnGet"));
    EXPECT_FALSE(Exists("StageAwardWindow/Condition"));
    EXPECT_EQ(TextOf("StageAwardWindow/Reward/Num"), "500");
    EXPECT_TRUE(Exists("StageAwardWindow/Awards/Viewport/Content/#2/Face/light")) << "award 2 waits to be claimed";
    Screenshot("stage_awards");
    Tap("StageAwardWindow/BtnGet");
    EXPECT_EQ(TakeSent<Wire::U2G_StageMainReward>().size(), 1U);

    Receive(Wire::G2U_StageMainRewardResult{.cfgId = 2, .result = 0});
    Settle();
    // No new campaign record was received; the reply to the claim alone has moved the stored id
    // from 1 to 2.
    EXPECT_EQ(NetStage::sharedInstance().stageMainInfo()->m_haveGetRewardId, 2);
    EXPECT_EQ(TextOf("StageAwardWindow/StageName"), "Willow Creek") << "award 3 is next";
    EXPECT_TRUE(Exists("StageAwardWindow/BtnGet"));
}

// Earned and claimed are both 1, so nothing waits. The window still goes on to the next award, as
// the player is meant to see what comes, but shows the condition where the claim button would be.
TEST_F(ModeWindows, TheNextAwardBeforeItsStageIsClearedSaysWhatEarnsItAndOffersNoClaim)
{
    Progress({.nowFinishStageId = 1001, .nowFinishRewardId = 1, .haveGetRewardId = 1});
    Open(WindowIDsStatic::StageAwardWindow());
    EXPECT_EQ(TextOf("StageAwardWindow/StageName"), "Old Mill");
    EXPECT_FALSE(Exists("StageAwardWindow/BtnGet"));
    EXPECT_EQ(TextOf("StageAwardWindow/Condition"), "Clear stage 2 to earn this award.");
}

// Earned 3 and claimed 1 put the four awards in four different states. A cell is lit when its
// award lies after the last claimed one and not after the last earned one, so 2 and 3 are lit, yet
// of these only 2 can be claimed now.
TEST_F(ModeWindows, EachAwardInTheMiddleShowsItsOwnStateClaimedToClaimWaitingOrNotYetEarned)
{
    // Two awards to each of the first two stages, so that the award claimed last stays listed beside the next one.
    Testing::LoadSampleTables({{"MainAward", "id,cond_des,cond_name,item,item_num,main_maps,next_id,order\n"
                                             "1,3520101,3520102,202,50,1001,2,1\n"
                                             "2,3520101,3520102,201,500,1001,3,2\n"
                                             "3,3520101,3520102,202,80,1002,4,3\n"
                                             "4,3520101,3520102,201,1000,1002,0,4\n"}});
    Progress({.nowFinishStageId = 1002, .nowFinishRewardId = 3, .haveGetRewardId = 1});
    Open(WindowIDsStatic::StageAwardWindow());
    const std::string content = "StageAwardWindow/Awards/Viewport/Content/";
    // At the opening the first award not yet claimed is in the middle; each cell is lit while its award waits.
    EXPECT_EQ(TextOf("StageAwardWindow/Reward/Num"), "500");
    for (const auto& [cell, lit] : {std::pair{1, false}, {2, true}, {3, true}, {4, false}}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(Exists(content + "#" + std::to_string(cell) + "/Face/light"), lit);
    }

    const Ref<RecyclingScrollView> list = Get<RecyclingScrollView>("StageAwardWindow/Awards");
    struct Case {
        int32_t award;
        std::string_view count;
        bool claims;
        std::string_view says;
    };
    // Award 4 belongs to stage 1002, which the record gives as finished, and it still counts as
    // not earned: the id of the last earned award decides, not the finished stage. Its text names
    // the stage by its place in the campaign, 2, and not by its id.
    for (const Case& c : {Case{1, "50", false, "Collected"}, Case{2, "500", true, ""},
                          Case{3, "80", false, "Unlock the one before it first."},
                          Case{4, "1000", false, "Clear stage 2 to earn this award."}}) {
        SCOPED_TRACE(c.award);
        // Brought to the middle as a drag let go slowly brings it: the list snaps to the award nearest the middle.
        list->ScrollToCellWithinTime(c.award - 1, 0);
        RunFrames();
        // The end of the drag and a small speed left over make the list settle as after a real
        // drag. The frames that follow give it time to snap before the reward in the middle is
        // read.
        list->onEndDrag.Raise();
        list->SetVelocity({-1, 0});
        RunFrames(2);
        Settle();
        EXPECT_EQ(TextOf("StageAwardWindow/Reward/Num"), c.count);
        EXPECT_EQ(Exists("StageAwardWindow/BtnGet"), c.claims);
        // The text is read only when the node is there, so a window without a condition compares
        // as an empty text instead of failing on a missing node.
        EXPECT_EQ(Exists("StageAwardWindow/Condition") ? TextOf("StageAwardWindow/Condition") : "", c.says);
    }
}

/// The challenge stages of the sample: chapter 1 is 101 to 103, reached by stages 1001, 1001 and 1002; chapter 2 needs
/// 1003.
class ChallengeWindows : public ModeWindows {
protected:
    ChallengeWindows() { NetStageChallenge::Create(); }
    ~ChallengeWindows() override { NetStageChallenge::Destroy(); }

    static constexpr std::string_view kStages = "StageChallengeWindow/Chapters/Viewport/Content/#1/StageList";
    // Places count from 1 inside the first chapter: Stage(2, "Mask") gives the path ending in
    // StageList/#2/Mask. Without a node the path stops at the cell itself and gets no slash at its
    // end.
    static std::string Stage(int32_t place, std::string_view node = "")
    {
        return std::string(kStages) + "/#" + std::to_string(place) + (node.empty() ? "" : "/") + std::string(node);
    }
};

// The clears arrive as bits, the lowest for stage 101: 1 means the first is cleared, 3 the first
// two. Stage 103 needs both its neighbour and campaign stage 1002, and when both are missing the
// neighbour is named first.
TEST_F(ChallengeWindows, AStageOpensOnceTheOneBeforeItInItsChapterIsCleared)
{
    Progress({.nowFinishStageId = 1001});
    OrvenKit::List<Row<DBConfig::ChallengeMaps>> chapter;
    for (const int32_t id : {101, 102, 103}) {
        chapter.Add(DBConfig::ChallengeMaps::Get(id));
    }
    struct Case {
        std::string_view name;
        int32_t stage;
        uint64_t finished;
        bool unlocked;
        std::string_view reason;
    };
    // A locked one says what opens it: the stage before it, else the campaign's stage that it waits for.
    for (const Case& c : {Case{"the first", 101, 0, true, ""},
                          Case{"the second, the first not cleared", 102, 0, false, "Beat Meadow Trial first"},
                          Case{"the second, the first cleared", 102, 1, true, ""},
                          Case{"the third, before the campaign reaches it", 103, 3, false, "Clear Old Mill first"},
                          Case{"the third, neither", 103, 1, false, "Beat Meadow Ambush first"}}) {
        SCOPED_TRACE(c.name);
        Receive(Wire::G2U_StageChallengeInfo{.finished = {static_cast<int64_t>(c.finished)}});
        const DBConfig::ChallengeMaps& stage = *DBConfig::ChallengeMaps::Get(c.stage);
        EXPECT_EQ(StageChallengeInfo::IsUnlocked(chapter, stage), c.unlocked);
        EXPECT_EQ(StageChallengeInfo::LockReason(chapter, stage), c.reason);
    }
    OrvenKit::List<Row<DBConfig::ChallengeMaps>> shorter;
    shorter.Add(chapter[2]);
    // With 1002 finished the campaign no longer holds stage 103 back. The list passed in has no
    // stage before it, which must count as not cleared rather than as nothing to wait for.
    Progress({.nowFinishStageId = 1002});
    EXPECT_FALSE(StageChallengeInfo::IsUnlocked(shorter, *chapter[2])) << "its chapter lacks the stage before it";
}

// A new player, whom the campaign has not brought to any, sees the first chapter's stages locked with what opens them.
TEST_F(ChallengeWindows, BeforeAnyStageOpensTheFirstChapterShowsWhatOpensIt)
{
    // No chapter is reached with nothing finished, and an empty window would tell a new player
    // nothing, so the first chapter is shown all the same. Its first stage names campaign stage
    // 1001 as its condition, the second names the first.
    Progress({.nowFinishStageId = 0});
    Open(WindowIDsStatic::StageChallengeWindow());
    Receive(Wire::G2U_StageChallengeInfo{});
    Settle();
    EXPECT_EQ(TextOf("StageChallengeWindow/ChapterTitle"), "Meadow Trial");
    EXPECT_FALSE(Exists("StageChallengeWindow/Chapters/Viewport/Content/#2"));
    EXPECT_EQ(TextOf(Stage(1, "UnlockTips")), "Clear Quiet Meadow first");
    EXPECT_EQ(TextOf(Stage(2, "UnlockTips")), "Beat Meadow Trial first");
    // Each stage wears the difficulty of its place in the chapter.
    for (int32_t place = 1; place <= 3; ++place) {
        EXPECT_EQ(SpriteOf(Stage(place, "DiffIcon")), "difficulty" + std::to_string(place));
    }
    Screenshot("stage_challenges_locked");
}

// One button on a stage's cell does three things by state: locked it gives the reason, cleared and
// not yet claimed it claims, open it leads to the details. The stages in this test are in those
// three states at once, with only the lowest bit of the clears set.
TEST_F(ChallengeWindows, AClearedStageIsClaimedAndAnOpenOneLeadsToItsDetails)
{
    Progress({.nowFinishStageId = 1002});
    Open(WindowIDsStatic::StageChallengeWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_StageChallengeInfo>().size(), 1U);
    Receive(Wire::G2U_StageChallengeInfo{.finished = {1}});
    Settle();
    EXPECT_FALSE(Exists("StageChallengeWindow/Chapters/Viewport/Content/#2")) << "chapter 2 is not reached";
    EXPECT_EQ(TextOf("StageChallengeWindow/ChapterTitle"), "Meadow Trial");
    EXPECT_TRUE(Exists(Stage(1, "CanReceive")));
    EXPECT_FALSE(Exists(Stage(2, "Mask"))) << "open";
    EXPECT_EQ(TextOf(Stage(3, "UnlockTips")), "Beat Meadow Ambush first");
    Screenshot("stage_challenges");

    Tap(Stage(3, "BtnChapter"));
    EXPECT_FALSE(Exists("ChallengeStageDetailWindow")) << "locked";
    Settle();
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Beat Meadow Ambush first") << "it says why";
    Tap(Stage(1, "BtnChapter"));
    const auto claims = TakeSent<Wire::U2G_StageChallengeReward>();
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].cfgId, 101);
    // The reply alone turns the cell from claimable to received. No new list of clears is sent,
    // and the second tap must find the claim already noted.
    Receive(Wire::G2U_StageChallengeRewardResult{.cfgId = 101, .result = 0});
    Settle();
    EXPECT_TRUE(Exists(Stage(1, "Received")));
    EXPECT_FALSE(Exists(Stage(1, "CanReceive"))) << "nor offered again";
    Tap(Stage(1, "BtnChapter"));
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeReward>().empty()) << "claimed";

    Tap(Stage(2, "BtnChapter"));
    EXPECT_EQ(TextOf("ChallengeStageDetailWindow/Title"), "Meadow Ambush");
    EXPECT_EQ(TextOf("ChallengeStageDetailWindow/AwardsList/#1/Num"), "30");
    Screenshot("challenge_details");
}

// The second stage is the second bit, so 0b010 is its clear or its claim. The mask stands for
// locked as well as for cleared, which is why the tips are checked apart from it: only a locked
// stage shows them.
TEST_F(ChallengeWindows, EachStageShowsItsStateAndItsClaimOnlyOnceClearedAndUntilClaimed)
{
    // Meadow Ambush, the chapter's second stage, opens once Meadow Trial is cleared.
    Progress({.nowFinishStageId = 1002});
    Open(WindowIDsStatic::StageChallengeWindow());
    struct Case {
        std::string_view name;
        int64_t finished, claimed;
        bool mask, tips, claimable, received, claims, details;
    };
    for (const Case& c : {
             Case{"locked", 0b000, 0b000, true, true, false, false, false, false},
             Case{"open", 0b001, 0b000, false, false, false, false, false, true},
             Case{"cleared", 0b011, 0b000, true, false, true, false, true, false},
             Case{"cleared and claimed", 0b011, 0b010, true, false, false, true, false, false},
             Case{"cleared before the one before it", 0b010, 0b000, true, false, true, false, true, false},
             // A record the server never keeps: a claim without a clear shows neither, and offers nothing.
             Case{"claimed, not cleared", 0b001, 0b010, false, false, false, false, false, false},
             Case{"claimed, not cleared, locked", 0b000, 0b010, true, true, false, false, false, false},
         }) {
        SCOPED_TRACE(c.name);
        Receive(Wire::G2U_StageChallengeInfo{.finished = {c.finished}, .rewarded = {c.claimed}});
        Settle();
        EXPECT_EQ(Exists(Stage(2, "Mask")), c.mask);
        EXPECT_EQ(Exists(Stage(2, "UnlockTips")), c.tips);
        EXPECT_EQ(Exists(Stage(2, "CanReceive")), c.claimable);
        EXPECT_EQ(Exists(Stage(2, "Received")), c.received);
        Tap(Stage(2, "BtnChapter"));
        const auto claims = TakeSent<Wire::U2G_StageChallengeReward>();
        EXPECT_EQ(claims.size(), c.claims ? 1U : 0U);
        if (!claims.empty()) {
            EXPECT_EQ(claims[0].cfgId, 102);
        }
        EXPECT_EQ(Exists("ChallengeStageDetailWindow"), c.details);
        // Needed after the open case, whose tap brings up the details; left open, they would make
        // the next case's check find a window that its own tap did not open.
        manager->Close(WindowIDsStatic::ChallengeStageDetailWindow());
        Settle();
    }
}

// A count of 0 drops the reward from the list, while a count of 1 must stay. Stage 102 also has
// its first item empty and its second filled, so an empty first slot may neither end the list nor
// leave a gap.
TEST_F(ChallengeWindows, EachStageListsEveryRewardThatHasACountASingleOneToo)
{
    // Meadow Trial pays one diamond and no gold, Meadow Ambush no diamonds and one gold, Old Mill both as the sample.
    Testing::LoadSampleTables(
        {{"ChallengeMaps", "id,group_id,order,main_id,name,icon,item_1,item_1_num,item_2,item_2_num\n"
                           "101,1,1,1001,3521101,Scenery/herb,202,1,201,0\n"
                           "102,1,2,1001,3521102,Scenery/log,202,0,201,1\n"
                           "103,1,3,1002,3521103,Scenery/oak,202,40,201,400\n"}});
    Progress({.nowFinishStageId = 1002});
    Open(WindowIDsStatic::StageChallengeWindow());
    Receive(Wire::G2U_StageChallengeInfo{});
    Settle();
    struct Case {
        int32_t place;
        std::vector<std::string> icons;
    };
    for (const Case& c : {Case{1, {"gem"}}, Case{2, {"gold"}}, Case{3, {"gem", "gold"}}}) {
        SCOPED_TRACE(c.place);
        std::vector<std::string> shown;
        // Goes on until the first cell that is missing, so an extra reward makes the result longer
        // and fails the comparison just as a missing one does.
        for (size_t i = 1; Exists(Stage(c.place, "AwardList/#" + std::to_string(i))); ++i) {
            shown.push_back(SpriteOf(Stage(c.place, "AwardList/#" + std::to_string(i) + "/Icon")));
        }
        EXPECT_EQ(shown, c.icons);
    }
}

// A stage just played comes first: after 301 the list opens at its chapter, though the second
// chapter still has a reward to claim. Otherwise the first stage that is not both cleared and
// claimed decides, and when none is left the list goes back to the start.
TEST_F(ChallengeWindows, TheListOpensAtTheChapterOfTheFirstStageNotBothClearedAndClaimedOrOfTheStageJustPlayed)
{
    // Eight chapters of one stage each, all reached.
    std::string chapters = "id,group_id,order,main_id,name,item_1,item_1_num\n";
    // The ids are 101, 201 and so on up to 801, while the bits of the clears run on without gaps.
    // The lowest bit is the first chapter's stage, the next one the second chapter's.
    for (int32_t chapter = 1; chapter <= 8; ++chapter) {
        chapters += std::to_string(chapter * 100 + 1) + "," + std::to_string(chapter) + ",1,1001,3521101,202,20\n";
    }
    Testing::LoadSampleTables({{"ChallengeMaps", chapters}});
    Progress({.nowFinishStageId = 1002});
    Open(WindowIDsStatic::StageChallengeWindow());
    const Ref<LoopList> list = Get<LoopList>("StageChallengeWindow/Chapters");
    struct Case {
        std::string_view name;
        int64_t finished, claimed;
        int32_t played, chapter;
    };
    for (const Case& c : {
             Case{"none cleared", 0b00000, 0b00000, 0, 0},
             Case{"the first cleared, not claimed", 0b00001, 0b00000, 0, 0},
             Case{"the first claimed, not cleared", 0b00000, 0b00001, 0, 0},
             Case{"the first cleared and claimed", 0b00001, 0b00001, 0, 1},
             Case{"two cleared and claimed", 0b00011, 0b00011, 0, 2},
             Case{"all cleared and claimed", 0b11111111, 0b11111111, 0, 0},
             Case{"the third just played", 0b00111, 0b00001, 301, 2},
             Case{"the first just played", 0b00011, 0b00011, 101, 0},
         }) {
        SCOPED_TRACE(c.name);
        // Set before the record arrives, because the arrival is what makes the list choose its
        // chapter. A 0 stands for no stage just played, and as each case sets the value nothing is
        // left over from the one before.
        NetStageChallenge::sharedInstance().challengeStageId = c.played;
        Receive(Wire::G2U_StageChallengeInfo{.finished = {c.finished}, .rewarded = {c.claimed}});
        Settle();
        // Chapters count from 0 here, unlike the places in the node paths, so two finished
        // chapters put the third at the front with index 2.
        EXPECT_EQ(list->view()->firstIndex(), c.chapter);
    }
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

/// The daily challenge's panel on the campaign's page: stage 1002 reached, and today's challenge of kind 1.
class DailyChallengePanel : public ModeWindows {
protected:
    static constexpr std::string_view kPanel = "StageSelectWindow/DailyChallengeNode/";

    // The order matters: the manager has to be there before the page opens, and the day's notice
    // has to be marked as shown before the tap that opens the panel, or BuffShowWindow would come
    // up over it in each test.
    DailyChallengePanel()
    {
        NetDailyStage::Create();
        // The buffs were shown today.
        GameSetting::Save(GameSetting::SETTING_KEY_ShOW_DAILYCHALLENGE_TIME, GameTime::GetServerTime(true));
        Progress({.nowFinishStageId = 1002});
        Open(WindowIDsStatic::StageSelectWindow());
        Tap("StageSelectWindow/MainNode/Modes/BtnDailyChallenge");
    }
    ~DailyChallengePanel() override { NetDailyStage::Destroy(); }

    // The first number counts the bosses beaten and the last one the resets used, but the middle
    // one is a set of bits, one for each box claimed: Day(3, 0b011, 0) is three bosses beaten with
    // the third box still closed.
    void Day(int8_t bossKill, int8_t boxes, int8_t resets)
    {
        Receive(Wire::G2U_StageChallengeDayInfo{.rewardCfgId = 11001,
                                                .gainBuffId = 101,
                                                .deBuffId = 201,
                                                .resetCount = resets,
                                                .bossKill = bossKill,
                                                .bossKillReward = boxes});
        Settle();
    }
    static std::string Path(std::string_view rest) { return std::string(kPanel) + std::string(rest); }
    static bool Shown(std::string_view rest) { return Exists(Path(rest)); }
};

TEST_F(DailyChallengePanel, TheDaysBlessingAndCurseShowOnceADayEachOnItsOwnSide)
{
    // One in the morning of the server's day, in its zone of 8 h: still yesterday on the clock without the zone.
    GameTime::SetTimeZone(8 * 3600);
    const int32_t now = GameTime::GetServerTime(false);
    // Cuts the clock to midnight without the zone and adds 17 hours; with the zone's 8 that is 25,
    // one in the morning of the next day. A comparison that forgot the zone would take the wrong
    // day.
    GameTime::SetServerTime(now - now % GameTime::DAY_SECONDS + 17 * 3600);
    Day(0, 0, 1);
    GameSetting::Save(GameSetting::SETTING_KEY_ShOW_DAILYCHALLENGE_TIME, 0);
    const Ref<SceneObject> panel = Node("StageSelectWindow/DailyChallengeNode")->sceneObject();
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first" : "again");
        // Switching the panel off and on stands for opening it again, as the notice is decided
        // when the panel is shown. The first round starts from a saved time of 0, a different day,
        // and has to save today's, or the second round would open the notice again.
        panel->SetActive(false);
        panel->SetActive(true);
        RunSeconds(0.5);
        ASSERT_EQ(Exists("BuffShowWindow"), first);
        if (first) {
            EXPECT_EQ(TextOf("BuffShowWindow/Panel/Player/PlayerBuffName"), "Battle fury");
            EXPECT_EQ(TextOf("BuffShowWindow/Panel/Monster/MonsterBuffName"), "Raging horde");
            manager->Close(WindowIDsStatic::BuffShowWindow());
            Settle();
        }
    }
    // Shown yesterday, the notice opens again today.
    GameSetting::Save(GameSetting::SETTING_KEY_ShOW_DAILYCHALLENGE_TIME, GameTime::GetServerTime(true) - 86400);
    panel->SetActive(false);
    panel->SetActive(true);
    RunSeconds(0.5);
    EXPECT_TRUE(Exists("BuffShowWindow")) << "a new day";
}

// One boss is beaten, so only the first box can be claimed. The second box still reacts to a tap
// but only shows its content, and no claim may reach the server for it.
TEST_F(DailyChallengePanel, FightsTodaysStageAndOpensTheBoxesOfTheBossesBeaten)
{
    EXPECT_FALSE(Exists("StageSelectWindow/MainNode/Stage")) << "the panel takes the main one's place";
    EXPECT_EQ(TakeSent<Wire::U2G_StageChallengeDayInfo>().size(), 1U) << "asked while the manager has no record";
    Day(1, 0, 0);
    EXPECT_EQ(TextOf(Path("BtnStart/TxtStartBattle")), "Challenge");
    EXPECT_EQ(TextOf(Path("BtnStart/Cost/CostCount")), "5");
    EXPECT_TRUE(Shown("BoxList/#1/des"));
    EXPECT_FALSE(Shown("BoxList/#1/mask"));
    Screenshot("daily_challenge");

    Tap(Path("BoxList/#2"));
    EXPECT_TRUE(Exists("RewardPreviewWindow")) << "its boss is not beaten: only a look at what it holds";
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayReward>().empty());
    manager->Close(WindowIDsStatic::RewardPreviewWindow());
    Settle();
    Tap(Path("BoxList/#1"));
    const auto claims = TakeSent<Wire::U2G_StageChallengeDayReward>();
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].num, 1) << "boxes count from 1";
    // Claimed, the box wears its mask in place of what it holds.
    Day(1, 0b1, 0);
    EXPECT_TRUE(Shown("BoxList/#1/mask"));
    EXPECT_FALSE(Shown("BoxList/#1/des"));

    Tap(Path("BtnStart"));
    RunSeconds(1.2);
    // The battle's cache is kept by account, which this test has not logged in.
    log.Take(BattleCache::kNoUserLine);
    const auto begins = TakeSent<Wire::U2G_StageChallengeDayBegin>();
    ASSERT_EQ(begins.size(), 1U);
    // The day's record names row 11001, but the battle begins with 11002. The record gives the
    // kind of challenge, and the row is then chosen by the campaign stage reached, 1002.
    EXPECT_EQ(begins[0].cfgId, 11002) << "the kind's row for the stage reached";

    Tap("StageSelectWindow/DailyChallengeNode/BtnBackToMain");
    EXPECT_TRUE(Exists("StageSelectWindow/MainNode/Stage"));
    EXPECT_FALSE(Exists("StageSelectWindow/DailyChallengeNode"));
}

// Two bosses are beaten and the first box is claimed, so the second is the only one to claim. The
// reply sets its mark without a new record of the day, and neither claimed box may send a request
// again.
TEST_F(DailyChallengePanel, ABoxClaimedWearsItsMaskOnTheAnswerAndNeverClaimsAgain)
{
    Day(2, 0b1, 0);
    TakeSent<Wire::U2G_StageChallengeDayReward>();
    Tap(Path("BoxList/#1"));
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayReward>().empty()) << "claimed before";
    EXPECT_FALSE(Exists("RewardPreviewWindow")) << "a box claimed is not one to look into";
    EXPECT_FALSE(Shown("BoxList/#2/mask"));
    Tap(Path("BoxList/#2"));
    // at() throws when no request was sent, so a missing claim ends the test with a failure
    // instead of reading past the end of an empty list.
    ASSERT_EQ(TakeSent<Wire::U2G_StageChallengeDayReward>().at(0).num, 2);
    Receive(Wire::G2U_StageChallengeDayRewardResult{.num = 2, .result = 0});
    Settle();
    EXPECT_TRUE(Shown("BoxList/#2/mask"));
    EXPECT_FALSE(Shown("BoxList/#2/des"));
    EXPECT_FALSE(Shown("BoxList/#3/mask")) << "only the box claimed";
    Tap(Path("BoxList/#2"));
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayReward>().empty());
}

// The countdown ticks once a minute, so time is run in steps of 60 seconds. With the zone at 0 the
// server's midnight is a whole multiple of 86400, and the first step ends a minute before it, the
// second exactly on it.
TEST_F(DailyChallengePanel, TheNextChallengeCountsDownToTheServersMidnightWhereItIsAskedForOnce)
{
    Day(1, 0, 0);
    Tap("StageSelectWindow/DailyChallengeNode/BtnBackToMain");
    // Two minutes before the server's midnight; the countdown moves by the minute.
    constexpr int32_t kMidnight = 1'700'006'400;
    GameTime::SetTimeZone(0);
    GameTime::SetServerTime(kMidnight - 120);
    Tap("StageSelectWindow/MainNode/Modes/BtnDailyChallenge");
    EXPECT_EQ(TextOf(Path("RefreshTime")), "New challenge in 2m 0s");
    // Clears what opening the panel asked, so that the single request found after midnight can
    // only come from the countdown.
    TakeSent<Wire::U2G_StageChallengeDayInfo>();
    RunSeconds(60);
    EXPECT_EQ(TextOf(Path("RefreshTime")), "New challenge in 1m 0s");
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayInfo>().empty());
    RunSeconds(60);
    EXPECT_EQ(TakeSent<Wire::U2G_StageChallengeDayInfo>().size(), 1U) << "the new day's challenge";
    EXPECT_EQ(TextOf(Path("RefreshTime")), "New challenge in 1d 0h");
    RunSeconds(60);
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayInfo>().empty()) << "once a day";
    EXPECT_EQ(TextOf(Path("RefreshTime")), "New challenge in 23h 59m");

    // Opened a minute and a half before the next midnight: the tick that passes it starts a whole day again.
    Tap("StageSelectWindow/DailyChallengeNode/BtnBackToMain");
    GameTime::SetServerTime(kMidnight + 86400 - 90);
    Tap("StageSelectWindow/MainNode/Modes/BtnDailyChallenge");
    EXPECT_EQ(TextOf(Path("RefreshTime")), "New challenge in 1m 30s");
    // Opened 90 seconds early, the countdown ticks with 30 seconds left and then 30 seconds past
    // midnight. That second tick shows a whole day again and does not take off the seconds already
    // gone, so the text is 1d 0h and not 23h 59m.
    RunSeconds(120);
    EXPECT_EQ(TextOf(Path("RefreshTime")), "New challenge in 1d 0h");

    // Put away half a minute before a midnight, the panel asks nothing at it: its countdown stops with it. (Each new
    // day's first opening tells the day's buffs first.)
    manager->Close(WindowIDsStatic::BuffShowWindow());
    Settle();
    Tap("StageSelectWindow/DailyChallengeNode/BtnBackToMain");
    // Half a minute before midnight, while the countdown's step is a minute: midnight passes
    // before the first tick. The panel is put away after one second, and a countdown that ran on
    // would show itself as a request in the minute that follows.
    GameTime::SetServerTime(kMidnight + 2 * 86400 - 30);
    Tap("StageSelectWindow/MainNode/Modes/BtnDailyChallenge");
    EXPECT_EQ(TextOf(Path("RefreshTime")), "New challenge in 30s");
    RunSeconds(1);
    manager->Close(WindowIDsStatic::BuffShowWindow());
    Settle();
    Tap("StageSelectWindow/DailyChallengeNode/BtnBackToMain");
    TakeSent<Wire::U2G_StageChallengeDayInfo>();
    RunSeconds(60);
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayInfo>().empty());
}

// A reset has two conditions, all three boxes claimed and a reset left, and the price rises from
// 50 to 100 with the second. When none is left the button keeps the last price, and the refusal
// comes as a tip rather than as a hidden button.
TEST_F(DailyChallengePanel, ResetsOnlyOnceTheBoxesAreClaimedAndWhileResetsAreLeft)
{
    Receive(Wire::G2U_ItemList{.list = {{202, 500}}});
    struct Case {
        const char* what;
        int8_t bossKill, boxes, resets;
        std::string_view cost, left, tip;
        bool sent;
    };
    for (const Case& c : {
             Case{"three bosses, a box unclaimed", 3, 0b011, 0, "50", "Resets left: 2", "Open the three boxes first.",
                  false},
             Case{"three bosses, the first box unclaimed", 3, 0b110, 0, "50", "Resets left: 2",
                  "Open the three boxes first.", false},
             Case{"all claimed", 3, 0b111, 0, "50", "Resets left: 2", "", true},
             Case{"the second reset", 3, 0b111, 1, "100", "Resets left: 1", "", true},
             Case{"none left", 3, 0b111, 2, "100", "Resets left: 0", "No reset is left today.", false},
         }) {
        SCOPED_TRACE(c.what);
        Day(c.bossKill, c.boxes, c.resets);
        EXPECT_EQ(TextOf(Path("BtnStart/TxtStartBattle")), "Reset");
        EXPECT_EQ(TextOf(Path("BtnStart/Cost/CostCount")), c.cost);
        EXPECT_EQ(TextOf(Path("TxtCount")), c.left);
        Tap(Path("BtnStart"));
        EXPECT_EQ(TakeSent<Wire::U2G_StageChallengeDayReset>().size(), c.sent ? 1U : 0U);
        if (!c.tip.empty()) {
            EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), c.tip);
            EXPECT_EQ(log.Take("[Tips]: " + std::string(c.tip)), 1) << "told once";
        }
        TakeSent<Wire::U2G_StageChallengeDayBegin>();
    }
    // The second reset is asked for with exactly its 100 diamonds held; one fewer, the player is told where diamonds
    // are had instead.
    for (const auto [held, sent] : {std::pair{99, false}, std::pair{100, true}}) {
        SCOPED_TRACE(held);
        // Sets the number of diamonds held, item 202, before the tap. With one reset used the
        // price is 100, so 99 opens the window that tells where to get more and 100 exactly is
        // enough.
        Receive(Wire::G2U_ItemList{.list = {{202, held}}});
        Day(3, 0b111, 1);
        Tap(Path("BtnStart"));
        EXPECT_EQ(TakeSent<Wire::U2G_StageChallengeDayReset>().size(), sent ? 1U : 0U);
        EXPECT_EQ(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow()), !sent);
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        Settle();
        TakeSent<Wire::U2G_StageChallengeDayBegin>();
    }
    Screenshot("daily_challenge_reset");
}

// The third boss alone changes the button. Boxes still unclaimed do not bring the challenge back:
// with 0b011 the button already says Reset, and a tap on it would then ask for the boxes first.
TEST_F(DailyChallengePanel, TodaysStageIsFoughtUntilItsThirdBossIsBeatenAndThenOnlyReset)
{
    struct Case {
        int8_t bossKill, boxes;
        std::string_view button;
    };
    for (const Case c : {Case{0, 0b000, "Challenge"}, Case{1, 0b001, "Challenge"}, Case{2, 0b011, "Challenge"},
                         Case{3, 0b011, "Reset"}, Case{3, 0b111, "Reset"}}) {
        // Widened to int because an int8_t goes to a stream as a character, and the number of
        // bosses would be printed as a control character.
        SCOPED_TRACE(testing::Message() << int{c.bossKill} << " beaten");
        Day(c.bossKill, c.boxes, 0);
        EXPECT_EQ(TextOf(Path("BtnStart/TxtStartBattle")), c.button);
    }
}

TEST_F(DailyChallengePanel, WithoutAPriceListNoResetIsSold)
{
    // Replaces the table of settings with one that holds only the energy cost, so there are no
    // reset prices. The number of resets a day follows from the prices: without them none is left,
    // and the button refuses instead of selling one for nothing.
    Testing::LoadSampleTables({{"Global", "id,clint_value_1\nChallengeDay_costEnergy,5\n"}});
    Day(3, 0b111, 0);
    EXPECT_EQ(TextOf(Path("BtnStart/TxtStartBattle")), "Reset");
    EXPECT_EQ(TextOf(Path("TxtCount")), "Resets left: 0");
    Tap(Path("BtnStart"));
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "No reset is left today.");
    EXPECT_TRUE(TakeSent<Wire::U2G_StageChallengeDayReset>().empty());
}

/// The daily stages of the sample: the gold mine's tiers 11 to 13 open with stages 1001, 1003 and 1005, the training
/// grounds' 21 to 23 with 1002, 1004 and 1006.
class DailyStageWindows : public ModeWindows {
protected:
    DailyStageWindows() { NetDailyStage::Create(); }
    ~DailyStageWindows() override { NetDailyStage::Destroy(); }

    static std::vector<int32_t> Shown(int32_t finished)
    {
        std::vector<int32_t> ids;
        for (const Row<DBConfig::DailyMaps>& tier : DailyStageWindow::ShownTiers(finished)) {
            ids.push_back(tier->id);
        }
        return ids;
    }
};

// One tier is shown for each kind of stage, the mine first. With 1002 finished the mine stays at
// 11, because 12 waits for 1003. With nothing finished no tier is open, and the first of each kind
// is still listed so that the player sees it locked.
TEST_F(DailyStageWindows, EachStageShowsTheHighestTierOpenOrItsFirst)
{
    struct Case {
        int32_t finished;
        std::vector<int32_t> shown;
    };
    for (const Case& c : {Case{0, {11, 21}}, Case{1002, {11, 21}}, Case{1003, {12, 21}}, Case{1006, {13, 23}}}) {
        SCOPED_TRACE(c.finished);
        EXPECT_THAT(Shown(c.finished), ElementsAreArray(c.shown));
    }
}

TEST_F(DailyStageWindows, TheWindowListsTheStagesWithTheDaysEntriesAndFightsOne)
{
    // The window goes by the history of finished stages, which is set directly here without a
    // campaign record. At 1001 it opens the mine's first tier and leaves the training grounds,
    // which wait for 1002, without a button.
    NetStage::sharedInstance().historyFinishStageId = 1001;
    Open(WindowIDsStatic::DailyStageWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_StageDailyInfo>().size(), 1U) << "asked at the opening";
    Receive(Wire::G2U_StageDailyInfo{.list = {{.group = 1, .count = 1}, {.group = 2, .count = 0}}});
    Settle();
    const std::string mine = "DailyStageWindow/Stages/#1/ObjInfo/";
    EXPECT_EQ(TextOf(mine + "TxtName"), "Gold Mine");
    EXPECT_EQ(TextOf(mine + "TxtCount"), "Left today: 1");
    EXPECT_EQ(TextOf(mine + "AwardList/#1/Num"), "2000");
    EXPECT_FALSE(Exists("DailyStageWindow/Stages/#2/ObjInfo/BtnChallenge")) << "stage 1002 opens the grounds";
    EXPECT_FALSE(Exists("DailyStageWindow/Stages/#3/ObjInfo")) << "the list ends with an empty cell";
    Screenshot("daily_stages");

    Tap(mine + "BtnChallenge");
    const auto begun = TakeSent<Wire::U2G_StageDailyBegin>();
    ASSERT_EQ(begun.size(), 1U);
    // The request carries the id of the tier shown, 11, and not the group number that the day's
    // entries are listed by.
    EXPECT_EQ(begun[0].cfgId, 11);
    log.Take(BattleCache::kNoUserLine);
}

TEST(DailyChallengeDays, TheBuffsAreShownOncePerDayOfTheYear)
{
    constexpr int32_t kDay = 86400;
    // 14 November 2023 is the 318th day, as 13 November 2024 is in a leap year.
    EXPECT_EQ(DailyChallenge::DayOfYear(kNow), 318);
    // The 365 days cross 29 February 2024 and so end on 13 November. In a leap year 305 days lie
    // before November, and 305 + 13 is 318, the same number as 304 + 14 a year earlier.
    EXPECT_EQ(DailyChallenge::DayOfYear(kNow + 365 * kDay), 318);
    EXPECT_EQ(DailyChallenge::DayOfYear(kNow + kDay), 319);
}

} // namespace
} // namespace TansyGame
