#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Button.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/NetGuide.h"
#include "game/tables/Guide.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/shell/GuideWindow.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

class GuideWindows : public Testing::WindowTest {
protected:
    GuideWindows() { Managers(); }

    /// The guide's progress and the stages, which a restart takes away.
    static void Managers()
    {
        if (!NetGuide::valid()) {
            NetGuide::Create();
        }
        if (!NetStage::valid()) {
            NetStage::Create();
        }
    }

    static GuideSystem& guides() { return GuideSystem::sharedInstance(); }

    /// The path of a node below its window, as a guide step names it.
    static std::string PathInWindow(std::string_view journeyPath)
    {
        Ref<Transform> node = Node(journeyPath);
        std::string path;
        while (node->parent() && !node->GetComponent<Window>()) {
            path = path.empty() ? node->sceneObject()->name() : node->sceneObject()->name() + "/" + path;
            node = node->parent();
        }
        return path;
    }
};

// The sample's opening of the first battle: the owl (right) twice and the wizard (left) twice, alternating; the last
// two lines fade their speaker out over 0.3 s.
TEST_F(GuideWindows, AConversationGoesOnByTapsAtMostEveryPointSixSecondsAndEndsOnce)
{
    int done = 0;
    Open(WindowIDsStatic::NarrativeWindow(), 1, Delegate<>([&] { ++done; }));
    EXPECT_FALSE(guides().IsOn());
    EXPECT_TRUE(guides().isGuiding);
    Screenshot("narrative");
    EXPECT_EQ(TextOf("NarrativeWindow/ContentRightName"), "Old Owl");
    EXPECT_NE(TextOf("NarrativeWindow/Content").find("crawling with monsters"), std::string::npos);
    const Ref<Transform> owl = Node("NarrativeWindow/RightRolesNode")->child(0);
    EXPECT_LT(owl->localScale().x, 0) << "a speaker on the right faces left";

    Tap("NarrativeWindow/NextDailogBtn");
    Tap("NarrativeWindow/NextDailogBtn");
    EXPECT_EQ(TextOf("NarrativeWindow/ContentLeftName"), "Wizard");
    EXPECT_NE(TextOf("NarrativeWindow/Content").find("stand still"), std::string::npos)
        << "the second tap came too soon";

    RunSeconds(0.7);
    Tap("NarrativeWindow/NextDailogBtn");
    EXPECT_NE(TextOf("NarrativeWindow/Content").find("Drag on the lower half"), std::string::npos);
    Screenshot("narrative_item");
    EXPECT_TRUE(Exists("NarrativeWindow/ShowItemBg"));

    // That line fades its speaker out for 0.3 s before the next one comes.
    RunSeconds(0.7);
    Tap("NarrativeWindow/NextDailogBtn");
    RunSeconds(0.5);
    EXPECT_NE(TextOf("NarrativeWindow/Content").find("Keep moving"), std::string::npos);
    RunSeconds(0.7);
    Tap("NarrativeWindow/NextDailogBtn");
    RunSeconds(0.5);
    EXPECT_FALSE(Exists("NarrativeWindow"));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(guides().IsOn());
    EXPECT_FALSE(guides().isGuiding);
}

// The owl of the first line comes in; the wizard's line leaves it greyed on its side; its second line, which keeps
// what was on the stage, brings a new figure of it back to the front.
TEST_F(GuideWindows, ASpeakerFadesInAtFirstAndComesBackToTheFrontWithoutABounce)
{
    Open(WindowIDsStatic::NarrativeWindow(), 1);
    const Ref<Transform> right = Node("NarrativeWindow/RightRolesNode");
    EXPECT_LT(right->child(0)->GetComponent<CanvasGroup>()->alpha(), 1) << "the first speaker fades in";
    RunSeconds(0.7);
    Tap("NarrativeWindow/NextDailogBtn");
    RunSeconds(0.7);
    // Pressed without the tap's settling, so that each frame of the return is seen.
    Node("NarrativeWindow/NextDailogBtn")->GetComponent<Button>()->onClick.Raise();
    ASSERT_EQ(right->childCount(), 2);
    EXPECT_TRUE(right->child(0)->sceneObject()->activeSelf()) << "the first figure is not cleared away";
    const Ref<Transform> back = right->child(1);
    float largest = 0;
    for (int32_t frame = 0; frame < 30; ++frame) {
        RunSeconds(1.0 / 60);
        largest = std::max(largest, std::abs(back->localScale().x));
    }
    EXPECT_NEAR(largest, 1, 1e-4F) << "it grows back to its size and no further";
}

