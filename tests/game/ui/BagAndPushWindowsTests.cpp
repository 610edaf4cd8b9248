/*
 * Checks the item bag, an item's bubble and the advert push by playing the server: a test sends
 * item lists over the fake link, opens a real window and reads its nodes back. The push tests work
 * on the shared ADPushManager, whose isPushing flag must drop once the player taps go. A test that
 * restarts the run has to connect and create NetPlayer again before it receives items or opens a
 * window.
 */
#include "devserver/wire/ItemWire.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/ADPushManager.h"
#include "game/tables/Item.h"
#include "game/tables/MainMenu.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/offers/AdPushWindow.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The bag of items on the sample's tables: the items' tab holds a potion (slot 5), a ticket (9) and a key (1), the
/// materials' tab an ore.
class BagWindows : public Testing::BattleWindowTest {
protected:
    // The base constructor has already run, so NetItem and the fake link are there by now.
    BagWindows() { NetPlayer::Create(); }

    void Hold(std::vector<Wire::Item> items) { Receive(Wire::G2U_ItemList{.list = std::move(items)}); }

    /// The icons of the cells shown, in order.
    static std::vector<std::string> Icons(std::string_view list)
    {
        std::vector<std::string> icons;
        const Ref<Transform> node = Node(list);
        for (int32_t i = 0; i < node->childCount(); ++i) {
            const Ref<Transform> cell = node->child(i);
            // Hidden cells are passed over but stay children of the list, so childCount alone
            // would not tell how many items show.
            if (cell->sceneObject()->activeSelf()) {
                const Ref<Image> icon = cell->Find("Icon")->GetComponent<Image>();
                // A cell without a sprite adds an empty name, so a missing picture fails the
                // comparison instead of dropping out of it.
                icons.push_back(icon->sprite() ? std::string(icon->sprite()->name()) : "");
            }
        }
        return icons;
    }
};

TEST_F(BagWindows, EachBagShowsItsItemsByTheirSlotHighestFirst)
{
    // Sent out of slot order on purpose: the potion (slot 5) comes first here, yet the ticket (9)
    // must lead and the key (1) must end the row.
    Hold({{.cfgId = 3001, .num = 2},
          {.cfgId = 3003, .num = 4},
          {.cfgId = 3002, .num = 1},
          {.cfgId = 3101, .num = 6},
          {.cfgId = 201, .num = 500}});
    Open(WindowIDsStatic::BagWindow());
    EXPECT_TRUE(Exists("BagWindow/TabStrip"));
    EXPECT_EQ(TextOf("BagWindow/Tabs/#1/LabelOn"), "Items");
    EXPECT_EQ(TextOf("BagWindow/Tabs/#2/LabelOff"), "Materials");
    EXPECT_EQ(Icons("BagWindow/Items"), (std::vector<std::string>{"ticket", "potion", "key"}));
    Screenshot("item-bag");
    Tap("BagWindow/Tabs/#2");
    EXPECT_EQ(Icons("BagWindow/Items"), (std::vector<std::string>{"orb"})) << "gold has no tab";

    // A change of what is held shows at once: one ore is used.
    EXPECT_EQ(TextOf("BagWindow/Items/#1/Num"), "6");
    // The change carries the new total, not a difference: 6 were held, 5 is sent and 5 is shown.
    Receive(Wire::G2U_ItemChange{.changeList = {{.cfgId = 3101, .num = 5}}});
    Settle();
    EXPECT_EQ(TextOf("BagWindow/Items/#1/Num"), "5");
}

TEST_F(BagWindows, ABagOfOneKindHasNoTabs)
{
    // Only row 2 has showUI set, which leaves one bag to show and so no strip of tabs.
    RestartWith({}, {{"ItemBag", "id,name,showUI\n1,0,0\n2,3953002,1\n3,3953003,0\n"}});
    Connect();
    NetPlayer::Create();
    Hold({{.cfgId = 3001, .num = 2}, {.cfgId = 3101, .num = 6}});
    Open(WindowIDsStatic::BagWindow());
    EXPECT_FALSE(Exists("BagWindow/TabStrip"));
    EXPECT_EQ(Icons("BagWindow/Items"), (std::vector<std::string>{"potion"})) << "the hidden bag's ore stays out";
    // A row begins at the bag's left edge, as a full one does, however few it holds.
    const float middle = Node("BagWindow/Items")->position().x;
    // A row centred on its cells would put this lone one near the middle, and the check would
    // fail.
    EXPECT_LT(Node("BagWindow/Items/#1")->position().x, middle - 168);
}

TEST_F(BagWindows, APushShowsTheBannerOfItsFundAndGoLeadsToItsMenu)
{
    struct Case {
        int32_t type, value;
        std::string_view banner;
    };
    // Type 3 with value 2 has a banner of its own; value 99 falls back to the first fund's, for
    // type 3 as for type 2, and type 0 gets an empty name.
    for (const Case c : {Case{3, 2, "Fund_Arena_PushItem"}, Case{3, 99, "Fund_1_PushItem"},
                         Case{2, 99, "Fund_1_PushItem"}, Case{0, 100045, ""}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(AdPushWindow::GetFundRes(c.type, c.value), c.banner);
    }

    SceneObjectPool::sharedInstance();
    // Set by hand because the window is opened directly here and not through Push; otherwise the
    // check that go clears the flag would prove nothing.
    ADPushManager::sharedInstance().isPushing = true;
    Open(WindowIDsStatic::AdPushWindow(), DBConfig::MainMenu::Get(100401), 1);
    EXPECT_EQ(TextOf("AdPushWindow/Show/#1/_title"), "Arena fund");
    Screenshot("ad-push");
    Tap("AdPushWindow/BtnGo");
    EXPECT_FALSE(Exists("AdPushWindow"));
    EXPECT_FALSE(ADPushManager::sharedInstance().isPushing) << "the push is over";
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "This is not unlocked yet.") << "the arena is still locked";
}

TEST_F(BagWindows, AnItemsBubbleCountsHowManyAreHeld)
{
    Hold({{.cfgId = 3101, .num = 6}});
    const Ref<RectTransform> anchor = RectTransform::Create("Anchor", manager->transform());
    // The call passes two texts and the item's row but no count, so the 6 expected below has to
    // come from the list received above.
    Open(WindowIDsStatic::ItemInfoWindow(), Ref<Transform>(anchor), "Ore", "It grows a piece of equipment.",
         DBConfig::Item::Get(3101));
    EXPECT_EQ(TextOf("ItemInfoWindow/ItemInfo/Item/Num"), "6");
    EXPECT_TRUE(Exists("ItemInfoWindow/ItemInfo/ItemNumTitle"));
}

TEST_F(BagWindows, GoOnAPushEndsThePushesQueuedBehindIt)
{
    SceneObjectPool::sharedInstance();
    ADPushManager& pushes = ADPushManager::sharedInstance();
    pushes.IsOn = true;
    // The arena's fund is shown, and queued again behind itself.
    pushes.Push(1);
    Settle();
    // Stops the test if no push came up, since the closing checks would also hold with nothing
    // ever shown.
    ASSERT_TRUE(Exists("AdPushWindow"));
    pushes.Push(1);
    Tap("AdPushWindow/BtnGo");
    // Gives a push left in the queue the time to open; checked right after the tap, the window
    // might be gone just for a moment.
    RunSeconds(0.5);
    EXPECT_FALSE(Exists("AdPushWindow"));
    EXPECT_FALSE(pushes.isPushing);
}

} // namespace
} // namespace TansyGame
