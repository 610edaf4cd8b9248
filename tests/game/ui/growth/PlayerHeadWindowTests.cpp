/*
 * Opens the head window on the sample tables, taps through its two lists and checks the nodes
 * drawn, the request that goes out and the effect of the answer. The test plays the server:
 * TakeSent reads what the window asked for and Receive feeds in the reply, so the state between
 * the two can be checked as well. The fixture creates the singletons before a window opens, and
 * the red point test also runs Init and drains the badges before it looks at them.
 */
#include "devserver/wire/HeadWire.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/RedPointSystem.h"
#include "game/tables/system/Head.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/PlayerHeadWindow.h"

namespace TansyGame {
namespace {

/// The sample portraits 1 to 3 and frames 101 to 103: 1, 101 and 102 are everybody's.
class PlayerHeadWindowTest : public Testing::BattleWindowTest {
protected:
    PlayerHeadWindowTest()
    {
        NetPlayer::Create();
        NetHead::Create();
        RedPointSystem::Create();
    }
};

TEST_F(PlayerHeadWindowTest, WriteEachBonusAsItsPropertyShowsIt)
{
    struct Case {
        int32_t head;
        std::vector<std::string> lines;
    };
    // A percentage, a flat number and an entry without a bonus, which must give no line at all
    // rather than a blank one.
    for (const Case& c : {Case{3, {"Critical chance +2.5%"}}, Case{102, {"Attack +20"}}, Case{101, {}}}) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(PlayerHeadWindow::BonusLines(*DBConfig::Head::Get(c.head)), c.lines);
    }
}

TEST_F(PlayerHeadWindowTest, PutOnAnOwnedFrameAndMoveTheInUseMark)
{
    Open(WindowIDsStatic::PlayerHeadWindow());
    // Image marks the entry in use and select the one chosen; on opening both sit on the first
    // portrait.
    EXPECT_TRUE(Exists("PlayerHeadWindow/HeadList/#1/Image")) << "the default portrait is worn";
    EXPECT_TRUE(Exists("PlayerHeadWindow/HeadList/#1/select"));
    EXPECT_TRUE(Exists("PlayerHeadWindow/HeadList/#3/Lock"));
    EXPECT_FALSE(Exists("PlayerHeadWindow/BtnUse"));

    // An entry not owned shows what it is, with no way to put it on.
    Tap("PlayerHeadWindow/HeadList/#3");
    EXPECT_EQ(SpriteOf("PlayerHeadWindow/PlayerHeadIcon"), "rogue") << "the preview wears the portrait chosen";
    EXPECT_EQ(TextOf("PlayerHeadWindow/QualityName"), "Epic");
    EXPECT_EQ(TextOf("PlayerHeadWindow/PropertyList/#1"), "Critical chance +2.5%");
    EXPECT_FALSE(Exists("PlayerHeadWindow/BtnUse"));

    Tap("PlayerHeadWindow/ToggleHeadFrame");
    // The toggle refills the same HeadList, so #2 now means frame 102. It is owned, which is why
    // BtnUse can be tapped below.
    Tap("PlayerHeadWindow/HeadList/#2");
    EXPECT_EQ(SpriteOf("PlayerHeadWindow/HeadFrame"), "frame_2") << "and the frame chosen";
    EXPECT_EQ(SpriteOf("PlayerHeadWindow/PlayerHeadIcon"), "rogue");
    Tap("PlayerHeadWindow/BtnUse");
    const std::vector<DevServer::Wire::U2G_HeadSet> sent = TakeSent<DevServer::Wire::U2G_HeadSet>();
    ASSERT_EQ(sent.size(), 1U);
    // The request names the table id, 102, not the place in the list, 2.
    EXPECT_EQ(sent[0].cfgId, 102);
    EXPECT_TRUE(Exists("PlayerHeadWindow/HeadList/#1/Image")) << "nothing changes before the answer";

    Receive(DevServer::Wire::G2U_HeadSetResult{.cfgId = 102, .result = 0});
    Settle();
    // Result 0 accepts the change. Only now does the mark move from #1 to #2, and BtnUse goes
    // because the frame chosen is the one worn.
    EXPECT_TRUE(Exists("PlayerHeadWindow/HeadList/#2/Image"));
    EXPECT_FALSE(Exists("PlayerHeadWindow/HeadList/#1/Image"));
    EXPECT_FALSE(Exists("PlayerHeadWindow/BtnUse"));

    // Each list keeps its own choice.
    Tap("PlayerHeadWindow/ToggleHead");
    EXPECT_TRUE(Exists("PlayerHeadWindow/HeadList/#3/select"));
    Screenshot("profile");
}

TEST_F(PlayerHeadWindowTest, LightAPortraitEarnedAndItsTabUntilItIsLookedAt)
{
    const std::string portraits = "PlayerHeadWindow/ToggleHead/RedPoint/RedPointObjs/News";
    const std::string frames = "PlayerHeadWindow/ToggleHeadFrame/RedPoint/RedPointObjs/News";
    const std::string earned = "PlayerHeadWindow/HeadList/#3/RedPoint/RedPointObjs/News";
    RedPointSystem::sharedInstance().Init();
    Open(WindowIDsStatic::PlayerHeadWindow());
    DrainBadges();
    EXPECT_FALSE(Exists(portraits)) << "nothing is new before a portrait is earned";
    manager->Close(WindowIDsStatic::PlayerHeadWindow());
    Settle();

    // The rogue's portrait is earned in play: its cell and the portraits' tab light, not the frames' nor another cell.
    Receive(DevServer::Wire::G2U_HeadActive{.cfgId = 3});
    // The portrait arrived while the window was closed, so the window must draw the lock and the
    // lights from stored state, not from the message.
    Open(WindowIDsStatic::PlayerHeadWindow());
    DrainBadges();
    EXPECT_FALSE(Exists("PlayerHeadWindow/HeadList/#3/Lock"));
    EXPECT_TRUE(Exists(portraits));
    EXPECT_TRUE(Exists(earned));
    EXPECT_FALSE(Exists("PlayerHeadWindow/HeadList/#2/RedPoint/RedPointObjs/News"));
    EXPECT_FALSE(Exists(frames));
    Screenshot("portrait_earned");

    // Looked at, it is news no more.
    Tap("PlayerHeadWindow/HeadList/#3");
    DrainBadges();
    EXPECT_FALSE(Exists(earned));
    EXPECT_FALSE(Exists(portraits));
    RedPointSystem::Destroy();
}

} // namespace
} // namespace TansyGame
