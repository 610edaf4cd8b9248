/*
 * Drives canvases through a test fixture and checks what comes out at four levels: rectangles on
 * the screen, hits of a cast, the quads of a graphic's mesh, and pixels of a captured picture. The
 * later tests count instead: they read running totals of canvas walks and draw list builds before
 * and after a change, to tell a kept picture from one worked out again. Most tests add nodes,
 * change one thing, run frames where the change needs them, and then look. Places are given from
 * the lower left, while rows of a captured picture count from the top, so row 1950 of 2000 is
 * about 50 up.
 */
#include "InterfaceTest.h"
#include "engine/core/Service.h"
#include "engine/core/math/Quaternion.h"
#include "engine/platform/Json.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/canvas/Canvases.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/QuadMesh.h"
#include "engine/ui/canvas/UIParticle.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"

#include <string>
#include <string_view>
#include <utility>

namespace Engine {
namespace {

using Canvases = InterfaceTest;
using ::testing::ElementsAre;

// A running total that tests do not reset, so a test keeps an earlier reading and compares. A
// reading taken before the first drawing would count that drawing's own walk as well.
uint64_t Walks()
{
    return Service<Engine::Canvases>().walkCount();
}

// Counts builds over all views together: a rise says that some list was built again, not which
// one.
uint64_t Builds()
{
    return Service<DrawQueue>().buildCount();
}

/// Shows on a plain node only while it is told to, and notes nothing of it: the kind of change that the walk of the
/// canvases cannot see coming.
class Unnoted final : public Graphic {
    ENGINE_TYPE(Unnoted, Graphic);

public:
    // Tied to the flag below, so one write both lets the graphic do without a rectangle and makes
    // it show on a node that has none.
    bool needsRect() const override { return !showsOnPlainNodes; }
    float PreferredLength(int32_t) override { return 0; }

    // A bare field rather than a setter: writing it runs no code, so nothing can be told of the
    // change. A setter that noted it would leave the test of the stale picture with nothing to
    // find.
    bool showsOnPlainNodes = false;

protected:
    // The rectangle it is given is ignored in favour of a fixed square of 10, since a plain node
    // has no rectangle of its own to fill. The square has an area, so a mesh takes it as a quad.
    void BuildMesh(QuadMesh& mesh, Rect, float) override
    {
        mesh.Add(nullptr, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    }
};

/// Notes the number of pixels to a unit that it was last built for.
class Measured final : public Graphic {
    ENGINE_TYPE(Measured, Graphic);

public:
    float PreferredLength(int32_t) override { return 0; }

