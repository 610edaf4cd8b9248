/*
 * Drives scroll views with injected touches and wheel turns, and checks where their content comes
 * to rest. The first fixture moves one tall block of content; the second has a recycling view
 * whose cells come from a pool kept by the test, named by index so that they can be found again.
 * Input goes through Send, which runs frames after each event, and RunSeconds gives coasting,
 * springing and timed scrolls time to finish. The y axis points up, so scrolling on towards the
 * end raises the content.
 */
#include "InterfaceTest.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"

namespace Engine {
namespace {

class Scrolling : public InterfaceTest {
protected:
    // Content can be given to the view only once both members exist.
    void SetUp() override { view->SetContent(content); }

    /// Shows the top 500 of 2000 units.
    Ref<ScrollView> view = Add<Image, Mask, ScrollView>({0, 0, 500, 500});
    // Members are made in the order they are declared, and this one needs the view as its parent.
    // Its top, -1500 + 2000, lies on the view's top at 500.
    Ref<RectTransform> content = Node({0, -1500, 500, 2000}, view->transform());
};

TEST_F(Scrolling, FollowsTheFingerAndTakesTheTouchFromAButton)
{
    Add<Image, Button>({0, 0, 500, 2000}, content)->onClick.Add([] { ADD_FAILURE() << "clicked"; });
    Drag({250, 100}, {5, 30}, 10);
    // The finger rests before it lifts, so that no speed is left to coast on and the content stays
    // where it was dragged.
    RunSeconds(0.5);
    Lift();
    RunSeconds(1);
    // Ten steps of 30 raise the content by 300, and the 50 sideways are ignored. Of the 1500 units
    // that were hidden below, 1200 still are, which makes the position 1200 / 1500 = 0.8.
    EXPECT_EQ(OnScreen(content), Rect(0, -1200, 500, 2000));
    EXPECT_NEAR(view->normalizedPosition().y, 0.8f, 1e-4f);
}

TEST_F(Scrolling, CoastsAfterAFlingAndSpringsBackFromTheEnd)
{
    Drag({250, 100}, {0, 20}, 10);
    Lift();
    // Steps of 20 a frame, at about 60 frames a second.
    EXPECT_NEAR(view->velocity().y, 1200, 100);
    RunSeconds(3);
    EXPECT_GT(OnScreen(content).y, -1000);
    EXPECT_EQ(view->velocity(), Vector2());

    view->SetNormalizedPosition({0, 0});
    Drag({250, 100}, {0, 20}, 10);
    // The content starts at its end, at 0. Past it, the finger's 200 units move the content by
    // clearly less, and letting go brings it back.
    EXPECT_GT(OnScreen(content).y, 50);
    EXPECT_LT(OnScreen(content).y, 150);
    Lift();
    RunSeconds(2);
    EXPECT_NEAR(OnScreen(content).y, 0, 0.2f);
}

TEST_F(Scrolling, ADragEndsWhenTheEventSystemStopsUnderIt)
{
    Drag({250, 100}, {0, 20}, 5);
    ASSERT_TRUE(view->isDragging());
    const Ref<EventSystem> events = EventSystem::current();
    events->SetEnabled(false);
    // No frame runs in between: the drag has to end within the call that disables the event
    // system.
    EXPECT_FALSE(view->isDragging());
    events->SetEnabled(true);
}

TEST_F(Scrolling, LeavesACrosswiseDragToTheViewAroundIt)
{
    const auto strip = Add<Image, ScrollView>({0, 1500, 500, 500}, content);
    strip->SetContent(Node({0, 0, 2000, 500}, strip->transform()));
    strip->SetHorizontal(true);
    strip->SetVertical(false);
    // The strip lies over the visible part of the content, so both presses land on it, and the
    // main direction of the drag decides which view takes it.
    Drag({400, 100}, {-20, 1}, 5);
    EXPECT_TRUE(strip->isDragging());
    Lift();
    Drag({400, 100}, {-1, 20}, 5);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(strip->isDragging());
}

TEST_F(Scrolling, TheWheelScrollsDownAndAlongAndAViewWithoutInertiaStopsWithTheFinger)
{
    Send(InputEvent::Wheel({250, 250}, {0, -1}));
    RunSeconds(1);
    const float down = OnScreen(content).y + 1500;
    EXPECT_GT(down, 100) << "a notch towards the player brings up what lies below";

    const auto strip = Add<Image, Mask, ScrollView>({500, 0, 500, 500});
    const Ref<RectTransform> row = Node({0, 0, 2000, 500}, strip->transform());
    strip->SetContent(row);
    strip->SetHorizontal(true);
    strip->SetVertical(false);
    Send(InputEvent::Wheel({750, 250}, {0, -1}));
    RunSeconds(1);
    // The row started at 500, the strip's left edge, so this is how far it went left; one notch
    // goes equally far on both axes.
    EXPECT_NEAR(500 - OnScreen(row).x, down, 0.2f) << "and, in a view that goes along, what lies to the right";

    Author(view, {{"inertia", false}});
    Drag({250, 100}, {0, 20}, 10);
    Lift();
    const Rect letGo = OnScreen(content);
    RunSeconds(1);
    EXPECT_EQ(OnScreen(content), letGo);

    // Content shorter than its view hides nothing, and stands at the start.
    const auto shortView = Add<Image, Mask, ScrollView>({0, 600, 500, 500});
    shortView->SetContent(Node({0, 200, 500, 300}, shortView->transform()));
    EXPECT_EQ(shortView->normalizedPosition(), Vector2());
}

class Recycling : public InterfaceTest {
protected:
    template <class Group>
    Ref<Group> Start(int32_t count)
    {
        const auto group = Add<Group>({0, 0, 500, 500}, view->transform());
        group->SetPadding({20, 20, 20, 20});
        view->SetContent(group->rectTransform());
        view->SetHorizontal(group->lineAxis() == kAxisX);
        view->SetVertical(group->lineAxis() == kAxisY);
        view->SetCount(count);
        view->SetSource(Source());
        return group;
    }

