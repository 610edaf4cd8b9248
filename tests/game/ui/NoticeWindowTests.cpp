/*
 * Drives the notice board window from outside: a test opens it, feeds it a server answer and reads
 * back what the scene shows. Receive delivers a G2U_NoticeInfo, Settle or a run of frames lets the
 * window take it in, and the checks then go by scene path or by the window's scrollIndex. Timing
 * is part of what is tested, so the order of waits, drags and checks matters. The cases cover
 * which parts of the board appear, how a long notice is folded, how long the waiting window stays,
 * and how the banner strip turns by itself and under a finger.
 */
#include "devserver/wire/NoticeWire.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/lobby/NetNotice.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/notices/NoticeWindow.h"
#include "game/ui/widgets/UIText.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The board on the sample's two banners.
class NoticeBoard : public Testing::BattleWindowTest {
protected:
    // The base fixture is built before this runs and torn down after the destructor below, so
    // NetNotice lives entirely within the life of the test's game.
    NoticeBoard() { NetNotice::Create(); }
    ~NoticeBoard() override { NetNotice::Destroy(); }
};

TEST_F(NoticeBoard, ShowsTheStripForAnyBannerTurnsItOnlyForTwoAndSaysItIsEmptyOnlyWithNothingAtAll)
{
    constexpr std::string_view kMeadows = "The meadows need heroes!";
    struct Case {
        std::vector<int32_t> adverts;
        int32_t notices;
        // The turns flag stands for two things checked together: that a finger may drag the strip,
        // and that the strip moves on by itself.
        bool strip, turns, empty;
        std::string_view banner, what;
    };
    const Case cases[] = {
        {{}, 0, false, false, true, "", "nothing at all"},
        {{1}, 0, true, false, false, kMeadows, "one banner alone"},
        {{1, 2}, 0, true, true, false, kMeadows, "two banners"},
        {{}, 1, false, false, false, "", "a notice alone"},
        {{2}, 1, true, false, false, "Follow Brightmoor for news", "a banner and a notice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<NoticeWindow> board = Open(WindowIDsStatic::NoticeWindow()).As<NoticeWindow>();
        // The request is taken from the sent messages here, so the next case counts its own
        // request and again finds exactly one.
        EXPECT_EQ(TakeSent<Wire::U2G_NoticeInfo>().size(), 1U) << "asked for as it opens";
        Wire::G2U_NoticeInfo info{.advert = c.adverts};
        for (int32_t i = 1; i <= c.notices; ++i) {
            info.list.push_back({.id = i, .sort = i, .title = "News", .content = "Short"});
        }
        Receive(info);
        Settle();
        EXPECT_EQ(Exists("NoticeWindow/Strip"), c.strip);
        EXPECT_EQ(Exists("NoticeWindow/NoticeArea"), c.notices > 0);
        EXPECT_EQ(Exists("NoticeWindow/None"), c.empty);
        if (c.strip) {
            EXPECT_EQ(TextOf("NoticeWindow/Strip/#1/title"), c.banner) << "the first banner in sight";
            EXPECT_EQ(Get<RecyclingScrollView>("NoticeWindow/Strip")->horizontal(), c.turns)
                << "dragged only where there is another banner to bring up";
            // The index is compared with where it stood, so the check does not depend on the
            // number the strip starts from. The wait of 2.1 s is just past one interval of two
            // seconds and well short of a second one, so two banners give a step of exactly 1 and
            // a single banner gives 0.
            const int32_t shown = board->scrollIndex();
            RunSeconds(2.1);
            EXPECT_EQ(board->scrollIndex(), shown + (c.turns ? 1 : 0));
        }
        if (c.adverts.size() == 1 && c.notices == 0) {
            Screenshot("notice_board_one_banner");
        }
        // Closing here makes the next case open the window again, which sends a new request and
        // lays the board out from its own answer alone.
        manager->Close(WindowIDsStatic::NoticeWindow());
        Settle();
    }
}

/// A folded notice shows the start of its first line that its box has room for, with the mark of the cut, ending on a
/// whole word; unfolded, all of it. The board lists the notices by their order, the highest first.
TEST_F(NoticeBoard, AFoldedNoticeShowsTheWholeWordsOfItsFirstLineThatFitAndUnfoldedAllOfIt)
{
    constexpr std::string_view kLong = "Every stage of the harvest festival pays double gold and double gems to every "
                                       "hero who fights it this week";
    const std::string longNotice = std::string(kLong) + "\nAsk in the guild for more.";
    Open(WindowIDsStatic::NoticeWindow());
    Receive(
        Wire::G2U_NoticeInfo{.list = {{.id = 1, .sort = 3, .title = "Short", .content = "Rest well"},
                                      {.id = 2, .sort = 2, .title = "Two lines", .content = "Rest well\nThen fight"},
                                      {.id = 3, .sort = 1, .title = "Long", .content = longNotice}}});
    Settle();
    const auto content = [](int32_t notice) {
        return TextOf(fmt::format("NoticeWindow/Notices/#{}/NoticeContent", notice));
    };
    EXPECT_EQ(content(1), "Rest well");
    // The first line fits its box here, yet it still gets the mark, because the mark stands for
    // anything left out and not just for a line that is too wide.
    EXPECT_EQ(content(2), "Rest well...") << "a second line is left out";
    // The longest run of the first line's words that the box holds with the mark, measured word by word.
    const std::string folded = content(3);
    // The label of the notice itself serves as the measure, so font and size are the real ones.
    // Its folded text had to be read first, because the loop below overwrites it.
    const Ref<UIText> label = Get<UIText>("NoticeWindow/Notices/#3/NoticeContent");
    const float room = label->rectTransform()->rect().width;
    std::string expected;
    // Each pass tries one word more, cutting at the next space: "Every...", then "Every stage...",
    // and so on. The mark is measured along with the words, since it takes up room too. The last
    // candidate that fitted stays in expected when the loop breaks.
    for (size_t end = kLong.find(' '); end != std::string_view::npos; end = kLong.find(' ', end + 1)) {
        label->SetText(std::string(kLong.substr(0, end)) + "...");
        if (label->preferredWidth() > room) {
            break;
        }
        expected = std::string(kLong.substr(0, end)) + "...";
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), kLong.size()) << "the line is longer than its box";
    EXPECT_EQ(folded, expected);

    // The measuring left its own text in the label, so both checks below depend on the window
    // writing the text anew at each tap: the whole notice when unfolded, the cut line when folded
    // again.
    Tap("NoticeWindow/Notices/#3/BtnNoticeTitle");
    EXPECT_EQ(content(3), longNotice);
    Tap("NoticeWindow/Notices/#3/BtnNoticeTitle");
    EXPECT_EQ(content(3), expected);

    // A line exactly as wide as its box is shown whole.
    const Ref<UIText> exact = Get<UIText>("NoticeWindow/Notices/#1/NoticeContent");
    // The width is set to the preferred width, so the two are equal and a fold that demanded spare
    // room would cut the line. Two taps unfold and fold the notice, which makes the window work
    // out the fold at the new width.
    exact->SetText("Rest well");
    exact->rectTransform()->SetWidth(exact->preferredWidth());
    Tap("NoticeWindow/Notices/#1/BtnNoticeTitle");
    Tap("NoticeWindow/Notices/#1/BtnNoticeTitle");
    EXPECT_EQ(content(1), "Rest well");
}

