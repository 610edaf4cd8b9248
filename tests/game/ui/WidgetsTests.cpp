/*
 * Drives the reusable widgets, from lists, labels and price buttons to item cells, pictures and
 * reward boxes, inside one small window described by the template text below. The base fixture
 * restarts the game with that template, opens the window under a borrowed window id and lets tests
 * find nodes by path; tests then feed a widget data, let frames run or tap, and read back what is
 * shown. Two fixtures build on it: one counts heap allocations, so that a count of zero stands for
 * "still loaded" or "room reused", and one restarts again with reward tables. The restart comes
 * before the window is opened, and widgets are looked up only after that.
 */
#include "engine/core/Service.h"
#include "engine/core/Value.h"
#include "engine/core/types/Member.h"
#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvases.h"
#include "engine/ui/canvas/QuadMesh.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "engine/ui/text/Font.h"
#include "game/features/player/NetItem.h"
#include "game/tables/ActivityTaskTotal.h"
#include "game/tables/LoopActivityGachatotal.h"
#include "game/tables/TaskTotal.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/BoxSkillDetailItem.h"
#include "game/ui/framework/MeshesAhead.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/HyperlinkText.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/ScrollViewNevigation.h"
#include "game/ui/widgets/SliderBox.h"
#include "game/ui/widgets/TextHelper.h"
#include "game/ui/widgets/UILists.h"
#include "game/ui/widgets/UIPenetrationEventHandler.h"
#include "game/ui/widgets/UIText.h"
#include "game/ui/widgets/UITextHelper.h"
#include "game/ui/widgets/UIValues.h"
#include "support/allocations/Allocations.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TansyGame {
namespace {

// Tests find nodes by the names given here, so a renamed node breaks their paths. Some sizes are
// part of the expected numbers too: "Short" is 300 high with lines of 100 and no spacing, so three
// lines fill its view, and "Long" shows 400 of its 100-high lines.
constexpr std::string_view kGallery = R"(
use "ui"
font("UI/Font/TextFonts/Plain.ttf", {file = "truetype/noto/NotoSans-Bold.ttf", ranges = {{0x20, 0x7E}}})
font("UI/Font/TextFonts/Other.ttf", {file = "truetype/noto/NotoSans-Bold.ttf", ranges = {{0x20, 0x7F}}})
template("UI/Window/Prefabs/Gallery", box "Gallery" {
    component "CommonBgWindow" {},
    page {
        component "CanvasGroup" {},
        list "Tabs" {component "ToggleGroup" {}, tab "Tab" {text = 1000194, box "LabelOff" {}}},
        loopList "Long" {size = {800, 400}, card "Line" {size = {760, 100}, text "Text" {}}},
        scroll "Short" {size = {800, 300}, component "ScrollViewNevigation" {},
            list "Lines" {flow = "column", spacing = 0, wide = 0, at = "top", card "Line" {size = {760, 100}, text "Text" {}}}},
        caption "Links" {size = {900, 60}, component "HyperlinkText" {}},
        caption "Spaced" {size = {900, 60}, alignment = "Left", text = "iii", m_CharSpacing = 20},
        caption "Fitted" {size = {900, 60}, m_AutoRectSizeMode = "WidthOnly", m_FontPath = "Any/Plain.ttf", m_DisableFontOverwrite = true},
        icon "Picture" {},
        button "Cost" {component "BtnCost" {}, icon "Quality" {}, icon "CostIcon" {}, caption "CostCount" {}, caption "Des" {}},
        box "Box" {
            size = {200, 200}, component "SliderBox" {},
            icon "BoxIcon" {}, caption "TxtScore" {}, tapArea "BtnItem" {}, box "Lock" {}, box "Light" {},
            box "ViewItem" {
                size = {168, 168}, at = "left", pos = {-260, 0},
                image "Quality" {raycastTarget = true}, icon "Icon" {}, caption "Num" {},
                component "Button" {}, component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", m_btn = "."},
            },
            caption "TmpTextScore" {},
        },
        button "Leave" {
            component "CloseParentOnClick" {},
            image "Sheet" {color = "#00000000", raycastTarget = true, component "UIPenetrationEventHandler" {},
                image "Film" {color = "#00000000", raycastTarget = true, component "UIPenetrationEventHandler" {}}},
        },
    },
})
)";

/// A label that counts the meshes that it builds.
class CountedText final : public UIText {
    ENGINE_TYPE(CountedText, UIText);

public:
    // Goes up on each build and is never reset, so a test compares its value before and after a
    // frame to see whether the mesh was built again.
    int32_t builds = 0;

protected:
    void BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit) override
    {
        ++builds;
        // The base still builds the real mesh; without it the count would describe a label that
        // draws nothing.
        UIText::BuildMesh(mesh, rect, pixelsPerUnit);
    }
};

ENGINE_REGISTER(CountedText) {}

