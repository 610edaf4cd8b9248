/*
 * Drives the partner roster, the growth page and the battle ladder through a window built from a
 * small template and tables of its own, and checks what they show and what they send. The fixture
 * opens the window and records the roster's callbacks. A test then receives server messages
 * through Own and Hold, calls Show on a widget, lets it settle and reads or taps nodes by path.
 * Show has to be called again after a message where a test wants the new state on screen. Requests
 * that a tap caused are collected with TakeSent.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/RoleWire.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/images/Image.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/growth/PartnerWidgets.h"

namespace TansyGame {
namespace {

using DevServer::Wire::G2U_ItemList;
using DevServer::Wire::G2U_RolePartnerInfo;
using DevServer::Wire::U2G_RolePartnerLvUp;
using DevServer::Wire::U2G_RolePartnerUpStar;

// The node names given here are the first parts of the paths in the tests. Roster and Grow have
// the same place, and Grow starts inactive, so the two do not cover each other until a test calls
// Show on the growth page.
constexpr std::string_view kCells = R"(
use "ui"
local partners = require "partnercells"
template("UI/Window/Prefabs/PartnerCells", box "PartnerCells" {
    component "CommonBgWindow" {},
    partners.roster "Roster" {at = "top", pos = {0, -40}},
    partners.growth "Grow" {at = "top", pos = {0, -40}, active = false},
    row "Ladder" {
        size = {1000, 420}, at = "bottom", pos = {0, 40}, spacing = 20,
        partners.fight "Fight1" {}, partners.fight "Fight2" {}, partners.fight "Fight3" {},
    },
})
template("UI/Window/Prefabs/GetWayProbe", box "GetWayProbe" {component "CommonBgWindow" {}})
)";

/// Partner 9 is hidden; 10 has levels 1 to 3, the second a break-through that also costs item 102, and its third
/// asks for 6 stars; it has stars 1 to 7 and battles 1 to 3, the third at partner level 5. Partner 11 has one level.
/// Item 101 has no way to get it, and item 102 has two.
class PartnerWidgets : public Testing::BattleWindowTest {
protected:
    // The order matters: templates and tables go in first, then the connection and NetRole, and
    // the window is opened last, when the data its widgets read is there.
    PartnerWidgets()
    {
        // A table is text whose first line names the columns. In base_prop a semicolon parts the
        // properties and a space parts a property from its value, so "2 5" gives property 2 the
        // value 5. A zero in a cost column means that there is no such cost.
        RestartWith(
            {{"templates/partnercells.lua", std::string(kCells)}},
            {{"PartnerMain", "id,type,if_hide,role_id,base_skill1,base_skill2,dec\n"
                             "9,0,1,1,901,902,0\n10,2,0,1,901,902,1000481\n11,0,0,1,901,902,0\n"},
             {"PartnerLevel", "id,partner_mainid,level,if_break,base_prop,star_level,star_limitTips,cost_item,"
                              "cost_itemNum,cost_item2,cost_itemNum2\n"
                              "1001,10,1,0,1 10;2 5;1 99,0,0,101,3,0,0\n"
                              "1002,10,2,1,1 20;2 8,0,0,101,5,102,2\n"
                              "1003,10,3,0,1 30;2 9,6,1000575,0,0,0,0\n"
                              "1101,11,1,0,1 7,0,0,0,0,0,0\n"},
             {"PartnerStars", "id,partner_mainid,level,star_Bg,skill_effectlanguageId,cost_item,cost_itemNum\n"
                              "10001,10,1,Item/gem,1000657,101,1\n10002,10,2,Item/gem,1000657,101,1\n"
                              "10003,10,3,Item/gem,1000657,101,1\n10004,10,4,Item/gem,1000657,101,1\n"
                              "10005,10,5,Item/gem,1000657,101,1\n10006,10,6,Item/gem,1000481,101,4\n"
                              "10007,10,7,Item/gem,1000481,101,4\n"},
             {"PartnerChange", "id,partner_mainid,change_lv,showskill,item_1,item_1_num,unlocklv\n"
                               "10001,10,1,,101,2,1\n10002,10,2,901 2,0,0,1\n10003,10,3,,101,3,5\n"},
             {"Item",
              "id,name,icon,quality,lack_jump\n101,2000101,Item/gem,20,\n102,2000101,Item/gem,30,100080 100034\n"},
             {"Skill", "id,group_id,lv,name,des,icon,icon_tag\n90101,901,1,1000481,1000657,Item/gem,\n"
                       "90201,902,1,1000657,1000481,Item/gem,Item/gem\n"}});
        Connect();
        NetRole::Create();
        // The names are set before Open, as they lead the window IDs to the templates above. The
        // second one lets the tests see that the window of ways to get an item was opened, without
        // its real content.
        WindowIDsStatic::SupermarketWindow()->SetName("PartnerCells");
        WindowIDsStatic::ResGetWayWindow()->SetName("GetWayProbe");
        window = Open(WindowIDsStatic::SupermarketWindow());
        // Both callbacks write into the fixture, so a test can compare the whole history of calls.
        // A page asked for with no partner would be recorded as partner 0 rather than crash the
        // test.
        roster()->Init([this](const Shared<PartnerData>& partner) { selected.push_back(partner->id()); },
                       [this](const Shared<PartnerData>& partner, int32_t tab) {
                           pages.emplace_back(partner ? partner->id() : 0, tab);
                       });
        grow()->Init();
    }
    // NetRole is shared by the whole process, so it is destroyed after each test to keep owned
    // partners from reaching the next one.
    ~PartnerWidgets() override { NetRole::Destroy(); }

    /// Partner 10 at this level and star, having won `won` battles.
    void Own(uint16_t level, int8_t star, uint16_t won = 0)
    {
        // Goes in as a server message, the way the game learns of a partner. The list names
        // partner 10 alone, so partner 11 stays unowned in all these tests.
        Receive(G2U_RolePartnerInfo{.list = {{.cfgId = 10, .lv = level, .changeLv = won, .star = star}}});
    }
    void Hold(int32_t of101, int32_t of102)
    {
        // Both counts are sent each time, zero included, so a call states the full holding and
        // nothing is left over from an earlier one.
        Receive(G2U_ItemList{.list = {{.cfgId = 101, .num = of101}, {.cfgId = 102, .num = of102}}});
    }

    Ref<PartnerMainPageComponent> roster() const { return Part<PartnerMainPageComponent>("Roster"); }
    Ref<PartnerGrowPageComponent> grow() const { return Part<PartnerGrowPageComponent>("Grow"); }
    /// Shown or not.
    template <class T>
    Ref<T> Part(std::string_view path) const
    {
        // The result of Find is used unchecked: the path must name a node of the template, and
        // that node must carry a T.
        return window->transform()->Find(path)->GetComponent<T>();
    }
    // Counts upward from #1 and stops at the first number that Exists denies. Cells 1, 2 and 4
    // would therefore count as 2, so the lists must be numbered without gaps.
    static int32_t Cells(std::string_view list)
    {
        int32_t count = 0;
        while (Exists(fmt::format("{}/#{}", list, count + 1))) {
            ++count;
        }
        return count;
    }
    // A star's cell is there whether it is lit or not, and the icon inside tells the two apart. A
    // row of five with one star reached gives 5 from Cells and 1 from here.
    static int32_t LitIcons(std::string_view list)
    {
        int32_t lit = 0;
        for (int32_t i = 1; i <= Cells(list); ++i) {
            lit += Exists(fmt::format("{}/#{}/icon", list, i)) ? 1 : 0;
        }
        return lit;
    }

    Ref<Window> window;
    // Filled by the roster's callbacks and not cleared between steps, so an expectation lists
    // everything since the test began.
    std::vector<int32_t> selected;
    std::vector<std::pair<int32_t, int32_t>> pages;
};

TEST_F(PartnerWidgets, TheRosterListsTheShownPartnersAndSelectsTheLastOneAgain)
{
    // The partner is owned before Show, so the cells are built with its level and stars.
    Own(2, 7);
    roster()->Show();
    Settle();
    // Partner 9 is the first key but hidden: nothing starts selected.
    EXPECT_EQ(Cells("Roster/partnerList"), 2);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(roster()->current());

    Tap("Roster/partnerList/#1");
    EXPECT_EQ(selected, std::vector<int32_t>{10});
    // The text is the des column of skill 901 at level 1, not its name, which is a different
    // language entry.
    EXPECT_EQ(TextOf("Roster/unlockGroup/skillList/#1/skilldec"), "Won");
    // Skill 901 has an empty icon_tag and skill 902 has one, so of the two cells only the second
    // shows a tag.
    EXPECT_FALSE(Exists("Roster/unlockGroup/skillList/#1/skillTag"));
    EXPECT_TRUE(Exists("Roster/unlockGroup/skillList/#2/skillTag"));
    EXPECT_FALSE(Exists("Roster/lockNode"));
    EXPECT_EQ(TextOf("Roster/partnerList/#1/level"), "2");
    // Seven stars show the row of stars 6 and 7.
    EXPECT_EQ(Cells("Roster/partnerList/#1/starList"), 2);
    Screenshot("partner_roster");

    // No tap follows this Show, so the second 10 in the list can only come from the roster
    // choosing again by itself.
    roster()->Hide();
    roster()->Show();
    Settle();
    EXPECT_EQ(selected, (std::vector<int32_t>{10, 10})) << "reopened on the partner selected last";

    // Five stars fill their row, which stays in sight.
    roster()->Hide();
    // The new star count arrives while the roster is hidden, and the next Show has to pick it up.
    // Five is the edge of the first row: the row turns over at star 6, not at 5.
    Own(2, 5);
    roster()->Show();
    Settle();
    EXPECT_EQ(Cells("Roster/partnerList/#1/starList"), 5);
}

// No partner message is received here, so partner 10 is known from the tables alone. It is still
// listed and can still be tapped, but counts as locked.
TEST_F(PartnerWidgets, ALockedPartnerShowsWhyAndHasNoStars)
{
    roster()->Show();
    Settle();
    Tap("Roster/partnerList/#1");
    EXPECT_TRUE(Exists("Roster/partnerList/#1/lock"));
    EXPECT_FALSE(Exists("Roster/partnerList/#1/starList"));
    // The detail area shows either the lock or the skills, never both, so each is checked along
    // with the other.
    EXPECT_TRUE(Exists("Roster/lockNode"));
    EXPECT_FALSE(Exists("Roster/unlockGroup"));
    EXPECT_FALSE(Exists("Roster/levelBtn")) << "nothing to grow";
    EXPECT_FALSE(Exists("Roster/starBtn"));
}

TEST_F(PartnerWidgets, TheGrowthButtonsWaitForASelectedPartner)
{
    roster()->Show();
    Settle();
    // The buttons are in sight and take the tap, but current() is null, and the roster must drop
    // the tap instead of reporting a page for no partner.
    Tap("Roster/_buttons/levelBtn");
    Tap("Roster/_buttons/starBtn");
    EXPECT_TRUE(pages.empty()) << "no partner is selected yet";

    // Cell 2 is partner 11, as the hidden partner 9 takes no cell. The star button asks for tab 2.
    // One pair in the list also proves that the two earlier taps were not kept and replayed.
    Tap("Roster/partnerList/#2");
    Tap("Roster/_buttons/starBtn");
    EXPECT_EQ(pages, (std::vector<std::pair<int32_t, int32_t>>{{11, 2}}));
}

TEST_F(PartnerWidgets, TheLevelTabShowsTheNextLevelItsPropertiesAndItsLock)
{
    // A step is paid from the row of the level the partner is at: level 1 costs 3 of item 101 and
    // no second item. Holding exactly 3 is therefore enough, and cost2 is absent although level
    // 2's row has one.
    Own(1, 0);
    Hold(3, 0);
    grow()->Show(10, 1);
    Settle();
    EXPECT_FALSE(Exists("Grow/starPage"));
    EXPECT_EQ(TextOf("Grow/levelPage/normalGroup/curLevel"), "Lv.1");
    EXPECT_EQ(TextOf("Grow/levelPage/normalGroup/nextLevel"), "Lv.2");
    // Property 1 is given twice in the row: the first counts.
    EXPECT_EQ(TextOf("Grow/levelPage/normalGroup/_props/prop1/value"), "10");
    // The value now comes from level 1's row and the new one from level 2's, so property 1 goes
    // from 10 to 20 and property 2 from 5 to 8.
    EXPECT_EQ(TextOf("Grow/levelPage/normalGroup/_props/prop1/newValue"), "20");
    EXPECT_EQ(TextOf("Grow/levelPage/normalGroup/_props/prop2/newValue"), "8");
    EXPECT_TRUE(Exists("Grow/levelPage/normalGroup/unlockGroup/levelUpBtn"));
    // Whether a step is a break-through is also read from the present level's row. Level 1 has
    // if_break 0, so the plain button is offered; at level 2 it would be the other.
    EXPECT_FALSE(Exists("Grow/levelPage/normalGroup/unlockGroup/breakBtn"));
    EXPECT_FALSE(Exists("Grow/levelPage/normalGroup/unlockGroup/_costs/cost2"));
    Screenshot("partner_level_tab");
    Tap("Grow/levelPage/normalGroup/unlockGroup/levelUpBtn");
    ASSERT_EQ(TakeSent<U2G_RolePartnerLvUp>().size(), 1U);
    // A plain level-up must leave this off; only the break-through test below expects it on.
    EXPECT_FALSE(grow()->showBreakVfx());

    // Level 3 asks for six stars.
    Own(2, 5);
    // The star limit is read from the next level's row, unlike the cost: level 3 wants 6 stars and
    // the partner has 5. The lock text is that row's star_limitTips, shown with its {0} as it
    // stands.
    grow()->Show(10, 1);
    Settle();
    EXPECT_TRUE(Exists("Grow/levelPage/normalGroup/lockGroup"));
    EXPECT_EQ(TextOf("Grow/levelPage/normalGroup/lockGroup/lockText"), "Needs partner level {0}");
    EXPECT_FALSE(Exists("Grow/levelPage/normalGroup/unlockGroup"));

    // Level 3 is the last row of partner 10, so there is no next level to show and the page
    // changes to maxGroup, with the values of that row alone.
    Own(3, 7);
    grow()->Show(10, 1);
    Settle();
    EXPECT_FALSE(Exists("Grow/levelPage/normalGroup"));
    EXPECT_EQ(TextOf("Grow/levelPage/maxGroup/maxLevel"), "Lv.3");
    EXPECT_EQ(TextOf("Grow/levelPage/maxGroup/_maxProps/maxProp2/value"), "9");
}

TEST_F(PartnerWidgets, AShortCostLeadsToTheFirstItemThatIsMissing)
{
    // Level 2 costs 5 of item 101 and 2 of item 102, and 6 stars meet the limit of level 3, so the
    // items alone decide each round.
    Own(2, 6);
    // Holdings and what a tap must lead to. With 5 and 0, item 102 is short and has ways to get
    // it, so their window opens. With 5 and 2 the request goes out. With 0 and 2, item 101 is
    // short and has no way, so a tip is shown.
    struct Case {
        int32_t of101, of102;
        bool tip, getWays, sent;
    };
    // The tip stays a while, so it comes last.
    for (const Case& c :
         {Case{5, 0, false, true, false}, Case{5, 2, false, false, true}, Case{0, 2, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.of101 << " and " << c.of102);
        Hold(c.of101, c.of102);
        grow()->Show(10, 1);
        Settle();
        Tap("Grow/levelPage/normalGroup/unlockGroup/breakBtn");
        Settle();
        EXPECT_EQ(Exists("RollUpTipsWindow"), c.tip);
        EXPECT_EQ(Exists("GetWayProbe"), c.getWays);
        EXPECT_EQ(TakeSent<U2G_RolePartnerLvUp>().size(), c.sent ? 1U : 0U);
        // Closed in every round, whether it opened or not, so that the next round's check cannot
        // be answered by a window left from this one.
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        Settle();
    }
    // Read after the loop: the flag raised by the break-through is still up although the last
    // round sent nothing.
    EXPECT_TRUE(grow()->showBreakVfx());
}

TEST_F(PartnerWidgets, TheStarTabShowsTheRowsOfFiveAndTheTop)
{
    // Star 5 is the last of its row, which is where the old and the new row differ. Ten of item
    // 101 cover even the dearest star row, which costs 4.
    Own(1, 5);
    Hold(10, 0);
    grow()->Show(10, 2);
    Settle();
    // Five stars: the old row is stars 1 to 5, all lit; the new row begins at 6 with one lit.
    EXPECT_EQ(Cells("Grow/starPage/starNormalGroup/oldStarList"), 5);
    EXPECT_EQ(LitIcons("Grow/starPage/starNormalGroup/oldStarList"), 5);
    EXPECT_EQ(LitIcons("Grow/starPage/starNormalGroup/newStarList"), 1);
    // The old effect is the text of star 5's row and the new one that of star 6's. The table gives
    // these two stars different texts, so a mix-up would show.
    EXPECT_EQ(TextOf("Grow/starPage/starNormalGroup/oldEffect"), "Won");
    EXPECT_EQ(TextOf("Grow/starPage/starNormalGroup/newEffect"), "Battle {0}");
    Screenshot("partner_star_tab");
    Tap("Grow/starPage/starUpBtn");
    EXPECT_EQ(TakeSent<U2G_RolePartnerUpStar>().size(), 1U);

    // Star 7 is the partner's last, so there is no next star to buy. The top row ends at the star
    // reached: 7 back to 3 makes five lit cells.
    Own(1, 7);
    grow()->Show(10, 2);
    Settle();
    EXPECT_FALSE(Exists("Grow/starPage/starUpBtn"));
    EXPECT_FALSE(Exists("Grow/starPage/starNormalGroup"));
    EXPECT_EQ(LitIcons("Grow/starPage/starMaxGroup/maxStarList"), 5) << "stars 3 to 7";
}

TEST_F(PartnerWidgets, AStepThatCostsOneItemNotHeldSendsNothingAndAsksForIt)
{
    // Star 2 costs one item 101, which has no way to get it.
    Own(1, 1);
    Hold(0, 0);
    grow()->Show(10, 2);
    Settle();
    EXPECT_TRUE(Exists("Grow/starPage/starNormalGroup/_costs/starCost1"));
    // The count reads held over needed, and an item not held is still listed with its 0.
    EXPECT_EQ(TextOf("Grow/starPage/starNormalGroup/_costs/starCost1/num"), "0/1");
    Tap("Grow/starPage/starUpBtn");
    Settle();
    EXPECT_TRUE(TakeSent<U2G_RolePartnerUpStar>().empty());
    EXPECT_TRUE(Exists("RollUpTipsWindow"));
}

// Partner 10 is found only when the server says so: until then its growth buttons send nothing.
TEST_F(PartnerWidgets, APartnerNotYetFoundIsNotGrown)
{
    // Ten of each item cover both steps, so nothing but ownership can stop the requests.
    Hold(10, 10);
    // The round without the partner must come first: once Own has been received, the test has no
    // message that takes the partner away again.
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found ? "found" : "not found");
        if (found) {
            Own(1, 1);
        }
        grow()->Show(10, 2);
        Settle();
        Tap("Grow/starPage/starUpBtn");
        EXPECT_EQ(TakeSent<U2G_RolePartnerUpStar>().size(), found ? 1U : 0U);
        // Answered, so that the next request is not held back behind it.
        Receive(DevServer::Wire::G2U_RolePartnerLvStarResult{.cfgId = 10, .result = 0});
        // The same page is turned to the level tab, so both of its buttons are tried in each
        // round. Level 1 costs 3 of item 101, which the 10 held still cover.
        grow()->Show(10, 1);
        Settle();
        Tap("Grow/levelPage/normalGroup/unlockGroup/levelUpBtn");
        EXPECT_EQ(TakeSent<U2G_RolePartnerLvUp>().size(), found ? 1U : 0U);
    }
}

TEST_F(PartnerWidgets, ALadderEntryIsWonNextOrOutOfReach)
{
    // One battle won makes battle 1 finished, battle 2 the next and battle 3 out of reach. Level 3
    // meets the level 1 that battle 2 asks for.
    Own(3, 0, 1);
    // The partner is fetched anew at each call, so an entry shown after another Own gets the state
    // that message brought.
    const auto show = [this](std::string_view entry, int32_t lv) {
        const Shared<PartnerData> partner = NetRole::sharedInstance().GetPartnerData(10);
        Part<PartnerFightComponent>(entry)->Show(partner, lv, nullptr);
    };
    show("Ladder/Fight1", 1);
    show("Ladder/Fight2", 2);
    show("Ladder/Fight3", 3);
    Settle();
    EXPECT_TRUE(Exists("Ladder/Fight1/finish"));
    EXPECT_TRUE(Exists("Ladder/Fight1/item"));
    // The number is item_1_num of battle 1's row, not the amount the player holds.
    EXPECT_EQ(TextOf("Ladder/Fight1/item/Num"), "2") << "its reward's count";
    EXPECT_TRUE(Exists("Ladder/Fight2/unlockGroup/currentGroup"));
    EXPECT_TRUE(Exists("Ladder/Fight2/skill")) << "battle 2 teaches a skill";
    // Battle 2 has a skill and an item of 0, so the skill takes the place of the reward.
    EXPECT_FALSE(Exists("Ladder/Fight2/item"));
    EXPECT_FALSE(Exists("Ladder/Fight2/lockGroup"));
    // The flag is static and so shared by all entries. Battle 3, shown last and out of reach, has
    // not switched off what battle 2 switched on.
    EXPECT_TRUE(PartnerFightComponent::isShowFightBtn);
    EXPECT_FALSE(Exists("Ladder/Fight3/unlockGroup"));
    EXPECT_EQ(TextOf("Ladder/Fight3/lockGroup/lockText"), "Win battle 2 first") << "it says what opens it";

    // Battle 3 is next but needs partner level 5.
    Own(3, 0, 2);
    // Two battles won make battle 3 the next, yet level 3 is below its 5. The entry then shows its
    // current group and the lock together, and the shared flag goes off.
    show("Ladder/Fight3", 3);
    Settle();
    EXPECT_TRUE(Exists("Ladder/Fight3/unlockGroup/currentGroup"));
    EXPECT_TRUE(Exists("Ladder/Fight3/lockGroup"));
    EXPECT_FALSE(PartnerFightComponent::isShowFightBtn);
    // There is no row for a fourth battle. The entry must take that as finished, although only two
    // battles are won, and must not fail on the row it cannot find.
    show("Ladder/Fight1", 4);
    Settle();
    EXPECT_TRUE(Exists("Ladder/Fight1/finish")) << "past the last battle";
}

} // namespace
} // namespace TansyGame
