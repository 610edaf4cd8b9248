/*
 * Drives the window that sells energy for diamonds or for watching adverts, checking its prices,
 * remaining counts, greyed buttons, purchase request and flying icons. The tests write the day's
 * counters straight into the player data, and some swap the Global table, before opening the
 * window and reading its texts by node path. Icon flights go through a cache shared by the whole
 * program: a tap registers where the energy starts from, the server's answer sets it flying, and
 * the tests clear the cache so that one flight cannot be mistaken for another.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Button.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/shops/BuyEnergyWindow.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The content's energy prices: 15 energy for 50, 100 and 150 diamonds, and three adverts of 5.
class BuyEnergyWindows : public Testing::BattleWindowTest {
protected:
    // The player's instance has to exist before a test body runs, because player() reaches through
    // it to set the counters.
    BuyEnergyWindows() { NetPlayer::Create(); }
    ~BuyEnergyWindows() override { NetPlayer::Destroy(); }

    static PlayerData& player() { return NetPlayer::sharedInstance().playerData(); }
    // The path must name a node that carries a Button, as both lookups are dereferenced straight
    // away.
    static bool Usable(std::string_view path) { return Node(path)->GetComponent<Button>()->interactable(); }
};

TEST_F(BuyEnergyWindows, PriceTheNextPurchaseAndGreyAWayThatIsUsedUp)
{
    // One purchase made puts the next on the second price, 100, and leaves 3 - 1 = 2; three
    // adverts watched leave 3 - 3 = 0.
    player().buyEnergyCount = 1;
    player().advEnergyCount = 3;
    Open(WindowIDsStatic::BuyEnergyWindow());
    EXPECT_EQ(TextOf("BuyEnergyWindow/BuyEnergyCount"), "x15");
    EXPECT_EQ(TextOf("BuyEnergyWindow/BtnBuy"), "100");
    EXPECT_EQ(TextOf("BuyEnergyWindow/BuyTimesTxt"), "Purchases left today: 2");
    EXPECT_EQ(TextOf("BuyEnergyWindow/AdvTimesTxt"), "Videos left today: 0");
    EXPECT_FALSE(Usable("BuyEnergyWindow/BtnAdv")) << "every advert of the day is watched";
    EXPECT_TRUE(Usable("BuyEnergyWindow/BtnBuy"));
    Screenshot("buy_energy");

    // Past the list, the last price holds.
    player().buyEnergyCount = 5;
    // Five purchases lie beyond the three prices, so the third is quoted again, while the count
    // left is not held at zero: 3 - 5 = -2.
    EXPECT_EQ(BuyEnergyWindow::NextPurchase(), (std::pair{15, 150}));
    EXPECT_EQ(BuyEnergyWindow::PurchasesLeft(), -2);
}

TEST_F(BuyEnergyWindows, TheNextVideoGivesItsOwnEnergyWhileTheDaysPurchasesAreUsedUp)
{
    // This table allows two purchases and three videos of different worth, so that the two ways
    // run out at different times. It is loaded before the window opens, whose texts are read from
    // it.
    Testing::LoadSampleTables({{"Global", "id,clint_value_1,clint_value_2,clint_value_3,clint_value_4\n"
                                          "EnergyAdvertising,,5 10 15,,\nEnergyToll,,,15 50; 15 100,\n"}});
    player().buyEnergyCount = 2;
    // One video watched makes the next the second of the list, worth 10, with 3 - 1 = 2 left.
    player().advEnergyCount = 1;
    Open(WindowIDsStatic::BuyEnergyWindow());
    EXPECT_EQ(TextOf("BuyEnergyWindow/AdvEnergyCount"), "x10") << "the second video's";
    EXPECT_EQ(TextOf("BuyEnergyWindow/AdvTimesTxt"), "Videos left today: 2");
    EXPECT_TRUE(Usable("BuyEnergyWindow/BtnAdv"));
    EXPECT_EQ(TextOf("BuyEnergyWindow/BuyTimesTxt"), "Purchases left today: 0");
    EXPECT_FALSE(Usable("BuyEnergyWindow/BtnBuy")) << "both purchases of the day are made";

    // The video's energy flies from its own offer.
    IconFlyDataManager::ClearFlyFromCache();
    // The place is read before the tap, so the comparison does not depend on what the tap does to
    // the window.
    const Vector3 offer = Node("BuyEnergyWindow/Adv")->position();
    Tap("BuyEnergyWindow/BtnAdv");
    const FlyIconData* flight = IconFlyDataManager::fromItems().Find(CommonUtils::kItemEnergy);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->resPos, offer);
    // The cache outlives this test's window, so the flight is dropped here rather than left for
    // the next test.
    IconFlyDataManager::ClearFlyFromCache();
}

TEST_F(BuyEnergyWindows, EachVideoOffersItsOwnEnergyAndPastTheListTheLastOnes)
{
    // Three videos of 5, 10 and 15 energy a day; a day's list may also be empty, with no video to watch at all.
    struct Case {
        std::string_view videos;
        int32_t watched;
        // An empty energy means that the case makes no claim about the amount shown.
        std::string_view energy, left;
        bool usable;
    };
    // Two watched gives the third video's 15; three watched is past the list and still reads 15,
    // but nothing is left and the button is unusable.
    for (const Case& c :
         {Case{"5 10 15", 0, "x5", "Videos left today: 3", true},
          Case{"5 10 15", 2, "x15", "Videos left today: 1", true},
          Case{"5 10 15", 3, "x15", "Videos left today: 0", false}, Case{"", 0, "", "Videos left today: 0", false}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.videos << "] " << c.watched << " watched");
        // The case's list is spliced into the EnergyAdvertising row, while EnergyToll keeps two
        // purchases throughout, so an empty video list can be seen to leave the purchases alone.
        Testing::LoadSampleTables({{"Global", "id,clint_value_1,clint_value_2,clint_value_3,clint_value_4\n"
                                              "EnergyAdvertising,," +
                                                  std::string(c.videos) + ",,\nEnergyToll,,,15 50; 15 100,\n"}});
        player().buyEnergyCount = 0;
        player().advEnergyCount = c.watched;
        Open(WindowIDsStatic::BuyEnergyWindow());
        if (!c.energy.empty()) {
            EXPECT_EQ(TextOf("BuyEnergyWindow/AdvEnergyCount"), c.energy);
        }
        EXPECT_EQ(TextOf("BuyEnergyWindow/AdvTimesTxt"), c.left);
        EXPECT_EQ(Usable("BuyEnergyWindow/BtnAdv"), c.usable);
        EXPECT_EQ(TextOf("BuyEnergyWindow/BuyTimesTxt"), "Purchases left today: 2")
            << "the purchases are shown all the same";
        manager->Close(WindowIDsStatic::BuyEnergyWindow());
        Settle();
    }
}

TEST_F(BuyEnergyWindows, EachWayStaysUsableToItsLastTakeAndIsGreyedOnceUsedUp)
{
    // Three purchases and three videos a day; the window is opened again after each change.
    struct Case {
        int32_t bought, watched;
        bool buy, video;
    };
    // The cases pair each way's last take with the other way used up, so a button that followed
    // the wrong counter would fail: 3 bought and 2 watched must grey the purchase and leave the
    // video.
    for (const Case& c : {Case{3, 3, false, false}, Case{2, 2, true, true}, Case{3, 2, false, true},
                          Case{2, 3, true, false}, Case{0, 0, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.bought << " bought, " << c.watched << " watched");
        player().buyEnergyCount = c.bought;
        player().advEnergyCount = c.watched;
        Open(WindowIDsStatic::BuyEnergyWindow());
        for (const auto& [button, usable] :
             {std::pair{"BuyEnergyWindow/BtnBuy", c.buy}, std::pair{"BuyEnergyWindow/BtnAdv", c.video}}) {
            SCOPED_TRACE(button);
            EXPECT_EQ(Usable(button), usable);
            // A button may have no grey effect or a disabled one; both count as not greyed. A
            // used-up way needs the effect present and enabled.
            const Ref<GreyEffect> grey = Get<GreyEffect>(button);
            EXPECT_EQ(grey && grey->enabled(), !usable);
        }
        manager->Close(WindowIDsStatic::BuyEnergyWindow());
        Settle();
    }
}

TEST_F(BuyEnergyWindows, APurchaseHeldIsAskedForAndItsEnergyFliesFromItsOfferAndOneShortClosesTheWindow)
{
    // The day's first purchase costs 50 diamonds.
    struct Case {
        int32_t diamonds;
        bool bought;
    };
    // The two amounts sit on either side of the price: exactly 50 is enough, 49 is one short.
    for (const Case c : {Case{50, true}, Case{49, false}}) {
        SCOPED_TRACE(c.diamonds);
        IconFlyDataManager::ClearFlyFromCache();
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = CommonUtils::kItemDiamonds, .num = c.diamonds}}});
        player().buyEnergyCount = 0;
        Open(WindowIDsStatic::BuyEnergyWindow());
        Settle();
        // Requests sent up to now are taken and dropped, so the count below covers just what the
        // tap sends.
        TakeSent<Wire::U2G_PlayerEnergyBuy>();
        // An earlier grant's gold, shown meanwhile in a window gone since, has landed already.
        IconFlyDataManager::RegisterFlyIconFromItem(CommonUtils::kItemGold, manager->transform());
        const Vector3 offer = Node("BuyEnergyWindow/Buy")->position();
        Tap("BuyEnergyWindow/BtnBuy");
        Settle();
        const std::vector<Wire::U2G_PlayerEnergyBuy> sent = TakeSent<Wire::U2G_PlayerEnergyBuy>();
        // The count is asserted before sent[0] is read, which exists only in the case that buys.
        ASSERT_EQ(sent.size(), c.bought ? 1U : 0U);
        const FlyIconData* flight = IconFlyDataManager::fromItems().Find(CommonUtils::kItemEnergy);
        ASSERT_EQ(flight != nullptr, c.bought) << "the energy flies only when it is bought";
        if (c.bought) {
            EXPECT_EQ(sent[0].type, 1) << "with diamonds";
            EXPECT_EQ(flight->resPos, offer) << "from the purchase's offer";
        }
        // A purchase that is asked for leaves the window open to wait for the answer; one that
        // falls short closes it.
        EXPECT_EQ(manager->IsWindowOpen(WindowIDsStatic::BuyEnergyWindow()), c.bought);
        if (c.bought) {
            // The energy flies in once the server confirms the purchase, into the counter that shows it.
            IconFlyDataManager::RegisterFlyIconToItem(CommonUtils::kItemEnergy, Node("BuyEnergyWindow/BtnBuy"));
            // Gold now has a start and a target like the energy, so the single flight expected
            // below shows that the purchase's answer leaves gold out, not that gold had nowhere to
            // go.
            IconFlyDataManager::RegisterFlyIconToItem(CommonUtils::kItemGold, Node("BuyEnergyWindow/BtnBuy"));
            EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::IconFlyWindow())) << "not before the answer";
            // The answer carries the same type as the request, 1; the flight starts on it and not
            // on the tap.
            Receive(Wire::G2U_PlayerEnergyBuyResult{.type = 1, .result = 0});
            Settle();
            ASSERT_TRUE(manager->IsWindowOpen(WindowIDsStatic::IconFlyWindow()));
            EXPECT_EQ(WindowIDsStatic::IconFlyWindow()->windowInstance().As<IconFlyWindow>()->animaCount(), 1)
                << "the energy alone flies";
            RunSeconds(2);
            // The targets point at a button of the window about to close, so they are dropped
            // before the next case.
            IconFlyDataManager::ClearFlyToCache();
        }
        manager->Close(WindowIDsStatic::BuyEnergyWindow());
        // Both windows are closed whichever way the case went, so the next one starts with neither
        // open.
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        Settle();
    }
    // The last case registers gold and never lets it fly, so its start is still in the cache here.
    IconFlyDataManager::ClearFlyFromCache();
}

} // namespace
} // namespace TansyGame
