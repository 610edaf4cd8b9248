#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/EquipRefineWindows.h"

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kGold = 201;
constexpr int32_t kOre = 206001;

/// The sample's refinement: three levels a stage, the third passed by a breakthrough; the step from level L costs 1
/// ore and 100(L + 1) gold, a breakthrough 2 ore and 300 gold; level 6 is the last.
class EquipRefineWindowTest : public Testing::BattleWindowTest {
protected:
    EquipRefineWindowTest() { NetPlayer::Create(); }
    ~EquipRefineWindowTest() override { NetPlayer::Destroy(); }

    void Hold(int32_t ore, int32_t gold, int32_t level)
    {
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = kOre, .num = ore}, {.cfgId = kGold, .num = gold}}});
        Receive(Wire::G2U_EquipFortify{.list = {{.pos = 1, .level = static_cast<int16_t>(level)}}});
    }
};

TEST_F(EquipRefineWindowTest, RefiningManyLevelsStopsAtTheStagesBreakthroughAndAtTheMaterials)
{
    struct Case {
        std::string_view name;
        int32_t ore, gold, level;
        int32_t requested;
    };
    const Case cases[] = {
        // Level 0 to 2 cost 2 ore and 300 gold; the breakthrough at 2 is another button's.
        {"the stage ends first", 100, 10000, 0, 2},
        // The same item over two levels is counted once against what is held: 100 + 200 gold.
        {"the gold for one level", 100, 299, 0, 1},
        {"exactly the gold for two", 100, 300, 0, 2},
        {"not one level", 0, 10000, 0, 0},
        {"the next stage", 100, 10000, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.ore, c.gold, c.level);
        Open(WindowIDsStatic::EquipRefineWindow());
        Tap("EquipRefineWindow/BtnRefine10");
        const std::vector<Wire::U2G_EquipFortifyUp> sent = TakeSent<Wire::U2G_EquipFortifyUp>();
        if (c.requested == 0) {
            EXPECT_TRUE(sent.empty());
            // Short of ore: where it is had, the bag's break-down and the draws.
            EXPECT_EQ(TextOf("ResGetWayWindow/Tips"), "Forge ore still needed: 1");
            EXPECT_EQ(TextOf("ResGetWayWindow/GetWayList/#1/tips"), "A piece broken down in the bag gives ore back.");
            EXPECT_EQ(TextOf("ResGetWayWindow/GetWayList/#2/tips"), "The draws bring forge ore.");
            manager->Close(WindowIDsStatic::ResGetWayWindow());
        } else {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0].up.level, c.requested);
        }
        manager->Close(WindowIDsStatic::EquipRefineWindow());
        Settle();
    }
}

TEST_F(EquipRefineWindowTest, AResonanceIsActivatedOnceEveryPositionReachesItsStage)
{
    // Every position at level 3, the first of stage 2.
    Wire::G2U_EquipFortify all;
    for (int8_t pos = 1; pos <= 8; ++pos) {
        all.list.push_back({.pos = pos, .level = 3});
    }
    Receive(all);
    Open(WindowIDsStatic::EquipTrammalWindow());
    EXPECT_EQ(TextOf("EquipTrammalWindow/Resonances/#1/State"), "Activated") << "stage 2's";
    EXPECT_EQ(TextOf("EquipTrammalWindow/Resonances/#2/State"), "Not reached") << "stage 3's";
}

TEST_F(EquipRefineWindowTest, TheLastLevelOffersNothingMore)
{
    Hold(100, 10000, 6);
    Open(WindowIDsStatic::EquipRefineWindow());
    EXPECT_EQ(TextOf("EquipRefineWindow/BaseLv"), "Lv.Max");
    for (const std::string_view hidden : {"BtnRefine", "BtnRefine10", "BtnBreak", "Costs", "Arrows", "Levels/Next"}) {
        EXPECT_FALSE(Exists(fmt::format("EquipRefineWindow/{}", hidden))) << hidden;
    }
    Tap("EquipRefineWindow/Slots/#2");
    EXPECT_EQ(TextOf("EquipRefineWindow/BaseLv"), "Stage 1 Lv.0") << "a position never refined";
    EXPECT_EQ(TextOf("EquipRefineWindow/Levels/Next/NextLv"), "Stage 1 Lv.1") << "the next level is back";
    // Nothing is worn, so every position shows the mark of what goes there, where they were eight blank squares.
    for (const int32_t slot : {1, 2, 8}) {
        EXPECT_EQ(SpriteOf(fmt::format("EquipRefineWindow/Slots/#{}/Empty/Sign", slot)),
                  fmt::format("Property{}", slot));
    }
    Screenshot("refine");
}

TEST_F(EquipRefineWindowTest, EachOpeningShowsTheFirstPositionAndMarksItAlone)
{
    Hold(100, 10000, 6);
    const auto marked = [](int32_t slot) { return Exists(fmt::format("EquipRefineWindow/Slots/#{}/WhenOn", slot)); };
    for (const int32_t opening : {1, 2}) {
        SCOPED_TRACE(opening);
        Open(WindowIDsStatic::EquipRefineWindow());
        EXPECT_EQ(TextOf("EquipRefineWindow/BaseLv"), "Lv.Max") << "the first position's";
        EXPECT_TRUE(marked(1));
        EXPECT_FALSE(marked(2));
        // Another position chosen is marked in its place, and the next opening starts from the first again.
        Tap("EquipRefineWindow/Slots/#2");
        EXPECT_FALSE(marked(1));
        EXPECT_TRUE(marked(2));
        manager->Close(WindowIDsStatic::EquipRefineWindow());
        Settle();
    }
}

} // namespace
} // namespace TansyGame
