/*
 * Checks the tips that list a gain or loss of power and properties: their text, how long the
 * window stays, and how tips are reused. A set of changes goes in through Show, and each non-empty
 * set takes one tip, a direct child of the window. Finished tips stay as inactive children, so the
 * tests tell tips made (childCount) from tips showing (ShownTips).
 */
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/tables/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/growth/PropertyChangeTipsWindow.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

using Changes = PropertyChangeTipsWindow::Changes;

class PropertyChangeTips : public Testing::WindowTest {
protected:
    PropertyChangeTips() { NetPlayer::Create(); }

    // Each change is a pair of property id and signed amount. While the window is open a further
    // call reaches the same window and adds a tip to it.
    static void Show(const Changes& changes)
    {
        WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::PropertyChangeTipsWindow(), {SValue::Ctor(changes)});
    }
    bool IsOpen() const { return manager->IsWindowOpen(WindowIDsStatic::PropertyChangeTipsWindow()); }
    /// The tips that show, each a line of power and a line for each property.
    static int32_t ShownTips()
    {
        // Reads the window's instance, so the window must have been opened before.
        const Ref<Transform> window = WindowIDsStatic::PropertyChangeTipsWindow()->windowInstance()->transform();
        int32_t shown = 0;
        for (int32_t i = 0; i < window->childCount(); ++i) {
            shown += window->child(i)->sceneObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(PropertyChangeTips, ShowThePowerGainedAndEachPropertyInTheColourOfItsDirection)
{
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.oldPower = 100;
    // The gain is 142.7 - 100 = 42.7, which shows as +42: the fraction is cut, not rounded up to
    // 43.
    player.power = 142.7F;
    Show(Changes{{103, 50}, {104, -3}, {105, 1}});
    Settle();
    EXPECT_EQ(Node("PropertyChangeTipsWindow/Tip")->childCount(), 4);
    EXPECT_EQ(TextOf("PropertyChangeTipsWindow/Tip/#1/propertyName"), "Power");
    EXPECT_EQ(TextOf("PropertyChangeTipsWindow/Tip/#1/propertyValue"), "+42");
    EXPECT_EQ(player.oldPower, player.power) << "the next tip counts from here";
    EXPECT_EQ(TextOf("PropertyChangeTipsWindow/Tip/#2/propertyName"), DBConfig::Language::GetString(2003103));
    // Compares the raw text with its tags, since size and colour are part of what is tested.
    const auto value = [](int32_t line) {
        return Node(fmt::format("PropertyChangeTipsWindow/Tip/#{}/propertyValue", line))
            ->GetComponent<UIText>()
            ->text();
    };
    EXPECT_EQ(value(2), "<size=44>" + CommonUtils::SetTextFormatColorByQuality(" +50", 20) + "</size>");
    // A loss is passed as a number and brings its own minus sign; a gain has its plus written out.
    EXPECT_EQ(value(3), "<size=44>" + CommonUtils::SetTextFormatColorByQuality(-3, 60) + "</size>");
    EXPECT_NE(value(2), value(3));
    EXPECT_EQ(value(4), "<size=44>" + CommonUtils::SetTextFormatColorByQuality(" +1", 20) + "</size>")
        << "a gain of one is a gain";
    Screenshot("property_change");

    // Unchanged power still shows its sign; a property's change of less than one, cut to 0, has none.
    Show(Changes{{102, 80}, {104, 0}});
    // The first tip is still showing, so this set went into a second one, the #2 in the paths
    // below.
    EXPECT_EQ(ShownTips(), 2);
    EXPECT_EQ(TextOf("PropertyChangeTipsWindow/#2/#1/propertyValue"), "+0");
    // Zero takes the colour of a loss, 60, not that of a gain.
    EXPECT_EQ(Node("PropertyChangeTipsWindow/#2/#3/propertyValue")->GetComponent<UIText>()->text(),
              "<size=44>" + CommonUtils::SetTextFormatColorByQuality(0, 60) + "</size>");
}

TEST_F(PropertyChangeTips, CloseTwoSecondsAfterTheLastTipAndReuseTheTips)
{
    Show(Changes{});
    Settle();
    EXPECT_FALSE(IsOpen()) << "an empty change set closes the window at once";

    Show(Changes{{103, 5}});
    RunSeconds(1);
    Show(Changes{{103, 6}});
    RunSeconds(1.5);
    // Now 2.5 seconds after the first tip but 1.5 after the second; the next step makes it 2.1
    // after the second, past the limit.
    EXPECT_TRUE(IsOpen()) << "two seconds are counted from the second tip";
    RunSeconds(0.6);
    EXPECT_FALSE(IsOpen());
    Settle();
    // The instance outlives the closing. Two tips were made because the first was still busy when
    // the second set came.
    const int32_t made = WindowIDsStatic::PropertyChangeTipsWindow()->windowInstance()->transform()->childCount();
    EXPECT_EQ(made, 2);

    // A tip whose animation is over is free for the next.
    Show(Changes{{103, 7}});
    RunSeconds(1.9);
    // At 1.9 seconds the window has not yet closed, but the tip is already inactive and can be
    // taken again.
    EXPECT_EQ(ShownTips(), 0) << "the tip has faded";
    Show(Changes{{103, 8}});
    EXPECT_EQ(ShownTips(), 1);
    EXPECT_EQ(WindowIDsStatic::PropertyChangeTipsWindow()->windowInstance()->transform()->childCount(), made);
}

} // namespace
} // namespace TansyGame
