#include "game/battle/session/AdItem.h"

#include "support/kit/KitTest.h"

#include <optional>
#include <string>

namespace TansyGame {
namespace {

class AdItemTest : public Testing::KitTest {
protected:
    AdItemTest()
    {
        item = MakeShared<AdItem>(7, 2, CoolDownAction(30, ActionClosure<>([this] { ++granted; }), false));
        item->onHide.Add(Delegate<>([this] { calls += "hide "; }));
        item->onUseSuccess.Add(Delegate<>([this] { calls += "used "; }));
        item->onTick.Add(Delegate<>([this] { ++ticks; }));
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            item->Tick(0.1f);
        }
    }

    Shared<AdItem> item;
    int granted = 0;
    int ticks = 0;
    std::string calls;
};

TEST_F(AdItemTest, AUseGrantsAtOnceAndCoolsDownInBattleTicks)
{
    item->OnVideoWatched();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(item->leftCount(), 1);
    EXPECT_EQ(calls, "used ");
    EXPECT_FLOAT_EQ(item->cdTime(), 30);
    // The mask shows the whole seconds left: 29 after the first tick, 28 after ten more.
    Ticks(1);
    EXPECT_EQ(static_cast<int32_t>(item->cdTime()), 29);
    Ticks(10);
    EXPECT_EQ(static_cast<int32_t>(item->cdTime()), 28);
    // Thirty seconds are three hundred ticks.
    Ticks(288);
    EXPECT_GT(item->cdTime(), 0);
    Ticks(1);
    EXPECT_LE(item->cdTime(), 0);
    EXPECT_EQ(ticks, 300);

    // The last use hides the button before it reports the use, and still grants; then the item stops ticking.
    item->OnVideoWatched();
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(calls, "used hide used ");
    EXPECT_FALSE(item->isShow());
    Ticks(5);
    EXPECT_EQ(ticks, 300);
}

TEST_F(AdItemTest, ACountSetToNoneHidesTheButtonAndStopsItsTicks)
{
    item->ResetAdCount(1);
    EXPECT_EQ(calls, "");
    EXPECT_TRUE(item->isShow());
    item->ResetAdCount(0);
    EXPECT_EQ(calls, "hide ");
    EXPECT_FALSE(item->isShow());
    Ticks(3);
    EXPECT_EQ(ticks, 0);
}

TEST_F(AdItemTest, AnItemWithoutACoolDownNeverShowsOneAndGrantsNothing)
{
    item = MakeShared<AdItem>(7, 2, std::nullopt);
    item->OnVideoWatched();
    item->Tick(0.1F);
    EXPECT_EQ(item->leftCount(), 2);
    EXPECT_EQ(item->cd(), 0);
    EXPECT_EQ(item->cdTime(), 0) << "no mask and no seconds on its button";
    EXPECT_EQ(item->cdProgress(), 0);
}

} // namespace
} // namespace TansyGame
