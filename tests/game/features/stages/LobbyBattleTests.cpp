/*
 * Plays the lobby's part around a battle: starting one while an older one lies saved, giving up or
 * resuming the saved one, and sending the end to the server. The fixture saves a battle before
 * each test, so StartBattle has something to ask about, and tests answer by calling the window's
 * buttons. What was sent is read back with TakeSent, which empties what it returns.
 * BattleResult::Lobby() holds state that the fixture does not reset, so tests that write its
 * record clear it themselves.
 */
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "devserver/wire/TowerWire.h"
#include "engine/core/Service.h"
#include "engine/platform/Preferences.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/stages/NetTower.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/IUnlock.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/StageMessages.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TansyGame;
using namespace Testing;

namespace {

using Type = BattleArgs::Type;

/// A player signed in, whose main stage 1001 was left 42 seconds in.
class LobbyBattleTest : public ManagerTest {
protected:
    // Gives the shell a player id. BattleCache needs one for its key, as the test with plain
    // StateRequests shows.
    struct SignedIn : StateRequests {
        std::string userId() const override { return "7"; }
    };

    // The shell with the player is installed before the battle is saved, because without a player
    // there is no key to save under. This save also counts as the last one for the tick rule, so a
    // test that saves again must first let time pass.
    LobbyBattleTest()
    {
        LoadTables();
        NetShell::Install(std::make_unique<SignedIn>());
        NetStage::Create();
        NetStageChallenge::Create();
        NetDailyStage::Create();
        NetTower::Create();
        BattleCache left;
        left.mapType = static_cast<int32_t>(Type::Main);
        left.mapId = 1001;
        left.gameTime = 42;
        BattleCache::Save(left);
    }
    // Forgets the saved battle while the managers still stand, then destroys them in the reverse
    // order of their creation.
    ~LobbyBattleTest() override
    {
        BattleCache::Clear();
        NetTower::Destroy();
        NetDailyStage::Destroy();
        NetStageChallenge::Destroy();
        NetStage::Destroy();
    }

