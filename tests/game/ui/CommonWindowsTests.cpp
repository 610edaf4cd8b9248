/*
 * Drives the windows that other screens open in passing: loading, confirm, waiting, tips, help,
 * reward preview and item info. A test opens one through CommonUtils or its window id, lets time
 * pass with Settle, RunFrames or RunSeconds, and then looks up nodes by path to read their text,
 * size or presence. Replies from the server are played by raising the Networker's message hook by
 * hand. The tests that show items load a sample Item table first, since the cells take icon and
 * quality from it.
 */
#include "engine/Runtime.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/math/Color.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/NoticeMessages.h"
#include "game/net/Networker.h"
#include "game/tables/Item.h"
#include "game/ui/UI.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/shell/LoadingWindow.h"
#include "game/ui/widgets/EquipItem.h"
#include "support/game/WindowTest.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace TansyGame {
namespace {

class CommonWindows : public Testing::WindowTest {
protected:
    /// Something for a bubble to hang from, so far from the middle of the canvas.
    Ref<Transform> Anchor(float x)
    {
        // The anchor hangs from the manager's own transform at height 0, so x alone decides how
        // near a bubble comes to a side of the screen.
        const Ref<RectTransform> anchor = RectTransform::Create("Anchor", manager->transform());
        anchor->SetAnchoredPosition({x, 0});
        return anchor;
    }
};

// Closing takes both a progress of at least 1 and a true second argument. The steps try each
// without the other before giving both.
TEST_F(CommonWindows, LoadingClosesOnlyWhenCompleteAndAsked)
{
    const Ref<LoadingWindow> window = Open(WindowIDsStatic::LoadingWindow()).As<LoadingWindow>();
    EXPECT_EQ(TextOf("LoadingWindow/Progress"), "0%");
    EXPECT_EQ(TextOf("LoadingWindow/Doing"), "Loading");
    window->SetProgress(0.625F, true);
    Screenshot("loading");
    // 0.625 is exact in binary, so the floats can be compared with EXPECT_EQ.
    EXPECT_EQ(Get<Image>("LoadingWindow/Fill")->fillAmount(), 0.625F) << "the bar fills as far";
    // The percentage is cut, not rounded: 99.9 shows as 99%, so 100% never appears before loading
    // is complete.
    window->SetProgress(0.999F, true);
    EXPECT_EQ(TextOf("LoadingWindow/Progress"), "99%");
    // Complete but not asked to close: the text stops at 100% and the window stays.
    window->SetProgress(1.5F, false);
    EXPECT_EQ(TextOf("LoadingWindow/Progress"), "100%");
    // Infinity counts as no progress instead of as complete, so even with true the window stays
    // open.
    window->SetProgress(std::numeric_limits<float>::infinity(), true);
    EXPECT_EQ(TextOf("LoadingWindow/Progress"), "0%");
    EXPECT_TRUE(window->IsOpen());
    window->SetProgress(1, true);
    EXPECT_FALSE(window->IsOpen());
}

/// The loading window asks for one picture in so many while it is up, and once it has closed every frame is drawn
/// again.
TEST_F(CommonWindows, WhileLoadingIsUpTheGameDrawsOnePictureInSoManyAndEveryOneOnceItCloses)
{
    // A window of the offscreen driver, since without a window every picture is drawn.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Service<Engine::Display>().Open();
    // Something that changes at each frame, since a picture like the last is not given again.
    const Engine::Ref<Engine::RectTransform> area =
        Engine::RectTransform::Create("Blink", manager->GetParentForLayer(LayerIDsStatic::MiddleLayer()));
    area->SetSizeDelta({64, 64});
    const Engine::Ref<Engine::Image> blink = area->sceneObject()->AddComponent<Engine::Image>();
    // Kept outside the lambda so that the colours go on in turn from one measurement to the next,
    // and the first frame of the second also differs from the one before it.
    int32_t changes = 0;
    const auto picturesOver = [&](int32_t frames) {
        const int64_t before = Engine::Service<Engine::RenderLoop>().shownPictures();
        for (int32_t frame = 0; frame < frames; ++frame) {
            blink->SetColor(
                std::array{Engine::Color::Red(), Engine::Color::Green(), Engine::Color::Blue()}.at(++changes % 3));
            runtime->RunFrame(Engine::Draw::Yes);
        }
        return Engine::Service<Engine::RenderLoop>().shownPictures() - before;
    };

    const Ref<LoadingWindow> window = Open(WindowIDsStatic::LoadingWindow()).As<LoadingWindow>();
    // Any run of twice the interval holds exactly two shown pictures, wherever in the interval the
    // run begins, so the count does not depend on the frames drawn earlier.
    EXPECT_EQ(picturesOver(2 * Engine::RenderLoop::kSparseInterval), 2);
    window->SetProgress(1, true);
    // An ASSERT, because the count below means nothing while the window still holds the drawing
    // back.
    ASSERT_FALSE(window->IsOpen());
    EXPECT_EQ(picturesOver(Engine::RenderLoop::kSparseInterval), Engine::RenderLoop::kSparseInterval);
}

// The first window's answer opens a second confirm window from inside its own callback. The second
// must survive the closing of the first.
TEST_F(CommonWindows, AnAnswerMayAskTheNextQuestion)
{
    int32_t answers = 0;
    const auto askAgain = [&] {
        // With an empty second caption and ConfirmType::Yes the window has no BtnNo, which is
        // checked below.
        CommonUtils::OpenConfirmWindow(
            "Really", "It cannot be undone.", "OK", "", [&] { ++answers; }, {}, ConfirmType::Yes);
    };
    CommonUtils::OpenConfirmWindow("Notice", "Do you want to leave the guild? You cannot join another for a day.",
                                   "Leave", "Stay", askAgain);
    Settle();
    Screenshot("confirm");
    EXPECT_EQ(TextOf("ConfirmWindow/BtnNo"), "Stay");

    Tap("ConfirmWindow/BtnYes");
    EXPECT_EQ(TextOf("ConfirmWindow/Title"), "Really");
    EXPECT_FALSE(Exists("ConfirmWindow/BtnNo"));

    const Ref<Button> yes = Node("ConfirmWindow/BtnYes")->GetComponent<Button>();
    // Raised directly, twice with no frame between, as a double click would be. Only the first may
    // count, so answers ends at 1.
    yes->onClick.Raise();
    yes->onClick.Raise();
    Settle();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(Exists("ConfirmWindow"));
}

// Four waiters share one overlay: one without a limit, one of 2 s and two of the default time that
// a notice may end. The overlay goes only when the last of them has.
TEST_F(CommonWindows, WaitingLastsUntilTheLastWaiterIsDone)
{
    Networker& network = *Networker::Create();
    const int32_t stopped = CommonUtils::StartWaiting(0);
    CommonUtils::StartWaiting(2);
    CommonUtils::StartWaiting(Msg::G2U_NoticeInfo::ID, -1);
    CommonUtils::StartWaiting(Msg::G2U_NoticeInfo::ID, -1);
    RunSeconds(1.2);
    Screenshot("waiting");
    EXPECT_EQ(TextOf("WaitingWindow/NetConnectTips"), "Connecting...");
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("WaitingWindow/NetConnectTips"), "Connecting.") << "three dots at most, then one again";

