/*
 * Drives the merging window through taps and hand-written server messages, and checks what it
 * lists, shows and sends. The fixture restarts the game on small tables of its own; each test then
 * fills the bag before it opens the window. A merge goes from a source piece through the filling
 * of its places to one request, which veils the window until an answer or a wait lifts the veil.
 * The tests play the server's side themselves, so the bag changes only by the messages that they
 * hand in.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/ItemMessages.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/EquipMixWindow.h"
#include "objects/vfx/GOU_VFXPlayer.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

// The same id stands in the fixture's tables twice, as the item's own row and as the
// `replace_item` of recipe 603, so the three change together.
constexpr int32_t kLodestone = 650;

/// Four bows (pieces 1 to 4) that merge by threes into a longbow; a spare sword (5) and a worn one (7) whose recipe
/// takes two rare weapons or lodestones; a helmet (6) that merges into nothing.
class EquipMixWindowTest : public Testing::BattleWindowTest {
protected:
    EquipMixWindowTest()
    {
        // A piece finds its recipe by the `mix_id` of its Equip row, not by its own id: the bow
        // 601 and the sword 603 name one, while the longbow 602 and the helmet 604 leave it empty.
        // The helmet therefore has no recipe, although the EquipMix table holds a row 604. Recipe
        // 601 costs three of the same bow; recipe 603 costs two weapons of quality 30, for which
        // item 650 may stand in. Both lead to the longbow.
        RestartWith({},
                    {{"Item", "id,name,des,icon,bag_type,quality,order,rank\n"
                              "601,3625102,3625112,Item/bow,0,20,1,0\n602,3631101,3631111,Item/bow,0,30,2,0\n"
                              "603,3625101,3625111,Item/sword,0,30,2,0\n604,3625103,3625113,Item/helmet,0,20,1,0\n"
                              "650,3631103,3631113,Item/magnet,1,30,0,0\n"},
                     {"Equip", "id,slot,type,max_lv,group_lv,base_prop,up_prop,slot_use,mix_id\n"
                               "601,1,1,10,1,103 20,103 2,1,601\n602,1,1,12,1,103 28,103 3,1,\n"
                               "603,1,1,10,1,103 30,103 3,1,603\n604,2,2,10,1,102 80,102 8,2,\n"},
                     {"EquipMix", "id,cost_num,cost_para_1,cost_para_2,cost_para_3,cost_type,replace_item,target_id\n"
                                  "601,3,0,0,0,0,0,602\n603,2,30,1,0,2,650,602\n604,1,0,0,0,0,0,602\n"}});
        Connect();
        NetPlayer::Create();
    }
    ~EquipMixWindowTest() override { NetPlayer::Destroy(); }

    void Own(int32_t lodestones)
    {
        // Each piece's own id comes first and its table id second, so {5, 603, 3} is piece 5, a
        // sword. The tests name pieces by the first number.
        Receive(Wire::G2U_ItemList{
            .list = {{kLodestone, lodestones}},
            .equipList = {{1, 601, 1}, {2, 601, 1}, {3, 601, 1}, {4, 601, 1}, {5, 603, 3}, {6, 604, 1}, {7, 603, 1}}});
        // The worn piece is named by its own id, 7, which the item list above has just brought
        // into the bag.
        Receive(Wire::G2U_PlayerData{.data = {.level = 1}, .equipList = {{.pos = 1, .id = 7}}});
    }
    /// Opens the window on the bag of `Own(0)` and taps the first cell four times: bow 1 the source, bows 2, 3 and 4
    /// its places.
    void OpenWithItsPlacesFilled()
    {
        Own(0);
        Open(WindowIDsStatic::EquipMixWindow());
        for (int32_t i = 0; i < 4; ++i) {
            // The same cell serves each time because a chosen piece gives up the front of the
            // list: once bow 1 is the source the list runs 2, 3, 4, 1, and so the next tap takes
            // bow 2.
            Tap(Cell(1));
        }
    }
    static std::string Cell(int32_t index) { return fmt::format("EquipMixWindow/equipScroll/Content/#{}", index); }
    static std::string Place(int32_t index) { return fmt::format("EquipMixWindow/AddList/#{}", index); }
    // The pieces' own ids in the order that the window keeps them, read from its list and not from
    // the cells. Cell(n), which counts from 1, shows entry n - 1 here; lodestones appear as a
    // single entry with id 0.
    static std::vector<int64_t> Listed()
    {
        std::vector<int64_t> ids;
        const auto window = WindowIDsStatic::EquipMixWindow()->windowInstance().As<EquipMixWindow>();
        for (const EquipMixWindow::MixNode& node : window->bagList()) {
            ids.push_back(node.UID);
        }
        return ids;
    }
};

TEST_F(EquipMixWindowTest, PicksASourceThenFillsItsPlacesHolesFirst)
{
    Own(0);
    Open(WindowIDsStatic::EquipMixWindow());
    // Bows can merge now; the worn sword comes before the spare one; the helmet has no recipe.
    EXPECT_EQ(Listed(), (std::vector<int64_t>{1, 2, 3, 4, 7, 5, 6}));
    EXPECT_TRUE(Exists("EquipMixWindow/m_SelectEquipTips"));
    // The fifth entry is piece 7, the worn sword.
    EXPECT_TRUE(Exists(Cell(5) + "/using"));
    EXPECT_FALSE(Exists("EquipMixWindow/mix"));

    const auto playing = [] {
        return WindowIDsStatic::EquipMixWindow()->windowInstance().As<EquipMixWindow>()->vfxPlayer()->count();
    };
    // Effects are counted from here, so that any played by the opening do not matter.
    const int32_t before = playing();
    Tap(Cell(1));
    EXPECT_FALSE(Exists("EquipMixWindow/m_SelectEquipTips")) << "a source is chosen";
    EXPECT_EQ(playing(), before + 1) << "the source's arrival plays its effect";
    // Only the source's position is listed, the pieces that may be used up first.
    EXPECT_EQ(Listed(), (std::vector<int64_t>{2, 3, 4, 1, 7, 5}));
    EXPECT_TRUE(Exists(Cell(5) + "/Lock")) << "worn pieces are no materials";
    EXPECT_TRUE(Exists(Cell(6) + "/Lock")) << "a sword is no bow";
    // The fourth entry is now bow 1, the source itself.
    EXPECT_TRUE(Exists(Cell(4) + "/Select"));
    EXPECT_EQ(TextOf("EquipMixWindow/mixDesc"), "Use 3 of Hunter's Bow (Fine)");
    EXPECT_EQ(TextOf("EquipMixWindow/EquipName"), "Longbow");
    // The changes come from the Equip rows of the bow and the longbow: the top level goes from 10
    // to 12, and property 103 from 20 to 28.
    EXPECT_EQ(TextOf("EquipMixWindow/PropertyChangeList/#1/EndValue"), "12");
    EXPECT_EQ(TextOf("EquipMixWindow/PropertyChangeList/#2/StartValue"), "20");
    EXPECT_EQ(TextOf("EquipMixWindow/PropertyChangeList/#2/EndValue"), "28");
    // On a place the lock marks that it is still empty; on a cell of the bag it marks a piece that
    // cannot be used.
    EXPECT_TRUE(Exists(Place(1) + "/EquipItem/Lock"));
    for (int32_t i = 0; i < 3; ++i) {
        Tap(Cell(1));
    }
    EXPECT_TRUE(Exists("EquipMixWindow/mix"));
    // One for the source and three for its places.
    EXPECT_EQ(playing(), before + 4) << "each place filled plays one, and the source none again";

    // The second place emptied is filled again before any other.
    Tap(Place(2) + "/qual");
    EXPECT_FALSE(Exists("EquipMixWindow/mix"));
    EXPECT_TRUE(Exists(Place(2) + "/EquipItem/Lock"));
    // Bow 3, which stood in the second place, is free again and leads the list, so the next tap on
    // the first cell puts it back.
    EXPECT_EQ(Listed().front(), 3);
    Tap(Cell(1));
    Tap("EquipMixWindow/mix");
    const std::vector<Wire::U2G_EquipMix> sent = TakeSent<Wire::U2G_EquipMix>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, 601);
    EXPECT_EQ(sent[0].baseEquipId, 1);
    // The costs follow the order of the places: 3 between 2 and 4 shows that the emptied place got
    // its bow back.
    EXPECT_EQ(sent[0].costEquipId, (std::vector<int64_t>{2, 3, 4}));
    EXPECT_TRUE(Exists("EquipMixWindow/m_Mask"));

    // The deletion arrives before the result, while the window is veiled. The source is gone from
    // the bag by then, yet must stay on view until the merge has played.
    Receive(Wire::G2U_ItemUidDelete{.deleteList = {1, 2, 3, 4}});
    Receive(Wire::G2U_EquipMixResult{.cfgId = 601, .baseEquipId = 1, .costEquipId = {2, 3, 4}, .result = 0});
    EXPECT_TRUE(Exists("EquipMixWindow/MainFrom/EquipItem")) << "the source stays while its merge plays";
    RunSeconds(1.5);
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Merged");
    EXPECT_TRUE(Exists("EquipMixWindow/m_SelectEquipTips")) << "back to no source";
    EXPECT_EQ(TextOf("EquipMixWindow/EquipName"), "") << "the merged piece's name goes with it";
    EXPECT_FALSE(Exists("EquipMixWindow/m_Mask"));
    // No message brought the longbow into the bag, so only the swords and the helmet are left.
    EXPECT_EQ(Listed(), (std::vector<int64_t>{7, 5, 6}));
    EXPECT_TRUE(Exists("EquipMixWindow/choose")) << "with no source, the positions' filter is offered again";
    EXPECT_FALSE(Exists("EquipMixWindow/mixDescObj"));
}

TEST_F(EquipMixWindowTest, AWindowClosedWhileAMergeIsVeiledOpensAgainUnveiled)
{
    OpenWithItsPlacesFilled();
    Tap("EquipMixWindow/mix");
    // The request is left without an answer, so the veil is still up when the window closes.
    ASSERT_EQ(TakeSent<Wire::U2G_EquipMix>().size(), 1U);
    ASSERT_TRUE(Exists("EquipMixWindow/m_Mask"));
    manager->Close(WindowIDsStatic::EquipMixWindow());
    Settle();
    Open(WindowIDsStatic::EquipMixWindow());
    EXPECT_FALSE(Exists("EquipMixWindow/m_Mask")) << "nothing is merging in the window opened again";
    Tap(Cell(1));
    EXPECT_FALSE(Exists("EquipMixWindow/m_SelectEquipTips")) << "and it takes a tap at once";
}

TEST_F(EquipMixWindowTest, TheFilterListsOnePositionAndTakingTheSourceOutListsThemAllAgain)
{
    Own(0);
    Open(WindowIDsStatic::EquipMixWindow());
    Tap("EquipMixWindow/choose");
    ASSERT_TRUE(Exists("EquipMixWindow/choosePanel"));
    struct Case {
        std::string_view toggle;
        std::vector<int64_t> listed;
    };
    // The bows and swords are worn in position 1, the helmet in 2.
    const Case cases[] = {{"Slot2", {6}}, {"Slot3", {}}, {"Slot1", {1, 2, 3, 4, 7, 5}}, {"All", {1, 2, 3, 4, 7, 5, 6}}};
    // The panel stays open from one toggle to the next. The position without pieces comes between
    // two that have some, so the sign for an empty list is seen both to appear and to go.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Tap(fmt::format("EquipMixWindow/choosePanel/{}", c.toggle));
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Exists("EquipMixWindow/empty"), c.listed.empty());
    }
    Tap("EquipMixWindow/choosePanel/Panel/close");
    EXPECT_FALSE(Exists("EquipMixWindow/choosePanel"));

    // A bow chosen lists position 1 alone; tapped again where it stands, it goes, and every position comes back.
    Tap(Cell(1));
    EXPECT_EQ(Listed(), (std::vector<int64_t>{2, 3, 4, 1, 7, 5}));
    EXPECT_FALSE(Exists("EquipMixWindow/choose")) << "no filter while a source is chosen";
    Tap("EquipMixWindow/MainFrom/qual");
    EXPECT_TRUE(Exists("EquipMixWindow/m_SelectEquipTips"));
    EXPECT_FALSE(Exists("EquipMixWindow/MainFrom/EquipItem"));
    EXPECT_EQ(TextOf("EquipMixWindow/EquipName"), "");
    EXPECT_EQ(Listed(), (std::vector<int64_t>{1, 2, 3, 4, 7, 5, 6}));
    EXPECT_TRUE(Exists("EquipMixWindow/choose"));

    // Chosen again, the same bow arrives again.
    const Ref<GOUtility::GOU_VFXPlayer> effects =
        WindowIDsStatic::EquipMixWindow()->windowInstance().As<EquipMixWindow>()->vfxPlayer();
    const int32_t before = effects->count();
    Tap(Cell(1));
    // Taking the source out also forgets that its effect was played; while it stays chosen,
    // filling places does not play it again.
    EXPECT_EQ(effects->count(), before + 1);
}

TEST_F(EquipMixWindowTest, LodestonesStandInForPiecesAndAreNotSent)
{
    Own(3);
    // A piece handed to the opening is the source from the start, so the first tap already fills a
    // place.
    Open(WindowIDsStatic::EquipMixWindow(), NetItem::sharedInstance().GetEquip(5));
    EXPECT_EQ(TextOf("EquipMixWindow/mixDesc"), "Use 2 pieces of Rare quality");
    // The worn sword can merge too, and stands first; the lodestones, which id 0 stands for, come next.
    EXPECT_EQ(Listed(), (std::vector<int64_t>{7, 0, 5, 1, 2, 3, 4}));
    EXPECT_EQ(TextOf(Cell(2) + "/Num"), "3");
    // The fourth entry is bow 1, of quality 20, where the recipe asks for 30.
    EXPECT_TRUE(Exists(Cell(4) + "/Lock")) << "bows are not rare";
    Tap(Cell(2));
    EXPECT_EQ(TextOf(Cell(2) + "/Num"), "2") << "three held, one placed";
    Tap(Cell(2));
    Tap(Cell(2));
    // Recipe 603 has two places, so the third tap is refused although one of the three lodestones
    // is left.
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Every place is filled");
    Tap("EquipMixWindow/mix");
    const std::vector<Wire::U2G_EquipMix> sent = TakeSent<Wire::U2G_EquipMix>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].baseEquipId, 5);
    // Lodestones have no id of their own to send; the request carries the source and an empty list
    // of costs.
    EXPECT_TRUE(sent[0].costEquipId.empty());

    // A refusal only lifts the mask.
    Receive(Wire::G2U_EquipMixResult{.cfgId = 603, .baseEquipId = 5, .result = -6});
    // Unlike a success, a refusal has nothing to play, so the veil is gone without any time
    // passing.
    EXPECT_FALSE(Exists("EquipMixWindow/m_Mask"));
    EXPECT_TRUE(Exists("EquipMixWindow/mix"));
}

TEST_F(EquipMixWindowTest, WhatLeavesTheBagLeavesItsPlaceAndIsNeverSent)
{
    // Bows then go, as when another device uses them up.
    OpenWithItsPlacesFilled();
    ASSERT_TRUE(Exists("EquipMixWindow/mix"));

    // A merge whose answer is lost: a bow that goes meanwhile, under the mask, is dropped at the next tap, unnamed.
    Tap("EquipMixWindow/mix");
    // The sent messages are taken out here, so the check for none further down sees only what the
    // second tap sends.
    ASSERT_EQ(TakeSent<Wire::U2G_EquipMix>().size(), 1U);
    Receive(Wire::G2U_ItemUidDelete{.deleteList = {3}});
    // No result ever comes; the veil lifts by itself within this time.
    RunSeconds(1.5);
    ASSERT_FALSE(Exists("EquipMixWindow/m_Mask"));
    Tap("EquipMixWindow/mix");
    EXPECT_TRUE(TakeSent<Wire::U2G_EquipMix>().empty());
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Some materials are missing");
    // The second place held bow 3, the one deleted under the veil.
    EXPECT_TRUE(Exists(Place(2) + "/EquipItem/Lock"));
    EXPECT_FALSE(Exists("EquipMixWindow/mix"));

    // Waiting for nothing, the window lets a bow go as it goes: the worn sword first, the two chosen, the spare.
    Receive(Wire::G2U_ItemUidDelete{.deleteList = {4}});
    EXPECT_TRUE(Exists(Place(3) + "/EquipItem/Lock"));
    EXPECT_FALSE(Exists(Place(1) + "/EquipItem/Lock"));
    EXPECT_EQ(Listed(), (std::vector<int64_t>{7, 1, 2, 5}));

    // The source gone, nothing is chosen, and every position is listed again.
    Receive(Wire::G2U_ItemUidDelete{.deleteList = {1}});
    EXPECT_TRUE(Exists("EquipMixWindow/m_SelectEquipTips"));
    EXPECT_EQ(TextOf("EquipMixWindow/EquipName"), "");
    // Bow 2, which had filled the first place, is an ordinary piece of the bag again, and the
    // helmet's return shows that the list is no longer kept to position 1.
    EXPECT_EQ(Listed(), (std::vector<int64_t>{7, 5, 2, 6}));
}

TEST_F(EquipMixWindowTest, LodestonesUsedUpElsewhereLeaveTheirPlaces)
{
    Own(2);
    Open(WindowIDsStatic::EquipMixWindow(), NetItem::sharedInstance().GetEquip(5));
    Tap(Cell(2));
    Tap(Cell(2));
    ASSERT_TRUE(Exists("EquipMixWindow/mix"));
    // One lodestone is held now where two are placed: the first place keeps its own and the second
    // gives it up.
    Receive(Wire::G2U_ItemChange{.changeList = {{kLodestone, 1}},
                                 .reason = static_cast<int8_t>(Wire::ItemChangeType::ItemUse)});
    EXPECT_FALSE(Exists("EquipMixWindow/mix"));
    EXPECT_FALSE(Exists(Place(1) + "/EquipItem/Lock"));
    EXPECT_TRUE(Exists(Place(2) + "/EquipItem/Lock"));
}

TEST_F(EquipMixWindowTest, APieceThatMergesIntoNothingIsItsOwnResult)
{
    Own(0);
    Open(WindowIDsStatic::EquipMixWindow(), NetItem::sharedInstance().GetEquip(6));
    // With no recipe to follow, the piece is shown on the result's side, and neither places nor a
    // merge button are offered.
    EXPECT_TRUE(Exists("EquipMixWindow/MainTo/EquipItem"));
    EXPECT_FALSE(Exists("EquipMixWindow/m_SelectEquipTips"));
    EXPECT_EQ(TextOf("EquipMixWindow/EquipName"), "Iron Helmet");
    EXPECT_FALSE(Exists("EquipMixWindow/AddList"));
    EXPECT_FALSE(Exists("EquipMixWindow/mix"));
    Tap("EquipMixWindow/quick");
    // The quick merge does not depend on the chosen piece: its request goes out even here, and the
    // server's refusal brings the tip.
    EXPECT_EQ(TakeSent<Wire::U2G_EquipFastMix>().size(), 1U);
    Receive(Wire::G2U_EquipFastMixResult{.result = -1});
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Nothing can be merged now");
    EXPECT_FALSE(Exists("EquipMixWindow/m_Mask"));
}

} // namespace
} // namespace TansyGame