    /// Which kind's end the lobby hands the next result to: a main stage's, a challenge's, or none of these.
    Type ReportedKind()
    {
        // The numbers passed are arbitrary, since only the kind of message that comes out matters.
        // The call is a real end with its effects: it also makes the lobby forget a resumed
        // battle, so check the cache before calling it.
        BattleResult::Lobby()->Report(5, 1, 1, {});
        if (!TakeSent<DevServer::Wire::U2G_StageMainEnd>().empty()) {
            return Type::Main;
        }
        // GMTest stands for "no end of either kind was sent"; no battle of that type is involved.
        return TakeSent<DevServer::Wire::U2G_StageChallengeEnd>().empty() ? Type::GMTest : Type::Challenge;
    }
};

// The saved main stage is in the way of a new challenge, so StartBattle asks first and holds the
// new battle's delegate back until button 0, giving up, is pressed.
TEST_F(LobbyBattleTest, AGivenUpBattleEndsAsWaivedAndTheNewOneStarts)
{
    ASSERT_TRUE(BattleCache::Get());
    // Both are switched on first, so that finding them off below proves StartBattle did it, before
    // the player has answered.
    ADPushManager::sharedInstance().IsOn = true;
    GuideSystem::sharedInstance().SetIsOn(true);
    int32_t started = 0;
    CommonUtils::StartBattle(Type::Challenge, Delegate<>([&started] { ++started; }));
    ASSERT_EQ(windows().questions.size(), 1U) << "resume or give up";
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(ADPushManager::sharedInstance().IsOn) << "no offer comes over the battle";
    EXPECT_FALSE(GuideSystem::sharedInstance().IsOn()) << "nor a step of the guide";

    // Giving up sends the old battle's end with its saved id and time, 1001 and 42, and only then
    // may the new battle start.
    windows().buttons[0]();
    const auto ends = TakeSent<DevServer::Wire::U2G_StageMainEnd>();
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_EQ(ends[0].cfgId, 1001);
    EXPECT_EQ(ends[0].usedTime, 42);
    EXPECT_EQ(ends[0].result, static_cast<int8_t>(Msg::BattleOutcome::Waive));
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(BattleCache::Get()) << "not offered again";
    // The new battle begins through the delegate; the shell is used only to resume the old one
    // here.
    EXPECT_TRUE(shell().battles.empty());
    // The lobby now reports for the new challenge, although the battle just ended was a main
    // stage.
    EXPECT_EQ(ReportedKind(), Type::Challenge);
}

// Button 1 resumes. The battle comes from the saved record through the shell, so the delegate of
// the requested challenge never runs and no end is sent yet.
TEST_F(LobbyBattleTest, AResumedBattleIsTheLeftOneAndReportsAsItsKind)
{
    int32_t started = 0;
    CommonUtils::StartBattle(Type::Challenge, Delegate<>([&started] { ++started; }));
    windows().buttons[1]();
    ASSERT_EQ(shell().battles.size(), 1U);
    EXPECT_EQ(shell().battles[0]->type, Type::Main);
    EXPECT_EQ(shell().battles[0]->cfgId, 1001);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(BattleCache::Get()) << "the battle scene restores it";
    EXPECT_TRUE(TakeSent<DevServer::Wire::U2G_StageMainEnd>().empty());
    // The order of these checks matters: the record must still be there above, and the report made
    // here is what removes it.
    EXPECT_EQ(ReportedKind(), Type::Main);
    EXPECT_FALSE(BattleCache::Get()) << "its end forgets it";
}

/// The battle saves itself as it goes; a second save in the very tick of the last adds nothing and is dropped.
TEST_F(LobbyBattleTest, ASaveInTheTickOfTheLastIsDroppedAndALaterOneKept)
{
    // Differs from the fixture's save only in its time, 50 against 42, so the stored text changes
    // if and only if this save is kept.
    BattleCache later;
    later.mapType = static_cast<int32_t>(Type::Main);
    later.mapId = 1001;
    later.gameTime = 50;
    // Reads the raw text from the preferences, so the test sees what was written and not what Get
    // makes of it.
    const auto stored = [] { return Engine::Service<Engine::Preferences>().GetString(BattleCache::GetCacheKey()); };
    const std::string first = stored();
    // Without this check, two empty texts would compare equal and the dropped save would prove
    // nothing.
    ASSERT_FALSE(first.empty());
    BattleCache::Save(later);
    EXPECT_EQ(stored(), first);
    // Moves time past the tick of the fixture's save; the same record is then accepted.
    RunSeconds(1);
    BattleCache::Save(later);
    EXPECT_NE(stored(), first);
}

/// A battle begun without a player looks for its record and makes room for the next, as the battle scene does: it
/// has no key for either, and says so once.
TEST_F(LobbyBattleTest, ABattleBegunWithoutAPlayerSaysOnceThatItHasNoKey)
{
    // Plain StateRequests has no player. Get and MakeRoom both need the key, yet the log holds one
    // line for the two calls.
    NetShell::Install(std::make_unique<StateRequests>());
    EXPECT_FALSE(BattleCache::Get());
    BattleCache::MakeRoom();
    EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 1);
    // Brings the player back before the fixture's destructor clears the saved battle.
    NetShell::Install(std::make_unique<SignedIn>());
}

/// A battle that cannot be resumed forgets the left one and starts without a question.
TEST_F(LobbyBattleTest, AKindThatCannotBeResumedForgetsTheLeftBattle)
{
    for (const Type type : {Type::Trial, Type::Partner, Type::WarGame, Type::Arena}) {
        SCOPED_TRACE(static_cast<int32_t>(type));
        BattleCache left;
        left.mapType = static_cast<int32_t>(Type::Main);
        left.mapId = 1001;
        // Each round saves anew, and a save in the tick of the last would be dropped, the
        // fixture's own save included.
        RunSeconds(1);
        BattleCache::Save(left);
        ASSERT_TRUE(BattleCache::Get());
        int32_t started = 0;
        CommonUtils::StartBattle(type, Delegate<>([&started] { ++started; }));
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(windows().questions.empty());
        EXPECT_FALSE(BattleCache::Get());
    }
}

