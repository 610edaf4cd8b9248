/*
 * Checks the widgets that draw collections: the coloured counts, the stars of a member, the item
 * with its next star, and the set that joins four collections. The fixture restarts the game with
 * a small template and tables of its own, and opens that template through a borrowed window id. A
 * test then says what the player holds with Own, which goes in as a server message, hands a widget
 * its data, and reads the nodes once the layout has settled. Widgets are given their data again
 * after each change of holdings.
 */
#include "devserver/wire/CollectionWire.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/images/Image.h"
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/player/NetItem.h"
#include "game/tables/Collection.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/growth/CollectionWidgets.h"

namespace TansyGame {
namespace {

// One instance of each widget under test, at the paths the tests look up. The `as` names give the
// component type that Get asks for.
constexpr std::string_view kCells = R"(
use "ui"
local collections = require "collectioncells"
template("UI/Window/Prefabs/CollectionCells", box "CollectionCells" {
    component "CommonBgWindow" {},
    column "Cells" {
        size = {940, 1200}, at = "top", pos = {0, -100},
        row "Items" {size = {940, 380}, collections.item "Item" {}, collections.member "Member" {as = "TrammalCollectionComponent"}},
        collections.group "Set" {as = "CollectionTrammalGroupComponent"},
    },
})
)";

/// Collections 1 to 4 have five stars a tier and ten stars; set group 7 joins all four and rises at 2 stars.
class CollectionWidgets : public Testing::BattleWindowTest {
protected:
    CollectionWidgets()
    {
        // Collection 1 has level caps for stars 5 and 6 alone, 50 and 60, which is where the test
        // of the next star stands. The set has a row for level 0 needing no stars and one for
        // level 1 needing 2.
        RestartWith({{"templates/collectioncells.lua", std::string(kCells)}},
                    {{"Collection", "id,name,quality,group_star,max_star,collection_type,icon\n"
                                    "1,1000848,2,5,10,1,Item/gem\n2,1000848,1,5,10,1,Item/gem\n"
                                    "3,1000848,1,5,10,1,Item/gem\n4,1000848,1,5,10,1,Item/gem\n"},
                     {"CollectionStar", "id,group_id,star,max_lv\n105,1,5,50\n106,1,6,60\n"},
                     {"CollectionTrammels", "id,group,level,name,stars,collection1_mainid,collection2_mainid,"
                                            "collection3_mainid,collection4_mainid\n"
                                            "700,7,0,1000848,0,1,2,3,4\n701,7,1,1000848,2,1,2,3,4\n"}});
        Connect();
        NetCollection::Create();
        // The supermarket's window id is pointed at the test's template, so this has to come
        // before the window is opened.
        WindowIDsStatic::SupermarketWindow()->SetName("CollectionCells");
        Open(WindowIDsStatic::SupermarketWindow());
    }
    ~CollectionWidgets() override { NetCollection::Destroy(); }