TEST(UIValues, ANumberReadsWholeOrNotAtAll)
{
    struct Case {
        std::string_view text;
        std::optional<int32_t> value;
    };
    // A number followed by other text is refused rather than cut to its leading digits, and
    // 99999999999, which is beyond the 2147483647 that an int32_t holds, gives no value instead of
    // a wrapped one.
    for (const Case& c : {Case{"42", 42}, Case{"-7", -7}, Case{"12 points", std::nullopt}, Case{"", std::nullopt},
                          Case{"x", std::nullopt}, Case{"99999999999", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UIValues::ReadInteger(c.text), c.value);
    }
}

class Widgets : public Testing::WindowTest {
protected:
    Widgets()
    {
        RestartWith({{"templates/gallery.lua", std::string(kGallery)}});
        // The gallery has no window id of its own. It borrows the mail window's, whose name has to
        // be changed before Open so that the template above is the one shown.
        WindowIDsStatic::MailWindow()->SetName("Gallery");
        Open(WindowIDsStatic::MailWindow());
    }

    template <class T>
    Ref<T> Get(std::string_view path)
    {
        return Node(path)->GetComponent<T>();
    }

    static int32_t ShownCells(const Component& list)
    {
        // Looks at the cell's own flag and not at its parents', so spare cells that a list keeps
        // hidden are left out, while cells of a hidden list would still count if the list had not
        // hidden them itself.
        const auto isShown = [](Ref<Transform> cell) { return cell->sceneObject()->activeSelf(); };
        return static_cast<int32_t>(std::ranges::count_if(list.transform()->children(), isShown));
    }

    std::vector<int32_t> filled;
    // Appends every index it is called with, so the recorded vector shows the order of the fills
    // and any repeats across several SetListData calls, not just the final state.
    const CommonList::Fill note = [this](int32_t index, Ref<Transform>) { filled.push_back(index); };
};

class WidgetAllocations : public Testing::HeapCounted<Widgets> {
protected:
    /// What showing the picture of that config path ("Skill/fire") on the gallery's image takes from the heap.
    uint64_t Show(std::string_view path)
    {
        const uint64_t before = Testing::AllocationCount();
        // Showing a picture also takes the previous one off the image. Tests use this both ways:
        // the returned count is zero when the picture was still loaded, and showing another
        // picture leaves the first with no image to hold it.
        CommonUtils::SetSpriteByConfigPath(picture, path);
        return Testing::AllocationCount() - before;
    }

    // Base classes are constructed before members, so the gallery is already open when this looks
    // up its image.
    const Ref<Image> picture = Get<Image>("Picture");
};

TEST_F(Widgets, AListReusesItsCellsAndSurvivesItsCallback)
{
    const Ref<CommonList> list = Get<CommonList>("Lines");
    // Five cells are made first, so the shorter list that follows has three to spare: it fills and
    // shows two, and the child count stays at five because the others are hidden and not
    // destroyed.
    list->SetListData(5, nullptr);
    list->SetListData(2, note);
    EXPECT_EQ(filled, (std::vector{0, 1}));
    EXPECT_EQ(ShownCells(*list), 2);
    EXPECT_EQ(list->transform()->childCount(), 5);

    // The callback empties the list while it is being filled, on the very first cell. The outer
    // fill must notice this and stop, or it would show cells again after the inner call had hidden
    // them.
    list->SetListData(4, [&](int32_t, Ref<Transform>) { list->SetListData(0, nullptr); });
    EXPECT_EQ(ShownCells(*list), 0);

    // at() throws for index 2, as the array has two elements. The list catches the exception, logs
    // one line and stops there, leaving cells 0 and 1 shown and the failed one hidden.
    list->SetListData(4, [](int32_t index, Ref<Transform>) { std::array{0, 1}.at(index); });
    EXPECT_EQ(log.Take("commonlist error:"), 1);
    EXPECT_EQ(ShownCells(*list), 2);

    const Ref<Transform> pattern = Node("Picture");
    // With a new source of patterns the five old cells no longer fit and are replaced. Indices 0
    // to 2 get a copy of the picture's node; index 3 gets no pattern, which is logged with its
    // number and makes no cell, hence three children.
    list->SetRendererItem([&](int32_t index) { return index < 3 ? pattern : nullptr; });
    list->SetListData(4, nullptr);
    EXPECT_EQ(log.Take(StringUtils::Format(CommonList::kNoTemplateLine, 3)), 1);
    EXPECT_EQ(list->transform()->childCount(), 3);
}

TEST_F(Widgets, AListOfLinesShowsEachInACellOfItsOwn)
{
    const Ref<CommonList> list = Get<CommonList>("Lines");
    UILists::ShowLines(list, {"first", "second", "third"});
    std::vector<std::string> shown;
    for (const Ref<Transform>& cell : list->transform()->children()) {
        if (cell->sceneObject()->activeSelf()) {
            shown.emplace_back(cell->GetComponentInChildren<UIText>()->text());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "third"}));
}