TEST_F(GuideWindows, SkippingEndsTheConversationAndRunsItsActionOnce)
{
    int done = 0;
    Open(WindowIDsStatic::NarrativeWindow(), 1, Delegate<>([&] { ++done; }));
    // Touched without the tap's settling: the window closes at the end of the frame that takes the touch, not later.
    const Ref<RectTransform> skip = Node("NarrativeWindow/SkipBtn");
    const Vector2 onSkip = skip->LocalToScreen(skip->rect().center());
    Input::Inject(InputEvent::PointerDown(onSkip));
    RunFrames(1);
    Input::Inject(InputEvent::PointerUp(onSkip));
    RunFrames(1);
    EXPECT_FALSE(WindowIDsStatic::NarrativeWindow()->windowInstance()->IsOpen());
    Settle();
    EXPECT_FALSE(Exists("NarrativeWindow"));
    EXPECT_EQ(done, 1);
    manager->UnloadWindows({WindowIDsStatic::NarrativeWindow()});
    Settle();
    EXPECT_EQ(done, 1) << "not again as the window goes";

    // A scene without lines closes at once.
    Open(WindowIDsStatic::NarrativeWindow(), 99);
    EXPECT_FALSE(Exists("NarrativeWindow"));
}

TEST_F(GuideWindows, AForcedStepLetsOnlyItsTargetThroughAndFinishesBeforeTheTargetActs)
{
    Open(WindowIDsStatic::StageUnlockWindow());
    const std::string target = PathInWindow("StageUnlockWindow/BtnClose");
    manager->Close(WindowIDsStatic::StageUnlockWindow());
    Settle();

    RestartWith({}, {{"Guide", "id,group_id,order,next_id,type,trigger_window,end_click,guide_res,force_guide,"
                               "overtime,overtime_id,record_id\n"
                               "5001,5,1,0,0,StageUnlockWindow," +
                                   target + ",finger,1,5,5001,5001\n"}});
    Managers();
    guides().GuideInit();
    guides().SetIsOn(true);
    Open(WindowIDsStatic::StageUnlockWindow());
    std::vector<std::string> order;
    Node("StageUnlockWindow/BtnClose")->GetComponent<Button>()->onClick.Add([&] {
        order.push_back(guides().GetCurGuide() ? "still guiding" : "closed");
    });
    guides().OnUpdate();
    Settle();
    Screenshot("guide");
    ASSERT_TRUE(Exists("GuideWindow/FingerPoint/finger"));
    EXPECT_FALSE(Exists("GuideWindow/BtnSkip"));
    EXPECT_FALSE(guides().IsOn());

    // Beside the target, a tap on the veil does nothing.
    TapAt({40, 40});
    EXPECT_TRUE(Exists("GuideWindow"));
    RunSeconds(5.1);
    EXPECT_TRUE(Exists("GuideWindow/BtnSkip")) << "the skip button shows after the step's time-out";

    Tap("GuideWindow/BtnGuide");
    EXPECT_FALSE(Exists("GuideWindow"));
    EXPECT_EQ(order, std::vector<std::string>{"closed"});
    EXPECT_FALSE(Exists("StageUnlockWindow")) << "the target did its own work";
    EXPECT_TRUE(guides().notFinishedGuides().Count() == 0);
    EXPECT_TRUE(guides().IsOn());
}

/// The mail window's place taken by three cells for the steps below to point at: the first and the third are
/// buttons, the second holds one.
constexpr std::string_view kProbe = R"(
use "ui"
template("UI/Window/Prefabs/MailWindow", box "MailWindow" {
    component "CommonBgWindow" {},
    column "Cells" {
        size = {600, 600}, spacing = 40,
        button "First" {size = {300, 120}},
        box "Second" {size = {300, 120}, button "Go" {size = {200, 100}}},
        button "Third" {size = {300, 120}},
    },
})
)";

TEST_F(GuideWindows, AStepOnAListPointsAtItsCellCountedFromEitherEndOrFailsOnACellThatIsNotThere)
{
    struct Case {
        std::string_view list;
        int32_t index;
        std::string_view endClick;
        int32_t baseboard;
        std::string_view target; // empty: the step fails
    };
    // A negative index counts from the end; a baseboard in hundredths sizes the highlight around the target.
    const Case cases[] = {
        {"Cells", -1, "", 0, "Third"},  {"Cells", 1, "Go", 150, "Second/Go"},
        {"Cells", 0, "", 100, "First"}, {"Cells", 3, "", 0, ""},
        {"Cells", -4, "", 0, ""},       {"Cells", 0, "Go", 0, ""},
        {"Elsewhere", 0, "", 0, ""},
    };
    int32_t id = 7000;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(testing::Message() << c.list << " " << c.index << " " << c.endClick);
        RestartWith({{"templates/mail.lua", std::string(kProbe)}},
                    {{"Guide", fmt::format("id,group_id,order,next_id,type,trigger_window,list,list_index,end_click,"
                                           "guide_res,baseboard_guide,force_guide,record_id\n"
                                           "{0},7,1,0,0,MailWindow,{1},{2},{3},finger,{4},1,{0}\n",
                                           id, c.list, c.index, c.endClick, c.baseboard)}});
        Managers();
        guides().GuideInit();
        guides().SetIsOn(true);
        Open(WindowIDsStatic::MailWindow());
        std::map<std::string, int32_t, std::less<>> taps;
        for (const std::string_view button : {"First", "Second/Go", "Third"}) {
            Get<Button>("MailWindow/Cells/" + std::string(button))->onClick.Add([&taps, button] {
                ++taps[std::string(button)];
            });
        }
        guides().OnUpdate();
        Settle();
        if (c.target.empty()) {
            EXPECT_EQ(log.Take(fmt::format("guide id--->{}", id)), 1);
            EXPECT_FALSE(Exists("GuideWindow"));
            EXPECT_TRUE(taps.empty());
        } else {
            ASSERT_TRUE(Exists("GuideWindow/FingerPoint/finger"));
            const Ref<RectTransform> target = Node("MailWindow/Cells/" + std::string(c.target));
            EXPECT_NEAR(Node("GuideWindow/FingerPoint")->position().x, target->position().x, 0.5F);
            EXPECT_NEAR(Node("GuideWindow/FingerPoint")->position().y, target->position().y, 0.5F);
            EXPECT_EQ(Exists("GuideWindow/FingerPoint/Hole"), c.baseboard != 0);
            if (c.baseboard != 0) {
                EXPECT_FLOAT_EQ(Node("GuideWindow/FingerPoint/Hole")->localScale().x, c.baseboard * 0.01F);
            }
            Tap("GuideWindow/BtnGuide");
            EXPECT_FALSE(Exists("GuideWindow"));
            EXPECT_EQ(taps, (std::map<std::string, int32_t, std::less<>>{{std::string(c.target), 1}}));
        }
        EXPECT_TRUE(guides().notFinishedGuides().Count() == 0) << "the step is over either way";
    }
}

