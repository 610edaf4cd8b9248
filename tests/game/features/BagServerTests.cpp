/*
 * Tests the development server's bag rules against a small bag table and one drop row: whether new
 * items fit, whether a price is paid, how a grant is added up and shown, and which rows of a drop
 * count. The fixture loads the tables, creates the client's managers and logs a player in. Each
 * test then calls the server's functions inside OnServer, and some compare the outcome with what
 * the client's managers and windows hold.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;

using DevServer::Bag;

namespace {

// Experience and energy are kept in the player's record and not in the bag, so they take no cell
// there.
constexpr int32_t kExperience = 101;
constexpr int32_t kEnergy = 102;
constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kScroll = 204001;
constexpr int32_t kTome = 204002;

/// The bag on the development server, whose first tab, where gold, diamonds and the books lie, holds three kinds; drop
/// 1 names three items, the last of them one alone, a count of none and an item of none.
class BagServerTest : public ManagerTest {
protected:
    BagServerTest()
    {
        // The tables go in before the login, so the player's whole session runs on the tab of
        // three cells and on this drop.
        LoadSampleTables({{"ItemBag", "id,name,showUI,maxCell\n1,0,0,3\n2,3953002,1,0\n3,3953003,1,0"},
                          {"Drop", "id,show\n1,201 3; 202 0; 0 4; 204001 2; 204002 1"}});
        NetPlayer::Create();
        NetItem::Create();
        LogIn();
    }
    ~BagServerTest() override
    {
        // Taken down in the reverse order of their creation.
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    // Replaces everything held, so a kind left out of `items` is gone. It writes the server's map
    // directly, without Give, and can therefore set up a count of 0.
    void Hold(const std::map<int32_t, int32_t>& items)
    {
        OnServer([&items](DevServer::Player& server) { server.State<Bag>().items = items; });
    }
};

TEST_F(BagServerTest, ATabTakesKindsUpToItsCellsAndAKindHeldOrOutsideTheBagTakesNone)
{
    struct Case {
        std::string_view what;
        std::map<int32_t, int32_t> held;
        std::vector<Wire::Item> added;
        bool fits;
    };
    // Only new kinds need cells. Gold with diamonds, scroll and tome makes four kinds for three
    // cells, which fails, while more gold and scrolls in a full tab pass. A scroll at 0 is still
    // in the map but fills no cell, so the tome becomes the third kind.
    const Case cases[] = {
        {"the last cell", {{kGold, 5}}, {{kDiamonds, 1}, {kScroll, 1}}, true},
        {"one past the last", {{kGold, 5}}, {{kDiamonds, 1}, {kScroll, 1}, {kTome, 1}}, false},
        {"kinds held already", {{kGold, 5}, {kDiamonds, 1}, {kScroll, 1}}, {{kGold, 9}, {kScroll, 2}}, true},
        {"a new kind in a full tab", {{kGold, 5}, {kDiamonds, 1}, {kScroll, 1}}, {{kTome, 1}}, false},
        {"a kind used up leaves its cell", {{kGold, 5}, {kDiamonds, 1}, {kScroll, 0}}, {{kTome, 1}}, true},
        {"experience and energy are not the bag's",
         {{kGold, 5}, {kDiamonds, 1}, {kScroll, 1}},
         {{kExperience, 10}, {kEnergy, 10}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(c.held);
        OnServer([&c](DevServer::Player& server) { EXPECT_EQ(DevServer::Fits(server, c.added), c.fits); });
    }
}

TEST_F(BagServerTest, APriceIsTakenWholeOrNotAtAll)
{
    struct Case {
        std::string_view what;
        std::vector<Wire::Item> price;
        bool paid;
        int32_t goldLeft, diamondsLeft;
    };
    // In the second case the 30 gold could be paid but the fifth diamond could not, so the gold
    // must stay at 30 too. In the third, subtracting -5 would raise the gold to 35, so the price
    // is refused.
    const Case cases[] = {
        {"all that is held", {{kGold, 30}, {kDiamonds, 4}}, true, 0, 0},
        {"one more than is held", {{kGold, 30}, {kDiamonds, 5}}, false, 30, 4},
        {"a count below 0", {{kGold, -5}}, false, 30, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled again for each case, since a paid price empties the bag.
        Hold({{kGold, 30}, {kDiamonds, 4}});
        OnServer([&c](DevServer::Player& server) {
            EXPECT_EQ(DevServer::Pay(server, c.price, DevServer::kNoItemReason), c.paid);
            EXPECT_EQ(DevServer::Held(server, kGold), c.goldLeft);
            EXPECT_EQ(DevServer::Held(server, kDiamonds), c.diamondsLeft);
        });
    }
}

TEST_F(BagServerTest, AGrantsLinesOfOneItemAddUpInTheBagAndInTheRecord)
{
    // Level 1 fills at 100 experience: 60 and 50 take the player to level 2 with 10 over.
    OnServer([](DevServer::Player& server) {
        // Neither experience line fills the level alone, so level 2 is reached only if both are
        // counted. The 15 gold is 7 and 8 on top of none held before.
        DevServer::Give(server, {{kGold, 7}, {kExperience, 60}, {kGold, 8}, {kExperience, 50}},
                        DevServer::kNoItemReason);
        EXPECT_EQ(DevServer::Held(server, kGold), 15);
        EXPECT_EQ(DevServer::Record(server).level, 2);
        EXPECT_EQ(DevServer::Record(server).exp, 10);
        DevServer::Give(server, {{kExperience, 1}}, DevServer::kNoItemReason);
        EXPECT_EQ(DevServer::Record(server).exp, 11) << "a single point counts";
        // Read first, because the test compares with whatever energy the player already has.
        const int32_t energy = DevServer::Record(server).energy;
        DevServer::Give(server, {{DevServer::kEnergy, 1}}, DevServer::kNoItemReason);
        EXPECT_EQ(DevServer::Record(server).energy, energy + 1) << "and a single point of energy";
    });
    // The client's own count must agree with the server's.
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold), 15);
}

TEST_F(BagServerTest, TheWindowOfTheGainsShowsWhatEachLineOfAGrantGaveInTheBagAndOutsideIt)
{
    // The bag's gold is told as its new total, and experience and energy, which it does not hold, as what was given.
    windows().gains.clear();
    OnServer([](DevServer::Player& server) {
        DevServer::Give(server, {{kGold, 7}, {kExperience, 30}, {kEnergy, 4}, {kGold, 8}}, DevServer::kNoItemReason);
    });
    // One string means one showing of the window. Its entries keep the grant's order, and the gold
    // stays as 7 and 8 instead of merging into 15.
    EXPECT_EQ(windows().gains, std::vector<std::string>{"201x7 101x30 102x4 201x8"});
}

TEST_F(BagServerTest, ADropIsItsRowsThatNameAnItemAndACount)
{
    const std::vector<Wire::Item> items = DevServer::DropItems(1);
    // Stops the test here on a wrong count, before the items are read by index.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(std::pair(items[0].cfgId, items[0].num), std::pair(kGold, 3));
    EXPECT_EQ(std::pair(items[1].cfgId, items[1].num), std::pair(kScroll, 2));
    EXPECT_EQ(std::pair(items[2].cfgId, items[2].num), std::pair(kTome, 1));
    EXPECT_TRUE(DevServer::DropItems(2).empty()) << "no such drop";
}

} // namespace