/// A window made ahead, while hidden, has its labels take their texts from the table and their own fonts, its layout
/// settled, and its meshes built at the size and the scale that its canvas will have once it is fitted to the view,
/// even when the view has changed since the last frame: the frame that first shows it builds none of them again.
TEST_F(Widgets, MeshesBuiltAheadAreNotBuiltAgainAsTheirWindowFirstShows)
{
    const Ref<SceneObject> ahead = SceneObject::Create("Ahead", Node("Gallery"), TypeOf<RectTransform>());
    ahead->SetActive(false);
    ahead->GetComponent<RectTransform>()->SetSize({400, 300});
    ahead->AddComponent<ColumnLayout>()->SetStretch(true);
    const Ref<SceneObject> line = SceneObject::Create("Line", ahead->transform(), TypeOf<RectTransform>());
    const Ref<CountedText> label = line->AddComponent<CountedText>();
    WriteFields(*label, Value::Map{{"m_FontPath", "Any/Plain.ttf"}, {"m_DisableFontOverwrite", true}});
    WriteFields(*line->AddComponent<TextHelper>(), Value::Map{{"m_LanguageId", 1000194}});
    const Vector2 screen = Screen::size();
    // Halving the screen after the last frame leaves the canvas with an outdated scale. Building
    // ahead has to work out the new one itself: a mesh built at the old scale would be built again
    // on the first shown frame, and the count would be 2.
    Screen::SetSize(static_cast<int32_t>(screen.x) / 2, static_cast<int32_t>(screen.y) / 2);
    BuildMeshesAhead(*ahead->transform());
    ASSERT_EQ(label->builds, 1);
    ahead->SetActive(true);
    RunFrames(1);
    Service<Canvases>().UpdateBatches();
    EXPECT_EQ(label->builds, 1);
    Screen::SetSize(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y));
}

/// A label with a text id shows that text of the table, the first id as well as any; one without keeps its own.
TEST_F(Widgets, ALabelTakesItsTextFromTheTableByItsId)
{
    Testing::LoadSampleTables({{"texts", "id,en\n1,First words\n2,Second words"}});
    for (const auto& [id, shown] : {std::pair{1, "First words"}, std::pair{2, "Second words"}, std::pair{0, "own"}}) {
        // Each id gets a fresh label that starts with "own", so a text left by the previous id
        // cannot make a case pass. Id 0 stands for no id and leaves "own" in place.
        const Ref<SceneObject> line = SceneObject::Create("Line", Node("Gallery"), TypeOf<RectTransform>());
        line->AddComponent<UIText>()->SetText("own");
        WriteFields(*line->AddComponent<TextHelper>(), Value::Map{{"m_LanguageId", id}});
        line->GetComponent<TextHelper>()->Refresh();
        EXPECT_EQ(line->GetComponent<UIText>()->text(), shown) << id;
    }
}

TEST_F(Widgets, ACostShowsWhatIsHeldAgainstWhatIsNeededAndIgnoresAnUnknownItem)
{
    Testing::LoadSampleTables({{"Item", "id,icon,quality\n1,Item/gem,30\n2,Item/gem,42"}});
    NetItem::Create();
    const Ref<BtnCost> cost = Get<BtnCost>("Cost");
    // Nothing has been put into the item store, so the held part is 0. This call shows held
    // against needed, whereas SetCostInfo further down shows the needed amount alone.
    cost->SetCostInfoAndMax(1, 150000, 0);
    const std::string shown = "0/" + CommonUtils::ConvertNumber(150000);
    EXPECT_EQ(TextOf("Cost/CostCount"), shown);
    // Item 99 has no row in the table, so the whole call is ignored and the former price stays.
    // Item 0 is different: it means free and hides the icon, which the next priced call has to
    // bring back.
    cost->SetCostInfo(99, 5, 0);
    EXPECT_EQ(TextOf("Cost/CostCount"), shown) << "no such item";
    EXPECT_TRUE(Exists("Cost/CostIcon"));
    cost->SetCostInfo(0, 5, 0);
    EXPECT_FALSE(Exists("Cost/CostIcon")) << "free";
    Get<UIText>("Cost/Des")->SetText("Pay");
    cost->SetCostInfo(1, 5, 0);
    EXPECT_TRUE(Exists("Cost/CostIcon")) << "a price again after a free one";
    EXPECT_EQ(TextOf("Cost/CostCount"), "5");
    EXPECT_EQ(TextOf("Cost/Des"), "Pay") << "a cost without a caption of its own keeps the one it has";
    EXPECT_EQ(SpriteOf("Cost/Quality"), "ItemQuality_30");
    // Quality 42 has no frame of its own and falls back to 41, much as quality 35 falls back to 31
    // in the item cell's test. The non-zero third argument is a text id, which replaces the "Pay"
    // that an id of 0 had left alone.
    cost->SetCostInfo(2, 5, 1000194);
    EXPECT_EQ(TextOf("Cost/Des"), DBConfig::Language::GetString(1000194));
    EXPECT_EQ(SpriteOf("Cost/Quality"), "ItemQuality_41") << "a quality between two frames takes its tier's rimmed one";
    NetItem::Destroy();
}

