/*
 * Drives the equipment detail and reset windows through the test harness, with a handful of table
 * rows in place of the real ones. A test feeds server messages in with Receive, opens a window on
 * one of four fixed pieces, taps its buttons by path, then checks the texts and sprites shown and
 * the requests taken with TakeSent. The pieces live in NetItem, and what is worn and the player's
 * level arrive in the player data. Tests that loop over cases set this state again and close or
 * settle the window between cases, so that one case does not show through in the next.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "engine/render/textures/Sprite.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/ItemMessages.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/EquipWindows.h"
#include "game/ui/widgets/UIColorEffect.h"

#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

// These ids have to match the Item rows and the cost columns of EquipLv in the fixture's tables.
// In the tips the ore goes by the name Polish.
constexpr int32_t kGold = 201;
constexpr int32_t kOre = 204001;

/// A sword of quality 37 whose passives sit in positions 1, 3 and 4 (piece 7); a helmet that breaks down into 5 ore
/// (8) and a better one that does not and tops out at level 3 (9), both for position 2 or 3; a bow for position 7,
/// which opens at level 10, or 2 (10). A step from level L costs L ore and 100 gold, up to level 5, the last of the
/// levels' rows; the levels reached give back what they cost.
class EquipWindows : public Testing::BattleWindowTest {
protected:
    EquipWindows()
    {
        // The return columns hold running totals, not the price of one step: the row for level 4
        // gives back 6 ore, which is the 1 + 2 + 3 spent on the way there. Only ore is returned;
        // the 100 gold a step has no return column. Changing a cost here means changing the
        // returns after it and the numbers the tests expect.
        RestartWith({},
                    {{"Item", "id,name,des,icon,bag_type,quality\n201,2000201,2000211,Item/gold,1,20\n"
                              "204001,3610101,3610111,Item/potion,1,20\n"
                              "501,3625101,3625111,Item/sword,0,37\n502,3625103,3625113,Item/helmet,0,20\n"
                              "503,3625103,3625113,Item/helmet,0,30\n504,3625102,3625112,Item/bow,0,20\n"},
                     {"Equip", "id,type,max_lv,group_lv,base_prop,up_prop,slot_use,passive_1,passive_3,passive_4,"
                               "debase_type,debase_id_1,debase_num_1\n"
                               "501,1,10,1,103 30,103 3,1,3510,3520,3530,0,,\n"
                               "502,2,10,1,102 80,102 8,2 3,,,,1,204001,5\n503,2,3,1,102 90,102 9,2 3,,,,0,,\n"
                               "504,3,10,1,103 10,103 1,7 2,,,,0,,\n"},
                     {"EquipLv", "id,group_id,lv,cost_id_1,cost_num_1,cost_id_2,cost_num_2,return_id_1,return_num_1\n"
                                 "1001,1,1,204001,1,201,100,,\n1002,1,2,204001,2,201,100,204001,1\n"
                                 "1003,1,3,204001,3,201,100,204001,3\n1004,1,4,204001,4,201,100,204001,6\n"
                                 "1005,1,5,204001,5,201,100,204001,10\n"},
                     {"SkillPassive", "id,group_id,lv,des\n3510,3510,1,3630211\n3520,3520,1,3630212\n"
                                      "3530,3530,1,3630213\n"}});
        Connect();
        // GoogleTest builds a new fixture for each test, so this and the Destroy in the destructor
        // give every test its own NetPlayer.
        NetPlayer::Create();
    }
    ~EquipWindows() override { NetPlayer::Destroy(); }

    // Sends the whole state a case starts from. The four pieces are listed at level 1 on every
    // call, so a test that needs another level sends an EquipUpLvResult afterwards. The item list
    // goes first because the worn entries refer to pieces by the ids it brings. The default player
    // level of 1 keeps position 7 shut.
    void Own(std::vector<Wire::Item> items, std::vector<Wire::EquipWepaon> worn = {}, int32_t level = 1)
    {
        Receive(Wire::G2U_ItemList{.list = std::move(items),
                                   .equipList = {{7, 501, 1}, {8, 502, 1}, {9, 503, 1}, {10, 504, 1}}});
        Receive(Wire::G2U_PlayerData{.data = {.level = level}, .equipList = std::move(worn)});
    }
    // Hands the window the piece NetItem holds, so Own has to be called first for the id to be
    // known.
    void OpenPiece(int64_t id) { Open(WindowIDsStatic::EquipDetailWindow(), NetItem::sharedInstance().GetEquip(id)); }
};

TEST_F(EquipWindows, QualityThirtySevenOpensThePassivesOfThreeTiers)
{
    Own({});
    OpenPiece(7);
    EXPECT_EQ(SpriteOf("EquipDetailWindow/equipQual"), "quality_2");
    EXPECT_EQ(TextOf("EquipDetailWindow/txtQual"), "Rare");
    EXPECT_EQ(TextOf("EquipDetailWindow/level"), "Lv.1/10");
    // The sword's base_prop alone: at level 1 nothing of the 3 in up_prop has been added to the
    // 30.
    EXPECT_EQ(TextOf("EquipDetailWindow/propertyValye"), "30");
    // Positions 1, 3 and 4: the third is open at tier 3, the fourth still shut.
    EXPECT_EQ(SpriteOf("EquipDetailWindow/Passives/#2/Text/unlock"), "equip_qual_3");
    // Entries are numbered by the passives the piece has, not by position: #2 is passive_3 and #3
    // is passive_4. The property node shows on the shut entry and is missing from the open one.
    EXPECT_FALSE(Exists("EquipDetailWindow/Passives/#2/property"));
    EXPECT_EQ(SpriteOf("EquipDetailWindow/Passives/#3/Text/lock"), "lock4");
    EXPECT_TRUE(Exists("EquipDetailWindow/Passives/#3/property"));
    // The table has no passive_2 for the sword, and the gap leaves no blank entry behind.
    EXPECT_FALSE(Exists("EquipDetailWindow/Passives/#4"));
    Screenshot("equip");
}

TEST_F(EquipWindows, APreviewShowsThePieceAndOffersNothing)
{
    Own({});
    // The preview is built by hand from a table id and a level and does not come from NetItem. Row
    // 502 breaks down and still has levels to gain, so the buttons are missing because this is a
    // preview, not because the piece has nothing to offer.
    auto preview = Engine::MakeShared<Msg::Equip>();
    preview->m_cfgId = 502;
    preview->m_level = 1;
    Open(WindowIDsStatic::EquipDetailWindow(), preview);
    EXPECT_EQ(TextOf("EquipDetailWindow/propertyValye"), "80");
    for (const std::string_view hidden :
         {"reset", "use", "remove", "costList", "quick", "expand", "maxLvDesc", "btnMix"}) {
        EXPECT_FALSE(Exists(fmt::format("EquipDetailWindow/{}", hidden))) << hidden;
    }
}

// One tap sends one request naming the level to reach, not one request a step. With 100 ore and
// 200 gold, the steps from 2 and 3 use up the gold, so level 4 is asked for.
TEST_F(EquipWindows, TheQuickButtonAsksForAsManyLevelsAsOneBudgetPays)
{
    struct Case {
        std::string_view name;
        int32_t ore, gold;
        int32_t requested;
        std::string_view tip;
    };
    // From level 2: steps 2, 3 and 4 cost 9 ore and 300 gold.
    const Case cases[] = {
        {"three steps", 9, 300, 5, ""},
        {"the gold runs out first", 100, 200, 4, ""},
        {"not one", 1, 1000, 0, "Not enough Polish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({{.cfgId = kOre, .num = c.ore}, {.cfgId = kGold, .num = c.gold}});
        // Own has just listed the sword at level 1; this raises it to 2 before the window opens on
        // it. The step from there costs 2 ore, which is why 1 ore pays for none.
        Receive(Wire::G2U_EquipUpLvResult{.id = 7, .level = 2, .result = 0});
        OpenPiece(7);
        Tap("EquipDetailWindow/quick");
        const std::vector<Wire::U2G_EquipUpLv> sent = TakeSent<Wire::U2G_EquipUpLv>();
        if (c.requested == 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), c.tip);
        } else {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0].level, c.requested);
        }
        manager->Close(WindowIDsStatic::EquipDetailWindow());
        // Long enough for a tip to go, so that #1 is the running case's own.
        RunSeconds(6);
    }
}

TEST_F(EquipWindows, APieceGrowsNoFurtherThanItsTopLevelOrTheLastLevelRowWhateverIsHeld)
{
    // Enough for every step the rows have, 1 + 2 + 3 + 4 = 10 ore and 400 gold from level 1 to 5,
    // so only the limits can stop a piece here.
    Own({{.cfgId = kOre, .num = 100}, {.cfgId = kGold, .num = 1000}});
    OpenPiece(9);
    EXPECT_FALSE(Exists("EquipDetailWindow/reset")) << "a level-1 piece that does not break down";
    Tap("EquipDetailWindow/quick");
    std::vector<Wire::U2G_EquipUpLv> sent = TakeSent<Wire::U2G_EquipUpLv>();
    ASSERT_EQ(sent.size(), 1U);
    // The helmet's max_lv of 3 is the lower limit; the rows alone would let it reach 5.
    EXPECT_EQ(sent[0].level, 3);
    manager->Close(WindowIDsStatic::EquipDetailWindow());
    Receive(Wire::G2U_EquipUpLvResult{.id = 9, .level = 3, .result = 0});
    OpenPiece(9);
    EXPECT_EQ(TextOf("EquipDetailWindow/level"), "Lv.3/3");
    EXPECT_TRUE(Exists("EquipDetailWindow/maxLvDesc"));
    for (const std::string_view hidden : {"costList", "quick", "expand"}) {
        EXPECT_FALSE(Exists(fmt::format("EquipDetailWindow/{}", hidden))) << hidden;
    }
    manager->Close(WindowIDsStatic::EquipDetailWindow());

    // The sword may reach level 10, but the levels' rows end at 5.
    Receive(Wire::G2U_EquipUpLvResult{.id = 7, .level = 5, .result = 0});
    OpenPiece(7);
    // Unlike the helmet at its own max_lv, the sword at level 5 of 10 keeps both buttons, and each
    // has to answer with the tip.
    for (const std::string_view button : {"expand", "quick"}) {
        SCOPED_TRACE(button);
        Tap(fmt::format("EquipDetailWindow/{}", button));
        EXPECT_TRUE(TakeSent<Wire::U2G_EquipUpLv>().empty());
        // The first button's tip may still be showing when the second is tapped, so the last one
        // is read. As both have the same text, it is the log count of 1 in each round that proves
        // the second button spoke too.
        EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "The piece is at its top level");
        EXPECT_EQ(log.Take("[Tips]: The piece is at its top level"), 1) << "each button says so itself";
    }
}

TEST_F(EquipWindows, OneStepIsAskedForWithExactlyItsCostAndOneOreOrOneGoldLessNamesWhatItLacks)
{
    // The sword's step from level 1 costs 1 ore and 100 gold.
    struct Case {
        int32_t ore, gold;
        std::string_view tip;
    };
    // The exact cost, then one unit less of each currency in turn. An empty tip marks the case
    // where the request must go out.
    for (const Case c : {Case{1, 100, ""}, Case{0, 100, "Not enough Polish"}, Case{1, 99, "Not enough Gold"}}) {
        SCOPED_TRACE(testing::Message() << c.ore << " ore, " << c.gold << " gold");
        Own({{.cfgId = kOre, .num = c.ore}, {.cfgId = kGold, .num = c.gold}});
        OpenPiece(7);
        Tap("EquipDetailWindow/expand");
        const std::vector<Wire::U2G_EquipUpLv> sent = TakeSent<Wire::U2G_EquipUpLv>();
        ASSERT_EQ(sent.size(), c.tip.empty() ? 1U : 0U);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].id, 7);
            EXPECT_EQ(sent[0].level, 2) << "the level the step reaches";
        } else {
            EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), c.tip);
        }
        manager->Close(WindowIDsStatic::EquipDetailWindow());
        // Closed in every case, whether or not the shortage brought it up.
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        // Until the tips have gone.
        RunSeconds(6);
    }
}

// A place holding the same type wins even over an empty one listed earlier. Otherwise the places
// are tried in the order of the piece's slot_use, which is why the bow, with "7 2", goes to 7 once
// level 10 opens it and to 2 before that. Lower quality means strictly lower: piece 9 at 30
// displaces the bow at 20, while piece 8, also 20, does not and falls back to its first place.
TEST_F(EquipWindows, APieceGoesOnWhereItsPositionsFirstAllowIt)
{
    // Worn by position: the sword (7, quality 37), the first helmet (8, quality 20), the bow (10, quality 20).
    struct Case {
        std::string_view name;
        int64_t piece;
        std::vector<Wire::EquipWepaon> worn;
        int32_t level;
        uint8_t position;
    };
    // The sword at 2 and the bow at 3 are outside their own slot_use; they are there only to
    // occupy the helmets' two places with another type.
    const Case cases[] = {
        {"one of its type is replaced before an empty place", 9, {{.pos = 3, .id = 8}}, 1, 3},
        {"the first empty place, not one holding another type", 9, {{.pos = 2, .id = 7}}, 1, 3},
        {"a place holding a lower quality", 9, {{.pos = 2, .id = 7}, {.pos = 3, .id = 10}}, 1, 3},
        {"nothing lower: the first place", 8, {{.pos = 2, .id = 7}, {.pos = 3, .id = 10}}, 1, 2},
        {"a place still locked is passed over", 10, {}, 1, 2},
        {"the same place once the level opens it", 10, {}, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({}, c.worn, c.level);
        OpenPiece(c.piece);
        Tap("EquipDetailWindow/use");
        const std::vector<Wire::U2G_Equip> sent = TakeSent<Wire::U2G_Equip>();
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].pos, c.position);
        EXPECT_EQ(sent[0].id, c.piece);
        // Putting a piece on closes the window by itself, so no Close is needed before the next
        // case.
        EXPECT_FALSE(Exists("EquipDetailWindow"));
        Settle();
    }
}

TEST_F(EquipWindows, AWornPieceOffersToComeOffFromItsOwnPlaceAndASpareOneToGoOn)
{
    struct Case {
        int64_t piece;
        std::vector<Wire::EquipWepaon> worn;
        bool offersOn;
        int8_t takenOffAt;
    };
    // In the second case both helmets are worn, so the position sent must come from the piece
    // opened and not from its type. The 0 in the last case is never compared, since a spare piece
    // has nothing to take off.
    const Case cases[] = {
        {8, {{.pos = 3, .id = 8}}, false, 3},
        {8, {{.pos = 2, .id = 8}, {.pos = 3, .id = 9}}, false, 2},
        {9, {{.pos = 3, .id = 8}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        Own({}, c.worn);
        OpenPiece(c.piece);
        EXPECT_EQ(Exists("EquipDetailWindow/use"), c.offersOn);
        EXPECT_EQ(Exists("EquipDetailWindow/remove"), !c.offersOn);
        if (!c.offersOn) {
            Tap("EquipDetailWindow/remove");
            const std::vector<Wire::U2G_Equip> sent = TakeSent<Wire::U2G_Equip>();
            ASSERT_EQ(sent.size(), 1U);
            // Taking off uses the same message as putting on, with the position kept and the piece
            // id set to 0.
            EXPECT_EQ(sent[0].pos, c.takenOffAt);
            EXPECT_EQ(sent[0].id, 0) << "the place is emptied";
            EXPECT_FALSE(Exists("EquipDetailWindow"));
        }
        // Needed for the spare piece, whose window is still open; after a removal it has already
        // closed.
        manager->Close(WindowIDsStatic::EquipDetailWindow());
        Settle();
    }
}

TEST_F(EquipWindows, AResetOpensOnBreakingDownOnlyAPieceThatBreaksDownAtLevelOne)
{
    Own({});
    struct Case {
        int64_t piece;
        uint8_t level;
        std::string_view title;
        bool greyed;
    };
    // Level 1 leaves no levels to reset, so piece 8 opens on breaking down instead, and piece 9,
    // which has no debase row values, is left with a greyed button. At level 2 both open on the
    // reset.
    for (const Case& c : {Case{8, 1, "Break down", false}, Case{8, 2, "Reset the level", false},
                          Case{9, 1, "Reset the level", true}, Case{9, 2, "Reset the level", false}}) {
        SCOPED_TRACE(testing::Message() << c.piece << " at " << c.level);
        Receive(Wire::G2U_EquipUpLvResult{.id = c.piece, .level = c.level, .result = 0});
        Open(WindowIDsStatic::EquipResetLvWindow(), NetItem::sharedInstance().GetEquip(c.piece));
        EXPECT_EQ(TextOf("EquipResetLvWindow/Ribbon/Title"), c.title);
        // The colour effect is what greys the button, so enabled here means greyed.
        EXPECT_EQ(Node("EquipResetLvWindow/sure")->GetComponent<UIColorEffect>()->enabled(), c.greyed)
            << "greyed only when there is nothing to do";
        manager->Close(WindowIDsStatic::EquipResetLvWindow());
        Settle();
    }
}

TEST_F(EquipWindows, AResetOpensOnWhatThePieceAllowsAndListsWhatComesBack)
{
    Own({});
    Receive(Wire::G2U_EquipUpLvResult{.id = 8, .level = 3, .result = 0});
    Open(WindowIDsStatic::EquipResetLvWindow(), NetItem::sharedInstance().GetEquip(8));
    EXPECT_EQ(TextOf("EquipResetLvWindow/Ribbon/Title"), "Reset the level");
    EXPECT_EQ(TextOf("EquipResetLvWindow/MainItem/Lv"), "Lv.3");
    // The helmet itself at level 1, then the 3 ore of its levels.
    EXPECT_EQ(TextOf("EquipResetLvWindow/Returns/#1/Lv"), "Lv.1");
    EXPECT_TRUE(Exists("EquipResetLvWindow/Returns/#2"));
    // Levels 1 to 3 cost 1 + 2 ore, the total in the level 3 row.
    EXPECT_EQ(TextOf("EquipResetLvWindow/Returns/#2/Num"), "3");
    Tap("EquipResetLvWindow/Kinds/DebaseToggle");
    EXPECT_EQ(TextOf("EquipResetLvWindow/Ribbon/Title"), "Break down");
    // Breaking down replaces the helmet with its 5 ore, and the 3 ore of its levels stay a
    // separate entry rather than being merged into 8.
    EXPECT_EQ(TextOf("EquipResetLvWindow/Returns/#1/Num"), "5");
    EXPECT_EQ(TextOf("EquipResetLvWindow/Returns/#2/Num"), "3");
    Tap("EquipResetLvWindow/sure");
    // The toggle also decides which request the button sends: the debase one here, not the level
    // reset.
    ASSERT_EQ(TakeSent<Wire::U2G_EquipDebase>().size(), 1U);
    manager->Close(WindowIDsStatic::EquipResetLvWindow());
    Settle();

    // A level-1 piece that cannot be broken down has nothing to reset.
    Open(WindowIDsStatic::EquipResetLvWindow(), NetItem::sharedInstance().GetEquip(9));
    EXPECT_EQ(TextOf("EquipResetLvWindow/Ribbon/Title"), "Reset the level");
    EXPECT_EQ(TextOf("EquipResetLvWindow/CannotResetTips"), "A piece at level 1 has nothing to reset");
    EXPECT_FALSE(Exists("EquipResetLvWindow/Returns/#1"));
    // Tapping the button still sends nothing to the server when there is nothing to reset.
    Tap("EquipResetLvWindow/sure");
    EXPECT_TRUE(TakeSent<Wire::U2G_EquipResetLv>().empty());
}

} // namespace
} // namespace TansyGame