TEST_F(GuideWindows, AFreeStepEndsAtAnyTapAVeilWithoutAPointerPassesItsTapOnAndASkipEndsWhereTheStepSays)
{
    struct Case {
        int32_t force;
        std::string_view pointer, tapped; // tapped: "veil", or "skip" after the step's second
        bool targetTapped;
    };
    // Step 1 leads to step 2 on the same window; a skip finishes the step its row names, here the last one.
    const Case cases[] = {
        {0, "finger", "veil", false},
        {1, "", "veil", true},
        {1, "finger", "skip", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << " '" << c.pointer << "' " << c.tapped);
        RestartWith({{"templates/mail.lua", std::string(kProbe)}},
                    {{"Guide", fmt::format("id,group_id,order,next_id,type,trigger_window,end_click,guide_res,"
                                           "force_guide,overtime,overtime_id,record_id\n"
                                           "8001,8,1,8002,0,MailWindow,Cells/Third,{0},{1},1,8002,8001\n"
                                           "8002,8,2,0,0,MailWindow,Cells/First,finger,1,0,0,8002\n",
                                           c.pointer, c.force)}});
        Managers();
        guides().GuideInit();
        guides().SetIsOn(true);
        Open(WindowIDsStatic::MailWindow());
        int32_t taps = 0;
        Get<Button>("MailWindow/Cells/Third")->onClick.Add([&taps] { ++taps; });
        guides().OnUpdate();
        Settle();
        ASSERT_TRUE(Exists("GuideWindow"));
        EXPECT_EQ(Exists("GuideWindow/FingerPoint/finger"), !c.pointer.empty());
        EXPECT_EQ(Exists("GuideWindow/Mask"), c.force == 1);
        EXPECT_EQ(Exists("GuideWindow/MaskPenetration"), c.force == 0);
        if (c.tapped == "skip") {
            EXPECT_FALSE(Exists("GuideWindow/BtnSkip"));
            RunSeconds(1.1);
            Tap("GuideWindow/BtnSkip");
        } else {
            TapAt({40, 40});
        }
        Settle();
        EXPECT_FALSE(Exists("GuideWindow"));
        EXPECT_EQ(taps, c.targetTapped ? 1 : 0);
        // The step is over: the next one waits, unless the skip finished the last.
        std::vector<int32_t> waiting;
        for (const auto& [group, step] : guides().notFinishedGuides()) {
            waiting.push_back(step->id);
        }
        EXPECT_EQ(waiting, c.tapped == "skip" ? std::vector<int32_t>{} : std::vector<int32_t>{8002});
    }
}

TEST_F(GuideWindows, AStepWhoseTargetIsMissingIsFinishedAndLogged)
{
    RestartWith({}, {{"Guide", "id,group_id,order,next_id,type,trigger_window,end_click,force_guide,record_id\n"
                               "6001,6,1,0,0,ConfirmWindow,Nowhere/Button,1,6001\n"}});
    Managers();
    guides().GuideInit();
    guides().SetIsOn(true);
    CommonUtils::OpenConfirmWindow("Title", "Really?", "Yes", "No");
    Settle();
    guides().OnUpdate();
    Settle();
    EXPECT_EQ(log.Take(StringUtils::FormatFast(GuideWindow::kNoButtonLine, 6001, "Nowhere/Button")), 1);
    EXPECT_FALSE(Exists("GuideWindow"));
    EXPECT_TRUE(guides().notFinishedGuides().Count() == 0);
}

} // namespace
} // namespace TansyGame