TEST_F(Widgets, AnItemCellShowsPiecesAtLevelOneAndNeverWhatItShowedBefore)
{
    // Item 5 is a piece of quality 35; piece 6 has no item row.
    Testing::LoadSampleTables(
        {{"Item", "id,icon,quality\n1,Item/gem,30\n5,Item/gem,35"}, {"Equip", "id,slot\n5,2\n6,1"}});
    const Ref<EquipItem> cell = Get<EquipItem>("Box/ViewItem");
    const auto frame = [&] { return Get<Image>("Box/ViewItem/Quality")->sprite()->name(); };
    const auto iconShown = [&] { return cell->transform()->Find("Icon")->sceneObject()->activeSelf(); };

    cell->SetData(1, 12000, false);
    EXPECT_EQ(cell->type(), ItemType::Item);
    EXPECT_EQ(TextOf("Box/ViewItem/Num"), CommonUtils::ConvertNumber(12000, 10000));
    EXPECT_EQ(frame(), "ItemQuality_30");
    // A count of 0 clears the number, while a count of 1 is still written out.
    cell->SetData(1, 0, false);
    EXPECT_EQ(TextOf("Box/ViewItem/Num"), "");
    cell->SetData(1, 1, false);
    EXPECT_EQ(TextOf("Box/ViewItem/Num"), "1") << "a single one is counted too";

    // Id 5 has a row in both tables, and the Equip row decides its type. The 7 passed with it is
    // not shown as a count.
    cell->SetData(5, 7, true);
    EXPECT_EQ(cell->type(), ItemType::Equip);
    EXPECT_EQ(TextOf("Box/ViewItem/Num"), "");
    EXPECT_EQ(frame(), "ItemQuality_31");
    EXPECT_TRUE(iconShown());

    // A reused cell must not go on showing the piece before.
    cell->SetData(6, 1, false);
    EXPECT_FALSE(iconShown());
    EXPECT_EQ(frame(), "ItemQuality_1");
    // The cell is filled with a real item again first. Otherwise it would still be blank from
    // piece 6, and the empty item pointer after it would prove nothing about clearing the icon and
    // the frame.
    cell->SetData(1, 3, false);
    cell->SetData(Shared<Msg::Item>(), false);
    EXPECT_FALSE(iconShown());
    EXPECT_EQ(frame(), "ItemQuality_1");
}

TEST_F(Widgets, ANewFillEndsOneThatIsUnderWay)
{
    const Ref<CommonList> list = Get<CommonList>("Lines");
    // One cell is filled every 0.1 s, at 0, 0.1 and 0.2 s, so after 0.25 s indices 0 to 2 are
    // recorded and six are still to come. The two seconds after the second call would let those
    // appear if the first fill were still running.
    list->SetListData(9, note, true, 0.1F);
    RunSeconds(0.25);
    list->SetListData(2, note, true, 0.1F);
    RunSeconds(2);
    EXPECT_EQ(filled, (std::vector{0, 1, 2, 0, 1}));
    EXPECT_EQ(ShownCells(*list), 2);

    // ShownCells reads each cell's own flag, so zero here means that the list hides its cells when
    // it is switched off, and not merely that their parent is hidden.
    list->sceneObject()->SetActive(false);
    EXPECT_EQ(ShownCells(*list), 0);
}

TEST_F(Widgets, SelectingATabRunsItsOneHandlerEvenIfItWasOn)
{
    const Ref<CommonList> tabs = Get<CommonList>("Tabs");
    tabs->SetListData<Toggle>(3, [this](int32_t index, Toggle& tab) {
        // The fill runs twice for each tab, once now and once in Refresh. OnValueChangeSet
        // replaces the handler instead of adding one; with two handlers, each change would be
        // recorded twice.
        UIExtension::OnValueChangeSet(&tab, [this, index](bool isOn) { filled.push_back(isOn ? index : -index); });
    });
    tabs->Refresh();
    tabs->SelectIndex(1);
    tabs->SelectIndex(1);
    Settle();
    Tap("Tabs/#3");
    // The first selection records 1. Selecting the same tab again turns it off and on, giving -1
    // and 1, so its handler runs although it was already on. The tap on "#3", which is index 2 as
    // paths count from one, turns tab 1 off and tab 2 on, giving -1 and 2.
    EXPECT_EQ(filled, (std::vector{1, -1, 1, -1, 2}));
    EXPECT_TRUE(Exists("Tabs/#2/LabelOff"));
    EXPECT_FALSE(Exists("Tabs/#3/LabelOff"));

    // Three tabs have indices 0 to 2, so 3 is the first one out of range; it is logged.
    tabs->SelectIndex(3);
    EXPECT_EQ(log.Take(CommonList::kBadIndexLine), 1);
}

