/*
 * Opens the revive window with chosen counts, taps its buttons and checks the texts on screen, the
 * revive requests sent to the server and how often the window reports a decline. Stock arrives as
 * a server message before the window opens, and an advert's payout is raised by hand as a bridge
 * event. Tests that expect a revive request create NetStage before opening and destroy it at the
 * end. The last three run the clock to check the count-down, its sounds and what stops it.
 */
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/StageWire.h"
#include "engine/platform/OnlineServices.h"
#include "game/features/stages/NetStage.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/battle/ReviveWindow.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundFX.h"
#include "kit/core/sound/playback/SoundFXInstance.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

#include <map>
#include <string>

namespace TansyGame {
namespace {

using DevServer::Wire::U2G_StageRevive;

constexpr int32_t kReviveItem = 203;
constexpr int32_t kDiamond = 202;

// In the sample an item short is paid with 30 diamonds, and a count-down is 10 s.

class Revive : public Testing::BattleWindowTest {
protected:
    void OpenWith(ReviveWindow::Counts counts)
    {
        Open(WindowIDsStatic::ReviveWindow(), counts, Delegate<>([this] { ++declined; }));
    }

    // Stays 0 when a tap is refused or the window is closed through the manager; the tap on
    // BtnClose raises it to 1.
    int32_t declined = 0;
};

TEST_F(Revive, ShowsTheDiamondPriceOfMissingItemsAndRefusesWhatThePlayerCannotAfford)
{
    // Two items are needed and none is held: they cost 60 diamonds, and the player has none.
    OpenWith({0, 2, 3, 2, 0, 1});
    EXPECT_FALSE(Exists("ReviveWindow/BtnAd"));
    // Left of the slash is what the player holds, right of it the price, both in the currency
    // being asked for.
    EXPECT_EQ(TextOf("ReviveWindow/CostNum"), "0/60");
    EXPECT_EQ(TextOf("ReviveWindow/Info"), "Revives left: 2/3");
    const auto revive = WindowIDsStatic::ReviveWindow()->windowInstance().As<ReviveWindow>();
    EXPECT_EQ(revive->reviveType(), ReviveWindow::kUnaffordable);

    Tap("ReviveWindow/BtnItem");
    EXPECT_TRUE(TakeSent<U2G_StageRevive>().empty());
    EXPECT_TRUE(Exists("ReviveWindow"));
    EXPECT_EQ(declined, 0);
}

TEST_F(Revive, PaysWithTheReviveItemsWhileTheyLastAndThenWithDiamondsForEveryItem)
{
    NetStage::Create();
    // The rows sit on the borders: 2 items are just enough, 3 items go before 500 diamonds, 60
    // diamonds are just enough and 59 are one short. A single held item brings no discount.
    struct Case {
        int32_t items, diamonds;
        std::string_view price;
        int32_t type;
        /// What the request says it pays with: 1 revive items, 2 diamonds.
        int32_t paid;
    };
    // Two items are needed. One short, the price is both in diamonds: 2 x 30.
    for (const Case& c :
         {Case{2, 0, "2/2", ReviveWindow::kByItem, 1}, Case{3, 500, "3/2", ReviveWindow::kByItem, 1},
          Case{1, 60, "60/60", ReviveWindow::kByDiamonds, 2}, Case{1, 59, "59/60", ReviveWindow::kUnaffordable, 0}}) {
        SCOPED_TRACE(testing::Message() << c.items << " items, " << c.diamonds << " diamonds");
        // The message sets the stock instead of adding to it: after 500 diamonds, the next row
        // reads 60/60. It must arrive before the window opens and prices the revive.
        Receive(DevServer::Wire::G2U_ItemList{
            .list = {{.cfgId = kReviveItem, .num = c.items}, {.cfgId = kDiamond, .num = c.diamonds}}});
        // The fourth advert revive and the second item revive of the battle.
        OpenWith({1, 2, 3, 2, 3, 1});
        EXPECT_EQ(TextOf("ReviveWindow/CostNum"), c.price);
        const auto revive = WindowIDsStatic::ReviveWindow()->windowInstance().As<ReviveWindow>();
        EXPECT_EQ(revive->reviveType(), c.type);
        Tap("ReviveWindow/BtnItem");
        // Taking the requests also clears them, so each paying round finds exactly one.
        const std::vector<U2G_StageRevive> sent = TakeSent<U2G_StageRevive>();
        if (c.type == ReviveWindow::kUnaffordable) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(log.Take("[Tips]: You do not have enough to revive."), 1);
        } else {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0].type, c.paid);
            EXPECT_EQ(sent[0].count, 1) << "the item revive's index";
        }
        EXPECT_TRUE(Exists("ReviveWindow")) << "until the reply comes";
        // No reply comes in this test, so the window is closed here to let the next row open it
        // with its own counts.
        manager->Close(WindowIDsStatic::ReviveWindow());
        Settle();
    }
    EXPECT_EQ(declined, 0);
    NetStage::Destroy();
}