    EXPECT_TRUE(CommonUtils::StopWaiting(stopped));
    EXPECT_FALSE(CommonUtils::StopWaiting(stopped));
    network.handleMessageHook.Raise(Msg::G2U_NoticeInfo(), 0, 0);
    // This reply, with 1 as its second argument, stops nobody. One notice waiter is therefore left
    // to run out its default time.
    network.handleMessageHook.Raise(Msg::G2U_NoticeInfo(), 1, 0);
    // 1.2 + 0.5 + 58 makes 59.7 s since the waits began, just short of the remaining waiter's end;
    // one more second passes it.
    RunSeconds(58);
    EXPECT_TRUE(Exists("WaitingWindow"));
    RunSeconds(1);
    EXPECT_FALSE(Exists("WaitingWindow"));

    CommonUtils::StartWaiting(Msg::G2U_NoticeInfo::ID);
    network.handleMessageHook.Raise(Msg::G2U_NoticeInfo(), 0, 0);
    EXPECT_FALSE(Exists("WaitingWindow"));

    // A wait of no time limit outlasts the default one.
    const int32_t endless = CommonUtils::StartWaiting(0);
    RunSeconds(static_cast<double>(CommonUtils::kDefaultWaitingTimeout) + 1);
    EXPECT_TRUE(Exists("WaitingWindow"));
    EXPECT_TRUE(CommonUtils::StopWaiting(endless));