TEST_F(Widgets, ALoopListMakesOnlyTheCellsInSight)
{
    const Ref<LoopList> list = Get<LoopList>("Long");
    const int32_t childrenAtFirst = list->transform()->childCount();
    const int32_t shownAtFirst = ShownCells(*list);
    // The number is a total to reach and not an amount to add: asking for 3 and then for 2 leaves
    // three extra cells, not five.
    list->MakeCells(3);
    list->MakeCells(2);
    EXPECT_EQ(list->transform()->childCount(), childrenAtFirst + 3) << "as many as asked for, made ahead and hidden";
    EXPECT_EQ(ShownCells(*list), shownAtFirst);
    std::set<Ref<Transform>> cells;
    list->SetListData(
        1000,
        [&](int32_t index, Ref<Transform> cell) {
            // Collects distinct cells, not fills. Scrolling from row 500 to 540 fills many rows,
            // yet at most eight different cells may serve them, since the 400-high view has room
            // for only a few rows at once. A list that made a cell per row would go far past that.
            cells.insert(cell);
            cell->GetComponentInChildren<UIText>()->SetText(std::to_string(index));
        },
        500);
    EXPECT_EQ(TextOf("Long/Content/#1"), "500");
    list->view()->ScrollToCellWithinTime(540, 0.3F);
    Settle();
    EXPECT_TRUE(Exists("Long/=540"));
    EXPECT_LE(cells.size(), 8U);

    Get<UIText>("Links")->SetText("Read the <link=terms>https://example.test/terms</link> first.");
    CommonUtils::SetSpriteByConfigPath(Get<Image>("Picture"), "Item/gem");
    Screenshot("widgets");

    list->SetListData(0, nullptr);
    EXPECT_FALSE(Exists("Long/Content/#1"));
    EXPECT_EQ(ShownCells(*list), shownAtFirst) << "the cells given back are hidden";
}

TEST_F(Widgets, NavigationCentresACellAsFarAsTheContentAllows)
{
    Get<CommonList>("Lines")->SetListData(13, nullptr);
    // Thirteen lines make 1300 of content in a view of 300, so there are 1000 to scroll, and
    // position 1 is the top. Cell 6 has its centre at 650 and needs an offset of 650 - 150 = 500,
    // which is 0.5. Cell 2 needs 100, which is 0.9. Cell 12 would need 1100, is held at 1000 and
    // gives 0.
    for (const auto& [cell, position] : {std::pair{6, 0.5F}, std::pair{12, 0.0F}, std::pair{2, 0.9F}}) {
        Get<ScrollViewNevigation>("Short")->ScrollToCell(cell, 0.2F);
        Settle();
        EXPECT_NEAR(Get<ScrollView>("Short")->normalizedPosition().y, position, 0.001F) << cell;
    }
    // A cell that the list no longer shows gives way to its first.
    Get<CommonList>("Lines")->SetListData(9, nullptr);
    Get<ScrollViewNevigation>("Short")->ScrollToCell(12, 0.2F);
    Settle();
    EXPECT_NEAR(Get<ScrollView>("Short")->normalizedPosition().y, 1, 0.001F);
}

TEST_F(Widgets, ATapPassesDownThroughEveryPenetrableSheet)
{
    Get<UIPenetrationEventHandler>("Film")->OnClickSet([this] { filled.push_back(1); });
    Get<UIPenetrationEventHandler>("Sheet")->OnClickSet([this] { filled.push_back(2); });
    UIExtension::OnClickSet(Get<Button>("Leave"), [this] { filled.push_back(0); });
    // OnClickSet replaces the handler before it, so 0 is never recorded. The tap runs the
    // innermost sheet first, then the sheet around it, then the button, and the button's own
    // component still closes the window.
    UIExtension::OnClickSet(Get<Button>("Leave"), [this] { filled.push_back(3); });
    TapAt(Node("Leave")->LocalToScreen({0, 0}));
    EXPECT_EQ(filled, (std::vector{1, 2, 3}));
    EXPECT_FALSE(Exists("Gallery"));
}

TEST_F(Widgets, ATextFitsSpacesAndLinks)
{
    const Ref<UIText> fitted = Get<UIText>("Fitted");
    fitted->SetText("short");
    EXPECT_EQ(fitted->rectTransform()->size(), Vector2(fitted->preferredWidth(), 60));

    const Ref<UIText> spaced = Get<UIText>("Spaced");
    const std::span<const Quad> quads = spaced->UpdateMesh(1).quads().last(3);
    // Between the first and the third of three equal letters lie two advances, and the character
    // spacing of 20 is added to each.
    EXPECT_NEAR(quads[2][0].position.x - quads[0][0].position.x, 2 * (spaced->layout().glyphs()[0].advance + 20),
                0.01F);

    std::string tapped;
    const Ref<UIText> links = Get<UIText>("Links");
    Get<HyperlinkText>("Links")->onHrefClick.Add([&](const std::string& url) { tapped += url; });
    links->SetText("<link=one>a</link> <link=x y> <link=two>b</link>");
    // A link shows the value of its tag and reports the text between its tags when tapped, so the
    // label reads "one <link=x y> two". A tag whose value has a space is no link and stays as
    // plain text. That makes 3 + 1 + 10 + 1 + 3 = 18 glyphs.
    EXPECT_EQ(links->layout().glyphs().size(), std::string_view("one <link=x y> two").size());
    // Glyph 16 is in "two" and reports "b", glyph 7 is in the plain tag and reports nothing, and
    // glyph 1 is in "one" and reports "a". Tapped in this order, they give "ba".
    for (const size_t glyph : {16, 7, 1}) {
        TapAt(links->rectTransform()->LocalToScreen(links->layout().glyphs()[glyph].pen + Vector2(4, 8)));
    }
    EXPECT_EQ(tapped, "ba");
}