/// A mediation with a video always ready.
struct ReadyAdverts : Engine::Adverts {
    bool isAvailable() const override { return true; }
    bool IsRewardVideoReady(std::string_view) override { return true; }
};

TEST_F(Revive, AnAdvertRevivesUnderItsOwnIndexOnceTheVideoPays)
{
    Engine::Adverts::Install(std::make_unique<ReadyAdverts>());
    NetStage::Create();
    // The third advert revive and the second item revive of the battle, which needs no item.
    OpenWith({2, 0, 3, 2, 2, 1});
    EXPECT_FALSE(Exists("ReviveWindow/BtnItem"));
    Tap("ReviveWindow/BtnAd");
    const auto begun = TakeSent<DevServer::Wire::U2G_AdBegin>();
    ASSERT_EQ(begun.size(), 1U);
    EXPECT_EQ(begun[0].type, 3) << "an advert for a revive";
    EXPECT_TRUE(TakeSent<U2G_StageRevive>().empty()) << "not before the video pays";
    // No video plays; raising the reward event by hand takes the place of its end, and the revive
    // request follows from it.
    OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent reward;
    reward.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(reward);
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
    const std::vector<U2G_StageRevive> sent = TakeSent<U2G_StageRevive>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].type, 0);
    // The fifth count, 2, goes out here, where an item revive sends the sixth.
    EXPECT_EQ(sent[0].count, 2);
    EXPECT_EQ(declined, 0);
    NetStage::Destroy();
}

TEST_F(Revive, CountsDownAndThenWaitsUntilThePlayerDeclinesOnce)
{
    OpenWith({1, 1, 1, 1, 0, 0});
    Screenshot("revive");
    EXPECT_EQ(TextOf("ReviveWindow/Seconds"), "10");
    RunSeconds(4);
    const std::string midway = TextOf("ReviveWindow/Seconds");
    EXPECT_TRUE(midway == "6" || midway == "5") << midway;
    // This makes 11 s in all, one past the count-down, so the text must stop at 0 and not go
    // below.
    RunSeconds(7);
    EXPECT_EQ(TextOf("ReviveWindow/Seconds"), "0");
    EXPECT_TRUE(Exists("ReviveWindow/BtnAd"));

    Tap("ReviveWindow/BtnClose");
    // Exactly 1 shows that running out of time did not decline by itself; a second call would make
    // it 2.
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(Exists("ReviveWindow"));
}

TEST_F(Revive, EachSecondOfTheCountDownSoundsOnce)
{
    const Ref<OrvenKit::UniSoundSystem> sounds = OrvenKit::UniSoundSystem::sharedInstance();
    ASSERT_TRUE(sounds);
    // Declared before the subscription so that it is destroyed after it, as the listener holds it
    // by reference.
    std::map<std::string, int32_t> started;
    const Engine::Subscription heard = OrvenKit::UniSoundSystemCore::defaultSoundFXListener().Subscribe(
        [&](OrvenKit::SoundFXInstance& sound, OrvenKit::SFXCallbackMsgType type) {
            if (type == OrvenKit::SFXCallbackMsgType::Start) {
                if (const auto definition = sounds->GetSFXInfo(sound.m_soundFXId)) {
                    ++started[definition->sfxName];
                }
            }
        });
    OpenWith({1, 1, 1, 1, 0, 0});
    RunSeconds(11);
    EXPECT_EQ(TextOf("ReviveWindow/Seconds"), "0");
    // The whole map is compared, so an unexpected sound fails the test too; 11 s still give 10
    // ticks, none after zero.
    EXPECT_EQ(started, (std::map<std::string, int32_t>{{"reborn", 1}, {"reborn_time", 10}}))
        << "the window's sound as it opens, and one tick for each second gone";
}

TEST_F(Revive, AnyButtonFreezesTheCountDown)
{
    OpenWith({1, 1, 1, 1, 4, 0});
    RunSeconds(2);
    // No video is ready here, so the tap only stops the clock.
    Tap("ReviveWindow/BtnAd");
    // Compared with the text after the tap, not with a fixed number, since 2 s may leave 8 or 7.
    const std::string frozen = TextOf("ReviveWindow/Seconds");
    RunSeconds(3);
    EXPECT_EQ(TextOf("ReviveWindow/Seconds"), frozen);
    EXPECT_TRUE(TakeSent<U2G_StageRevive>().empty());
}

} // namespace
} // namespace TansyGame