    CellSource Source()
    {
        return {
            .take = [this](int32_t) { return Take(); },
            .giveBack = [this](Ref<Transform> cell) { GiveBack(cell); },
            .fill = [this](Ref<Transform> cell, int32_t index) { Fill(cell, index); },
        };
    }

    // Counts the cells it has to make, which lets a test tell reuse from growth.
    Ref<Transform> Take()
    {
        if (pool.empty()) {
            ++made;
            return Node({0, 0, 100, 100});
        }
        const Ref<Transform> cell = pool.back();
        pool.pop_back();
        return cell;
    }

    void GiveBack(Ref<Transform> cell)
    {
        // Moves the cell out of the content, so that neither childCount nor PlaceOf takes it for
        // one on show.
        cell->SetParent(canvas->transform(), KeepWorld::No);
        pool.push_back(cell);
    }

    void Fill(Ref<Transform> cell, int32_t index)
    {
        cell->SetName(std::to_string(index));
        // The height is set for even cells too, since a reused cell may still have the 160 of an
        // odd one.
        cell.As<RectTransform>()->SetHeight(isUneven && index % 2 != 0 ? 160 : 100);
    }

    Rect PlaceOf(int32_t index) { return OnScreen(view->content()->Find(std::to_string(index))); }

    Ref<RecyclingScrollView> view = Add<Image, Mask, RecyclingScrollView>({0, 0, 500, 500});
    std::vector<Ref<Transform>> pool;
    int made = 0;
    bool isUneven = false;
};

TEST_F(Recycling, KeepsUnevenCellsInPlaceUnderTheFinger)
{
    isUneven = true;
    Start<ColumnLayout>(1000)->SetSpacing(10);
    view->Refill();
    // With gaps of 10, the cells begin at 480, 370, 200 and 90 from the bottom; a fifth would
    // begin at -80, out of view.
    EXPECT_EQ(view->content()->childCount(), 4);
    EXPECT_EQ(PlaceOf(0).yMax(), 480);

    // A pair of cells takes 280 units.
    Drag({250, 100}, {0, 70}, 40);
    // The drag covers 40 * 70 = 2800 units, ten pairs of 100 + 10 + 160 + 10, so cell 20 stands
    // where cell 0 did.
    EXPECT_NEAR(PlaceOf(20).yMax(), 480, 0.2f);
    // One jump back to 280 above the press, a single pair, so cell 2 takes the place at the top.
    Send(InputEvent::PointerMove({250, 380}));
    EXPECT_NEAR(PlaceOf(2).yMax(), 480, 0.2f);
    EXPECT_LE(made, 6);
}

TEST_F(Recycling, ScrollsToACellAsFarAsTheEndAllows)
{
    isUneven = true;
    Start<ColumnLayout>(100);
    view->Refill();
    view->ScrollToCellWithinTime(61, 0.2f);
    RunSeconds(0.3);
    EXPECT_NEAR(PlaceOf(61).yMax(), 500, 0.2f);
    view->ScrollToCellWithinTime(99, 0);
    // With no time to take, the view is there at once. The last cell cannot reach the top: it
    // stops with the padding of 20 below it.
    EXPECT_NEAR(PlaceOf(99).y, 20, 0.2f);
    // The content is 50 * 260 + 40 = 13040 long, so the way back is 12540 units, and it has to be
    // done within the second.
    view->ScrollToCell(0, 20000);
    RunSeconds(1);
    EXPECT_NEAR(PlaceOf(0).yMax(), 480, 0.2f);
}

TEST_F(Recycling, ACellAskedForPastTheEndIsTheLastAndTheSecondCellLandsAtTheTop)
{
    Start<ColumnLayout>(10);
    view->Refill(50);
    RunSeconds(1);
    ASSERT_TRUE(view->content()->Find("9")) << "the last cell stands at the top, as any asked for does";
    EXPECT_NEAR(PlaceOf(9).yMax(), 500, 0.2f);
    view->ScrollToCellWithinTime(1, 0);
    EXPECT_NEAR(PlaceOf(1).yMax(), 500, 0.2f) << "only the first line has the padding before it";
    view->ScrollToCellWithinTime(500, 0);
    // Both calls hold the index to 9, but a refill puts that cell at the top, while a scroll stops
    // at the end of the list.
    EXPECT_NEAR(PlaceOf(9).y, 20, 0.2f);
}

TEST_F(Recycling, AListShorterThanItsViewStaysAtItsStartWhicheverCellIsAskedFor)
{
    // Three cells fill 340 of the view's 500, padding and all: the first stands at the top whatever is asked.
    Start<ColumnLayout>(3);
    view->Refill();
    for (const int32_t asked : {2, 1, 50, 0}) {
        SCOPED_TRACE(asked);
        view->ScrollToCellWithinTime(asked, 0);
        ASSERT_TRUE(view->content()->Find("0"));
        EXPECT_NEAR(PlaceOf(0).yMax(), 480, 0.2f);
        EXPECT_NEAR(PlaceOf(2).y, 180, 0.2f);
    }
}

TEST_F(Recycling, AGridDraggedOnPlacesEachCellByItsLineAndColumn)
{
    Start<GridLayout>(100)->SetColumns(3);
    view->Refill();
    // Moves on by 1000 units, nearly ten lines of 100, which is more than the view shows at once.
    Drag({250, 100}, {0, 50}, 20);
    const Ref<Transform> cells = view->content();
    ASSERT_GT(cells->childCount(), 0);
    const int32_t first = std::stoi(cells->child(0)->name());
    EXPECT_GT(first, 15) << "lines that have left at the top were dropped";
    for (int32_t i = 0; i < cells->childCount(); ++i) {
        const int32_t index = std::stoi(cells->child(i)->name());
        SCOPED_TRACE(index);
        EXPECT_NEAR(PlaceOf(index).x, 20 + index % 3 * 100, 0.2f);
        EXPECT_NEAR(PlaceOf(first).y - PlaceOf(index).y, (index / 3 - first / 3) * 100, 0.2f);
    }
}

TEST_F(Recycling, GoesOnBelowZeroWhenEndless)
{
    Start<RowLayout>(RecyclingScrollView::kEndless);
    view->Refill();
    Drag({100, 250}, {50, 0}, 14);
    // Fourteen steps of 50 bring in seven cells of 100 before cell 0. The place is 0 and not 20,
    // so the padding does not count in an endless list.
    EXPECT_NEAR(PlaceOf(-7).x, 0, 0.2f);
    EXPECT_EQ(view->content()->child(0)->name(), "-7");
}

TEST_F(Recycling, RefillsAGridFromTheLineOfTheStartWithoutMovingBack)
{
    Start<GridLayout>(10)->SetColumns(3);
    view->Refill(7);
    RunSeconds(1);
    // Cell 7 is in the line of 6 to 8, so the refill starts at 6 and shows 6 to 9. That line stays
    // at the top, though little follows it.
    EXPECT_EQ(view->content()->childCount(), 4);
    EXPECT_EQ(PlaceOf(7), Rect(120, 400, 100, 100));

    view->SetCount(0);
    view->Refill();
    RunFrames();
    EXPECT_EQ(view->content()->childCount(), 0);
    // All four cells came back, and no more than these were ever made.
    EXPECT_EQ(pool.size(), 4);
}

TEST_F(Recycling, ACopyOfAFilledViewTakesInTheCellsThatCameWithItAndScrollsByMovingThem)
{
    Start<ColumnLayout>(RecyclingScrollView::kEndless);
    view->Refill();
    const int32_t cells = view->content()->childCount();
    ASSERT_EQ(made, cells);
    const Ref<RecyclingScrollView> copy =
        view->sceneObject()->CloneUnder(canvas->transform())->GetComponent<RecyclingScrollView>();
    // Both views draw on the same pool and counter. The pool is empty here, so a copy that asked
    // for cells of its own would raise the count.
    copy->SetSource(Source());
    copy->SetCount(RecyclingScrollView::kEndless);
    copy->Refill();
    EXPECT_EQ(copy->content()->childCount(), cells);
    EXPECT_EQ(made, cells) << "the copies of the cells serve the copy of the view";

    // Twenty cells go by, each dropped at the start as one comes at the end: the layout is arranged only then.
    const uint64_t before = Layout::rebuildCount();
    copy->ScrollToCellWithinTime(20, 1);
    RunSeconds(1.2);
    EXPECT_EQ(copy->firstIndex(), 20);
    EXPECT_EQ(copy->content()->childCount(), cells);
    EXPECT_LT(Layout::rebuildCount() - before, 100U);
}

} // namespace
} // namespace Engine