TEST_F(Widgets, AFontIsReplacedInItsLanguageOnly)
{
    UIText::InitLocalizedAssets();
    const int32_t current = UITextHelper::curFontSubtype();
    // The font's name is matched whatever its case. The entry for another language comes first in
    // the list, so a lookup that took the first entry instead of the current language's would ask
    // for the missing font.
    const UITextHelper::FontMapping mapping{"PLAIN.TTF", {{"Missing.ttf", current + 1}, {"Other.ttf", current}}};
    UITextHelper::AddFontOverwriteMapping({&mapping, 1});

    const Ref<UIText> text = Clone(Get<UIText>("Fitted"));
    EXPECT_EQ(text->font()->name(), "Other");
    // The first reload returns the label to its own font and reports a change; the second finds
    // nothing to change and says so. A language without an entry, as current + 2 is, gets the
    // font's own name back.
    EXPECT_TRUE(text->ReloadFontAsset());
    EXPECT_EQ(text->font()->name(), "Plain");
    EXPECT_FALSE(text->ReloadFontAsset());
    EXPECT_EQ(text->GetOverwriteFontName(current + 2), "Plain.ttf");

    // The language tag is recognised with spaces around its parts and text after it, and a single
    // Chinese character among Latin letters is enough. Square brackets alone are not.
    EXPECT_TRUE(UITextHelper::IsLocalizeString("[ Language_Tag = zh-TW :x]y"));
    EXPECT_TRUE(UITextHelper::IsLocalizeString("a字"));
    EXPECT_FALSE(UITextHelper::IsLocalizeString("[plain]"));
}

TEST_F(Widgets, APictureStaysWhileItIsShown)
{
    const Ref<Image> image = Get<Image>("Picture");
    CommonUtils::SetSpriteByConfigPath(image, "Item/gem");
    // The first of these paths names a picture that its atlas lacks, and the second has no atlas
    // part at all. Each logs its own line and leaves the gem on the image.
    CommonUtils::SetSpriteByConfigPath(image, "Item/nothing");
    CommonUtils::SetSpriteByConfigPath(image, "gem");
    EXPECT_EQ(log.Take("There is no picture") + log.Take("sprite path error :gem"), 2);
    UISprites::Sweep(true);
    RunSeconds(60);
    EXPECT_EQ(image->sprite()->name(), "gem");

    UISprites::SetTexture(image, "UI/Texture/page.png");
    EXPECT_TRUE(image->texture());
}