// The two waits at first add up to 60.5 s and so bracket the minute with no answer given. The
// second opening shows that a new wait begins after an earlier one ran out, and that an answer
// ends it within a frame.
TEST_F(NoticeBoard, TheWaitForTheBoardEndsWithItsAnswerOrAfterAMinute)
{
    Open(WindowIDsStatic::NoticeWindow());
    EXPECT_TRUE(Exists("WaitingWindow"));
    RunSeconds(59.5);
    EXPECT_TRUE(Exists("WaitingWindow")) << "within the minute";
    RunSeconds(1);
    EXPECT_FALSE(Exists("WaitingWindow"));

    manager->Close(WindowIDsStatic::NoticeWindow());
    Settle();
    Open(WindowIDsStatic::NoticeWindow());
    EXPECT_TRUE(Exists("WaitingWindow"));
    Receive(Wire::G2U_NoticeInfo{.advert = {1}});
    RunFrames(1);
    EXPECT_FALSE(Exists("WaitingWindow")) << "the answer ends it";
}

TEST_F(NoticeBoard, ADragTurnsTheStripOneBannerItsWayAndPutsOffTheNextTurnByASecond)
{
    const Ref<NoticeWindow> board = Open(WindowIDsStatic::NoticeWindow()).As<NoticeWindow>();
    Receive(Wire::G2U_NoticeInfo{.advert = {1, 2}});
    Settle();
    const Ref<RectTransform> strip = Node("NoticeWindow/Strip");
    const Vector2 middle = strip->LocalToScreen(strip->rect().center());
    // The finger moves in ten equal steps with frames run after each, so the strip sees a gradual
    // drag and not a jump. With across at 200 the moves land at 20, 40 and on to 200, and the
    // finger lifts where the last move left it.
    const auto drag = [&](float across) {
        Input::Inject(InputEvent::PointerDown(middle));
        RunFrames();
        for (int32_t step = 1; step <= 10; ++step) {
            Input::Inject(InputEvent::PointerMove(middle + Vector2(across * static_cast<float>(step) / 10, 0)));
            RunFrames();
        }
        Input::Inject(InputEvent::PointerUp(middle + Vector2(across, 0)));
        RunFrames();
    };
    // The banner whose middle stands nearest the strip's, and how far from it.
    const auto inTheMiddle = [&] {
        // The search walks everything under the strip with its own stack. If no title is in sight
        // the distance stays at the largest float, which fails the check for less than 1 below.
        std::pair<std::string, float> nearest{"", std::numeric_limits<float>::max()};
        std::vector<Ref<Transform>> nodes{strip};
        while (!nodes.empty()) {
            const Ref<Transform> node = nodes.back();
            nodes.pop_back();
            for (const Ref<Transform>& child : node->children()) {
                nodes.push_back(child);
            }
            const Ref<RectTransform> title = node.As<RectTransform>();
            // Titles that are switched off are passed over, since they may still have a place near
            // the middle without being seen.
            if (node->name() != "title" || !node->sceneObject()->activeInHierarchy() || !title) {
                continue;
            }
            const float off = std::abs(title->LocalToScreen(title->rect().center()).x - middle.x);
            if (off < nearest.second) {
                nearest = {title->GetComponent<UIText>()->text(), off};
            }
        }
        return nearest;
    };
    const std::string before = inTheMiddle().first;
    const int32_t first = board->scrollIndex();
    drag(200);
    EXPECT_EQ(board->scrollIndex(), first - 1) << "dragged right, it brings up the banner before";
    // The strip turns all the way to it, whatever length the finger went.
    RunSeconds(1);
    const auto [shown, off] = inTheMiddle();
    EXPECT_NE(shown, before);
    EXPECT_LT(off, 1);
    // Two drags are needed to end one past the start: the index stands at first - 1, the first
    // drag brings it back to first and the second to first + 1.
    drag(-200);
    drag(-200);
    EXPECT_EQ(board->scrollIndex(), first + 1) << "and dragged left, the one after";
    // The strip counts a fixed step of 0.02 s each frame, so its two seconds between turns pass in 100 frames; after a
    // drag it counts one more, 150 frames.
    RunSeconds(2);
    EXPECT_EQ(board->scrollIndex(), first + 1);
    // Together the two waits bracket the turn: it has not come 2 s after the last drag, but it has
    // come by 2.7 s.
    RunSeconds(0.7);
    EXPECT_EQ(board->scrollIndex(), first + 2);
}

} // namespace
} // namespace TansyGame
