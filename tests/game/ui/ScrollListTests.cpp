/*
 * Opens a probe window with two scroll lists, one inside a well with a margin and one a grid
 * without a well, and checks where their nodes sit and how large they grow. A list takes its size
 * from the number of entries set, so each test settles before measuring.
 */
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "game/ui/UI.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

constexpr std::string_view kTemplates = R"(
use "ui"
window "ScrollProbe" {as = "UIWindow", dialog {
    title = "Probe",
    scrollList "Rows" {
        size = {800, 300}, well = "well", margin = 20, list = "Lines", spacing = 0,
        component "ToggleGroup" {}, card "Line" {size = {760, 100}},
        caption "Empty" {text = "Nothing yet", size = {400, 60}},
    },
    scrollList "Cells" {size = {800, 300}, list = "Grid", flow = "grid", columns = 2, cellSize = {380, 200}, spacing = {0, 0}, card "Cell" {}},
}}
)";

class ScrollLists : public Testing::WindowTest {
protected:
    ScrollLists()
    {
        RestartWith({{"templates/scrollprobe.lua", std::string(kTemplates)}});
        // The mail window's id takes the template's name, so Open builds the probe; the rename
        // must come first.
        WindowIDsStatic::MailWindow()->SetName("ScrollProbe");
        Open(WindowIDsStatic::MailWindow());
    }
};

TEST_F(ScrollLists, ScrollTheirListInTheirWellBesideTheirOtherChildren)
{
    const std::string list = "Rows/Scroll/Viewport/Lines";
    const Ref<CommonList> lines = Get<CommonList>(list);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(Get<ToggleGroup>(list)) << "the components given go to the list";
    EXPECT_EQ(SpriteOf("Rows"), "well");
    EXPECT_EQ(Node("Rows/Empty")->parent(), Node("Rows")) << "the other children stand beside the scroll";
    EXPECT_EQ(Get<ScrollView>("Rows/Scroll")->content(), Node(list));

    lines->SetListData(10, nullptr);
    Settle();
    // The well less its margins, and the list as wide as that and as tall as its ten rows, from the top down.
    EXPECT_EQ(Node("Rows/Scroll/Viewport")->size(), Vector2(760, 260));
    // Ten rows of 100 with no spacing make 1000; the width is 800 less a margin of 20 on both
    // sides.
    EXPECT_EQ(Node(list)->size(), Vector2(760, 1000));
    // A row is placed by its middle, so the first one, 100 high, lies 50 below the top.
    EXPECT_EQ(Node(list + "/#1")->localPosition().y, -50) << "the first row at the top";
}

TEST_F(ScrollLists, AreTheScrollItselfWithoutAWell)
{
    const Ref<CommonList> grid = Get<CommonList>("Cells/Viewport/Grid");
    ASSERT_TRUE(grid);
    EXPECT_EQ(Get<ScrollView>("Cells")->content(), Node("Cells/Viewport/Grid"));
    grid->SetListData(5, nullptr);
    Settle();
    // Five cells in 2 columns round up to 3 rows of 200; the width stays the scroll's 800, though
    // the cells take 760.
    EXPECT_EQ(Node("Cells/Viewport/Grid")->size(), Vector2(800, 600)) << "three rows of two";
}

} // namespace
} // namespace TansyGame