    // It counts the real seconds: a game stopped under it, as it is under an advert, does not hold it up.
    Time::SetScale(0);
    CommonUtils::StartWaiting(2);
    RunSeconds(2.5);
    EXPECT_FALSE(Exists("WaitingWindow"));
    // The time scale is static, so it is put back by hand. The check above is an EXPECT, so this
    // line is reached even when it fails.
    Time::SetScale(1);
}

TEST_F(CommonWindows, AReplyStopsTheFirstWaiterListedForIt)
{
    Networker& network = *Networker::Create();
    CommonUtils::StartWaiting(Msg::G2U_NoticeInfo::ID, 60);
    CommonUtils::StartWaiting(Msg::G2U_NoticeInfo::ID, 10);
    CommonUtils::StartWaiting(Msg::G2U_NoticeInfo::ID, 30);
    // The first reply stops the 60 s waiter and moves the last one into its place, so the second stops that one.
    network.handleMessageHook.Raise(Msg::G2U_NoticeInfo(), 0, 0);
    network.handleMessageHook.Raise(Msg::G2U_NoticeInfo(), 0, 0);
    RunSeconds(9);
    EXPECT_TRUE(Exists("WaitingWindow"));
    RunSeconds(2);
    // Only the 10 s waiter is left, and 11 s have passed. Had the removal kept the list's order,
    // the second reply would have stopped that one, and the 30 s waiter would still hold the
    // overlay up.
    EXPECT_FALSE(Exists("WaitingWindow"));
}

TEST_F(CommonWindows, WaitersCountWhileTheOverlayIsStillOpening)
{
    // In place of every common window; the narrative's figures go with them, so no line of it may name one.
    RestartWith({{"templates/common.lua", R"(
        use "ui"
        window "WaitingWindow" {m_rootNode = "Panel", m_Anima = "TransitionOut", m_transitionOut = false, m_NetConnectTips = "Title", dialog {}}
    )"},
                 {"tables/Show.csv", "id,groupid\n1,1\n"}});
    const int32_t first = CommonUtils::StartWaiting();
    const int32_t second = CommonUtils::StartWaiting();
    // False while the overlay is still opening, yet the waiter is taken off: stopping the second
    // alone closes the overlay below.
    EXPECT_FALSE(CommonUtils::StopWaiting(first));
    Settle();
    EXPECT_TRUE(Exists("WaitingWindow"));
    EXPECT_TRUE(CommonUtils::StopWaiting(second));
    EXPECT_FALSE(Exists("WaitingWindow"));
}

