/*
 * Checks the sizes and places that rows, columns, grids and content fitters give to nodes. Each
 * test builds a small tree on the canvas, lets frames run so that the layout settles, and compares
 * screen rectangles with sums of padding, spacing and child sizes. The y axis points up, so the
 * first child of a column or grid has the greatest y. Places are read after RunFrames or
 * Layout::RebuildNow, not straight after a setter. Two tests also compare Layout::rebuildCount
 * before and after, to tell whether a layout ran at all.
 */
#include "InterfaceTest.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "engine/ui/text/Label.h"

namespace Engine {
namespace {

using Layouts = InterfaceTest;

TEST_F(Layouts, RowSharesSpareRoomAndFollowsItsChildren)
{
    const auto row = Add<RowLayout>({0, 0, 1000, 100});
    row->SetPadding({.left = 10, .right = 30});
    row->SetSpacing(20);
    row->SetAlignment(Alignment::Center);
    const auto fixed = Node({0, 0, 200, 50}, row->transform());
    const auto one = Add<LayoutElement>({0, 0, 5, 100}, row->transform());
    const auto two = Add<LayoutElement>({0, 0, 5, 10}, row->transform());
    const auto loose = Add<LayoutElement>({1, 2, 3, 4}, row->transform());
    one->SetFlexibleWidth(1);
    two->SetFlexibleWidth(2);
    two->SetFlexibleHeight(1);
    loose->SetIgnoreLayout(true);
    RunFrames();
    // Padding takes 40, the two gaps 40 and the fixed node 200, which leaves 720 of the 1000 to
    // share 1 to 2, as 240 and 480. The width of 5 that both elements were made with does not
    // count. Across the row the fixed node is centred at (100 - 50) / 2 = 25, while the flexible
    // height stretches the second element from 10 to 100.
    EXPECT_EQ(OnScreen(fixed), Rect(10, 25, 200, 50));
    EXPECT_EQ(OnScreen(one), Rect(230, 0, 240, 100));
    EXPECT_EQ(OnScreen(two), Rect(490, 0, 480, 100));
    EXPECT_EQ(OnScreen(loose), Rect(1, 2, 3, 4));
    const uint64_t settled = Layout::rebuildCount();
    RunFrames(3);
    EXPECT_EQ(Layout::rebuildCount(), settled) << "a row that nothing changed was laid out again";

    // With less room than its children want, the flexible ones get what they want, which is nothing, and never less.
    row->rectTransform()->SetWidth(100);
    RunFrames();
    EXPECT_EQ(OnScreen(one).width, 0);
    EXPECT_EQ(OnScreen(two).width, 0);

    one->sceneObject()->SetActive(false);
    DestroyNow(two->sceneObject());
    RunFrames();
    // The row shrank about its middle and now runs from 450 to 550. Its padding leaves 60, and the
    // one child left, 200 wide, is centred there and overhangs on both sides: 450 + 10 + (60 -
    // 200) / 2 = 390.
    EXPECT_EQ(OnScreen(fixed).x, 390);
}

TEST_F(Layouts, AHintOfAChildThatHasNeverBeenShownLaysNothingOut)
{
    const auto row = Add<RowLayout>({0, 0, 1000, 100});
    const auto hidden = Node({0, 0, 5, 100}, row->transform());
    hidden->sceneObject()->SetActive(false);
    // The object is switched off before the element is added, so the element gets its preferred
    // width without ever having been active.
    const auto asleep = hidden->sceneObject()->AddComponent<LayoutElement>();
    RunFrames();
    const uint64_t settled = Layout::rebuildCount();
    asleep->SetPreferredWidth(300);
    RunFrames();
    EXPECT_EQ(Layout::rebuildCount(), settled);

    // Once shown, it takes its width.
    hidden->sceneObject()->SetActive(true);
    RunFrames();
    EXPECT_EQ(OnScreen(asleep).width, 300);
}

TEST_F(Layouts, ANegativeFlexibilityIsNoneInARowAndAcrossIt)
{
    const auto row = Add<RowLayout>({0, 0, 300, 100});
    const auto grows = Add<LayoutElement>({0, 0, 50, 20}, row->transform());
    const auto stays = Add<LayoutElement>({0, 0, 50, 20}, row->transform());
    grows->SetFlexibleWidth(1);
    // Taken as it is, -1 would cancel the other child's 1 and leave a total of 0 to share by.
    // Counted as none, it lets this child keep its 50 and the other take 300 - 50 = 250.
    stays->SetFlexibleWidth(-1);
    stays->SetFlexibleHeight(-1);
    RunFrames();
    EXPECT_EQ(OnScreen(grows).width, 250);
    const Rect stayed = OnScreen(stays);
    EXPECT_EQ(stayed.x, 250);
    EXPECT_EQ(stayed.width, 50);
    EXPECT_EQ(stayed.height, 20);
}

TEST_F(Layouts, NestedFittersGrowWithAWrappedText)
{
    const auto outer = Add<ContentFitter, ColumnLayout>({0, 0, 10, 10});
    const auto bubble = Add<ContentFitter, ColumnLayout>({}, outer->transform());
    const auto label = Add<ContentFitter, Label>({}, bubble->transform());
    // The search takes in the outer node as well, so this switches on all three fitters.
    for (const auto fitter : outer->GetComponentsInChildren<ContentFitter>()) {
        fitter->SetFitWidth(true);
        fitter->SetFitHeight(true);
    }
    Node({0, 0, 50, 70}, outer->transform());
    bubble->SetPadding({10, 10, 10, 10});
    // The zero sets no limit on the height: only the width is held, at three characters of 100 to
    // a line.
    label->GetComponent<ContentFitter>()->SetMaxSize({300, 0});
    label->SetFontSize(100);
    label->SetText("一二");
    RunFrames();
    // Two characters make a line of 200 by 130. The bubble's padding makes that 220 by 150, and
    // the plain node of 70 below it brings the height to 220.
    EXPECT_EQ(OnScreen(outer).size(), Vector2(220, 220));

    outer->sceneObject()->SetActive(false);
    label->SetText("一二三四");
    // The tree is inactive and no frame runs here, so the new size can come only from this call.
    // Four characters wrap into two lines: 300 + 20 wide, and 260 + 20 + 70 = 350 high.
    Layout::RebuildNow(outer->transform());
    EXPECT_EQ(OnScreen(outer).size(), Vector2(320, 350));

    // A text changed while shown lays its fitters out again, a line of 130 more.
    outer->sceneObject()->SetActive(true);
    RunFrames();
    label->SetText("一二三四五六七");
    RunFrames();
    EXPECT_EQ(OnScreen(outer).size(), Vector2(320, 480));
}

TEST_F(Layouts, AFitterHoldsEachSideToItsOwnLeast)
{
    // Each round sets a least size on one side and leaves the other at zero, which must still fit
    // the text.
    for (const Vector2 least : {Vector2(0, 1000), Vector2(1000, 0)}) {
        const auto label = Add<ContentFitter, Label>({0, 0, 10, 10});
        const auto fitter = label->GetComponent<ContentFitter>();
        fitter->SetFitWidth(true);
        fitter->SetFitHeight(true);
        fitter->SetMinSize(least);
        label->SetFontSize(100);
        label->SetText("一");
        RunFrames();
        const Vector2 size = OnScreen(label).size();
        EXPECT_EQ(size.x, least.x > 0 ? 1000 : 100) << least.x;
        // Compares two truths: the height is 1000 exactly when a least height was asked for.
        EXPECT_EQ(size.y == 1000, least.y > 0) << least.y;
        DestroyNow(label->sceneObject());
    }
}

TEST_F(Layouts, AScrollThatFitsItsContentShowsAShortOneWholeAndScrollsALongOne)
{
    // A popup around a scroll of rows, which is as tall as its rows and the frame around them, up to 250.
    const auto popup = Add<ContentFitter, ColumnLayout>({0, 0, 300, 10});
    popup->GetComponent<ContentFitter>()->SetFitHeight(true);
    popup->SetPadding({.top = 20, .bottom = 30});
    const auto scroll = Add<ContentFitter, ScrollView>({0, 0, 300, 10}, popup->transform());
    scroll->GetComponent<ContentFitter>()->SetFitHeight(true);
    scroll->GetComponent<ContentFitter>()->SetMaxSize({0, 250});
    const auto viewport = Node({0, 0, 300, 10}, scroll->transform());
    // Anchored to all four sides with an inset of 5, the viewport follows the scroll's height and
    // adds 10 to what the rows need.
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetOffsets({5, 5}, {-5, -5});
    const auto rows = Add<ContentFitter, ColumnLayout>({0, 0, 290, 10}, viewport);
    rows->GetComponent<ContentFitter>()->SetFitHeight(true);
    rows->SetSpacing(10);
    scroll->SetContent(rows->rectTransform());

    struct Case {
        int rows;
        float height;
    };
    int count = 0;
    // Two rows need 210, and with the inset 220. Three would need 330 and are held to 250. Going
    // back to two checks that the scroll shrinks again.
    for (const Case& c : {Case{1, 110}, Case{2, 220}, Case{3, 250}, Case{2, 220}}) {
        SCOPED_TRACE(c.rows);
        for (; count < c.rows; ++count) {
            Node({0, 0, 290, 100}, rows->transform());
        }
        // Rows go from the last one back, so that count - 1 stays the index of a child.
        for (; count > c.rows; --count) {
            DestroyNow(rows->transform()->child(count - 1)->sceneObject());
        }
        RunFrames();
        EXPECT_EQ(OnScreen(scroll).height, c.height);
        EXPECT_EQ(OnScreen(popup).height, c.height + 50);
        // The rows keep their full height even when the scroll is capped: 320 for three of them.
        EXPECT_EQ(OnScreen(rows).height, 100 * c.rows + 10 * (c.rows - 1));
    }
}

TEST_F(Layouts, GridFillsRowsOrColumns)
{
    const auto grid = Add<GridLayout>({0, 0, 320, 1000});
    grid->SetSpacing({10, 20});
    Ref<RectTransform> fifth;
    for (int cell = 0; cell < 5; ++cell) {
        fifth = Node({}, grid->transform());
    }
    RunFrames();
    // Three cells of 100 and two gaps of 10 fill the width of 320 exactly. The fifth cell is then
    // second in the second line: x is 100 + 10, y is 1000 - 100 - 20 - 100 = 780.
    EXPECT_EQ(OnScreen(fifth), Rect(110, 780, 100, 100));
    EXPECT_EQ(grid->PreferredLength(kAxisY), 220);

    grid->SetRows(2);
    RunFrames();
    // With the rows fixed at two, cells run down each column before the next one starts, so the
    // fifth opens the third column at the top.
    EXPECT_EQ(OnScreen(fifth), Rect(220, 900, 100, 100));
    grid->SetColumns(3);
    RunFrames();
    EXPECT_EQ(OnScreen(fifth), Rect(220, 900, 100, 100)) << "the rows hold over the columns";

    // A single cell past full lines takes a line of its own.
    const auto seven = Add<GridLayout>({0, 0, 320, 1000});
    for (int cell = 0; cell < 7; ++cell) {
        Node({}, seven->transform());
    }
    RunFrames();
    // Three to a line, seven cells take three lines of 100, with no spacing set on this grid.
    EXPECT_EQ(seven->PreferredLength(kAxisY), 300);
}

} // namespace
} // namespace Engine