    // Starts at 0, which is no real scale, so a graphic that was not built at all fails a
    // comparison too.
    float builtFor = 0;

protected:
    void BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit) override
    {
        builtFor = pixelsPerUnit;
        mesh.Add(nullptr, rect, Rect(0, 0, 1, 1), Color32(255, 255, 255));
    }
};

// Adds up half the cross product of each quad's diagonals, which holds while its corners run round
// in order. For 200 by 100 the diagonals are (200, 100) and (-200, 100), their product is 40000
// and the area 20000. The absolute value keeps quads of opposite winding from cancelling out, and
// quads that overlap are counted twice, which is how the tests of borders notice an overlap.
float AreaOf(const QuadMesh& mesh)
{
    float twice = 0;
    for (const Quad& quad : mesh.quads()) {
        const Vector3 a = quad[2].position - quad[0].position;
        const Vector3 b = quad[3].position - quad[1].position;
        twice += std::abs(a.x * b.y - a.y * b.x);
    }
    return twice / 2;
}

// No frame is run between a change and its check, so rectangles have to be worked out when asked
// for. The parent spans 100 to 500 across and 100 to 300 up; the bar hangs from its top edge, so
// offsets of 10 and -10 give 110 to 490, and -50 and 0 give 250 to 300.
TEST_F(Canvases, RectanglesFollowTheirAnchorsAtOnce)
{
    const auto parent = Node({100, 100, 400, 200});
    const auto bar = RectTransform::Create("Bar", parent);
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetOffsets({10, -50}, {-10, 0});
    EXPECT_EQ(OnScreen(bar), Rect(110, 250, 380, 50));

    // The parent now reaches to (700, 500). The bar's offsets stay as they were, so it widens to
    // 110 to 690 and rises to 450 to 500.
    parent->SetOffsetMax({700, 500});
    EXPECT_EQ(OnScreen(bar), Rect(110, 450, 580, 50));

    // A move by position has to be written back as offsets with the anchors untouched: (10, -50)
    // becomes (15, -150), and the far corner (-5, -100).
    bar->SetPosition(bar->position() + Vector3(5, -100));
    EXPECT_EQ(bar->offsetMin(), Vector2(15, -150));

    // A copy keeps anchors and offsets, not its place. Under a parent of 200 by 200 it runs from
    // 15 to 195 across and from 50 to 100 up.
    const auto copy = bar->sceneObject()->CloneUnder(Node({0, 0, 200, 200}));
    EXPECT_EQ(OnScreen(copy->transform()), Rect(15, 50, 180, 50));
}

TEST_F(Canvases, ANodesScreenRectIsTheUprightBoxAroundItHoweverItIsTurnedOrFlipped)
{
    // 200 by 100, about its middle at (300, 400); an eighth of a turn spreads each corner 150 / sqrt(2) from it.
    const auto node = Node({200, 350, 200, 100});
    // Half the width and half the height both count towards the reach along an axis: (100 + 50) /
    // sqrt(2) is about 106.
    const float spread = 150 / std::sqrt(2.0F);
    struct Case {
        std::string_view what;
        float degrees;
        Vector3 scale;
        Rect box;
    };
    // A flip swaps the lower and upper corners, so a box made from two opposite corners without
    // sorting them would come out with a negative size. A quarter turn swaps the sides about the
    // middle: 250 to 350 across and 300 to 500 up.
    for (const Case& c : {
             Case{"as placed", 0, Vector3::One(), Rect(200, 350, 200, 100)},
             Case{"flipped across", 0, {-1, 1, 1}, Rect(200, 350, 200, 100)},
             Case{"flipped upside down", 0, {1, -1, 1}, Rect(200, 350, 200, 100)},
             Case{"a quarter turn", 90, Vector3::One(), Rect(250, 300, 100, 200)},
             Case{"an eighth of a turn", 45, Vector3::One(),
                  Rect::MinMax(300 - spread, 400 - spread, 300 + spread, 400 + spread)},
         }) {
        SCOPED_TRACE(c.what);
        // Both the turn and the scale are set in every case, so that nothing of the case before it
        // lingers on the shared node.
        node->SetLocalEulerAngles({0, 0, c.degrees});
        node->SetLocalScale(c.scale);
        const Rect box = node->screenRect();
        EXPECT_NEAR(box.x, c.box.x, 0.01F);
        EXPECT_NEAR(box.y, c.box.y, 0.01F);
        EXPECT_NEAR(box.xMax(), c.box.xMax(), 0.01F);
        EXPECT_NEAR(box.yMax(), c.box.yMax(), 0.01F);
    }
}

// The height decides here: 1000 pixels for 2000 units is half a pixel to a unit. The width of 800
// pixels then holds 1600 units, and a node of 100 units takes 50 pixels.
TEST_F(Canvases, FitsTheScreenAndGrowsAlongTheOtherAxis)
{
    const auto corner = Node({0, 0, 100, 100});
    Screen::SetSize(800, 1000);
    RunFrames();
    EXPECT_EQ(canvas->rectTransform()->size(), Vector2(1600, 2000));
    EXPECT_EQ(OnScreen(corner), Rect(0, 0, 50, 50));
}

// The image spans 100 to 400 across and 200 to 600 up, so (395, 595) lies just inside its corner
// and (405, 595) just past its side. A small error in the way through the camera would turn one of
// the two answers.
TEST_F(Canvases, CoversItsCameraOfEitherKindAndIsHitThroughIt)
{
    const auto image = Add<Image>({100, 200, 300, 400});
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // Away from the origin on purpose: a canvas that stayed where it was instead of following its
    // camera would miss its place on the screen.
    camera->transform()->SetPosition({3, 4, -10});
    canvas->SetWorldCamera(camera);
    canvas->SetMode(CanvasMode::Camera);
    for (const bool isOrthographic : {true, false}) {
        camera->SetOrthographic(isOrthographic);
        RunFrames();
        EXPECT_EQ(OnScreen(image), Rect(100, 200, 300, 400));
        EXPECT_EQ(EventSystem::Raycast({395, 595}), image->sceneObject());
        EXPECT_FALSE(EventSystem::Raycast({405, 595}));
    }
    // An overlay keeps to the screen, whatever camera it was given.
    camera->transform()->SetPosition({900, 900, -10});
    canvas->SetMode(CanvasMode::Overlay);
    RunFrames();
    EXPECT_EQ(OnScreen(image), Rect(100, 200, 300, 400));
    EXPECT_EQ(EventSystem::Raycast({395, 595}), image->sceneObject());
}

// The hits come topmost first, so the list is the drawing order reversed: a child is drawn after
// its parent and a later sibling after an earlier one. Add returns the last of the component types
// it is given, which is why the calls chained on it below reach that one.
TEST_F(Canvases, CastsThroughEverythingInDrawingOrder)
{
    const Rect place(0, 0, 100, 100);
    const auto masked = Add<Mask>({0, 0, 10, 10})->transform();
    const auto lifted = Add<Canvas, Image>(place, masked);
    // Sorting on its own does two things for this image: it comes out of the mask of 10 by 10,
    // which does not reach (50, 50), and order 1 puts it before all the others.
    Author(lifted->GetComponent<Canvas>(), {{"overrideSorting", true}, {"sortingOrder", 1}});
    // From here on, what is added and not named has to be missing from the hits: this image is cut
    // by the mask, and the last ones are a label, a group that lets casts through, a raycaster
    // switched off and a node scaled to nothing.
    Add<Image>(place, masked);
    const auto below = Add<Image>(place);
    const auto child = Add<Image>(place, below->transform());
    const auto above = Add<Image>(place);
    Add<Label>(place);
    Add<Image, CanvasGroup>(place)->SetBlocksRaycasts(false);
    Add<Image, GraphicRaycaster>(place)->SetEnabled(false);
    Add<Image>(place)->transform()->SetLocalScale({});

    EXPECT_THAT(EventSystem::RaycastAll({50, 50}),
                ElementsAre(lifted->sceneObject(), above->sceneObject(), child->sceneObject(), below->sceneObject()));
}

// The point (5, 5) lies within the mask of 10 by 10 and (50, 50) beyond it, though inside every
// image. A canvas alone does not lift its branch out of the mask: the nested one is cut like a
// plain image because it does not override its sorting.
TEST_F(Canvases, AMaskHidesWhatItCutsOfItsBranchDownToACanvasThatSortsOnItsOwn)
{
    const Rect place(0, 0, 100, 100);
    const auto masked = Add<Mask>({0, 0, 10, 10})->transform();
    const auto cut = Add<Image>(place, masked);
    const auto lifted = Add<Canvas, Image>(place, masked);
    Author(lifted->GetComponent<Canvas>(), {{"overrideSorting", true}, {"sortingOrder", 1}});
    const auto inLifted = Add<Image>(place, lifted->transform());
    const auto nested = Add<Canvas, Image>(place, masked);
    struct Case {
        std::string_view what;
        Ref<Image> image;
        Vector2 point;
        bool isHidden;
    };
    for (const Case& c : {
             Case{"within the mask", cut, {5, 5}, false},
             Case{"beyond it", cut, {50, 50}, true},
             Case{"on a canvas that sorts on its own", lifted, {50, 50}, false},
             Case{"below that canvas", inLifted, {50, 50}, false},
             Case{"on a canvas that sorts with its parent's", nested, {50, 50}, true},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Mask::Hides(*c.image->transform(), c.point), c.isHidden);
    }
    // Done last, since the cases above need the mask at work. The point asked about is one that it
    // hid a moment ago.
    masked->GetComponent<Mask>()->SetEnabled(false);
    EXPECT_FALSE(Mask::Hides(*cut->transform(), {50, 50})) << "a mask switched off";
}

// Red at half alpha over black gives 127.5, hence 128 with a margin of 2. The red image is 200
// wide but its mask 100, so column 150 shows the black floor. The grey square began as pure green,
// so red equal to green, and well above 0, shows that the effect was applied.
TEST_F(Canvases, DrawsWithMasksGroupAlphaAndGrey)
{
    Add<Image>({0, 0, 1000, 2000})->SetColor(Color::Black());
    const auto group = Add<Mask, CanvasGroup>({0, 0, 100, 100});
    group->SetAlpha(0.5f);
    Add<Image>({0, 0, 200, 100}, group->transform())->SetColor(Color::Red());
    Add<GreyEffect, Image>({300, 0, 100, 100})->SetColor(Color::Green());

    const Bitmap picture = CaptureScreen();
    EXPECT_NEAR(picture.At(50, 1950).r, 128, 2);
    EXPECT_EQ(picture.At(150, 1950).r, 0);
    EXPECT_EQ(picture.At(350, 1950).r, picture.At(350, 1950).g);
    EXPECT_GT(picture.At(350, 1950).r, 100);
}

TEST_F(Canvases, NestedGroupsAndMasksEachNarrowWhatTheOnesAboveThemLeave)
{
    Add<Image>({0, 0, 1000, 2000})->SetColor(Color::Black());
    const auto outer = Add<Mask, CanvasGroup>({0, 0, 400, 100});
    outer->SetAlpha(0.5f);
    outer->SetBlocksRaycasts(false);
    // Places are relative to the parent: this mask covers 200 to 600 on the screen and the image
    // below it 0 to 800. With the outer mask's 0 to 400, only 200 to 400 is left.
    const auto inner = Add<Mask, CanvasGroup>({200, 0, 400, 100}, outer->transform());
    inner->SetAlpha(0.5f);
    const auto image = Add<Image>({-200, 0, 800, 100}, inner->transform());
    image->SetColor(Color::Red());

    // A quarter of the red over black, and only where both masks leave it.
    const Bitmap picture = CaptureScreen();
    // Two alphas of a half multiply to a quarter, and 255 / 4 is about 64. Column 100 lies in the
    // outer mask alone and column 500 in the inner one alone, so either mask ignored would show
    // red there.
    EXPECT_NEAR(picture.At(300, 1950).r, 64, 2);
    EXPECT_EQ(picture.At(300, 1950).g, 0);
    EXPECT_EQ(picture.At(100, 1950), Color32(0, 0, 0));
    EXPECT_EQ(picture.At(500, 1950), Color32(0, 0, 0));
    // Both masks leave this point, so it is the outer group that keeps the image out of the hits,
    // although the inner group was not told to let casts through.
    EXPECT_THAT(EventSystem::RaycastAll({300, 50}), testing::Not(testing::Contains(image->sceneObject())));
}

// The square of 200 shrinks about its middle to 50 to 150 each way. Scaled about its lower left
// corner instead, it would cover 0 to 100 and colour the pixel at (20, 1980), which has to stay
// black.
TEST_F(Canvases, AScaledNodeDrawsItsGraphicsScaledAboutItsPivot)
{
    Add<Image>({0, 0, 1000, 2000})->SetColor(Color::Black());
    const auto image = Add<Image>({0, 0, 200, 200});
    image->SetColor(Color::Red());
    image->transform()->SetLocalScale({0.5f, 0.5f, 1});

    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(picture.At(100, 1900), Color32(255, 0, 0));
    EXPECT_EQ(picture.At(20, 1980), Color32(0, 0, 0));
    EXPECT_EQ(picture.At(180, 1820), Color32(0, 0, 0));
}

// A branch whose canvas sorts itself above its parent's lies over what comes after it on that canvas, and what comes
// after the branch is the parent canvas's again.
TEST_F(Canvases, ASortedBranchDrawsOverWhatFollowsItOnItsParentsCanvas)
{
    const Rect corner(0, 0, 100, 100);
    Add<Image>({0, 0, 1000, 2000})->SetColor(Color::Black());
    const auto lifted = Add<Canvas, Image>(corner);
    Author(lifted->GetComponent<Canvas>(), {{"overrideSorting", true}, {"sortingOrder", 1}});
    lifted->SetColor(Color::Red());
    // The same corner as the red image and later in the tree, so by tree order alone green would
    // win there. The blue one stands apart, to show that the branch did not take what follows it
    // along.
    Add<Image>(corner)->SetColor(Color::Green());
    Add<Image>({200, 0, 100, 100})->SetColor(Color::Blue());

    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(picture.At(50, 1950), Color32(255, 0, 0));
    EXPECT_EQ(picture.At(250, 1950), Color32(0, 0, 255));
}

// Twenty graphics make two draw calls because the rows do not overlap: all ten pictures can go
// first and all ten texts after them without a pixel changing.
TEST_F(Canvases, SharesDrawCallsUnlessThatWouldChangeThePicture)
{
    for (int row = 0; row < 10; ++row) {
        Add<Label>({0, 0, 300, 100}, Add<Image>({0, 100.0f * row, 300, 100})->transform())->SetText("Claim");
    }
    EXPECT_EQ(Draw().commands().size(), 2);

    // This picture lies over the text of the first row, so it can't join the pictures drawn before
    // that text and costs a third call. Moved to 650 to 950 across it touches no row and joins
    // them again.
    const auto cover = Add<Image>({0, 0, 300, 100});
    EXPECT_EQ(Draw().commands().size(), 3);
    cover->rectTransform()->SetAnchoredPosition({800, 50});
    EXPECT_EQ(Draw().commands().size(), 2);

    // Turned over in its place, it covers the same.
    cover->rectTransform()->SetAnchoredPosition({150, 50});
    // Half a turn swaps the corners but covers the same place, so an overlap test that took the
    // corners unsorted would let it join the first call and vanish under the text.
    cover->transform()->SetLocalRotation(Quaternion::Euler({0, 0, 180}));
    EXPECT_EQ(Draw().commands().size(), 3);
}

TEST_F(Canvases, SlicesAndFillsImages)
{
    const auto image = Add<Image>({0, 0, 200, 100});
    for (const ImageFill fill : {ImageFill::Horizontal, ImageFill::Vertical, ImageFill::Radial}) {
        image->SetFill(fill);
        // The radial fill has to be measured in proportion to the rectangle. At 0.625 it ends
        // halfway through a quarter of 100 by 50, which is 2500 of its 5000; a true angle of 45
        // degrees would cut off 1250 or 3750.
        for (const float amount : {0.0f, 0.25f, 0.625f, 1.0f}) {
            image->SetFillAmount(amount);
            EXPECT_NEAR(AreaOf(image->UpdateMesh(1)), 20000 * amount, 1);
        }
    }
    // The loop left the fill radial, and these checks rely on it. A quarter sweeps from the top
    // through the upper right, so its bounds begin at the pivot in the middle; reversed, it takes
    // the upper left and they end there.
    image->SetFillAmount(0.25f);
    EXPECT_TRUE(Approximately(image->UpdateMesh(1).Bounds().min(), Vector2()));
    image->SetFillReversed(true);
    const Rect reversed = image->UpdateMesh(1).Bounds();
    EXPECT_TRUE(Approximately(Vector2(reversed.xMax(), reversed.yMin()), Vector2()))
        << "the other way round from the top";
    image->SetFillReversed(false);

    image->SetFill(ImageFill::None);
    image->SetSprite(
        Create<Sprite>(Texture::FromBitmap(Bitmap(40, 40)), Rect(), Vector2(), 100, Vector4(10, 10, 10, 10)));
    const QuadMesh& sliced = image->UpdateMesh(1);
    ASSERT_EQ(sliced.quads().size(), 9);
    // Quads start at the lower left, and corner 2 is opposite corner 0. The rectangle begins at
    // (-100, -50) from its middle, so a border of 10 ends at (-90, -40), and 10 of 40 pixels is
    // 0.25 of the picture.
    EXPECT_EQ(sliced.quads()[0][2].position, Vector3(-90, -40));
    EXPECT_EQ(sliced.quads()[0][2].uv, Vector2(0.25f, 0.25f));

    // Narrower than the two borders of 10 together. Shrunk to fit they cover 10 by 100, which is
    // 1000; at full width they would overlap and the sum would come out larger.
    image->rectTransform()->SetWidth(10);
    EXPECT_NEAR(AreaOf(image->UpdateMesh(1)), 1000, 1) << "the borders must not overlap";

    // The sprite outlives its texture here. The image must then build no quads at all, rather than
    // quads with nothing to draw on them.
    DestroyNow(image->sprite()->texture());
    EXPECT_TRUE(image->UpdateMesh(1).quads().empty());
}

// Finds the part of the texture that a mesh shows. The extremes start the wrong way round so that
// the first corner sets both; a mesh without quads would give back that inverted box, so callers
// need at least one quad.
Rect UvBounds(const QuadMesh& mesh)
{
    Vector2 min(1e9f, 1e9f);
    Vector2 max = -min;
    for (const Quad& quad : mesh.quads()) {
        for (const Vertex& corner : quad) {
            min = Min(min, corner.uv);
            max = Max(max, corner.uv);
        }
    }
    return Rect::MinMax(min.x, min.y, max.x, max.y);
}

TEST_F(Canvases, SlicesEachBorderByItsOwnWidthWithinTheShorterSideAndTilesNoFurtherThanTheRectangle)
{
    // Borders of 10 on the left, 10 below, 20 on the right and 5 above, of a picture of 40 by 40.
    const auto image = Add<Image>({0, 0, 200, 100});
    image->SetSprite(
        Create<Sprite>(Texture::FromBitmap(Bitmap(40, 40)), Rect(), Vector2(), 100, Vector4(10, 10, 20, 5)));
    const QuadMesh& sliced = image->UpdateMesh(1);
    ASSERT_EQ(sliced.quads().size(), 9);
    // The last quad is the upper right corner, and its corner 0 is where the borders begin: (40 -
    // 20) / 40 is 0.5 across and (40 - 5) / 40 is 0.875 up. Four different widths show up any mix
    // of the sides.
    EXPECT_EQ(sliced.quads()[8][0].uv, Vector2(0.5f, 0.875f));
    // The borders below and above take 15 together, more than the height of 10. They have to
    // shrink to fit, which leaves 200 by 10.
    image->rectTransform()->SetHeight(10);
    EXPECT_NEAR(AreaOf(image->UpdateMesh(1)), 2000, 1) << "the borders shrink with the height too";

    // Tiles of 40 across 100: the last shows its first half.
    image->SetSprite(Create<Sprite>(Texture::FromBitmap(Bitmap(40, 40)), Rect(), Vector2(), 100));
    image->SetTiled(true);
    image->rectTransform()->SetHeight(40);
    image->rectTransform()->SetWidth(100);
    // Two and a half tiles of 40 by 40 cover 4000. A last tile drawn whole would make it 4800 and
    // stick out of the rectangle.
    EXPECT_NEAR(AreaOf(image->UpdateMesh(1)), 4000, 1);

    // A picture of one pixel tiles a large rectangle 64 times across at most.
    image->SetSprite(Create<Sprite>(Texture::FromBitmap(Bitmap(1, 1)), Rect(), Vector2(), 100));
    image->rectTransform()->SetWidth(1000);
    image->rectTransform()->SetHeight(1000);
    // A quad for each pixel of the picture would be a million here; the limit holds in both
    // directions and gives 4096.
    EXPECT_EQ(image->UpdateMesh(1).quads().size(), 64u * 64u);
}

// A run is a stretch of neighbouring quads with one texture. The two quads without height or width
// are dropped on the way in: the second run counts two quads, not four, and the bounds stop at 15
// across, where a kept empty quad at 30 would have stretched them.
TEST_F(Canvases, AQuadMeshRunsEachTextureInTurnAndTakesOnlyQuadsThatCoverSomething)
{
    const Ref<Texture> first = Texture::FromBitmap(Bitmap(1, 1));
    const Ref<Texture> second = Texture::FromBitmap(Bitmap(1, 1));
    QuadMesh mesh;
    mesh.Add(first, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    mesh.Add(second, Rect(-20, 5, 10, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    mesh.Add(second, Rect(30, 0, 10, 0), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    mesh.Add(second, Rect(30, 0, 0, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    mesh.Add(second, Rect(10, 20, 5, 5), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    ASSERT_EQ(mesh.runs().size(), 2u);
    EXPECT_EQ(mesh.runs()[0].texture, first);
    EXPECT_EQ(mesh.runs()[1].texture, second);
    EXPECT_EQ(mesh.runs()[1].end - mesh.runs()[1].begin, 2u);
    EXPECT_EQ(mesh.Bounds(), Rect::MinMax(-20, 0, 15, 25));
}

TEST_F(Canvases, CoversItsRectangleWithTheMiddleOfThePictureUndistorted)
{
    const Ref<Texture> square = Texture::FromBitmap(Bitmap(40, 40));
    // The right half of a texture twice as wide as it is high: a square of a sheet.
    const Ref<Sprite> half = Create<Sprite>(Texture::FromBitmap(Bitmap(80, 40)), Rect(40, 0, 40, 40));
    struct Case {
        Vector2 room;
        bool ofASheet;
        Vector2 focus;
        Rect uv;
    };
    // Worked through for 200 by 100 with the square picture: its full width is shown and half its
    // height, so half is cut. A focus of 0.5 puts 0.25 of the cut below; a focus of 0.2 puts 0.2 *
    // 0.5 = 0.1 there. The focus across has no effect in that case, as nothing is cut that way.
    const Vector2 middle(0.5f, 0.5f);
    for (const Case& c : {
             Case{{200, 100}, false, middle, {0, 0.25f, 1, 0.5f}},
             Case{{100, 200}, false, middle, {0.25f, 0, 0.5f, 1}},
             Case{{40, 40}, false, middle, {0, 0, 1, 1}},
             Case{{200, 100}, true, middle, {0.5f, 0.25f, 0.5f, 0.5f}},
             // A fifth of what is cut goes below what is shown; then all of it to the left.
             Case{{200, 100}, false, {0.5f, 0.2f}, {0, 0.1f, 1, 0.5f}},
             Case{{100, 200}, false, {1, 0}, {0.5f, 0, 0.5f, 1}},
         }) {
        SCOPED_TRACE(testing::Message() << c.room.x << "x" << c.room.y << (c.ofASheet ? " of a sheet" : "") << " at "
                                        << c.focus.x << ", " << c.focus.y);
        // A new image for each case, so that a sprite set in one does not mix with the texture set
        // in another.
        const auto image = Add<Image>({0, 0, c.room.x, c.room.y});
        if (c.ofASheet) {
            image->SetSprite(half);
        } else {
            image->SetTexture(square);
        }
        image->SetCover(true);
        image->SetCoverFocus(c.focus);
        const QuadMesh& mesh = image->UpdateMesh(1);
        EXPECT_TRUE(Approximately(mesh.Bounds().size(), c.room)) << "the whole rectangle is drawn";
        const Rect uv = UvBounds(mesh);
        // For the sprite from the sheet, the shares are taken within its own half: across it stays
        // between 0.5 and 1, so nothing of its neighbour shows.
        EXPECT_TRUE(Approximately(uv.min(), c.uv.min()) && Approximately(uv.max(), c.uv.max()))
            << uv.x << ", " << uv.y << ", " << uv.width << ", " << uv.height;
    }

    // A sliced picture keeps its corners whole and stretches its middle, cover or not.
    const auto sliced = Add<Image>({0, 0, 200, 100});
    sliced->SetSprite(Create<Sprite>(square, Rect(), Vector2(0.5f, 0.5f), 100, Vector4(10, 10, 10, 10)));
    sliced->SetCover(true);
    const Rect uv = UvBounds(sliced->UpdateMesh(1));
    EXPECT_TRUE(Approximately(uv.min(), Vector2()) && Approximately(uv.max(), Vector2(1, 1)));
}

TEST_F(Canvases, AGraphicIsBuiltAgainForAnotherNumberOfPixelsToAUnit)
{
    const auto label = Add<Label>({0, 0, 400, 200});
    label->SetText("A");
    label->SetFontSize(40);
    // The share of the texture that the glyph takes stands for its size in pixels. It is read as a
    // number before the second build, which is asked for the same label with nothing changed but
    // the scale.
    const float once = UvBounds(label->UpdateMesh(1)).width;
    EXPECT_GT(UvBounds(label->UpdateMesh(2)).width, 1.5f * once) << "its glyph drawn at twice the pixels";
}

TEST_F(Canvases, DrawsEachGraphicAtAsManyPixelsToAUnitAsTheScreenGivesTheCanvas)
{
    const auto graphic = Add<Measured>({0, 0, 100, 100});
    // Twice the 1000 by 2000 pixels at which a unit is one pixel. The scale reaches a graphic as
    // it is built, so a picture has to be drawn before the field is read.
    Screen::SetSize(2000, 4000);
    RunFrames();
    Draw();
    EXPECT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(graphic->builtFor, 2) << "a label's glyphs would be drawn from half as many pixels as it covers";
}

/// An effect of plain nodes under `anchor`, at a hundred canvas units to a world unit: one white square of 2 by 2 world
/// units at its centre, which lives for `lifetime` seconds, and with the settings of `more` besides.
Ref<UIParticle> SquareEffect(Ref<Transform> anchor, int32_t lifetime, std::string_view more = "")
{
    const Ref<SceneObject> pattern = SceneObject::CreateTemplate("effect");
    pattern->AddComponent<UIParticle>()->SetScale(100);
    const Ref<SceneObject> sparks = SceneObject::CreateTemplate("sparks");
    sparks->transform()->SetParent(pattern->transform());
    // The text of `more` goes straight after the lifetime, inside the main settings, so it has to
    // begin with a comma or be empty. No rate and a burst of one give a single particle, and
    // without speed it stays at the centre.
    WriteFields(*sparks->AddComponent<ParticleSystem>(),
                Json::Parse(R"({"main": {"loop": false, "duration": 0.1, "startSize": 2, "startSpeed": 0,
                                         "simulationSpace": "Local", "startLifetime": )" +
                            std::to_string(lifetime) + std::string(more) +
                            R"(}, "emission": {"rateOverTime": 0, "bursts": [{"count": 1}]}})"));
    // The copy is what runs; the templates serve as its pattern. If the anchor is inactive, the
    // copy does not wake until the anchor does.
    return pattern->CloneUnder(anchor)->GetComponent<UIParticle>();
}

TEST_F(Canvases, DrawsParticlesInTheirPlaceAmongTheGraphics)
{
    // A white square between a black floor and a red cover.
    Add<Image>({0, 0, 1000, 2000})->SetColor(Color::Black());
    // The centre is (500, 1000), so the square of 2 by 2 world units at a scale of 100 covers 400
    // to 600 across. The cover starts at 500 and hides its right half, which gives a column for
    // each of the three results.
    const auto anchor = Node({400, 900, 200, 200});
    const auto effect = SquareEffect(anchor, 2);
    const auto renderer = effect->GetComponentsInChildren<ParticleSystemRenderer>().at(0);
    Add<Image>({500, 0, 500, 2000})->SetColor(Color::Red());
    RunFrames(2);

    EXPECT_TRUE(renderer->drawnElsewhere());
    Bitmap picture = CaptureScreen();
    EXPECT_EQ(picture.At(450, 1000), Color32(255, 255, 255, 255)) << "the particle, over the floor";
    EXPECT_EQ(picture.At(550, 1000), Color32(255, 0, 0, 255)) << "the cover, over the particle";
    EXPECT_EQ(picture.At(350, 1000), Color32(0, 0, 0, 255)) << "beyond the particle";
    EXPECT_FALSE(effect->raycastTarget());

    // Past the particle's life of 2 seconds, so the floor has to show again.
    RunSeconds(2.5);
    picture = CaptureScreen();
    EXPECT_EQ(picture.At(450, 1000), Color32(0, 0, 0, 255)) << "the particle has died";

    // While the effect draws the particles their renderer must not draw them as well. Switching
    // the effect off hands them back.
    effect->SetEnabled(false);
    EXPECT_FALSE(renderer->drawnElsewhere());
}

// An effect is drawn afresh at each picture only while its particles may change: a system that plays, or one that holds
// particles, paused, as a preview does, and once more when they have gone.
TEST_F(Canvases, AnEffectOfTheInterfaceDrawsItsParticlesUntilTheyGoAndFindsItsSystemsAgainOnceTheyWake)
{
    // A square that lives for 4 seconds over a black floor, whose system waits to be played.
    Add<Image>({0, 0, 1000, 2000})->SetColor(Color::Black());
    const auto anchor = Node({400, 900, 200, 200});
    // Switched off before the effect is put under it, so that its system sleeps from the start.
    anchor->sceneObject()->SetActive(false);
    const auto effect = SquareEffect(anchor, 4, R"(, "playOnAwake": false)");
    // A plain search passes over inactive nodes and would find nothing under the sleeping anchor.
    const auto system = effect->GetComponentInChildren<ParticleSystem>(Inactive::Include);
    // Runs a frame before it captures, so that a change made just before has reached the
    // particles. The pixel is the centre of the anchor, where the one square lies.
    const auto particleShows = [&] {
        RunFrames();
        return CaptureScreen().At(500, 1000) == Color32(255, 255, 255, 255);
    };

    // Its room made while its systems sleep, and so before their renderers are there.
    effect->MakeRoom();
    anchor->sceneObject()->SetActive(true);
    system->Play();
    EXPECT_TRUE(particleShows()) << "played once woken";
    system->Clear();
    EXPECT_FALSE(particleShows()) << "cleared";
    // One second into a life of 4, so the particle is there although the system stands still. An
    // effect drawn afresh only while a system plays would miss it.
    system->Simulate(1);
    EXPECT_TRUE(particleShows()) << "paused a second in";
    system->Clear();
    EXPECT_FALSE(particleShows()) << "cleared while paused";
}

// Each change is drawn by a walk; a picture after it without a change of its own keeps what that walk found. Every
// picture that keeps it is also checked against a walk (TestCanvas), so a change that is missed fails the test.
TEST_F(Canvases, AnEffectOfTheInterfaceTintsItsParticlesAndDrawsItsShownSystemsInTheirOrder)
{
    // Squares of 2 by 2 world units at the centre of the anchor: a red one ordered over a green one made after it, and
    // a blue one over both whose renderer is switched off.
    Add<Image>({0, 0, 1000, 2000})->SetColor(Color::Black());
    const auto anchor = Node({400, 900, 200, 200});
    const Ref<SceneObject> pattern = SceneObject::CreateTemplate("effect");
    pattern->AddComponent<UIParticle>()->SetScale(100);
    for (const auto& [name, colour] :
         {std::pair{"red", "#f00"}, std::pair{"green", "#0f0"}, std::pair{"blue", "#00f"}}) {
        const Ref<SceneObject> sparks = SceneObject::CreateTemplate(name);
        sparks->transform()->SetParent(pattern->transform());
        WriteFields(*sparks->AddComponent<ParticleSystem>(),
                    Json::Parse(std::string(R"({"main": {"loop": false, "duration": 0.1, "startLifetime": 2,
                                         "startSize": 2, "startSpeed": 0, "simulationSpace": "Local", "startColor": ")") +
                                colour + R"("}, "emission": {"rateOverTime": 0, "bursts": [{"count": 1}]}})"));
    }
    const auto effect = pattern->CloneUnder(anchor)->GetComponent<UIParticle>();
    // The orders are set on the copy's renderers. Green is made after red and would cover it
    // without them; blue has the highest order, so it would show if a renderer that is switched
    // off were still drawn.
    for (const Ref<ParticleSystemRenderer>& renderer : effect->GetComponentsInChildren<ParticleSystemRenderer>()) {
        const std::string& name = renderer->sceneObject()->name();
        renderer->SetSortingOrder(name == "green" ? 0 : name == "red" ? 1 : 2);
        renderer->SetEnabled(name != "blue");
    }
    RunFrames(2);
    EXPECT_EQ(CaptureScreen().At(500, 1000), Color32(255, 0, 0, 255));

    effect->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    RunFrames(1);
    // Half of 255 is 127.5, and either way of rounding it is accepted.
    EXPECT_THAT(CaptureScreen().At(500, 1000), testing::AnyOf(Color32(127, 0, 0, 255), Color32(128, 0, 0, 255)));
}

TEST_F(Canvases, WalksAgainAfterEachChangeThatCanAlterThePictureAndKeepsItOtherwise)
{
    const auto group = Add<Mask, CanvasGroup>({0, 0, 500, 500});
    const auto image = Add<Image>({0, 0, 200, 100}, group->transform());
    const auto label = Add<Label>({0, 100, 300, 100}, group->transform());
    label->SetText("Claim");
    const auto lifted = Add<Canvas, Image>({600, 0, 100, 100});
    const Ref<Texture> texture = Texture::FromBitmap(Bitmap(4, 4));
    lifted->SetTexture(texture);
    const Ref<Transform> plain = SceneObject::Create("plain")->transform();
    plain->SetParent(group->transform());
    plain->sceneObject()->AddComponent<UIParticle>();

    struct Case {
        std::string_view change;
        std::function<void()> make;
    };
    // The cases run in order on one scene, and each starts from what the ones before it left: a
    // node is hidden before it is shown, and the texture is destroyed while the image that uses it
    // is still there. A new case must change something at its place in the list.
    const Case cases[] = {
        {"a node moved", [&] { image->rectTransform()->SetAnchoredPosition({50, 50}); }},
        {"a node turned", [&] { image->transform()->SetLocalEulerAngles({0, 0, 30}); }},
        {"a plain node moved", [&] { plain->SetLocalPosition({5, 5, 0}); }},
        {"a parent resized", [&] { group->rectTransform()->SetSize({400, 400}); }},
        {"a node hidden", [&] { label->sceneObject()->SetActive(false); }},
        {"a node shown", [&] { label->sceneObject()->SetActive(true); }},
        {"a graphic switched off", [&] { image->SetEnabled(false); }},
        {"a graphic switched on", [&] { image->SetEnabled(true); }},
        {"a colour", [&] { image->SetColor(Color::Red()); }},
        {"a text", [&] { label->SetText("Claimed"); }},
        {"a material", [&] { image->SetMaterial(BuiltinMaterial(BuiltinShader::Grey)); }},
        {"a group's alpha", [&] { group->SetAlpha(0.5f); }},
        {"a group's alpha written by name",
         [&] { TypeOf<CanvasGroup>().FindMember("alpha")->Set(*group, Value(0.25f)); }},
        {"a mask switched off", [&] { group->GetComponent<Mask>()->SetEnabled(false); }},
        {"a node put last", [&] { image->transform()->SetAsLastSibling(); }},
        {"a node put elsewhere", [&] { label->transform()->SetParent(canvas->transform()); }},
        {"a branch sorted by its own canvas", [&] { lifted->GetComponent<Canvas>()->SetOverrideSorting(true); }},
        {"a texture destroyed", [&] { DestroyNow(texture); }},
        {"a node added", [&] { Add<Image>({700, 700, 10, 10}); }},
        {"a node destroyed", [&] { DestroyNow(lifted->sceneObject()); }},
        {"the screen resized",
         [&] {
             Screen::SetSize(500, 1000);
             RunFrames();
         }},
    };
    // The first picture has to walk in any case, so it is drawn before the count is read.
    Draw();
    uint64_t walks = Walks();
    Draw();
    EXPECT_EQ(Walks(), walks) << "nothing has changed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        // The first picture after a change has to walk and the second must not. The second half
        // catches a change that stays marked for good, which would look right but walk at each
        // picture.
        Draw();
        EXPECT_GT(Walks(), walks);
        walks = Walks();
        Draw();
        EXPECT_EQ(Walks(), walks);
    }
}

// The draw lists of a still picture are kept; each change here alters what a camera's pass or the overlay's holds.
// Every kept list is also checked against a build (TestCanvas), so a change that is missed fails the test.
TEST_F(Canvases, KeepsAStillPicturesDrawListsAndBuildsThemAgainAfterEachChangeThatShows)
{
    constexpr int32_t kHiddenLayer = 5;
    const auto image = Add<Image>({0, 0, 200, 100});
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // The camera leaves out one layer, which lets a case below take the canvas out of its sight
    // without switching anything off.
    camera->SetCullingMask(~(1u << kHiddenLayer));
    const auto other = SceneObject::Create("Other")->AddComponent<Camera>();
    const auto seen = RectTransform::Create("Seen")->sceneObject()->AddComponent<Canvas>();
    Add<Image>({0, 0, 100, 100}, seen->transform());
    seen->SetWorldCamera(camera);
    seen->SetMode(CanvasMode::Camera);
    RunFrames();
    // Draws the overlay and then builds for both cameras, as a change may alter the list of a
    // single view. The counts cover all three together.
    const auto drawAll = [&] {
        Draw();
        for (const Ref<Camera> eye : {camera, other}) {
            Service<DrawQueue>().Build(DrawView::Of(*eye));
        }
    };

    struct Case {
        std::string_view change;
        std::function<void()> make;
    };
    // These run in order too. By the time the canvas goes to the other camera, its layer has
    // already hidden it from the first, so it is the other camera's list that has to change.
    const Case cases[] = {
        {"a colour", [&] { image->SetColor(Color::Red()); }},
        {"a node moved", [&] { image->rectTransform()->SetAnchoredPosition({50, 50}); }},
        {"the camera's layers", [&] { camera->SetCullingMask(~(1u << kHiddenLayer) & ~1u); }},
        {"the camera's layers again", [&] { camera->SetCullingMask(~(1u << kHiddenLayer)); }},
        {"the canvas put in a layer that the camera does not see",
         [&] { seen->sceneObject()->SetLayer(kHiddenLayer); }},
        {"the canvas given to another camera", [&] { seen->SetWorldCamera(other); }},
        {"the canvas made an overlay", [&] { seen->SetMode(CanvasMode::Overlay); }},
        {"a canvas switched off", [&] { seen->SetEnabled(false); }},
        {"the screen resized", [&] { Screen::SetSize(500, 1000); }},
    };
    drawAll();
    uint64_t builds = Builds();
    drawAll();
    EXPECT_EQ(Builds(), builds) << "nothing has changed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        drawAll();
        EXPECT_GT(Builds(), builds);
        builds = Builds();
        drawAll();
        EXPECT_EQ(Builds(), builds);
    }
}

// Time alone changes this picture: after the press no code sets anything on the button. More than
// two walks show that the picture follows the dip, and no further walk afterwards shows that it
// stops asking once the dip has settled.
TEST_F(Canvases, WalksAtEachPictureWhileAButtonDips)
{
    Add<Image, Button>({0, 0, 100, 100});
    Draw();
    Send(InputEvent::PointerDown({50, 50}));
    const uint64_t pressed = Walks();
    for (int frame = 0; frame < 10; ++frame) {
        Draw();
        RunFrames();
    }
    EXPECT_GT(Walks(), pressed + 2) << "the dip takes a few frames, and follows the clock alone";
    const uint64_t dipped = Walks();
    Draw();
    EXPECT_EQ(Walks(), dipped);
}

TEST_F(Canvases, TheCheckOfAKeptWalkFindsAChangeThatWasNotNoted)
{
    const Ref<Transform> plain = SceneObject::Create("plain")->transform();
    plain->SetParent(canvas->transform());
    const auto graphic = plain->sceneObject()->AddComponent<Unnoted>();
    // While its flag is off the graphic needs a rectangle, which a plain node lacks, so there is
    // nothing to draw and the walk that gets kept is empty.
    EXPECT_TRUE(Draw().commands().empty());

    graphic->showsOnPlainNodes = true;
    EXPECT_EQ(Draw().commands().size(), 1) << "the walk's result is drawn";
    // The message has to come exactly once, for the one picture whose kept walk differed from a
    // new one. Without this test the check itself could stop working, and the tests that lean on
    // it would pass regardless.
    EXPECT_EQ(log.Take("would have kept a stale picture"), 1);
}

} // namespace
} // namespace Engine