    void Own(std::vector<std::pair<int32_t, int8_t>> stars)
    {
        // Init comes before the new list, so each call states the whole holding: Own({}) after
        // Own({{1, 5}}) leaves nothing held.
        NetCollection::sharedInstance().Init();
        DevServer::Wire::G2U_CollectionInfo info;
        for (const auto [id, star] : stars) {
            info.list.push_back({.cfgId = id, .level = 1, .star = star});
        }
        Receive(info);
    }
};

TEST_F(CollectionWidgets, ACountThatFallsShortIsRed)
{
    // Only the first number is coloured, and reaching the need is enough: 3 of 4 is red, 4 of 4 is
    // white.
    EXPECT_EQ(GetCountStr(3, 4), "<color=#ff0000>3</color>/4");
    EXPECT_EQ(GetCountStr(4, 4), "<color=#ffffff>4</color>/4");
    EXPECT_EQ(CollectionTrammalGroupComponent::GetCountStr(0, 2), "<color=#ff0000>0</color>/2");
}

TEST_F(CollectionWidgets, AMemberDrawsTheStarsOfItsTier)
{
    const Ref<TrammalCollectionComponent> member = Get<TrammalCollectionComponent>("Cells/Items/Member");
    struct Case {
        int8_t star;
        int32_t shown;
        std::string_view sprite;
    };
    // With five stars a tier, star 7 is two into the second tier (7 - 5 = 2) and draws two of its
    // sprites. Star 5 fills the first tier and still draws five of that tier's, rather than none
    // of the next.
    for (const Case& c : {Case{7, 2, "collection_star_2"}, Case{5, 5, "collection_star_1"}, Case{0, 0, ""}}) {
        // An int8_t would print as a character, so it is widened for the trace.
        SCOPED_TRACE(int{c.star});
        Own({{1, c.star}});
        member->ShowUI(1);
        Settle();
        EXPECT_EQ(Exists("Cells/Items/Member/starList"), c.shown > 0);
        if (c.shown > 0) {
            EXPECT_TRUE(Exists(fmt::format("Cells/Items/Member/starList/#{}", c.shown)));
            // Finding the last star proves there are enough; the missing one after it proves there
            // are no more.
            EXPECT_FALSE(Exists(fmt::format("Cells/Items/Member/starList/#{}", c.shown + 1)));
            EXPECT_EQ(SpriteOf("Cells/Items/Member/starList/#1/icon"), c.sprite);
        }
    }
    // Holding nothing is not the same as holding a collection at zero stars: here the lock is
    // expected.
    Own({});
    member->ShowUI(1);
    EXPECT_TRUE(Exists("Cells/Items/Member/lock_node"));
}

TEST_F(CollectionWidgets, TheNextStarIsMarkedAndThePlacesBeyondItShowTheTierBefore)
{
    const Ref<CollectionItem> item = Get<CollectionItem>("Cells/Items/Item");
    Own({{1, 5}});
    item->SetData(DBConfig::Collection::Get(1), true);
    Settle();
    // Star 6 begins tier 2: its place is marked, and 7 to 10 show tier-1 stars.
    EXPECT_TRUE(Exists("Cells/Items/Item/StarList/#1/_next"));
    // The five places stand for stars 6 to 10 once star 5 is reached, so place 1 is star 6 in the
    // new tier's sprite and place 5 is star 10.
    EXPECT_EQ(SpriteOf("Cells/Items/Item/StarList/#1/_star"), "collection_star_2");
    EXPECT_FALSE(Exists("Cells/Items/Item/StarList/#2/_next"));
    EXPECT_EQ(SpriteOf("Cells/Items/Item/StarList/#5/_star"), "collection_star_1");
    // Today's cap at star 5 is 50; the text shows star 6's 60 in its own colour.
    EXPECT_EQ(Node("Cells/Items/Item/ObjLevel/TxtLevel")->GetComponent<UIText>()->text(),
              "Lv.1/<color=#7CFF6B>60</color>")
        << "the cap of the next star stands apart from today's";

    Own({});
    item->SetData(DBConfig::Collection::Get(1), false);
    Settle();
    EXPECT_TRUE(Exists("Cells/Items/Item/ObjLock"));
    EXPECT_FALSE(Exists("Cells/Items/Item/StarList/#1/_star")) << "no stars until it is owned";
}

TEST_F(CollectionWidgets, ASetShowsItsProgressAndOffersOnlyWhatCanBeDone)
{
    const Ref<CollectionTrammalGroupComponent> set = Get<CollectionTrammalGroupComponent>("Cells/Set");
    // Three of the four are held, so the count is red and neither button is offered, yet the
    // fourth place is still drawn.
    Own({{1, 1}, {2, 1}, {3, 2}});
    set->ShowUI(NetCollection::sharedInstance().GetCollectionTrammalData(7));
    Settle();
    EXPECT_EQ(Node("Cells/Set/title")->GetComponent<UIText>()->text(), "Wanderer <color=#ff0000>3</color>/4");
    EXPECT_FALSE(Exists("Cells/Set/active_btn"));
    EXPECT_FALSE(Exists("Cells/Set/level_up_btn"));
    EXPECT_TRUE(Exists("Cells/Set/collections/#4"));

    // The fourth collection completes the set, and its one star is enough, as level 0 asks for
    // none.
    Own({{1, 1}, {2, 1}, {3, 2}, {4, 1}});
    // The set's data is fetched anew, since Own has started the holdings over.
    set->ShowUI(NetCollection::sharedInstance().GetCollectionTrammalData(7));
    Settle();
    EXPECT_TRUE(Exists("Cells/Set/active_btn"));
    Tap("Cells/Set/active_btn");
    // One tap sends exactly one request to the server.
    ASSERT_EQ(TakeSent<DevServer::Wire::U2G_CollectionTrammels>().size(), 1U);
}

} // namespace
} // namespace TansyGame
