/*
 * Drives the main stage manager with server messages and checks progress, the selected stage,
 * awards, patrols, trials, revives and the arguments a battle is built from. The base fixture
 * loads small tables, creates the manager and gathers its signals in counters and lists; the tests
 * send through Receive, read state through stages() and info(), and collect outgoing requests with
 * TakeSent. Init stands for a new login: a snapshot after it starts afresh, while a snapshot
 * without it resumes the session and may keep what the player had. Tests that need other rows load
 * their own tables over the fixture's.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/IUnlock.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Equip.h"
#include "game/tables/MainMaps.h"
#include "game/tools/GameSetting.h"
#include "kit/base/runtime/text/Format.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <memory>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Stages 1001 to 1003; the first is where a new player starts.
class NetStageTest : public ManagerTest {
protected:
    NetStageTest()
    {
        LoadTables({{"Global", "id,clint_value_1\nMainStart,1001\n"},
                    {"MainMaps", "id\n1001\n1002\n1003\n"},
                    {"MainAward", "id,main_maps,times,order\n1,1001,0,1\n2,1002,60,2\n3,1002,120,3\n4,1003,0,4\n"},
                    {"TrialMaps", "id,index\n501,1\n540,40\n"},
                    {"texts", "id,en\n1010073,Too tired\n1010064,Not yet\n1010067,Refused\n1010075,No adverts\n"
                              "1010104,Too poor\n1010105,Failed\n1010106,None left\n1010107,Not now\n"}});
        NetStage::Create();
        Sig().MainStage.StageMainEnd.Add(this,
                                         [this](int32_t result, const OrvenKit::List<Engine::Shared<Msg::Item>>& list) {
                                             ends.push_back(result);
                                             // Counts the entries of the list, not the amounts in
                                             // them: one entry of five items adds 1.
                                             rewards += list.Count();
                                         });
        Sig().MainStage.StageSuccess.Add(this, [this](int32_t stage) { cleared.push_back(stage); });
        Sig().MainStage.StageAwardChange.Add(this, [this] { ++awardChanges; });
        Sig().MainStage.RefreshPatrolReward.Add(this, [this] { ++patrolRefreshes; });
    }
    ~NetStageTest() override { NetStage::Destroy(); }

    static NetStage& stages() { return NetStage::sharedInstance(); }
    // Dereferences the snapshot, so it may be called only after a G2U_StageMainInfo has been
    // received; until then stageMainInfo() is empty.
    static const Msg::StageMain& info() { return *stages().stageMainInfo(); }

    // Taking the requests also removes them, so a second call counts only what was sent since the
    // first.
    int32_t BeginsSent() { return static_cast<int32_t>(TakeSent<Wire::U2G_StageMainBegin>().size()); }

    std::vector<int32_t> ends;
    std::vector<int32_t> cleared;
    int32_t rewards = 0;
    int32_t awardChanges = 0;
    int32_t patrolRefreshes = 0;
};

TEST_F(NetStageTest, TheSelectionStartsAtTheFirstStageAndFollowsProgress)
{
    // With no snapshot yet, the selection comes from the MainStart row of the Global table.
    EXPECT_EQ(stages().selectedMapId(), 1001);
    EXPECT_FALSE(stages().stageMainInfo());
    struct Case {
        int32_t finished, selected, current;
    };
    // The selection is the stage after the finished one, and the current config is the finished
    // one itself: 1001 gives 1002 and 1001. At the last stage both stay at 1003, and 2000, which
    // has no row, falls back to 1003 as well. With nothing finished both are the first stage.
    for (const Case c : {Case{0, 1001, 1001}, Case{1001, 1002, 1001}, Case{1003, 1003, 1003}, Case{2000, 1003, 1003}}) {
        SCOPED_TRACE(c.finished);
        // Makes each snapshot a login of its own, so that a selection left by the case before has
        // no say.
        stages().Init();
        Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = c.finished}});
        EXPECT_EQ(stages().selectedMapId(), c.selected);
        EXPECT_EQ(stages().historyFinishStageId, c.finished);
        EXPECT_EQ(stages().GetCurMapConfig()->id, c.current);
    }
    // Id 0 stands for nothing cleared yet and leads to the first stage.
    EXPECT_EQ(stages().GetNextStageConfig(0)->id, 1001);
    EXPECT_EQ(stages().GetNextStageConfig(1002)->id, 1003);
}

/// A first stage played once, then a chain of stages each unlocked by the one before.
class StageChoiceTest : public NetStageTest {
protected:
    StageChoiceTest()
    {
        // The base constructor has already run with its own rows, and these take their place. The
        // unlock_id column names the stage that must be cleared first; a pass_num of 1 lets stage
        // 1001 be played once, while 0 sets no such limit on the others.
        LoadTables({{"Global", "id,clint_value_1\nMainStart,1001\n"},
                    {"MainMaps", "id,unlock_id,pass_num\n1001,0,1\n1002,1001,0\n1003,1002,0\n1004,1003,0\n"}});
        NetPlayer::Create();
    }
    // Runs before the base destructor, so the player manager goes before the stage manager.
    ~StageChoiceTest() override { NetPlayer::Destroy(); }
};

// The chosen stage survives the second snapshot when there was no new login, the finished stage is
// unchanged, and the choice has a row, is unlocked and may still be played. Otherwise the
// selection moves on from the finished stage: a choice of 1004 needs 1003, so with 1002 finished
// it becomes 1003.
TEST_F(StageChoiceTest, AResumedSessionKeepsTheChosenStageWhileItCanBePlayed)
{
    struct Case {
        std::string_view name;
        int32_t finished, chosen;
        bool newLogin;
        int32_t finishedAfter, selected;
    };
    // A login's snapshot, a stage chosen, then the snapshot again.
    const Case cases[] = {
        {"the choice stays", 1003, 1002, false, 1003, 1002},
        {"a new login brings the next stage", 1003, 1002, true, 1003, 1004},
        {"new progress brings the next stage", 1002, 1002, false, 1003, 1004},
        {"a stage played once and cleared goes", 1003, 1001, false, 1003, 1004},
        {"a stage played once goes as soon as it is cleared", 1001, 1001, false, 1001, 1002},
        {"a stage not yet unlocked goes", 1002, 1004, false, 1002, 1003},
        {"no stage by that id goes", 1003, 1999, false, 1003, 1004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stages().Init();
        Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = c.finished}});
        // Must follow the first snapshot, since that one sets the selection itself.
        stages().SetSelectedMapId(c.chosen);
        if (c.newLogin) {
            // This call is the sole difference between the first two cases; it turns the second
            // snapshot from a resume into a login.
            stages().Init();
        }
        Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = c.finishedAfter}});
        EXPECT_EQ(stages().selectedMapId(), c.selected);
    }
}

// The history trails the real progress until the unlock notice has been shown. If a resume simply
// copied the server's progress, a stage cleared just before the link dropped would never get its
// notice.
TEST_F(StageChoiceTest, AResumeKeepsTheClearsWhoseUnlockIsStillToShow)
{
    struct Case {
        std::string_view name;
        int32_t atLogin;
        /// A first clear answered in the session, or 0.
        int32_t clearedSince;
        /// What the unlock notice has acknowledged since, or 0.
        int32_t shownSince;
        bool newLogin;
        int32_t resumedAt, history;
    };
    // On a resume the history becomes the lower of the value held and the new progress: 1001 held
    // with progress 1002 stays 1001, while 1003 held with progress 1002 drops to 1002. A new login
    // takes the progress as it is.
    const Case cases[] = {
        {"a clear answered before the link dropped", 1001, 1002, 0, false, 1002, 1001},
        {"a clear whose answer was lost with the link", 1001, 0, 0, false, 1002, 1001},
        {"an unlock already shown", 1001, 1002, 1002, false, 1002, 1002},
        {"nothing new", 1002, 0, 0, false, 1002, 1002},
        {"a new login takes the server's word", 1001, 1002, 0, true, 1002, 1002},
        {"never above the progress", 1003, 0, 0, false, 1002, 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stages().Init();
        Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = c.atLogin}});
        if (c.clearedSince != 0) {
            Receive(Wire::G2U_StageMainEndResult{.cfgId = c.clearedSince, .result = 1});
            // The clear must have moved the progress first; otherwise the case would not have a
            // history that lags behind it.
            ASSERT_EQ(info().m_nowFinishStageId, c.clearedSince);
        }
        if (c.shownSince != 0) {
            // Writing the field plays the part of the unlock notice, which acknowledges the stage
            // once it has been shown.
            stages().historyFinishStageId = c.shownSince;
        }
        if (c.newLogin) {
            stages().Init();
        }
        Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = c.resumedAt}});
        EXPECT_EQ(stages().historyFinishStageId, c.history);
    }
}

TEST_F(NetStageTest, OneBeginAtATimeAndANewLoginUnblocksIt)
{
    Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = 1001}});
    stages().RequestMainStageBegin();
    // The request names no stage itself: with 1001 finished the selection is 1002, and that is
    // what goes out.
    EXPECT_EQ(TakeSent<Wire::U2G_StageMainBegin>().at(0).cfgId, 1002);
    Receive(Wire::G2U_StageMainBeginResult{1002, 0});
    EXPECT_TRUE(stages().isEnterBattle);
    // The accepted begin has set isEnterBattle, and while it is set another request is dropped
    // without being sent.
    stages().RequestMainStageBegin();
    EXPECT_EQ(BeginsSent(), 0);

    // The end was never answered; the next login must not inherit the battle.
    stages().Init();
    // Init has cleared the flag, so this request goes out. Without that, an end lost with the
    // connection would block every later battle.
    stages().RequestMainStageBegin();
    EXPECT_EQ(BeginsSent(), 1);
    Receive(Wire::G2U_StageMainBeginResult{1002, -4});
    EXPECT_FALSE(stages().isEnterBattle);
    EXPECT_EQ(log.Take("Too tired"), 1);

    Receive(Wire::G2U_StageMainBeginResult{1002, 0});
    // Even a refused end clears the flag, since the battle is over on the client whatever the
    // server makes of it.
    Receive(Wire::G2U_StageMainEndResult{.cfgId = 1002, .result = -12});
    EXPECT_FALSE(stages().isEnterBattle) << "any end lets the next begin go";
    stages().RequestMainStageBegin();
    EXPECT_EQ(BeginsSent(), 1);
}

TEST_F(NetStageTest, EndsUpdateProgressOnlyForAFirstClear)
{
    Receive(Wire::G2U_StageMainInfo{
        {.nowFinishStageId = 1001, .nowChallengeStageTime = 40, .nowFinishRewardId = 1, .nowChallengeMaxScore = 70}});
    struct Case {
        std::string_view name;
        Wire::G2U_StageMainEndResult end;
        int32_t finished, rewardId, time, selected;
        std::vector<int32_t> cleared;
    };
    // The cases run in order within one session, so the record and the list of cleared stages
    // carry over. The 9 in the first three ends never reaches the record. Clearing 1001 again
    // raises StageSuccess but changes no progress; the first clear of 1002 moves the finished
    // stage on, resets the time from 40 to 0 and selects 1003.
    const Case cases[] = {
        {"a loss keeps the record", {1002, 9, -1, {}}, 1001, 1, 40, 1002, {}},
        {"refused", {1002, 9, -11, {}}, 1001, 1, 40, 1002, {}},
        {"a clear again", {1001, 9, 1, {{201, 5}}}, 1001, 1, 40, 1002, {1001}},
        {"a first clear", {1002, 2, 1, {{201, 5}, {101, 1}}}, 1002, 2, 0, 1003, {1001, 1002}},
    };
    int32_t rewardCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(c.end);
        rewardCount += static_cast<int32_t>(c.end.rewardList.size());
        EXPECT_EQ(info().m_nowFinishStageId, c.finished);
        EXPECT_EQ(info().m_nowFinishRewardId, c.rewardId);
        EXPECT_EQ(info().m_nowChallengeStageTime, c.time);
        EXPECT_EQ(stages().selectedMapId(), c.selected);
        EXPECT_EQ(cleared, c.cleared);
        // The end signal is raised for losses and refusals too, and passes the server's result on
        // unchanged.
        EXPECT_EQ(ends.back(), c.end.result);
        // A running total of list entries: 0, 0, 1 and then 3.
        EXPECT_EQ(rewards, rewardCount);
    }
    // The first clear resets the best score, 70 before, along with the time, as both belong to the
    // stage being attempted.
    EXPECT_EQ(info().m_nowChallengeMaxScore, 0);
    EXPECT_EQ(log.Take("Refused"), 1);
}

/// Stage 1002's survival awards are 2 (60 s) and 3 (120 s); stage 1003's are 4 (30 s) and 5, which asks for no time.
TEST_F(NetStageTest, ALostFirstAttemptThatSurvivesLongerUnlocksTheSurvivalAwardsItsTimeReaches)
{
    // Stage 1003's first award asks for 30 seconds here and for none in the fixture's table, so
    // that the last case can tell the two kinds apart.
    LoadTables(
        {{"MainAward", "id,main_maps,times,order\n1,1001,0,1\n2,1002,60,2\n3,1002,120,3\n4,1003,30,4\n5,1003,0,5\n"}});
    Receive(Wire::G2U_StageMainInfo{
        {.nowFinishStageId = 1001, .nowChallengeStageTime = 40, .nowFinishRewardId = 1, .nowChallengeMaxScore = 70}});
    struct Case {
        std::string_view name;
        int32_t stage;
        float seconds;
        int32_t score;
        int32_t time, rewardId, bestScore;
    };
    // Seconds are cut to whole ones, so 59.9 counts as 59 and misses the award at 60. Time and
    // score keep their own bests: the attempt of 30 seconds leaves the time at 60 yet raises the
    // score from 80 to 90. At 130 both awards of 1002 are reached and the later one, 3, is kept.
    // Stage 1001 is already cleared, so 200 seconds there change nothing.
    const Case cases[] = {
        {"a second short of the first award", 1002, 59.9F, 50, 59, 1, 70},
        {"exactly the first award's time", 1002, 60, 80, 60, 2, 80},
        {"a shorter attempt", 1002, 30, 90, 60, 2, 90},
        {"past the second award", 1002, 130.5F, 10, 130, 3, 90},
        {"a cleared stage", 1001, 200, 500, 130, 3, 90},
        {"the next stage's, not one that asks for no time", 1003, 150, 0, 150, 4, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message sent next gives only the stage and the result. The time and score are read
        // from this shared record, so it has to be filled in before Receive.
        BattleResult::Lobby()->record = BattleResult::Record{.score = c.score, .gameTime = c.seconds};
        Receive(Wire::G2U_StageMainEndResult{.cfgId = c.stage, .result = -1});
        EXPECT_EQ(info().m_nowChallengeStageTime, c.time);
        EXPECT_EQ(info().m_nowFinishRewardId, c.rewardId);
        EXPECT_EQ(info().m_nowChallengeMaxScore, c.bestScore);
        EXPECT_EQ(info().m_nowFinishStageId, 1001);
    }
    // Only a longer attempt unlocks: one of exactly the time told does not, whatever the awards told with it.
    Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = 1001, .nowChallengeStageTime = 60, .nowFinishRewardId = 1}});
    BattleResult::Lobby()->record = BattleResult::Record{.gameTime = 60};
    // Sixty is not above the 60 already told, so the award stays at 1 although award 2 asks for
    // just 60.
    Receive(Wire::G2U_StageMainEndResult{.cfgId = 1002, .result = -1});
    EXPECT_EQ(info().m_nowFinishRewardId, 1);
    // A loss told without a battle of its own survived nothing: the stage's first try, on its first map, is to come.
    BattleResult::Lobby()->record.reset();
    Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = 1001}});
    Receive(Wire::G2U_StageMainEndResult{.cfgId = 1002, .result = -1});
    EXPECT_EQ(info().m_nowChallengeStageTime, 0);
}

/// Stage 1001 is finished; 1002 is fought on its first map until an attempt has lasted.
TEST_F(NetStageTest, AMainBattleTakesTheTopUpsBonusOnceAndTheFirstTimeHelpUntilItsStageIsFinished)
{
    // Two maps per stage: first_maps is used for an unfinished stage until an attempt has lasted,
    // maps_id after that. The recharge_buff effects need a top-up, and new_effect an unfinished
    // stage.
    LoadTables(
        {{"MainMaps", "id,maps_id,first_maps,recharge_buff,new_effect\n1001,10,9,71 72,81\n1002,20,19,73,82\n"}});
    Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = 1001}});
    struct Case {
        std::string_view name;
        int32_t stage;
        bool toppedUp;
        int32_t map;
        std::vector<int32_t> effects;
    };
    // Both kinds of effect can apply at once, the top-up's first: 1002 after a top-up gets 73 and
    // then 82. Stage 1001 is finished, so its 81 never shows.
    const Case cases[] = {
        {"a stage played again after a top-up", 1001, true, 10, {71, 72}},
        {"a stage played again", 1001, false, 10, {}},
        {"a new stage after a top-up", 1002, true, 19, {73, 82}},
        {"a new stage", 1002, false, 19, {82}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.toppedUp) {
            GameSetting::Save("IS_RECHARGED", 1);
        }
        // Constructing the arguments has a side effect: it reads IS_RECHARGED and sets it back to
        // 0. Building a second BattleArgs for the same battle would therefore lose the bonus.
        const BattleArgs args(BattleArgs::Type::Main, c.stage);
        EXPECT_EQ(args.mapId, c.map);
        EXPECT_EQ(args.mapEffect, c.effects);
        EXPECT_EQ(GameSetting::Get("IS_RECHARGED"), 0) << "spent by the battle that takes it";
    }
    // One second is enough to leave the first map; the stage is still unfinished.
    Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = 1001, .nowChallengeStageTime = 1}});
    EXPECT_EQ(BattleArgs(BattleArgs::Type::Main, 1002).mapId, 20) << "once an attempt has lasted";
}

// A battle arms the hero as worn: the weapons in their slots' order, the first of them the main one, and gear that is
// no weapon left out; a hero without a weapon fights with the default one.
TEST_F(NetStageTest, ABattleTakesTheWeaponsWornTheFirstAsTheMainOne)
{
    // Items 5001 and 5002 are weapons by their slot 1 in Equip, while 5003 has slot 2 and must be
    // left out of the weapon list.
    LoadTables({{"Global", "id,clint_value_1\nMainStart,1001\nNoWeaponDefault,5999\nRoleStart,101\n"},
                {"Item", "id,bag_type\n5001,2\n5002,2\n5003,2\n"},
                {"Equip", "id,slot\n5001,1\n5002,1\n5003,2\n"},
                {"EquipFortifyVibration", "id\n10\n"}});
    // The fixture creates only the stage manager, so the test makes these three itself and
    // destroys them in reverse order at its end.
    NetRole::Create();
    NetPlayer::Create();
    NetItem::Create();
    const auto weapons = [](const BattleArgs& args) {
        std::vector<int32_t> ids;
        for (const auto& weapon : args.weaponList) {
            ids.push_back(weapon->id);
        }
        return ids;
    };
    // Built before the server has told of any item, so the hero is bare and the ids come from the
    // Global rows NoWeaponDefault and RoleStart.
    const BattleArgs bare(BattleArgs::Type::Main, 1001);
    EXPECT_EQ(bare.mainWeaponId, 5999);
    EXPECT_THAT(weapons(bare), IsEmpty());
    EXPECT_EQ(bare.playerId, 101) << "the starting hero";

    // The first number of an item is the id of that one piece and the second its table id. The
    // player's list refers to the first: place 1 holds piece 71, which is 5002, and place 2 holds
    // piece 70, which is 5001.
    Receive(Wire::G2U_ItemList{.equipList = {{70, 5001, 1}, {71, 5002, 1}, {72, 5003, 1}}});
    // The places are sent out of order on purpose: a list kept as it arrived would put 5001 first.
    Receive(Wire::G2U_PlayerData{.equipList = {{2, 70}, {1, 71}, {3, 72}}});
    const BattleArgs armed(BattleArgs::Type::Main, 1001);
    EXPECT_EQ(armed.mainWeaponId, 5002) << "the weapon of the first slot";
    EXPECT_THAT(weapons(armed), ElementsAre(5002, 5001));
    NetItem::Destroy();
    NetPlayer::Destroy();
    NetRole::Destroy();
}

/// After a lost battle the player is led to the first menu of the last cleared stage's list that is open: menu 5 has no
/// button, 6 is locked and 7 is open.
TEST_F(NetStageTest, ALostBattleLeadsToTheFirstOpenMenuOfTheLastClearedStagesList)
{
    // A menu button whose answer is fixed when it is made, so the test decides what is open.
    struct Button final : IUnlock {
        explicit Button(bool unlocked) : unlocked(unlocked) {}
        bool IsUnlock() override { return unlocked; }
        bool unlocked;
    };
    LoadTables({{"MainMaps", "id,lose_jump\n1001,5 6 7\n1002,5 6\n"}, {"MainMenu", "id\n5\n6\n7\n"}});
    // The unlock manager is shared beyond this fixture, so it is destroyed at the end to keep
    // these buttons out of other tests.
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    unlocks.AddUnlockSystem(6, std::make_shared<Button>(false));
    unlocks.AddUnlockSystem(7, std::make_shared<Button>(true));
    EXPECT_EQ(stages().GetMainMapsOpenMenuId(), 0) << "before the stages are told";
    struct Case {
        int32_t finished, menu;
    };
    // For 1001 the search passes 5 and 6 and stops at 7. The list of 1002 ends before an open
    // menu, and 1003 has no row here; both give 0, which means no menu.
    for (const Case c : {Case{1001, 7}, Case{1002, 0}, Case{1003, 0}}) {
        Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = c.finished}});
        EXPECT_EQ(stages().GetMainMapsOpenMenuId(), c.menu) << c.finished;
    }
    UnlockManager::Destroy();
}

TEST_F(NetStageTest, AnEndBeforeTheSnapshotIsLoggedAndStillTold)
{
    // There is no stage record at this point, so the answers below have nothing to update.
    // Listeners must hear of them all the same, and the battle flag must still be cleared.
    Receive(Wire::G2U_StageMainBeginResult{1001, 0});
    Receive(Wire::G2U_StageMainEndResult{.cfgId = 1001, .result = 1});
    EXPECT_EQ(log.Take("G2U_StageMainEndResult before G2U_StageMainInfo: stage 1001"), 1);
    EXPECT_THAT(ends, ElementsAre(1));
    EXPECT_THAT(cleared, ElementsAre(1001));
    EXPECT_FALSE(stages().isEnterBattle);

    Receive(Wire::G2U_StageMainRewardResult{1, 0});
    EXPECT_EQ(log.Take("G2U_StageMainRewardResult before G2U_StageMainInfo: award 1"), 1);
    EXPECT_EQ(awardChanges, 1);
}

TEST_F(NetStageTest, AwardsAndPatrols)
{
    // Starts the day's energy patrols at 1, so the first accepted one below makes 2.
    Receive(Wire::G2U_StageMainInfo{{.dayEnergyRewardCount = 1}});
    Receive(Wire::G2U_StageMainRewardResult{3, -1});
    EXPECT_EQ(info().m_haveGetRewardId, 0);
    EXPECT_EQ(log.Take("Not yet"), 1);
    Receive(Wire::G2U_StageMainRewardResult{3, 0});
    // An accepted award is recorded even when the table has no row for it.
    Receive(Wire::G2U_StageMainRewardResult{77, 0});
    EXPECT_EQ(info().m_haveGetRewardId, 77);
    // Three answers but two signals: the refused one raises none.
    EXPECT_EQ(awardChanges, 2);

    struct Case {
        int8_t type, result;
        int32_t energyCount, advertCount;
    };
    // Type 0 counts as an energy patrol and type 1 as an advert patrol. A refused reply adds
    // nothing, and type 3 touches neither count.
    for (const Case c : {Case{0, 0, 2, 0}, Case{1, -2, 2, 0}, Case{1, 0, 2, 1}, Case{3, 0, 2, 1}}) {
        Receive(Wire::G2U_StageMainFastPatrolReward{c.type, c.result});
        EXPECT_EQ(stages().patrolData().dayEnergyPatrolCount(), c.energyCount);
        EXPECT_EQ(stages().patrolData().dayAdvPatrolCount(), c.advertCount);
    }
    EXPECT_EQ(patrolRefreshes, 4);
    EXPECT_EQ(log.Take("No adverts"), 1);
    // The counts are daily, and the signal alone resets them, with no message from the server.
    Sig().Main.TheNextDay.Raise();
    EXPECT_EQ(stages().patrolData().dayEnergyPatrolCount(), 0);
    EXPECT_EQ(stages().patrolData().dayAdvPatrolCount(), 0);

    // The four values after 100 are the normal count and the three drop counts, in the order
    // gathered() lists them.
    Receive(Wire::G2U_StageMainPatrolInfo{100, 3, 1, 0, 2});
    // Reads the patrol data afresh on each call, so the same check serves before and after a
    // claim.
    const auto gathered = [] {
        const PatrolData& patrol = stages().patrolData();
        return std::vector<int32_t>{patrol.patrolNormalCount, patrol.patrolDrop1Count, patrol.patrolDrop2Count,
                                    patrol.patrolDrop3Count};
    };
    EXPECT_EQ(gathered(), (std::vector<int32_t>{3, 1, 0, 2}));
    Receive(Wire::G2U_StageMainPatrolReward{Wire::PatrolRefusal::kNothingAccrued});
    EXPECT_EQ(gathered(), (std::vector<int32_t>{3, 1, 0, 2})) << "a refused claim keeps what was gathered";
    // A claim takes everything gathered, each drop too.
    Receive(Wire::G2U_StageMainPatrolReward{0});
    EXPECT_EQ(gathered(), (std::vector<int32_t>{0, 0, 0, 0}));
    // The begin time is held in two places, the patrol data and the stage record, and a claim must
    // leave them equal.
    EXPECT_EQ(stages().patrolData().patrolBeginTime, info().m_patrolBeginTime);
}

TEST_F(NetStageTest, TrialsCountFromTheirStartAndOnlyAnAcceptedEndFinishesOne)
{
    EXPECT_FALSE(stages().IsGetTrialStageReward(540));
    EXPECT_TRUE(stages().IsGetTrialStageReward(999)) << "no row";
    Receive(Wire::G2U_StageTrialResult{540, -1});
    EXPECT_EQ(log.Take("OnStageTrialResult fail : id = 540"), 1);
    EXPECT_FALSE(stages().IsGetTrialStageReward(540));
    Receive(Wire::G2U_StageTrialResult{540, 0});
    EXPECT_TRUE(stages().IsGetTrialStageReward(540));
    EXPECT_FALSE(stages().IsGetTrialStageReward(501));

    // Marks are found by the index column, counted from 1, not by id. Bit 0 of the first word is
    // index 1, stage 501; 0x80 is bit 7 of the second, and with 32 bits to a word that is index 32
    // + 7 + 1 = 40, stage 540.
    Receive(Wire::G2U_StageTrialInfo{{1, 0x80}});
    EXPECT_TRUE(stages().IsGetTrialStageReward(501));
    EXPECT_TRUE(stages().IsGetTrialStageReward(540));

    // A refusal leaves the finished trial at 0 but still reaches the end listeners, as the list of
    // ends below shows.
    Receive(Wire::G2U_StageTrialEndResult{540, -12});
    EXPECT_EQ(log.Take(LoggedWords<Msg::TrialRefusal>(Msg::TrialRefusal::kTrialNotBegun)), 1);
    EXPECT_EQ(stages().finishTrialMapId, 0);
    Receive(Wire::G2U_StageTrialEndResult{540, 1});
    EXPECT_EQ(stages().finishTrialMapId, 540);
    // Cleared by hand so that the next check can pass only through the lost trial, not through the
    // one won before.
    stages().finishTrialMapId = 0;
    // A trial played and lost is finished too, and its result says that it was lost.
    Receive(Wire::G2U_StageTrialEndResult{540, -1});
    EXPECT_EQ(stages().finishTrialMapId, 540);
    // Trials report through the same StageMainEnd signal as main stages, so its listeners get
    // both.
    EXPECT_THAT(ends, ElementsAre(-12, 1, -1));

    stages().Init();
    EXPECT_FALSE(stages().IsGetTrialStageReward(501));
    EXPECT_EQ(stages().finishTrialMapId, 0);
}

TEST_F(NetStageTest, TheCorrectionLastsUntilTheBattleClearsIt)
{
    Receive(Wire::G2U_StageMapFix{12000, 9000});
    ASSERT_TRUE(stages().curentStageFix());
    EXPECT_EQ(stages().curentStageFix()->m_hp, 12000);
    // The message gives the hp first, but the logged line takes it second.
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetStage::kStageFixLine, 9000, 12000)), 1);
    stages().ClearStageFixData();
    EXPECT_FALSE(stages().curentStageFix());

    // The empty braces stand for a battle with nothing to report, which goes out as zero kills.
    stages().RequestMainStageEnd(1002, 61, 1, {});
    const auto ended = TakeSent<Wire::U2G_StageMainEnd>();
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_EQ(ended[0].usedTime, 61);
    EXPECT_EQ(ended[0].result, 1);
    EXPECT_EQ(ended[0].cheatValue.monsterKill, 0);
}

TEST_F(NetStageTest, ARefusedBeginSaysWhyAndOnlyTooLittleEnergyOpensTheEnergyShop)
{
    LoadTables({{"texts", "id,en\n1010070,No such stage\n1010071,Locked\n1010072,Clear the one before\n"
                          "1010073,Too tired\n"}});
    ShownTips tips;
    struct Case {
        int8_t result;
        std::string_view tip;
        bool shop;
    };
    // Code -9 has no words of its own, so it expects no tip; the shop opens for -4 alone.
    for (const Case& c : {Case{-1, "No such stage", false}, Case{-2, "Locked", false},
                          Case{-3, "Clear the one before", false}, Case{-4, "Too tired", true}, Case{-9, "", false}}) {
        SCOPED_TRACE(int32_t{c.result});
        // Opened windows pile up in this list, so a shop from an earlier case would otherwise
        // count for the next.
        windows().opened.clear();
        Receive(Wire::G2U_StageMainBeginResult{1002, c.result});
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        EXPECT_EQ(windows().opened, c.shop ? std::vector<std::string>{"BuyEnergyWindow"} : std::vector<std::string>{});
        EXPECT_FALSE(stages().isEnterBattle);
        log.Clear();
    }
}

TEST_F(NetStageTest, AReviveReplyClosesTheOfferAndRevivesByItsKindOrLosesWithItsReason)
{
    ShownTips tips;
    // Declared before the subscriptions because their callbacks write to it by reference, and
    // locals are destroyed in reverse order.
    std::vector<std::string> battle;
    const Engine::Subscription revive = Sig().Battle.Revive.Subscribe(
        [&battle](bool byAdvert) { battle.push_back(byAdvert ? "revive by advert" : "revive by item"); });
    const Engine::Subscription lose = Sig().Battle.Lose.Subscribe([&battle] { battle.emplace_back("lose"); });
    // Type 0 is the advert and types 1 and 2 are items, which revive alike. Several refusals share
    // their words: -3 and -6, and likewise -4 and -5. Result 2 loses although it is positive, so a
    // test for zero or more would be wrong.
    struct Case {
        int8_t result, type;
        std::string_view battle, tip;
    };
    // Both 0 and 1 succeed; any other result loses the battle, and the known ones say why.
    for (const Case& c :
         {Case{1, 0, "revive by advert", ""}, Case{0, 1, "revive by item", ""}, Case{1, 2, "revive by item", ""},
          Case{-1, 1, "lose", "Failed"}, Case{-2, 2, "lose", "None left"}, Case{-3, 0, "lose", "Not now"},
          Case{-6, 0, "lose", "Not now"}, Case{-4, 1, "lose", "Too poor"}, Case{-5, 2, "lose", "Too poor"},
          Case{-7, 1, "lose", ""}, Case{2, 0, "lose", ""}}) {
        SCOPED_TRACE(int32_t{c.result});
        Receive(Wire::G2U_StageRevive{.result = c.result, .type = c.type, .count = 1});
        // Exactly one signal per reply: never a revive together with a loss, and never neither.
        EXPECT_THAT(battle, ElementsAre(c.battle));
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        EXPECT_THAT(windows().closed, ElementsAre(WindowNames::ReviveWindow)) << "closed in every case";
        battle.clear();
        windows().closed.clear();
        // The expected outcome also picks the log line: a fixed one for a revive, and one naming
        // the result for a loss.
        const bool revived = c.battle != "lose";
        EXPECT_EQ(log.Take(revived ? std::string(NetStage::kRevivedLine)
                                   : OrvenKit::StringUtils::Format(NetStage::kReviveRefusedLine, int32_t{c.result})),
                  1);
    }
}

} // namespace