/// What the battle picked up goes to the server with the end of its kind, every item and its count.
TEST_F(LobbyBattleTest, AnEndCarriesTheBattlesRewardsToItsKind)
{
    using Items = std::vector<std::pair<int32_t, int32_t>>;
    // Flattens the wire items to id and count pairs, so one comparison checks ids, counts, order
    // and length together.
    const auto picked = [](const std::vector<DevServer::Wire::Item>& list) {
        Items items;
        for (const DevServer::Wire::Item& item : list) {
            items.emplace_back(item.cfgId, item.num);
        }
        return items;
    };
    const auto win = static_cast<int8_t>(Msg::BattleOutcome::Win);

    // Every item picked up travels, one picked up once as well as several.
    for (const Items& expected : {Items{{5, 3}, {9, 1}}, Items{{7, 1}}, Items{}}) {
        SCOPED_TRACE(expected.size());
        // The same list is handed to three ends in turn, so a call that used it up would make the
        // next one fail.
        List<Shared<Msg::Item>> rewards;
        for (const auto& [id, count] : expected) {
            rewards.Add(CommonUtils::MakeItem(id, count));
        }
        CommonUtils::OnBattleResult(Type::Main, 1001, 42, win, rewards);
        const auto main = TakeSent<DevServer::Wire::U2G_StageMainEnd>();
        ASSERT_EQ(main.size(), 1U);
        EXPECT_EQ(picked(main[0].rewardList), expected);
        EXPECT_EQ(main[0].usedTime, 42);
        EXPECT_EQ(main[0].result, win);

        // The daily stage and the day's challenge have their own end messages, so a result sent to
        // the wrong kind leaves the expected message unsent.
        CommonUtils::OnBattleResult(Type::Daily, 2001, 42, win, rewards);
        const auto daily = TakeSent<DevServer::Wire::U2G_StageDailyEnd>();
        ASSERT_EQ(daily.size(), 1U);
        EXPECT_EQ(picked(daily[0].rewardList), expected);

        CommonUtils::OnBattleResult(Type::DailyChallenge, 3001, 42, win, rewards);
        const auto challenge = TakeSent<DevServer::Wire::U2G_StageChallengeDayEnd>();
        ASSERT_EQ(challenge.size(), 1U);
        EXPECT_EQ(picked(challenge[0].rewardList), expected);
    }
}

TEST_F(LobbyBattleTest, AnEndTellsWhichSkillsTheHeroHeldActiveAndPassiveApart)
{
    // Different ids in the two lists make a mix-up visible. The skills travel in a message of
    // their own, whose type is the battle's outcome.
    BattleResult::Record record;
    record.skillGroups = {11, 12};
    record.passiveSkillGroups = {21};
    BattleResult::Lobby()->record = record;
    CommonUtils::OnBattleResult(Type::Main, 1001, 42, static_cast<int8_t>(Msg::BattleOutcome::Lose), {});
    const auto told = TakeSent<DevServer::Wire::U2G_StageSelectSkill>();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].type, static_cast<int8_t>(Msg::BattleOutcome::Lose));
    EXPECT_EQ(told[0].skillGroupIdList, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(told[0].skillGroupPassiveIdList, std::vector<int32_t>{21});
    // The lobby's result is not part of the fixture, so the record is dropped here and not left
    // for a later test.
    BattleResult::Lobby()->record.reset();
}

/// The end tells what the battle counted: its kills, bosses among them, and each kind of thing that it used.
TEST_F(LobbyBattleTest, AnEndTellsTheKillsWithTheBossesAndEachKindOfThingUsed)
{
    // Each count has its own value, so swapped fields would show. The kills sent are 10 monsters
    // plus 2 bosses, 12, while the bosses are also told alone as 2.
    BattleResult::Lobby()->record = BattleResult::Record{
        .monsterKills = 10, .bossKills = 2, .healthbagsUsed = 3, .boomsUsed = 4, .score = 500, .superSkillCount = 1};
    CommonUtils::OnBattleResult(Type::Main, 1001, 42, static_cast<int8_t>(Msg::BattleOutcome::Win), {});
    const auto ended = TakeSent<DevServer::Wire::U2G_StageMainEnd>();
    ASSERT_EQ(ended.size(), 1U);
    const DevServer::Wire::StageCheatValue& told = ended[0].cheatValue;
    EXPECT_EQ(told.monsterKill, 12);
    EXPECT_EQ(told.bossKill, 2);
    EXPECT_EQ(told.healthNum, 3);
    EXPECT_EQ(told.bombNum, 4);
    EXPECT_EQ(told.score, 500);
    EXPECT_EQ(told.superSkill, 1);
    BattleResult::Lobby()->record.reset();
}

