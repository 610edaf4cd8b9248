/*
 * Works the library's debug view as a finger would and checks what it draws and what its buttons
 * do. The fixture draws the view on every update; its helpers then search the "[DebugLabels]"
 * object for labels, buttons and coloured squares. A test loads some bundles, runs a frame so that
 * there is something to find, taps a button by its text, and reads either the new labels or the
 * library's own records. Frames have to run between a change and the look at it, because the
 * helpers see what was last drawn.
 */
#include "dynamo/LibraryTest.h"
#include "dynamo/bundles/BundleReports.h"
#include "engine/core/Frame.h"
#include "engine/core/math/Color.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"
#include "kit/core/assets/bundles/BundleInfo.h"
#include "kit/core/assets/records/AssetObject.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Dynamo {
namespace {

/// The library's view drawn over the whole screen every frame, and a finger to work it with.
class BundleInspector : public LibraryTest {
protected:
    // The base fixture comes first. The screen gets a fixed size, so that positions are the same
    // on each run, and an event system, which has to exist before injected pointer events can
    // reach a button.
    void SetUp() override
    {
        LibraryTest::SetUp();
        Screen::SetSize(1600, 900);
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        m_drawing = Frame::On(Phase::Update).Subscribe([] {
            ABMApi::OnEditorGUI({0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
        });
    }

    /// The overlay's shown labels and buttons whose text begins so.
    static std::vector<Ref<Label>> Shown(std::string_view start)
    {
        // Empty until the first frame has made the overlay. Matching is by prefix, so an empty
        // start returns each shown label, which the test of the rows' states relies on.
        std::vector<Ref<Label>> found;
        const Ref<SceneObject> overlay = Scenes::Find("[DebugLabels]");
        if (!overlay) {
            return found;
        }
        for (const Ref<Label>& label : overlay->GetComponentsInChildren<Label>(Inactive::Skip)) {
            if (label->text().starts_with(start)) {
                found.push_back(label);
            }
        }
        return found;
    }

    // Asks for the exact text, where Shown takes any prefix. A label with the right text but no
    // button above it leaves the button null, so the search goes on to the next label and the
    // first real button wins.
    void Tap(std::string_view text)
    {
        Ref<Button> button;
        for (const Ref<Label>& label : Shown(text)) {
            if (label->text() == text && !button) {
                button = label->GetComponentInParent<Button>(Inactive::Skip);
            }
        }
        // A failed assertion leaves just this helper: the calling test carries on with nothing
        // tapped, and its later checks fail as well.
        ASSERT_TRUE(button) << text;
        const Ref<RectTransform> node = button->transform().As<RectTransform>();
        const Vector2 centre = node->LocalToScreen(node->rect().center());
        Input::Inject(InputEvent::PointerDown(centre));
        // Press and release fall in different frames at the same point, which was worked out
        // before the press. The two frames after the release let the view be drawn again with the
        // tap's effect.
        RunFrames(1);
        Input::Inject(InputEvent::PointerUp(centre));
        RunFrames(2);
    }

    // Left and right are screen positions, while the scale turns screen lengths back into the
    // view's own: a square 10 wide in the view that covers 15 on the screen has scale 1.5.
    struct Square {
        float left;
        float right;
        /// Screen units to the view's own.
        float scale;
        Color color;
    };

    /// The square tags drawn on the row of the label that begins so, from left to right, on the screen.
    static std::vector<Square> SquaresOn(std::string_view start)
    {
        std::vector<Square> squares;
        const std::vector<Ref<Label>> labels = Shown(start);
        // The start must pick out exactly one row. None or several is reported as a failure, since
        // it would be unclear whose squares are meant.
        if (labels.size() != 1) {
            ADD_FAILURE() << start;
            return squares;
        }
        const Ref<RectTransform> row = labels.front()->transform().As<RectTransform>();
        const float rowMiddle = row->LocalToScreen(row->rect().center()).y;
        for (const Ref<Image>& image : Scenes::Find("[DebugLabels]")->GetComponentsInChildren<Image>(Inactive::Skip)) {
            const Ref<RectTransform> node = image->transform().As<RectTransform>();
            const Rect rect = node->rect();
            const Vector2 middle = node->LocalToScreen(rect.center());
            // Three things mark a tag: the name "Fill", equal sides, and a middle less than one
            // screen unit above or below the row's middle. The last keeps out the squares of
            // neighbouring rows.
            if (image->sceneObject()->name() == "Fill" && rect.width == rect.height &&
                std::abs(middle.y - rowMiddle) < 1) {
                const float left = node->LocalToScreen({rect.xMin(), rect.center().y}).x;
                const float right = node->LocalToScreen({rect.xMax(), rect.center().y}).x;
                squares.push_back({left, right, (right - left) / rect.width, image->color()});
            }
        }
        // The search need not return images in the order in which they stand on the screen, and
        // callers compare from left to right.
        std::ranges::sort(squares, {}, &Square::left);
        return squares;
    }

    /// The colours of the square tags drawn on the row of the label that begins so, from left to right.
    static std::vector<Color> SquaresOfRow(std::string_view start)
    {
        std::vector<Color> colors;
        for (const Square& square : SquaresOn(start)) {
            colors.push_back(square.color);
        }
        return colors;
    }

    // Held by the fixture, so that the view is still being drawn when a test taps and looks again.
    Subscription m_drawing;
};

TEST_F(BundleInspector, PinsOnceAndThenOffersToUnpin)
{
    StartWithTexts(1);
    Touch(1);
    RunFrames(1);
    Tap("AssetBundle");
    // "Unpin" does not begin with "Pin", so this finds the button of an unpinned bundle alone. The
    // record fetched below is kept across the second tap to watch the same pin being undone.
    ASSERT_EQ(Shown("Pin").size(), 1U);
    Tap("Pin");
    const Shared<AssetBundleItem> record = bundles().TryGetBundleFromCache(1);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isPinned());
    EXPECT_EQ(Shown("Unpin").size(), 1U);
    Tap("Unpin");
    EXPECT_FALSE(record->isPinned()) << "one unpin undoes the one pin";
}

TEST_F(BundleInspector, CancelsAWaitingLoad)
{
    StartWithTexts(1);
    const ID64 id = LoadAsync(1, Note());
    RunFrames(1);
    ASSERT_EQ(Shown("id: ").size(), 1U);
    Tap("Cancel");
    EXPECT_TRUE(Shown("id: ").empty());
    // -1 means that the id has no load in progress; a load that was delivered answers the same.
    EXPECT_EQ(ABMApi::GetLoadingProgress(id), -1);
    EXPECT_THAT(texts, IsEmpty()) << "a cancelled load calls nobody back";
}

TEST_F(BundleInspector, ASortButtonMakesItsFieldThePrimaryKey)
{
    StartWithTexts(1);
    RunFrames(1);
    Tap("AssetBundle");
    Tap("Generation");
    // Bound by reference, so the last check reads the order as the second tap left it.
    const auto& names = ABCacheItemSortHelper::Get().FieldNames;
    EXPECT_EQ(names[0], "Generation");
    // Had the tapped field merely moved to the front and pushed the others along, Entry would now
    // stand at 1. The comparers are a second list that has to be reordered together with the
    // names.
    EXPECT_EQ(names[2], "Entry");
    EXPECT_EQ(ABCacheItemSortHelper::Get().TypeComparers[0], ABCacheItemSortHelper::ABCacheItemField::Generation);
    Tap("Entry");
    EXPECT_EQ(names[0], "Entry") << "the former primary key came back from the third place";
}

TEST_F(BundleInspector, RowsTakeTheColourOfTheirStrongestTag)
{
    // Both bundles are immortal and differ in how they are held, so a difference in colour can
    // come only from the strong reference.
    shelf.AddText(1, {.flags = BundleFlags::Immortal});
    shelf.AddText(2, {.flags = BundleFlags::Immortal});
    ASSERT_TRUE(shelf.Start());
    const HandleRef<AssetObject> strong = Load(1);
    const HandleRef<AssetObject> weak = Load(2, AssetLoadFlag::None);
    RunFrames(1);
    Tap("AssetBundle");
    const std::vector<Ref<Label>> first = Shown("0000000000000001:");
    const std::vector<Ref<Label>> second = Shown("0000000000000002:");
    ASSERT_EQ(first.size(), 1U);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(first.front()->color(), Color::Red()) << "held strongly, though immortal too";
    EXPECT_EQ(second.front()->color(), Color::Green()) << "immortal";
    EXPECT_TRUE(second.front()->text().ends_with("ref~ = 0")) << second.front()->text();

    ABMApi::SetSweepEnabled(false);
    RunFrames(2);
    ASSERT_EQ(Shown("0000000000000001:").size(), 1U);
    // Dimming halves the colour and leaves the opacity: red (1, 0, 0, 1) becomes (0.5, 0, 0, 1).
    EXPECT_EQ(Shown("0000000000000001:").front()->color(), (Color{0.5f, 0, 0, 1})) << "dimmed, while no sweep runs";
}

TEST_F(BundleInspector, ARowSaysWhetherItsBundleIsOpenOrWhatWentWrong)
{
    StartWithTexts(2);
    // Removed after the start, so the manifest still lists bundle 2 and the failure comes from
    // opening it. The failed record stays in the cache with its error, which the row then shows.
    std::filesystem::remove(BundleShelf::FileOf(2));
    const HandleRef<AssetObject> open = Load(1);
    LoadAsync(2, Note());
    ASSERT_TRUE(RunUntilNoted(1));
    const Shared<AssetBundleItem> failed = bundles().TryGetBundleFromCache(2);
    ASSERT_TRUE(failed && !failed->error().empty());
    log.Clear();
    RunFrames(1);
    Tap("AssetBundle");
    std::vector<std::string> states;
    for (const Ref<Label>& label : Shown("")) {
        const std::string& text = label->text();
        // The marker is 11 characters long, so what follows it is the bare state, as "loaded" in
        // ", status = loaded". Labels without the marker, such as those of buttons, are passed
        // over.
        if (const size_t at = text.find(", status = "); at != std::string::npos) {
            states.push_back(text.substr(at + 11));
        }
    }
    EXPECT_THAT(states, ::testing::UnorderedElementsAre("loaded", failed->error()));
}

// Each tag of a row has a square after its text, in the colour that the legend gives the tag, in the legend's order.
TEST_F(BundleInspector, EachTagOfARowHasASquareInItsLegendsColour)
{
    shelf.AddText(1, {.flags = BundleFlags::Ref_0 | BundleFlags::Uncompressed});
    shelf.AddText(2, {.flags = BundleFlags::DefaultBundle | BundleFlags::Ref_1});
    shelf.AddText(3, {.flags = BundleFlags::Immortal | BundleFlags::Ref_0 | BundleFlags::Ref_1});
    ASSERT_TRUE(shelf.Start());
    const std::vector<HandleRef<AssetObject>> held{Load(1), Load(2), Load(3)};
    RunFrames(1);
    Tap("AssetBundle");
    const auto legend = [](std::string_view tag) {
        for (const Ref<Label>& label : Shown(tag)) {
            // A button may bear the same text as a legend entry, so labels under a button are left
            // out, even under an inactive one.
            if (label->text() == tag && !label->GetComponentInParent<Button>(Inactive::Include)) {
                return label->color();
            }
        }
        ADD_FAILURE() << tag;
        return Color::Clear();
    };
    const Color strong = legend("StrongReferences");
    EXPECT_THAT(SquaresOfRow("0000000000000001:"), ElementsAre(strong, legend("Ref_0"), legend("Uncompressed")));
    EXPECT_THAT(SquaresOfRow("0000000000000002:"), ElementsAre(strong, legend("Default"), legend("Ref_1")));
    EXPECT_THAT(SquaresOfRow("0000000000000003:"),
                ElementsAre(legend("Immortal"), strong, legend("Ref_0"), legend("Ref_1")));
    // Two pixels apart, each square told from the next.
    const std::vector<Square> squares = SquaresOn("0000000000000003:");
    for (size_t i = 1; i < squares.size(); ++i) {
        // The gap is measured on the screen and divided by the scale: at scale 1.5, a gap of 3
        // screen units is 2 of the view's. The row was just shown to have four squares, so three
        // gaps are checked.
        EXPECT_NEAR((squares[i].left - squares[i - 1].right) / squares[i].scale, 2, 1e-3f) << i;
    }
}

} // namespace
} // namespace Dynamo
