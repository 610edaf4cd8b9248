/*
 * Checks which menus are open, what their buttons are told and in what order news is presented.
 * Conditions come from small tables, player data is set directly, and the server's part is played
 * by messages handed to Receive. MenuIsUnlock weighs a menu's main condition, its extra condition
 * and the server's switch, while the later fixtures ask CheckAdditionCond for the extra condition
 * alone. The fixtures create the managers that the conditions read before a test asks, and destroy
 * the unlock manager ahead of them.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/CompetitionWire.h"
#include "devserver/wire/FireExpansionWire.h"
#include "devserver/wire/LoopActivityWire.h"
#include "devserver/wire/ShopWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/login/LoginMode.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetMessageReg.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/shell/SceneNetHandlers.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMenu.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int32_t kDay = 86400;

/// A menu button that is unlocked when told to be, and records what it is shown as.
class FakeButton final : public IUnlock {
public:
    explicit FakeButton(bool unlocked = false) : unlocked(unlocked) {}

    // True means open: a button registered as unlocked gets true. The calls are kept in order, so
    // a test sees repeated and missing ones as well as the last state.
    void SetLockState(bool isUnlock) override { lockStates.push_back(isUnlock); }
    void ShowUnlock() override { ++shown; }
    bool IsUnlock() override { return unlocked; }

    bool unlocked;
    int shown = 0;
    std::vector<bool> lockStates;
};

/// Menus 1 to 3 are presented when they open; 4 is not. 5 waits for stage 1003, 6 for level 5, 7 for two days of
/// play, and 8 for a condition that no rule knows.
class UnlockManagerTest : public ManagerTest {
protected:
    UnlockManagerTest()
    {
        // Menu 9 has no main condition to meet but an extra one, sp_cond 5, which is answered from
        // the two fund tables and the claims the server reports.
        LoadTables({{"MainMenu", "id,unlock_type,unlock_value,show_tips,sp_cond\n"
                                 "1,0,0,1,0\n2,0,0,1,0\n3,0,0,1,0\n4,0,0,0,0\n5,1,1003,0,0\n6,2,5,0,0\n7,3,2,0,0\n"
                                 "8,9,0,0,0\n9,0,0,0,5\n"},
                    // The fund's free track 10 and paid track 11 have one step each, 101 and 102.
                    {"ActivityFund", "id,group_id,type\n10,1,0\n11,1,1\n"},
                    {"ActivityFundList", "id,fund_id,index,cond_id\n101,10,1,0\n102,11,1,0\n"}});
        NetActivityManager::Create();
        NetPlayer::Create();
        NetStage::Create();
        BindSceneNetHandlers(m_reg);
        // Records the mask's changes in order; their sequence tells whether a check found
        // something to present.
        Sig().Main.ShowMask.Add(this, [this](bool isShow) { masks.push_back(isShow); });
    }
    ~UnlockManagerTest() override
    {
        // The handlers go first, so that no message can reach a manager already destroyed. The
        // unlock manager follows, ahead of the activity, stage and player data it reads.
        m_reg.Dispose();
        UnlockManager::Destroy();
        NetActivityManager::Destroy();
        NetStage::Destroy();
        NetPlayer::Destroy();
    }

    static UnlockManager& unlocks() { return UnlockManager::sharedInstance(); }
    static PlayerData& player() { return NetPlayer::sharedInstance().playerData(); }

    // The test keeps a share of the button, so it can flip unlocked after registering and read
    // what was recorded.
    std::shared_ptr<FakeButton> Register(int32_t menuId, bool unlocked = false)
    {
        auto button = std::make_shared<FakeButton>(unlocked);
        unlocks().AddUnlockSystem(menuId, button);
        return button;
    }

    std::vector<bool> masks;

private:
    NetMessageReg m_reg;
};

TEST_F(UnlockManagerTest, AMenuOpensByItsMainConditionAndTheServersSwitch)
{
    GameTime::SetTimeZone(0);
    // A whole multiple of a day in time zone 0, so it is a midnight. The server time is one minute
    // later, which makes the day count depend on midnights passed and not on hours played.
    const int32_t midnight = 100 * kDay;
    GameTime::SetServerTime(midnight + 60);
    struct Case {
        int32_t finishedStage, level, created;
        std::vector<bool> menus5To8;
    };
    // A role made late in a day has played one day at the next midnight.
    const Case cases[] = {
        {1002, 4, midnight - 3600, {false, false, false, false}},
        {1003, 4, midnight - kDay, {true, false, false, false}},
        {1003, 5, midnight - kDay - 3600, {true, true, true, false}},
        {1004, 60, midnight - 9 * kDay, {true, true, true, false}},
    };
    // Stage and level open a menu on reaching the value itself: 1003 and 5 are enough. For the
    // days, a role made exactly one day before midnight has played one, too few for menu 7. One
    // made an hour earlier has passed two midnights, though barely 25 hours have gone by.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created - midnight);
        NetStage::sharedInstance().historyFinishStageId = c.finishedStage;
        player().level = c.level;
        player().createRoleTime = c.created;
        std::vector<bool> open;
        for (int32_t menu = 5; menu <= 8; ++menu) {
            open.push_back(unlocks().MenuIsUnlock(menu));
        }
        EXPECT_EQ(open, c.menus5To8);
    }
    EXPECT_FALSE(unlocks().MenuIsUnlock(99)) << "no row";

    // The last case left stage 1004 and level 60, so both menus are open by their conditions and
    // the server's switch alone closes them.
    Receive(Wire::G2U_MainMenuClose{.list = {5, 6}});
    EXPECT_FALSE(unlocks().MenuIsUnlock(5));
    EXPECT_FALSE(unlocks().MenuIsUnlock(6));
    Receive(Wire::G2U_MainMenuOpen{.list = {5}});
    EXPECT_TRUE(unlocks().MenuIsUnlock(5));
    // An error for a menu closes it like the close message does: 5 was open just before.
    Receive(Wire::G2U_MainMenuError{.id = 5, .result = -1});
    EXPECT_FALSE(unlocks().MenuIsUnlock(5));
    // A new login forgets the switches.
    unlocks().Init();
    EXPECT_TRUE(unlocks().MenuIsUnlock(6));
}

TEST_F(UnlockManagerTest, TheServersSwitchShowsOnARegisteredButtonAtOnce)
{
    // The recorded states follow the four events: true on registering, false on the close, true on
    // the open, and false on the last open, because the server's switch cannot open a button whose
    // own condition no longer holds.
    const auto button = Register(4, true);
    Receive(Wire::G2U_MainMenuClose{.list = {4}});
    Receive(Wire::G2U_MainMenuOpen{.list = {4}});
    button->unlocked = false;
    Receive(Wire::G2U_MainMenuOpen{.list = {4}});
    EXPECT_THAT(button->lockStates, ElementsAre(true, false, true, false));
    EXPECT_TRUE(unlocks().GetSystemUnlockState(4)) << "the seen state is only the check's";
}

TEST_F(UnlockManagerTest, RegisteringShowsTheStateWithoutPresentingIt)
{
    const auto open = Register(1, true);
    const auto closed = Register(2);
    // There is no row 99, so this button is told no state and is not kept, even though it calls
    // itself unlocked.
    const auto unknown = Register(99, true);
    EXPECT_THAT(open->lockStates, ElementsAre(true));
    EXPECT_THAT(closed->lockStates, ElementsAre(false));
    EXPECT_THAT(unknown->lockStates, IsEmpty());
    EXPECT_EQ(open->shown, 0);
    EXPECT_FALSE(unlocks().GetMenu(99));
    EXPECT_TRUE(unlocks().GetSystemUnlockState(1));
    EXPECT_FALSE(unlocks().GetSystemUnlockState(2));

    // Removing takes the button away but not the state last seen for its menu; Clear forgets that
    // as well.
    unlocks().RemoveUnlockSystem(1);
    EXPECT_FALSE(unlocks().GetMenu(1));
    EXPECT_TRUE(unlocks().GetSystemUnlockState(1)) << "the last state seen stays";
    unlocks().Clear();
    EXPECT_FALSE(unlocks().GetSystemUnlockState(1));
}

TEST_F(UnlockManagerTest, TheCheckPresentsOneThingAtATimeAndThenLetsTheGuidesGo)
{
    const auto first = Register(1);
    const auto second = Register(2);
    const auto quiet = Register(4);
    const auto already = Register(3, true);
    unlocks().CheckSystemUnlock();
    EXPECT_THAT(masks, IsEmpty()) << "nothing runs before the lobby is ready";

    unlocks().UI_Init = true;
    // Switched off beforehand, so that finding the guides on at the end proves that the check
    // turned them on.
    GuideSystem::sharedInstance().SetIsOn(false);
    first->unlocked = second->unlocked = quiet->unlocked = true;
    // A level shown of 1 against a reached level of 2 is a level-up still to be presented.
    player().curLv = 2;
    player().level = 1;

    struct Step {
        int firstShown, secondShown;
        std::vector<bool> quietStates;
        bool unlocking;
    };
    const Step steps[] = {
        // A level-up comes before any menu, and is presented until the level shown catches up.
        {0, 0, {false}, true},        {1, 0, {false}, true},        {1, 1, {false}, true},
        {1, 1, {false, true}, false}, {1, 1, {false, true}, false},
    };
    int checks = 0;
    // The first check presents the level-up, the second and third one menu each, in the order of
    // their ids. The fourth finds nothing to present: menu 4 has show_tips 0, so its button is
    // simply told true. The fifth changes nothing.
    for (const Step& step : steps) {
        SCOPED_TRACE(checks);
        unlocks().CheckSystemUnlock();
        ++checks;
        // Stands in for the level-up's presentation coming to its end; without it the next check
        // would have the same level-up before it.
        player().level = player().curLv;
        EXPECT_EQ(first->shown, step.firstShown);
        EXPECT_EQ(second->shown, step.secondShown);
        EXPECT_EQ(quiet->lockStates, step.quietStates);
        EXPECT_EQ(unlocks().IsUnlocking, step.unlocking);
    }
    // The one entry is from registering. A presented menu gets ShowUnlock from the check and no
    // SetLockState.
    EXPECT_THAT(first->lockStates, ElementsAre(false)) << "its unlock window shows it open";
    EXPECT_THAT(already->lockStates, ElementsAre(true)) << "nothing changed for it";
    // Each check puts the mask up and takes it down again only if nothing is presented. The first
    // three leave it up, one entry each, and the last two add true and false, which makes 3 + 4 =
    // 7.
    EXPECT_THAT(masks, ElementsAre(true, true, true, true, false, true, false));
    EXPECT_TRUE(GuideSystem::sharedInstance().IsOn());

    // A menu whose condition ends is shown locked again, without a presentation.
    quiet->unlocked = false;
    unlocks().CheckSystemUnlock();
    EXPECT_THAT(quiet->lockStates, ElementsAre(false, true, false));
    EXPECT_EQ(first->shown + second->shown, 2);
}

TEST_F(UnlockManagerTest, AFundMenuStaysWhileAnyStepOfItsTracksIsUnclaimed)
{
    struct Case {
        std::vector<Wire::ActivityFundInfo> claimed;
        bool open;
    };
    // A claim is a track's id with a bit mask of its steps, where the step with index 1 is the
    // lowest bit. With one step per track, 0b1 claims a whole track, and the menu closes only once
    // both are claimed.
    const Case cases[] = {
        {{}, true},
        {{{10, 0b1}}, true},
        {{{11, 0b1}}, true},
        // The claims are kept under the tracks' ids, never under the steps'.
        {{{101, 0b1}, {102, 0b1}}, true},
        {{{10, 0b1}, {11, 0b1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claimed.size());
        Receive(Wire::G2U_ActivityFundInfo{.list = c.claimed});
        EXPECT_EQ(unlocks().MenuIsUnlock(9), c.open);
    }
}

TEST_F(UnlockManagerTest, ACollapsedBarIsTheDefault)
{
    EXPECT_TRUE(unlocks().IsMenuHideByType(4));
    unlocks().SetMenuShowAllByType(4, false);
    EXPECT_FALSE(unlocks().IsMenuHideByType(4));
    // Init puts a bar that was opened back to collapsed, as it also drops the server's switches.
    unlocks().Init();
    EXPECT_TRUE(unlocks().IsMenuHideByType(4));
}

/// Menu 9 shows the rotating activity, whose loop 2 pauses 100 s before loop 3.
class UnlockRotatingActivityTest : public ManagerTest {
protected:
    UnlockRotatingActivityTest()
    {
        LoadTables({{"MainMenu", "id,sp_cond\n9,10\n"}, {"LoopActivity", "id,nextTime,next_id\n2,100,3\n"}});
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
        NetLoopActivity::Create();
    }
    ~UnlockRotatingActivityTest() override
    {
        UnlockManager::Destroy();
        NetLoopActivity::Destroy();
    }

    static constexpr int32_t kNow = 1'700'000'000;
};

TEST_F(UnlockRotatingActivityTest, TheMenuWaitsOutThePauseAndThenMovesToTheNextLoop)
{
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    const auto menu = DBConfig::MainMenu::Get(9);
    EXPECT_TRUE(unlocks.CheckAdditionCond(menu)) << "no activity known yet";
    struct Case {
        int32_t sinceEnd;
        bool open;
        int32_t loop;
    };
    for (const Case c : {Case{-5, true, 2}, Case{0, false, 2}, Case{50, false, 2}, Case{100, false, 3}}) {
        SCOPED_TRACE(c.sinceEnd);
        // The clock stands still and the loop's end moves instead: -5 puts it five seconds ahead,
        // 0 exactly at the present, which already counts as over. At 100 the pause of loop 2 has
        // just run out, so the loop moves on to 3, though the menu is still closed.
        Receive(Wire::G2U_LoopActivityInfo{2, kNow - c.sinceEnd});
        EXPECT_EQ(unlocks.CheckAdditionCond(menu), c.open);
        EXPECT_EQ(NetLoopActivity::sharedInstance().activityLoopInfo()->m_loop, c.loop);
    }
}

/// Menus that open on a condition of their own, asked at a server time set here.
class MenuConditionsTest : public ManagerTest {
protected:
    MenuConditionsTest()
    {
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
    }
    // Leaves out the main condition and the server's switch, which is why the tables below can do
    // without unlock_type and unlock_value.
    static bool Open(int32_t menu)
    {
        return UnlockManager::sharedInstance().CheckAdditionCond(DBConfig::MainMenu::Get(menu));
    }

    static constexpr int32_t kNow = 1'700'000'000;
};

/// Menu 3 stays while goods 5 can be bought, twice for money, once free and once for an advert; menu 4's goods 6 are
/// never sold out. Menu 7 shows group 1's competition, whose sign-up lasts an hour.
class GoodsAndCompetitionMenusTest : public MenuConditionsTest {
protected:
    GoodsAndCompetitionMenusTest()
    {
        LoadTables({{"MainMenu", "id,sp_cond,sp_value\n3,3,5\n4,3,6\n7,7,1\n"},
                    {"Shop", "id,cost_num,free_num,ad_num\n5,2,1,1\n6,-1,0,0\n"},
                    {"Competition", "id,group,competitiontype\n11,1,1\n"},
                    {"CompetitionType", "id,joinTime,continueTime,endTime\n1,3600,7200,9000\n"}});
        NetShop::Create();
        NetCompetition::Create();
    }
    ~GoodsAndCompetitionMenusTest() override
    {
        UnlockManager::Destroy();
        NetCompetition::Destroy();
        NetShop::Destroy();
    }
};

TEST_F(GoodsAndCompetitionMenusTest, AGoodsMenuStaysUntilTheyAreSoldOutAndACompetitionsUntilItsSignUpEnds)
{
    EXPECT_TRUE(Open(3)) << "never bought";
    // Goods 5 can be had 2 + 1 + 1 = 4 times, so three purchases leave one and the fourth sells
    // them out. Goods 6 have a cost_num of -1, which means no limit, and a hundred purchases do
    // not close menu 4. The first pair is spelled out to give the list its type.
    for (const auto [bought, open] : {std::pair(3, true), {4, false}}) {
        Receive(Wire::G2U_ShopGoodsInfo{
            .normal = {{.cfgId = 5, .buyCount = static_cast<uint16_t>(bought)}, {.cfgId = 6, .buyCount = 100}}});
        EXPECT_EQ(Open(3), open) << bought;
        EXPECT_TRUE(Open(4));
    }
    // Sign-up began 3599 s ago and lasts 3600, so one second is left. At kNow + 1 the full hour is
    // over and the menu closes, even though continueTime and endTime are longer.
    Receive(Wire::G2U_Competition{{{.cfgId = 11, .beginTime = kNow - 3599}}});
    EXPECT_TRUE(Open(7));
    GameTime::SetServerTime(kNow + 1);
    EXPECT_FALSE(Open(7)) << "its sign-up is over";
}

/// Menu 6 shows the fire packs of the cycle under way, at its indexes 1 and 3; menu 8 is a guest's.
class FirePackAndGuestMenusTest : public MenuConditionsTest {
protected:
    FirePackAndGuestMenusTest()
    {
        // Group 1 has rows 1 and 2, at indexes 1 and 3, while row 3 belongs to group 2. The claims
        // sent below name the index, so their 3 means row 2 here.
        LoadSampleTables({{"MainMenu", "id,sp_cond\n6,6\n8,11\n"},
                          {"FireExpansion", "id,group,index,finishTime,nextTime,next_group\n1,1,1,3000,1000,2\n"
                                            "2,1,3,3000,1000,2\n3,2,1,3000,1000,1\n"}});
        NetFireExpansion::Create();
        // Its settings, which these menus do not read, are missing here.
        NetReconnector::Create();
        log.Take("config 'Global' does not exist");
    }
    ~FirePackAndGuestMenusTest() override
    {
        UnlockManager::Destroy();
        NetReconnector::Destroy();
        NetFireExpansion::Destroy();
    }
};

TEST_F(FirePackAndGuestMenusTest, TheFirePacksMenuStaysWhileAPackHasADayToClaimAndTheGuestsIsAGuestsAlone)
{
    struct Case {
        std::vector<Wire::FireExpansion> claimed;
        bool open;
    };
    // Each pack has three days, one bit for each. 0b011 leaves the third day of the pack at index
    // 3 to claim, so the menu stays; with 0b111 on both packs nothing is left. A pack without an
    // entry counts as unclaimed.
    const Case cases[] = {
        {{}, true},
        {{{1, 0b111}}, true},
        {{{1, 0b111}, {3, 0b011}}, true},
        {{{1, 0b111}, {3, 0b111}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claimed.size());
        Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kNow, .info = c.claimed});
        EXPECT_EQ(Open(6), c.open);
    }

    using enum GameServerAccountType;
    for (const auto [type, open] : {std::pair(Guest_Android, true), {Guest_iOS, true}, {Facebook_Android, false}}) {
        NetReconnector::sharedInstance()->SetAccountType(static_cast<int32_t>(type));
        EXPECT_EQ(Open(8), open) << EnumName(type);
    }
}

} // namespace