// The cells of a list that scrolls, a chest's reels in a battle among them, set their pictures at every step.
TEST_F(WidgetAllocations, APictureShownAgainIsFoundWithoutTheHeap)
{
    const Ref<Image> image = Get<Image>("Picture");
    // The first showing may load the picture, so it comes before the count starts. The loop then
    // takes both routes to the same picture, by config path and by atlas and name.
    CommonUtils::SetSpriteByConfigPath(image, "Item/gem");
    const uint64_t before = Testing::AllocationCount();
    for (int32_t i = 0; i < 10; ++i) {
        CommonUtils::SetSpriteByConfigPath(image, "Item/gem");
        UISprites::SetSprite(image, "@Item", "gem");
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(image->sprite()->name(), "gem");
}

// A text longer than a string holds in place, as a score banner's ten-digit sum is, is shaped again into the room that
// its label has: each shaping copied it out first.
TEST_F(WidgetAllocations, ALongTextIsShapedAgainWithoutTheHeap)
{
    const Ref<UIText> text = Get<UIText>("Fitted");
    // The text has 16 characters, one more than the 15 that common standard libraries hold inside
    // a string. This first shaping may allocate; the scores after it have the same length, so the
    // room made here is enough for them.
    text->SetText("Score 1234567890");
    text->UpdateMesh(1);
    const uint64_t before = Testing::AllocationCount();
    for (const std::string_view score : {"Score 2345678901", "Score 3456789012", "Score 9876543210"}) {
        text->SetText(score);
        text->UpdateMesh(1);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(text->layout().glyphs().size(), 16u);
}

// A picture that an image will show later, as an arrow's mark is when its monster comes, is loaded ahead and kept
// for its owner through the sweeps that let go of every picture no image shows; it goes once the owner lets go of it
// or ends.
TEST_F(WidgetAllocations, APictureKeptAheadStaysThroughSweepsUntilItsOwnerLetsGoOrEnds)
{
    const Ref<Image> image = Get<Image>("Picture");
    Show("Item/gem");
    Show("Skill/fire");
    // Putting the gem back leaves the other picture without an image, which is what lets the sweep
    // drop it. The same swap comes before the sweeps below, so that only the owner can be what
    // keeps the picture loaded.
    Show("Item/gem");
    UISprites::Sweep(true);
    const uint64_t loaded = Show("Skill/fire");
    EXPECT_GT(loaded, 0u) << "a picture let go of is loaded again";
    Show("Item/gem");

    for (const bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "the owner ends" : "the owner lets go");
        const Ref<SceneObject> owner = SceneObject::Create("Owner");
        EXPECT_TRUE(CommonUtils::KeepSpriteByConfigPath(owner, "Skill/fire"));
        // Keeping the same picture twice for one owner succeeds but does not stack: a single
        // LetGo, or the owner's end, releases it.
        EXPECT_TRUE(CommonUtils::KeepSpriteByConfigPath(owner, "Skill/fire")) << "kept once";
        UISprites::Sweep(true);
        EXPECT_EQ(Show("Skill/fire"), 0u) << "found kept";
        EXPECT_EQ(image->sprite()->name(), "fire");
        Show("Item/gem");
        UISprites::Sweep(true);
        EXPECT_EQ(Show("Skill/fire"), 0u) << "still kept";
        Show("Item/gem");
        if (ends) {
            DestroyNow(owner);
        } else {
            UISprites::LetGo(owner);
        }
        UISprites::Sweep(true);
        EXPECT_GT(Show("Skill/fire"), 0u) << "let go of";
        Show("Item/gem");
        // Drops the picture once more, as the check above has just loaded it. The next round
        // therefore starts with it unloaded, and the keep call itself has to load it.
        UISprites::Sweep(true);
    }
    EXPECT_FALSE(CommonUtils::KeepSpriteByConfigPath(SceneObject::Create("Owner"), "Item/nothing"));
    EXPECT_EQ(log.Take("There is no picture"), 1);
}

/// The battle's windows keep the pictures of its atlas that their entries will show, as the skill box keeps its
/// entries' two backgrounds: a sweep while no image shows them leaves them loaded for as long as the window lives.
TEST_F(WidgetAllocations, TheBattlesPicturesKeptForAWindowStayThroughASweep)
{
    const std::function<void(Ref<SceneObject>)> keepers[] = {
        [](Ref<SceneObject> window) { BattleCells::KeepBattleSprites(window, {"battle_40", "battle_73"}); },
        [](Ref<SceneObject> window) { BoxSkillDetailItem::KeepPictures(window); },
    };
    for (const auto& keep : keepers) {
        // Shows both pictures and then another, so that they are loaded but on no image when the
        // keeper runs. From then on only the window can hold them through the sweep.
        Show("BattleWindow/battle_40");
        Show("BattleWindow/battle_73");
        Show("Item/gem");
        const Ref<SceneObject> window = SceneObject::Create("Window");
        keep(window);
        UISprites::Sweep(true);
        EXPECT_EQ(Show("BattleWindow/battle_40"), 0u);
        EXPECT_EQ(Show("BattleWindow/battle_73"), 0u);
        // Ending the window and sweeping releases what the first keeper held, so the second one
        // cannot pass on pictures left over from it.
        DestroyNow(window);
        Show("Item/gem");
        UISprites::Sweep(true);
    }
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

// Task box 1 needs 40 points and holds drop 7 (gold 100, diamonds 5). Activity box 2 pictures one value only, box 4
// features 3 gold; draw box 3 features 9 diamonds and has an empty second pair.
class RewardBoxes : public Widgets {
protected:
    RewardBoxes()
    {
        // The base constructor has already opened a gallery without these tables. The game is
        // started again with them, so the window's name is set and the window opened a second
        // time, and the box is looked up only after that.
        RestartWith(
            {{"templates/gallery.lua", std::string(kGallery)}},
            {{"TaskTotal", "id,drop,need_total,type\n1,7,40,0\n"},
             {"Drop", "id,show\n7,201 100; 202 5\n"},
             {"ActivityTaskTotal", "id,need_total,show_item,item_1,item_1_num\n2,10,201,201,3\n4,20,201 3,201,3\n"},
             {"LoopActivityGachatotal",
              "id,need_total,show_item,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num\n"
              "3,20,202 9,201,1,0,0,202,2\n5,30,0 9,201,1,0,0,0,0\n"}});
        WindowIDsStatic::MailWindow()->SetName("Gallery");
        Open(WindowIDsStatic::MailWindow());
        box = Get<SliderBox>("Box");
    }

    int32_t PreviewedItems() { return Node("RewardPreviewWindow/PopBg")->childCount(); }

    Ref<SliderBox> box;
};

TEST_F(RewardBoxes, AClaimedBoxShowsItsLockAndPreviewsItsDropInsteadOfClaiming)
{
    // A received box shows the lock and no light. Its tap opens the preview with the two entries
    // of drop 7, 201 and 202.
    box->SetTaskTotal(DBConfig::TaskTotal::Get(1), TaskStatus::Received);
    EXPECT_TRUE(Exists("Box/Lock"));
    EXPECT_FALSE(Exists("Box/Light"));
    EXPECT_EQ(TextOf("Box/TxtScore"), "40");
    Tap("Box/BtnItem");
    EXPECT_TRUE(Exists("RewardPreviewWindow"));
    EXPECT_EQ(PreviewedItems(), 2);
}

/// A box stands at its share of the bar; one closer to its neighbour than its picture is wide is drawn smaller, down to
/// half, so that the two keep 8 apart, and its points keep their size.
TEST_F(RewardBoxes, ABoxCloseToItsNeighbourIsDrawnSmallerDownToHalfItsSize)
{
    const Ref<Transform> node = box->transform();
    const float bar = node->parent().As<RectTransform>()->rect().width;
    const float picture = node->Find("BtnItem").As<RectTransform>()->rect().width;
    ASSERT_GT(picture, 0);
    struct Case {
        float nearest, scale;
    };
    // The second argument is the distance to the nearest neighbour as a share of the bar. The
    // scale is (distance * bar - 8) / picture, held between 0.5 and 1: with a picture 100 wide, a
    // neighbour 83 away gives 0.75, while one 33 away would give 0.25 and is raised to 0.5.
    for (const Case& c : {Case{1, 1}, Case{(picture + 8) / bar, 1}, Case{(0.75F * picture + 8) / bar, 0.75F},
                          Case{(0.25F * picture + 8) / bar, 0.5F}, Case{0, 0.5F}}) {
        SCOPED_TRACE(c.scale);
        box->PlaceOnBar(0.3F, c.nearest);
        EXPECT_FLOAT_EQ(node.As<RectTransform>()->anchorMin().x, 0.3F);
        EXPECT_NEAR(node->Find("BtnItem")->localScale().x, c.scale, 1e-4F);
        EXPECT_NEAR(node->Find("Light")->localScale().x, c.scale, 1e-4F);
        EXPECT_FLOAT_EQ(node->Find("TxtScore")->localScale().x, 1);
    }
}

TEST_F(RewardBoxes, TheFeaturedRewardNeedsTwoValuesAndEmptyPairsAreLeftOut)
{
    // This row's show_item is the single value 201, without a count, so no featured reward
    // appears. Draw box 3 has "202 9", an item and its count, and shows 9.
    box->SetActivityTaskTotal(DBConfig::ActivityTaskTotal::Get(2), TaskStatus::NotComplete);
    EXPECT_FALSE(Exists("Box/ViewItem"));
    EXPECT_TRUE(Exists("Box/Light") == false);

    box->SetLoopActivityGachaTotal(DBConfig::LoopActivityGachatotal::Get(3), TaskStatus::NotComplete);
    EXPECT_TRUE(Exists("Box/ViewItem"));
    EXPECT_EQ(TextOf("Box/ViewItem/Num"), "9");
    Tap("Box/BtnItem");
    EXPECT_EQ(PreviewedItems(), 2) << "the first and the third pairs";
}

TEST_F(RewardBoxes, ADrawBoxsFeaturedPlaceWithoutAnItemStaysEmpty)
{
    // The row's show_item is "0 9": it has two values, so the place is shown, but item 0 is no
    // item and its 9 must not appear as a count.
    box->SetLoopActivityGachaTotal(DBConfig::LoopActivityGachatotal::Get(5), TaskStatus::NotComplete);
    EXPECT_TRUE(Exists("Box/ViewItem"));
    EXPECT_EQ(TextOf("Box/ViewItem/Num"), "") << "no count of an item that is not there";
}

TEST_F(RewardBoxes, TheFeaturedRewardTellsOfItsItemUnlessItsBoxCanBeClaimed)
{
    const std::function<void(TaskStatus)> setters[] = {
        [this](TaskStatus status) { box->SetActivityTaskTotal(DBConfig::ActivityTaskTotal::Get(4), status); },
        [this](TaskStatus status) { box->SetLoopActivityGachaTotal(DBConfig::LoopActivityGachatotal::Get(3), status); },
    };
    for (const auto& set : setters) {
        // The same box goes through the three states in turn, so the featured reward's button has
        // to be switched off for the claimable state and on again for the received one that
        // follows.
        for (const TaskStatus status : {TaskStatus::NotComplete, TaskStatus::CanReceive, TaskStatus::Received}) {
            SCOPED_TRACE(static_cast<int32_t>(status));
            set(status);
            ASSERT_TRUE(Exists("Box/ViewItem"));
            // While the box can be claimed, its reward is dimmed and takes no tap.
            const bool tells = status != TaskStatus::CanReceive;
            EXPECT_EQ(Get<Button>("Box/ViewItem")->interactable(), tells);
            if (tells) {
                Tap("Box/ViewItem");
                Settle();
                EXPECT_TRUE(Exists("ItemUseBaseWindow"));
                // The item's window is closed before the next state is set; left open, it would
                // satisfy the check there without any tap having worked.
                manager->Close(WindowIDsStatic::ItemUseBaseWindow());
                Settle();
            }
        }
    }
}

} // namespace
} // namespace TansyGame
