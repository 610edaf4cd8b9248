#include "engine/core/DelegateTarget.h"
#include "engine/render/textures/Sprite.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "support/game/Heard.h"
#include "support/game/WindowTest.h"

#include <gmock/gmock.h>

#include <map>
#include <string>

namespace TansyGame {
namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;

class IconFly : public Testing::WindowTest, public Engine::EventTarget {
protected:
    IconFly()
    {
        IconFlyDataManager::ClearFlyFromCache();
        IconFlyDataManager::ClearFlyToCache();
        Sig().Item.CoinChange.Add(this, [this] { ++coinChanges; });
    }
    ~IconFly() override
    {
        IconFlyDataManager::ClearFlyFromCache();
        IconFlyDataManager::ClearFlyToCache();
        Sig().Item.CoinChange.RemoveAll(this);
    }

    Ref<Transform> Place(float x, float y)
    {
        const Ref<RectTransform> place = RectTransform::Create("Place", manager->transform());
        place->SetAnchoredPosition({x, y});
        return place;
    }

    static Ref<IconFlyWindow> Window()
    {
        return WindowIDsStatic::IconFlyWindow()->windowInstance().As<IconFlyWindow>();
    }
    static bool IsOpen() { return Window() && Window()->IsOpen(); }

    int32_t coinChanges = 0;
};

TEST_F(IconFly, IconsLandOnTheirCountersAndTheWindowClosesAfterTheLastFlight)
{
    const Ref<Transform> goldCounter = Place(300, 900);
    IconFlyDataManager::RegisterFlyIconFromItem(kGold, Place(0, 0));
    IconFlyDataManager::RegisterFlyIconFromItem(kDiamonds, Place(0, -200));
    IconFlyDataManager::RegisterFlyIconToItem(kGold, goldCounter);
    IconFlyDataManager::RegisterFlyIconToItem(kDiamonds, Place(-300, 900));
    Testing::Heard heard;
    CommonUtils::OpenIconFlyWindow();
    Settle();
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(Window()->animaCount(), 2);

    // While they fly, five to nine icons an item are out; once landed they are back in the pool.
    const Ref<Transform> root = Node("IconFlyWindow/Root");
    int32_t flying = 0;
    std::map<std::string, int32_t> flyingAs; // by the sprite that each icon shows
    for (const Ref<Transform>& icon : root->children()) {
        if (icon->sceneObject()->activeSelf()) {
            ++flying;
            const Ref<Sprite> sprite = icon->GetComponent<Image>()->sprite();
            ++flyingAs[sprite ? sprite->name() : std::string()];
        }
    }
    EXPECT_GE(flying, 2 * IconFlyWindow::kFewestIcons);
    EXPECT_LE(flying, 2 * IconFlyWindow::kMostIcons);
    // Each icon is the picture of the item it brings.
    EXPECT_THAT(flyingAs, testing::ElementsAre(testing::Key("gem"), testing::Key("gold")));
    for (const auto& [sprite, count] : flyingAs) {
        EXPECT_GE(count, IconFlyWindow::kFewestIcons) << sprite;
    }
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(coinChanges, 0);

    RunSeconds(1.5);
    Settle();
    // Each item's own sound as it sets off, the diamonds' not the gold's, and the count once as the first icon lands.
    const std::multiset<std::string> sounds = heard.Take();
    EXPECT_EQ(sounds.count("gold_get"), 1U);
    EXPECT_EQ(sounds.count("coin_count"), 1U);
    EXPECT_EQ(coinChanges, 2);
    EXPECT_FALSE(IsOpen());
    for (const Ref<Transform>& icon : root->children()) {
        EXPECT_FALSE(icon->sceneObject()->activeSelf());
    }
}

TEST_F(IconFly, WithoutAMatchingTargetTheWindowDoesNotStayOpen)
{
    IconFlyDataManager::RegisterFlyIconFromItem(kGold, Place(0, 0));
    IconFlyDataManager::RegisterFlyIconToItem(kDiamonds, Place(300, 900));
    CommonUtils::OpenIconFlyWindow();
    Settle();
    EXPECT_FALSE(IsOpen());

    // A counter that is gone by the time the window opens is no target either.
    IconFlyDataManager::RegisterFlyIconFromItem(kDiamonds, Place(0, 0));
    Ref<Transform> counter = Place(300, 900);
    IconFlyDataManager::RegisterFlyIconToItem(kDiamonds, counter);
    DestroyNow(counter->sceneObject());
    RunFrames(1);
    CommonUtils::OpenIconFlyWindow();
    Settle();
    EXPECT_FALSE(IsOpen());
}

TEST_F(IconFly, WithNothingRegisteredTheCountersAreToldAtOnce)
{
    CommonUtils::OpenIconFlyWindow();
    Settle();
    EXPECT_EQ(coinChanges, 1);
    EXPECT_FALSE(IsOpen());

    // So too with a grant's cells and no counter on the screen to land on.
    IconFlyDataManager::RegisterFlyIconFromItem(kGold, Place(0, 0));
    CommonUtils::OpenIconFlyWindow();
    Settle();
    EXPECT_EQ(coinChanges, 2);
    EXPECT_FALSE(IsOpen());
}

} // namespace
} // namespace TansyGame