/// A lost main stage, day's challenge or tower floor leads the player on to what makes them stronger.
TEST_F(LobbyBattleTest, ALossLeadsOnwardOnlyWhereAStrongerHeroWouldWin)
{
    struct Case {
        Type type;
        Msg::BattleOutcome outcome;
        bool leadsOnward;
    };
    using enum Msg::BattleOutcome;
    for (const Case& c :
         {Case{Type::Main, Lose, true}, Case{Type::DailyChallenge, Lose, true}, Case{Type::Tower, Lose, true},
          Case{Type::Daily, Lose, false}, Case{Type::Challenge, Lose, false}, Case{Type::Tower, Win, false}}) {
        // Puts type and outcome into one number, so the lost and the won tower rows can be told
        // apart in a failure.
        SCOPED_TRACE(static_cast<int32_t>(c.type) * 10 + static_cast<int32_t>(c.outcome));
        // The flag would otherwise keep the true of an earlier row: Tower lost sets it just before
        // Daily lost expects false.
        BattleResult::Lobby()->challengeFailed = false;
        CommonUtils::OnBattleResult(c.type, 1001, 42, static_cast<int8_t>(c.outcome), {});
        EXPECT_EQ(BattleResult::Lobby()->challengeFailed, c.leadsOnward);
    }
}

/// After a lost stage the lobby opens the first menu of its row that is open, over whatever was on top, save the menus
/// that a loss must not open.
TEST_F(LobbyBattleTest, ALostStageLeadsToItsFirstOpenMenuInPlaceOfTheTopLayer)
{
    // Counts the requests to close the top layer, which shows whether the loss led anywhere.
    struct TopLayer final : WindowRequests {
        void CloseTopLayer() override { ++closed; }
        int closed = 0;
    };
    // A menu whose lock state the test sets and whose clicks it counts; a click stands for opening
    // it.
    struct Menu final : IUnlock {
        explicit Menu(bool isOpen) : isOpen(isOpen) {}
        bool IsUnlock() override { return isOpen; }
        void OnButtonClick() override { ++clicks; }
        bool isOpen;
        int clicks = 0;
    };
    auto installed = std::make_unique<TopLayer>();
    // Taken before the move, because the pointer is empty afterwards. The reference holds while
    // WindowLink keeps the object.
    TopLayer& link = *installed;
    WindowLink::Install(std::move(installed));
    // Stage 1001 lists menus 29 and 30, of which 29 is locked, so 30 is the first open one. Stage
    // 1002 lists only 10044, which is open but must not be opened by a loss.
    LoadTables(
        {{"MainMaps", "id,lose_jump\n1001,29 30\n1002,10044\n"}, {"MainMenu", "id,sys_type\n29,0\n30,0\n10044,0\n"}});
    const auto locked = std::make_shared<Menu>(false);
    const auto open = std::make_shared<Menu>(true);
    const auto quiet = std::make_shared<Menu>(true);
    UnlockManager& menus = UnlockManager::sharedInstance();
    menus.AddUnlockSystem(29, locked);
    menus.AddUnlockSystem(30, open);
    menus.AddUnlockSystem(10044, quiet);

    // The finished stage the server names picks the row whose menus are tried.
    Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = 1001}});
    CommonUtils::OnChallengeFailed();
    EXPECT_EQ(std::tuple(locked->clicks, open->clicks, link.closed), std::tuple(0, 1, 1));

    Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = 1002}});
    CommonUtils::OnChallengeFailed();
    // Nothing is opened, so nothing is closed either: the count stays at the 1 of the first loss.
    EXPECT_EQ(quiet->clicks, 0);
    EXPECT_EQ(link.closed, 1);
    // Drops the manager with the three menus registered here.
    UnlockManager::Destroy();
}

} // namespace