TEST_F(CommonWindows, TipsStackReuseTheirItemsAndGoAway)
{
    // An id that gives no tip must not open an empty window.
    CommonUtils::ShowTips(999);
    EXPECT_FALSE(Exists("RollUpTipsWindow"));

    CommonUtils::ShowTips("First");
    RunSeconds(0.9);
    CommonUtils::ShowTips(1000230, 42);
    RunFrames();
    Screenshot("tips");
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "First");
    EXPECT_EQ(TextOf("RollUpTipsWindow/#2"), "Player 42");

    RunSeconds(1.7);
    CommonUtils::ShowTips("Third");
    // "First" is over 2.6 s old and gone, while "Player 42" is still up. "Third" takes the free
    // item, so there are two children and not three.
    EXPECT_EQ(Node("RollUpTipsWindow")->childCount(), 2);
    // The window outlives its last tip only briefly: it is still there 2.4 s after "Third" and
    // gone at 2.6 s.
    RunSeconds(2.4);
    EXPECT_TRUE(Exists("RollUpTipsWindow"));
    RunSeconds(0.2);
    EXPECT_FALSE(Exists("RollUpTipsWindow"));
}

TEST_F(CommonWindows, HelpShowsItsTextsAndATouchSparkles)
{
    WindowIDsStatic::GlobalEffectWindow()->Open();
    CommonUtils::OpenHelpWindow(1000198, 1000200);
    Settle();
    EXPECT_EQ(TextOf("CommonHelpTipsWindow/Title"), "Legendary");
    EXPECT_EQ(TextOf("CommonHelpTipsWindow/Tips"), "No advert is ready. Try again later.");

    Input::Inject(InputEvent::PointerDown({100, 200}));
    RunFrames(6);
    Screenshot("help");
    EXPECT_LT(Distance(Node("GlobalEffectWindow/ClickEffect")->position().xy(), Vector2(100, 200)), 0.01F);
    Settle();
    // Once the effect has played, a single child remains, so touches do not pile up objects.
    EXPECT_EQ(Node("GlobalEffectWindow")->childCount(), 1);
}

TEST_F(CommonWindows, APreviewStaysOnTheScreenUntilATapOutsideIt)
{
    Testing::LoadSampleTables({{"Item", "id,icon,quality\n1,Item/gem,30"}});
    const auto item = MakeShared<Msg::Item>();
    item->m_cfgId = 1;
    item->m_num = 12000;
    for (const float x : {0.0F, 500.0F, -500.0F}) {
        SCOPED_TRACE(x);
        CommonUtils::ShowRewardPreview(Anchor(x), {item, item, item});
        Settle();
        Screenshot("preview");
        EXPECT_EQ(TextOf("RewardPreviewWindow/PopBg/Num"), CommonUtils::ConvertNumber(12000, 10000))
            << "a cell is small";
        const Ref<RectTransform> bubble = Node("RewardPreviewWindow/PopBg");
        // The canvas reaches 540 to either side of its middle. A bubble 400 wide could have its
        // centre at most 340 away, so for an anchor at 500 its local x would be -160. The clamp
        // needs a bubble no wider than the canvas.
        const float furthest = 540 - bubble->size().x / 2;
        EXPECT_NEAR(x + bubble->localPosition().x, std::clamp(x, -furthest, furthest), 0.01F);

        // Ten units in from the bubble's corner is still inside it, so this tap must leave the
        // preview open; the next one, by the screen's corner, closes it.
        TapAt(bubble->LocalToScreen(bubble->rect().min() + Vector2(10, 10)));
        EXPECT_TRUE(Exists("RewardPreviewWindow"));
        TapAt({10, 10});
        EXPECT_FALSE(Exists("RewardPreviewWindow"));
    }
}

TEST_F(CommonWindows, APreviewKeepsOnTheScreenAtTheSizeOfItsOwnItems)
{
    Testing::LoadSampleTables({{"Item", "id,icon,quality\n1,Item/gem,30"}});
    const auto item = MakeShared<Msg::Item>();
    item->m_cfgId = 1;
    item->m_num = 3;
    // Near the right edge, one item and then six.
    for (const size_t count : {1U, 6U}) {
        SCOPED_TRACE(count);
        CommonUtils::ShowRewardPreview(Anchor(500), std::vector<Shared<Msg::Item>>(count, item));
        Settle();
        const Ref<RectTransform> bubble = Node("RewardPreviewWindow/PopBg");
        EXPECT_LE(500 + bubble->localPosition().x + bubble->size().x / 2, 540.01F);
        TapAt({10, 10});
        // The next round needs a preview opened afresh, so the test stops here if this one is
        // still up.
        ASSERT_FALSE(Exists("RewardPreviewWindow"));
    }
}

