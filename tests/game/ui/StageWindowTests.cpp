/*
 * Checks which stages are open and which one the player ends up choosing, first by the rule alone
 * on a small table, then through the window on the sample's campaign. Progress arrives as
 * G2U_StageMainInfo, while the level is written straight into NetPlayer's data; both are set
 * before the window opens. The choice is kept in NetStage's selectedMapId, which also decides the
 * stage on which the next opening rests.
 */
#include "devserver/wire/StageWire.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/tables/MainMaps.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/StageWindow.h"
#include "support/game/Tables.h"

#include <cstdint>
#include <string_view>

using namespace TansyGame;

namespace {

// Tests the unlock rule without a window. Stage 1001 names no stage before it, 1002 needs 1001 and
// level 5, and 1003 needs 1002 and level 8.
class StageUnlock : public Testing::ManagerTest {
protected:
    StageUnlock()
    {
        Testing::LoadTables({{"Global", "id,clint_value_1\nMainStart,1001\n"},
                             {"MainMaps", "id,unlock_id,unlock_level\n1001,0,1\n1002,1001,5\n1003,1002,8\n"}});
        NetPlayer::Create();
        NetStage::Create();
    }
    ~StageUnlock() override
    {
        // Taken down in the reverse of the order in which they were created.
        NetStage::Destroy();
        NetPlayer::Destroy();
    }
};

// The finished id counts as progress up to that stage, not as a single match: with 1002 finished,
// a stage that names 1001 is open too.
TEST_F(StageUnlock, AStageOpensOnceTheStageItNamesIsFinishedAndThePlayerHasItsLevel)
{
    const DBConfig::MainMaps& stage = *DBConfig::MainMaps::Get(1002);
    EXPECT_FALSE(StageWindow::IsUnlocked(stage)) << "before the server has told the progress";
    struct Case {
        int32_t finished, level;
        bool unlocked;
    };
    // The third and fourth cases each miss one condition by one: 1000 is just short of stage 1001,
    // and level 4 just short of 5.
    for (const Case c :
         {Case{1001, 5, true}, Case{1002, 9, true}, Case{1000, 5, false}, Case{1001, 4, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "finished " << c.finished << ", level " << c.level);
        Receive(Testing::Wire::G2U_StageMainInfo{{.nowFinishStageId = c.finished}});
        NetPlayer::sharedInstance().playerData().level = c.level;
        EXPECT_EQ(StageWindow::IsUnlocked(stage), c.unlocked);
    }
    // The last case left nothing finished and level 1, which is all that the first stage asks for.
    EXPECT_TRUE(StageWindow::IsUnlocked(*DBConfig::MainMaps::Get(1001))) << "the first names none";
}

/// The sample's campaign, with its first two stages finished, at level 5.
class StageWindows : public Testing::BattleWindowTest {
protected:
    StageWindows()
    {
        NetPlayer::Create();
        NetStage::Create();
        // Written directly, as no player message is received here, so NetPlayer has to be created
        // first.
        NetPlayer::sharedInstance().playerData().level = 5;
        Receive(Testing::Wire::G2U_StageMainInfo{{.nowFinishStageId = 1002}});
    }
};

TEST_F(StageWindows, ATappedStageComesToTheMiddleAndIsTheOneChosen)
{
    Open(WindowIDsStatic::StageWindow());
    struct Case {
        int32_t cell;
        std::string_view name;
        int32_t chosen;
    };
    // Each opening rests on the stage chosen last, or on the first one not finished; the cell on its left is the
    // stage before.
    for (const Case& c : {Case{1, "Old Mill", 1002}, Case{1, "Quiet Meadow", 1001}}) {
        SCOPED_TRACE(c.name);
        Tap("StageWindow/Stages/Content/#" + std::to_string(c.cell));
        // Gives the list time to bring the tapped stage to the middle, since the name and the
        // button follow the stage there.
        RunSeconds(1);
        EXPECT_EQ(TextOf("StageWindow/StageNameText"), c.name);
        Tap("StageWindow/BtnSelectStage");
        EXPECT_EQ(NetStage::sharedInstance().selectedMapId(), c.chosen);
        EXPECT_FALSE(Exists("StageWindow"));
        Open(WindowIDsStatic::StageWindow());
    }
}

TEST_F(StageWindows, AStageDraggedIntoTheMiddleIsTheOneChosen)
{
    Open(WindowIDsStatic::StageWindow());
    ASSERT_EQ(TextOf("StageWindow/StageNameText"), "Willow Creek") << "the first stage not finished";
    // Pointer events are given in screen coordinates, so the middle of the node's rect is
    // converted from its local space.
    const auto centre = [](std::string_view path) {
        const Ref<RectTransform> node = Node(path);
        return node->LocalToScreen(node->rect().center());
    };
    // Dragged one stage to the right and let go at rest, the list settles on the stage before.
    const Vector2 from = centre("StageWindow/Stages/Content/#2");
    // One cell's width to the right, measured from the layout, so the drag fits whatever spacing
    // the list has.
    const Vector2 step = from - centre("StageWindow/Stages/Content/#1");
    Input::Inject(InputEvent::PointerDown(from));
    RunFrames();
    // Twenty small moves with a frame after each make a drag that the list can follow; a single
    // jump would not show how it moves with the pointer.
    for (int32_t i = 1; i <= 20; ++i) {
        Input::Inject(InputEvent::PointerMove(from + step * (static_cast<float>(i) / 20)));
        RunFrames();
    }
    // The pointer rests for ten frames before it is let go, so no speed is left to carry the list
    // past the stage.
    RunFrames(10);
    Input::Inject(InputEvent::PointerUp(from + step));
    RunSeconds(2);
    EXPECT_EQ(TextOf("StageWindow/StageNameText"), "Old Mill");
    Tap("StageWindow/BtnSelectStage");
    EXPECT_EQ(NetStage::sharedInstance().selectedMapId(), 1002);
}

TEST_F(StageWindows, AStageOffersItsChoiceOnceOpenAndOtherwiseSaysWhatOpensIt)
{
    // Dusk Orchard opens once Willow Creek is finished, at level 6.
    struct Case {
        // An empty locked text means that the stage is open; otherwise it is the reason the window
        // has to show.
        int32_t finished, level, stage;
        std::string_view name, locked;
    };
    for (const Case& c :
         {Case{1002, 5, 1003, "Willow Creek", ""},
          Case{1002, 9, 1004, "Dusk Orchard", "Clear Willow Creek to open this stage"},
          Case{1003, 5, 1004, "Dusk Orchard", "Opens at level 6"}, Case{1003, 6, 1004, "Dusk Orchard", ""}}) {
        SCOPED_TRACE(testing::Message() << "finished " << c.finished << ", level " << c.level);
        Receive(Testing::Wire::G2U_StageMainInfo{{.nowFinishStageId = c.finished}});
        NetPlayer::sharedInstance().playerData().level = c.level;
        // Set before Open, because the window rests on the selected stage and the checks below
        // read the middle cell, #2.
        NetStage::sharedInstance().SetSelectedMapId(c.stage);
        Open(WindowIDsStatic::StageWindow());
        EXPECT_EQ(TextOf("StageWindow/StageNameText"), c.name);
        EXPECT_TRUE(Exists("StageWindow/Stages/Content/#2/StageIcon")) << "the middle stage's picture";
        EXPECT_EQ(Exists("StageWindow/Stages/Content/#2/StageIcon/lock"), !c.locked.empty());
        EXPECT_EQ(Exists("StageWindow/BtnSelectStage"), c.locked.empty());
        EXPECT_EQ(Exists("StageWindow/LockedText"), !c.locked.empty());
        if (!c.locked.empty()) {
            EXPECT_EQ(TextOf("StageWindow/LockedText"), c.locked);
        }
        // A tap on the stage that rests in the middle picks it, as the button does, only once it is open.
        RunSeconds(1);
        Tap("StageWindow/Stages/Content/#2");
        EXPECT_EQ(Exists("StageWindow"), !c.locked.empty());
        // Runs in the open cases too, where the tap has already closed the window, so each case
        // starts from a closed one.
        manager->Close(WindowIDsStatic::StageWindow());
        Settle();
    }
}

} // namespace
