/*
 * Checks the windows around partner battles: the ladder of a single partner's fights, the result
 * shown afterwards, and the choice of up to three partners for a boss-rush battle. Each test first
 * puts the game into a state through server messages, and in places through replaced tables, then
 * opens the window afresh, taps it, and looks at both the scene and the requests sent. State must
 * arrive before the window opens, which is why the helpers close, settle and reopen. Requests are
 * taken as they are read, so a later check counts just what came after it.
 */
#include "devserver/wire/BossRushWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/RoleWire.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/BossRushMessages.h"
#include "game/tables/combat/Skill.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/modes/PartnerFightWindows.h"
#include "game/ui/modes/SelectPartnerWindow.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include <array>
#include <fmt/format.h>

namespace TansyGame {
namespace {

using DevServer::Wire::G2U_RolePartnerInfo;

/// The sample partners: Fern (1) with a ladder of six battles, the n-th at partner level n, the second teaching the
/// skill that her first becomes; Shade (2) and Hoot (3).
class PartnerFightWindows : public Testing::BattleWindowTest {
protected:
    PartnerFightWindows()
    {
        SceneObjectPool::sharedInstance();
        NetPlayer::Create();
        NetStage::Create();
        NetRole::Create();
        RedPointSystem::Create();
    }

    // The list holds Fern alone. The number of battles won travels in changeLv, and the next
    // battle is the one after it.
    void Fern(uint16_t level, uint16_t won)
    {
        Receive(G2U_RolePartnerInfo{.list = {{.cfgId = 1, .lv = level, .changeLv = won}}});
    }
    // Closing first makes the window read the partner again on opening, so a test calls Fern
    // before this. The argument 1 is Fern's id, the partner whose ladder is shown.
    Ref<PartnerFightWindow> OpenLadder()
    {
        manager->Close(WindowIDsStatic::PartnerFightWindow());
        Settle();
        return Open(WindowIDsStatic::PartnerFightWindow(), int32_t{1}).As<PartnerFightWindow>();
    }
    // The index is a place from 1 to 4 within the block on show and not the number of a battle:
    // when the block starts at 5, battle 6 is on panel 2.
    static std::string Panel(int32_t index) { return "PartnerFightWindow/Level" + std::to_string(index); }
};

TEST_F(PartnerFightWindows, TheLadderShowsTheBlockOfFourThatHoldsTheNextBattle)
{
    struct Case {
        uint16_t level, won;
        int32_t first;
        /// The panel that the model stands on, or 0.
        int32_t model;
        bool fight;
    };
    // The next battle is won + 1 and blocks start at 1, 5 and so on. With 5 won the next is battle
    // 6, in the block from 5 and on its second panel; with 4 won it is battle 5, which opens a new
    // block. The fight is offered when the partner's level reaches the battle's number, so level 4
    // may fight battle 4 and level 3 may not.
    for (const Case& c :
         {Case{6, 5, 5, 2, true}, Case{4, 4, 5, 1, false}, Case{4, 3, 1, 4, true}, Case{3, 3, 1, 4, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", won " << c.won);
        Fern(c.level, c.won);
        const Ref<PartnerFightWindow> window = OpenLadder();
        EXPECT_EQ(TextOf(Panel(1) + "/level"), "Battle " + std::to_string(c.first));
        // This has to stop the test when it fails, since the lines after it reach through the
        // model.
        ASSERT_TRUE(window->roleModel());
        EXPECT_EQ(window->roleModel()->transform()->parent(), Node(Panel(c.model) + "/roleNode"));
        EXPECT_TRUE(window->roleModel()->activeSelf());
        EXPECT_EQ(Exists("PartnerFightWindow/BtnFight"), c.fight);
        for (int32_t panel = 1; panel < c.model; ++panel) {
            EXPECT_TRUE(Exists(Panel(panel) + "/finish")) << "battle " << c.first + panel - 1 << " is won";
        }
    }
    // This reads the window as the last case left it: level 3 with 3 won, where panel 4 holds
    // battle 4 and is still locked. Reordering the cases would change what stands here.
    EXPECT_EQ(TextOf(Panel(4) + "/lockText"), "Needs partner level 4");
    Screenshot("partner_fight_ladder");

    // The model goes back when the window closes.
    const Ref<PartnerFightWindow> window = Node("PartnerFightWindow")->GetComponent<PartnerFightWindow>();
    // The reference taken above is what lets the window still be asked about its model after it
    // has closed.
    manager->Close(WindowIDsStatic::PartnerFightWindow());
    Settle();
    EXPECT_FALSE(window->roleModel());
}

TEST_F(PartnerFightWindows, TheTopOfTheLadderIsAllWonAndOffersNoFight)
{
    // The server's count past the last battle steps back to it.
    Fern(6, 7);
    const Ref<PartnerFightWindow> window = OpenLadder();
    // Having reached the top, the ladder shows the last four battles, 3 to 6, and not a block
    // counted from 1 or 5, so no panel is left without a battle.
    EXPECT_TRUE(window->data()->isMaxChalengeLv());
    EXPECT_EQ(TextOf(Panel(1) + "/level"), "Battle 3");
    EXPECT_EQ(TextOf(Panel(4) + "/level"), "Battle 6");
    for (int32_t panel = 1; panel <= 4; ++panel) {
        EXPECT_TRUE(Exists(Panel(panel) + "/finish"));
    }
    EXPECT_FALSE(Exists("PartnerFightWindow/BtnFight"));
    EXPECT_FALSE(window->roleModel()->activeSelf()) << "no battle to stand on";

    // Six won and no seventh: the block after the top is all won, and the button, shown by the last next battle that
    // had a row, says why there is nothing to fight.
    Fern(6, 5);
    // This opening is needed for its effect on the button. The one before it hid the button, and
    // battle 6, which has a row, brings it back, so that it can be tapped once six are won.
    OpenLadder();
    Fern(6, 6);
    OpenLadder();
    // With six won the next battle would be 7, on panel 3 of the block from 5. It has no row, and
    // its panel shows the mark of a won battle all the same.
    EXPECT_TRUE(Exists(Panel(3) + "/finish"));
    Tap("PartnerFightWindow/BtnFight");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Soon");
    EXPECT_TRUE(TakeSent<DevServer::Wire::U2G_RolePartnerChangeBegin>().empty());
}

TEST_F(PartnerFightWindows, FightAsksForTheNextBattle)
{
    // Level 1 with nothing won is the lowest state that offers a fight, as battle 1 asks for level
    // 1.
    Fern(1, 0);
    OpenLadder();
    Tap("PartnerFightWindow/BtnFight");
    const auto sent = TakeSent<DevServer::Wire::U2G_RolePartnerChangeBegin>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, 1);
    // The resume record is named by a user that this test never logged in.
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(PartnerFightWindows, TheResultShowsTheRewardOfTheBattleJustWon)
{
    struct Case {
        uint16_t won;
        int32_t result;
        bool item, skill;
    };
    // Battle 1 gives 10 manuals, battle 2 teaches a skill. The window opened again after other results lists the
    // reward of the battle just won alone.
    for (const Case& c :
         {Case{1, 1, true, false}, Case{2, 1, false, true}, Case{2, 0, false, false}, Case{1, 1, true, false}}) {
        SCOPED_TRACE(testing::Message() << "won " << c.won << ", result " << c.result);
        // The count won also serves as the level, which is just enough for the battle that was
        // won.
        Fern(c.won, c.won);
        manager->Close(WindowIDsStatic::PartnerFightResultWindow());
        Settle();
        // The list carries the result first, where 1 is a win, and then the partner's id. The
        // battle is not passed, so the window has to find it from Fern's count of wins.
        Open(WindowIDsStatic::PartnerFightResultWindow(), OrvenKit::List<int32_t>{c.result, 1});
        EXPECT_EQ(Exists("PartnerFightResultWindow/Win"), c.result == 1);
        EXPECT_EQ(Exists("PartnerFightResultWindow/Lose"), c.result != 1);
        EXPECT_EQ(Exists("PartnerFightResultWindow/ItemList/#1"), c.item);
        EXPECT_EQ(Exists("PartnerFightResultWindow/SkillNode"), c.skill);
        if (c.item) {
            // The first case and the last are the same, and a row left over from the earlier
            // opening would show up here as a second item.
            EXPECT_FALSE(Exists("PartnerFightResultWindow/ItemList/#2"));
            EXPECT_EQ(TextOf("PartnerFightResultWindow/ItemList/#1/Num"), "10");
        }
        if (c.skill) {
            // The expected name comes from the skill table, group 1004 at level 1, so rewording
            // the skill does not break the test.
            EXPECT_EQ(TextOf("PartnerFightResultWindow/SkillName"),
                      DBConfig::Language::GetString(DBConfig::Skill::GetSkillByGroupAndLevel(1004, 1)->Name));
            Screenshot("partner_fight_result");
        }
    }
}

// -- The choice of partners for a boss-rush battle --------------------------------------------------------------------

constexpr std::string_view kBoss = "id,challenge_num\n1,3\n";

/// Boss 1 has three free attempts a day; two attempts may be bought, at the prices of the case.
class SelectPartnerWindows : public Testing::BattleWindowTest {
protected:
    SelectPartnerWindows()
    {
        SceneObjectPool::sharedInstance();
        Create();
    }
    ~SelectPartnerWindows() override { NetBossRush::Destroy(); }

    // Kept apart from the constructor because a restart with other tables needs all of this done
    // again.
    void Create()
    {
        NetPlayer::Create();
        NetStage::Create();
        NetRole::Create();
        NetBossRush::Create();
        RedPointSystem::Create();
        // The levels do not follow the ids: Shade has the highest, so her place at the end of the
        // list in the tests below cannot come from a low level.
        Receive(G2U_RolePartnerInfo{.list = {{.cfgId = 1, .lv = 1}, {.cfgId = 2, .lv = 3}, {.cfgId = 3, .lv = 2}}});
    }
    // The prices are one text with a space between them, the first for the day's first purchase.
    // An empty text leaves no price at all. The Global table also sets the limit of two purchases
    // a day.
    void Prices(std::string_view prices)
    {
        RestartWith({}, {{"BossRush", std::string(kBoss)},
                         {"Global", "id,clint_value_1,clint_value_2\nBossRushBuyNum,2,\nBossRushBuyCost,," +
                                        std::string(prices) + "\n"}});
        // The connection comes before Create, which ends by receiving the partners.
        Connect();
        Create();
    }
    /// Opens the window for boss 1 with `used` of its attempts used today, and the day's record.
    Ref<SelectPartnerWindow> OpenFor(uint8_t used, uint8_t bought, std::vector<DevServer::Wire::BossRushRole> roles)
    {
        // The day's record comes from the server's message while the attempts used come with the
        // boss passed to the window, so the two are set separately, both before the window opens.
        Receive(DevServer::Wire::G2U_BossRushInfo{.role = std::move(roles), .buyCount = bought});
        auto boss = MakeShared<Msg::BossRushInfo>();
        boss->m_type = 1;
        boss->m_mapCfgId = 11;
        boss->m_count = used;
        manager->Close(WindowIDsStatic::SelectPartnerWindow());
        Settle();
        return Open(WindowIDsStatic::SelectPartnerWindow(), boss).As<SelectPartnerWindow>();
    }
    // Gives one inner list for each start request, in the order sent. A request without partners
    // is an empty inner list, which is different from no request at all.
    std::vector<std::vector<int32_t>> Begun()
    {
        std::vector<std::vector<int32_t>> roles;
        for (const auto& sent : TakeSent<DevServer::Wire::U2G_BossRushStageBegin>()) {
            roles.push_back(sent.role);
        }
        return roles;
    }
};

TEST_F(SelectPartnerWindows, PickUpToThreePartnersThatHaveNotFoughtTheBossRush)
{
    Prices("50");
    const Ref<SelectPartnerWindow> window = OpenFor(1, 0, {{.roleId = 2, .count = 1}});
    // The checks below index the list and tap its third row, so a different size has to end the
    // test here.
    ASSERT_EQ(window->roleList().size(), 3U);
    EXPECT_EQ(window->roleList()[2]->id(), 2) << "Shade has fought, and comes last";
    EXPECT_TRUE(Exists("SelectPartnerWindow/Partners/#3/lockGo"));
    EXPECT_EQ(TextOf("SelectPartnerWindow/Count"), "Left today: 2/3");
    EXPECT_FALSE(Exists("SelectPartnerWindow/Price")) << "free attempts are left";

    // Shade is tapped first on purpose: were she accepted, she would take the first slot and the
    // others would move along.
    Tap("SelectPartnerWindow/Partners/#3");
    Tap("SelectPartnerWindow/Partners/#1");
    Tap("SelectPartnerWindow/Partners/#2");
    EXPECT_EQ(window->selectedRoles(), (std::array<int32_t, 3>{1, 3, 0})) << "Shade cannot be picked";
    EXPECT_TRUE(Exists("SelectPartnerWindow/Partners/#1/selected"));
    EXPECT_TRUE(Exists("SelectPartnerWindow/Slots/#2/Icon"));
    EXPECT_FALSE(Exists("SelectPartnerWindow/Slots/#3/Icon"));
    Screenshot("select_partner");

    // Taken out of the first slot, a partner goes back into the first empty one.
    Tap("SelectPartnerWindow/Slots/#1");
    EXPECT_EQ(window->selectedRoles(), (std::array<int32_t, 3>{0, 3, 0}));
    // These ids belong to none of the partners in the list, so the slots are tested by themselves.
    // 7 fills the first gap, 8 the third slot, and 9 is dropped without pushing anyone out.
    window->SelectedRole(7);
    window->SelectedRole(8);
    window->SelectedRole(9);
    EXPECT_EQ(window->selectedRoles(), (std::array<int32_t, 3>{7, 3, 8})) << "a fourth finds no slot";

    // With a slot empty, the start asks first, and then goes with the partners in slot order.
    window->SelectedRole(8);
    // Naming 8 a second time took it out again, so the slots stand at 7, 3 and 0. The request
    // further down carries 7 and 3, without the 0 of the empty slot.
    Tap("SelectPartnerWindow/BtnStart");
    EXPECT_TRUE(Begun().empty());
    EXPECT_EQ(TextOf("ConfirmWindow/TipsContent"), "Some places are still empty. Start anyway?");
    Tap("ConfirmWindow/BtnYes");
    RunSeconds(0.5);
    EXPECT_EQ(Begun(), (std::vector<std::vector<int32_t>>{{7, 3}}));
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(SelectPartnerWindows, APartnerWithoutAFirstSkillWearsNoSkillBadge)
{
    // Fern's first skill is none; Shade and Hoot keep theirs.
    RestartWith({}, {{"BossRush", std::string(kBoss)},
                     {"PartnerMain", "id,type,value,role_id,partner_des,dec,base_skill1,base_skill2,show_skill1,"
                                     "show_skill2,pvp_type\n"
                                     "1,0,0,301,3625311,3625321,0,1003,1004,1003,1\n"
                                     "2,1,1001,302,3625312,3625322,1005,1006,1004,1006,1\n"
                                     "3,2,0,303,3625313,3625323,1003,1005,1006,1005,1\n"}});
    Connect();
    Create();
    const Ref<SelectPartnerWindow> window = OpenFor(0, 0, {});
    ASSERT_EQ(window->roleList().size(), 3U);
    for (int32_t i = 0; i < 3; ++i) {
        // The partner is read from the window's own list, so the test does not depend on how the
        // rows are sorted. The list counts from 0 and the scene rows from 1.
        const int32_t partner = window->roleList()[i]->id();
        SCOPED_TRACE(partner);
        EXPECT_EQ(Exists(fmt::format("SelectPartnerWindow/Partners/#{}/skill_bg", i + 1)), partner != 1);
    }
}

// Empty slots bring up the question when someone could still fill them. Here all three have
// fought, so the selection counts as complete with nobody in it, and the start goes out at once.
TEST_F(SelectPartnerWindows, EveryPartnerUsedStartsWithoutAsking)
{
    Prices("50");
    const Ref<SelectPartnerWindow> window =
        OpenFor(0, 0, {{.roleId = 1, .count = 1}, {.roleId = 2, .count = 1}, {.roleId = 3, .count = 2}});
    Tap("SelectPartnerWindow/Partners/#1");
    EXPECT_EQ(window->selectedRoles(), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_TRUE(window->CheckSelectedRoleMaxNum());
    Tap("SelectPartnerWindow/BtnStart");
    EXPECT_FALSE(Exists("ConfirmWindow"));
    // The expected value is one request with an empty list of partners, not an absence of
    // requests.
    EXPECT_EQ(Begun(), (std::vector<std::vector<int32_t>>{{}}));
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(SelectPartnerWindows, TheDaysPurchasesCountOnlyOnceTheFreeAttemptsAreUsed)
{
    struct Case {
        std::string_view prices;
        uint8_t used, bought;
        std::string count;
        /// The price badge's count, or empty when it is hidden.
        std::string price;
        /// What the start does: "free", "ask" or a tip.
        std::string start;
    };
    const std::string noneLeft = "No attempt is left to buy today.";
    // In the first two cases both purchases are spent, yet the start is free because attempts
    // remain: 3 - 1 = 2. In the third the second purchase is due while one price is listed, and
    // that price, 50, applies again. In the last nothing has been bought, but without a price
    // there is nothing to buy.
    for (const Case& c : {
             Case{"50", 1, 2, "Left today: 2/3", "", "free"},
             Case{"50", 2, 2, "Left today: 1/3", "", "free"},
             Case{"50", 3, 1, "", "50", "ask"},
             Case{"50 100", 3, 0, "", "50", "ask"},
             Case{"50", 3, 2, noneLeft, "", noneLeft},
             Case{"", 3, 0, noneLeft, "", noneLeft},
         }) {
        // The counts are widened to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << "prices " << c.prices << ", used " << int{c.used} << ", bought "
                                        << int{c.bought});
        // The restart in every case also clears what the one before left behind. This matters for
        // the two "ask" cases in a row: the first is given diamonds, and the second has to begin
        // without any.
        Prices(c.prices);
        // All three partners have fought, so the start does not ask about empty places, and a
        // ConfirmWindow seen below is the one about buying.
        OpenFor(c.used, c.bought, {{.roleId = 1, .count = 1}, {.roleId = 2, .count = 1}, {.roleId = 3, .count = 1}});
        EXPECT_EQ(TextOf("SelectPartnerWindow/Count"), c.count);
        EXPECT_EQ(Exists("SelectPartnerWindow/Price"), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(TextOf("SelectPartnerWindow/Price/CostCount"), c.price);
        }
        Tap("SelectPartnerWindow/BtnStart");
        if (c.start == "free") {
            EXPECT_EQ(Begun().size(), 1U);
            log.Take(BattleCache::kNoUserLine);
        } else if (c.start == "ask") {
            // The number is what is left before this purchase: with one bought it reads 1/2, with
            // none 2/2. The 2 matches the limit set in Prices.
            EXPECT_EQ(TextOf("ConfirmWindow/TipsContent"),
                      fmt::format("Buy one more attempt? Purchases left today: {}/2", 2 - c.bought));
            // Without the diamonds the purchase offers ways to get them, and nothing starts; with them it starts.
            Tap("ConfirmWindow/BtnYes");
            EXPECT_TRUE(Begun().empty());
            // What the refused purchase opened is closed first, so that the next taps reach the
            // window that is opened again.
            manager->CloseLast();
            Settle();
            // An amount of 100 covers the price of 50 that both cases show.
            Receive(DevServer::Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 100}}});
            OpenFor(c.used, c.bought,
                    {{.roleId = 1, .count = 1}, {.roleId = 2, .count = 1}, {.roleId = 3, .count = 1}});
            Tap("SelectPartnerWindow/BtnStart");
            Tap("ConfirmWindow/BtnYes");
            // A single yes both buys the attempt and starts the battle, without a second tap on
            // the start button.
            EXPECT_EQ(Begun().size(), 1U);
            log.Take(BattleCache::kNoUserLine);
        } else {
            ASSERT_TRUE(Exists("RollUpTipsWindow/Desc"));
            EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), c.start);
            EXPECT_TRUE(Begun().empty());
        }
    }
}

} // namespace
} // namespace TansyGame