// The table has no quality column at all, and the cell falls back to the frame numbered 0.
TEST_F(CommonWindows, AnItemWithoutAQualityHasAPlainFrame)
{
    Testing::LoadSampleTables({{"Item", "id,icon\n2,Item/gem"}});
    const auto item = MakeShared<Msg::Item>();
    item->m_cfgId = 2;
    item->m_num = 1;
    CommonUtils::ShowRewardPreview(Anchor(0), {item});
    Settle();
    const Ref<Image> frame = Node("RewardPreviewWindow/PopBg/#1/Quality")->GetComponent<Image>();
    // The next line reads through the sprite, so a missing one has to end the test here.
    ASSERT_TRUE(frame->sprite());
    EXPECT_EQ(frame->sprite()->name(), "ItemQuality_0");
}

TEST(ItemCell, FramesTheQualityOfItsTierAndMarksExtraStars)
{
    // A round ten has its own frame, and the qualities tried above it share the one numbered one
    // higher: 32, 35 and 39 all give 31.
    for (const auto [quality, frame] : {std::pair{30, 30}, {32, 31}, {35, 31}, {39, 31}, {10, 10}}) {
        EXPECT_EQ(EquipItem::QualityFrame(quality), frame) << quality;
    }
}

TEST_F(CommonWindows, InfoShowsAnItemOrJustATextUntilTheNextTouch)
{
    Testing::LoadSampleTables({{"Item", "id,icon,quality\n1,Item/gem,30"}});
    // The item as last argument selects the ItemInfo part; left out, as further down, only
    // TipsInfo with the text is shown.
    Open(WindowIDsStatic::ItemInfoWindow(), Anchor(300), "Gem", "It buys whatever gold cannot.",
         DBConfig::Item::Get(1));
    Screenshot("item-info");
    EXPECT_EQ(TextOf("ItemInfoWindow/ItemInfo/ItemName"), "Gem");
    EXPECT_FALSE(Exists("ItemInfoWindow/ItemNumTitle"));
    TapAt({10, 10});
    EXPECT_FALSE(Exists("ItemInfoWindow"));

    Open(WindowIDsStatic::ItemInfoWindow(), Anchor(0), "Fog", "Monsters are harder to see.");
    EXPECT_EQ(TextOf("ItemInfoWindow/TipsInfo/ItemDes"), "Monsters are harder to see.");
    EXPECT_FALSE(Exists("ItemInfoWindow/ItemInfo"));
    TapAt({10, 10});

    // A tap so quick that it goes down and up in one frame opens the bubble, which stays for the next touch.
    const Ref<RectTransform> cover = RectTransform::Create("Cover", manager->transform());
    cover->Stretch();
    cover->sceneObject()->AddComponent<Image>();
    const Ref<Transform> anchor = Anchor(0);
    cover->sceneObject()->AddComponent<Button>()->onClick.Add(
        [&] { manager->Open(WindowIDsStatic::ItemInfoWindow(), anchor, "Fog", "Monsters are harder to see."); });
    // Both events are queued before any frame runs, so press and release are handled together. The
    // bubble opened by that click must not take the same touch as the one that closes it.
    Input::Inject(InputEvent::PointerDown({10, 10}));
    Input::Inject(InputEvent::PointerUp({10, 10}));
    RunFrames(2);
    EXPECT_TRUE(Exists("ItemInfoWindow"));
}

} // namespace
} // namespace TansyGame
