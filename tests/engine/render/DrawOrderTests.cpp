/*
 * Checks what the DrawQueue puts into a pass, in which order, and when it may hand out the list it
 * built before. Tests set up renderers, directly drawn meshes or small drawables of their own,
 * then ask for a build and read its commands and vertices. Textures, materials or colours serve as
 * labels that tell which item a command came from. The later tests count builds and compare
 * content serials to tell a kept list from a new one.
 */
#include "RenderTest.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Service.h"
#include "engine/render/Screen.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"

#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Engine;
using namespace Testing;

namespace {

/// None of these tests has a device.
class DrawOrderTest : public RenderTest {
protected:
    // Runs after each test of this fixture, so a test that brings a device into being fails here.
    void TearDown() override
    {
        EXPECT_EQ(Service<Display>().device(), nullptr);
        RenderTest::TearDown();
    }
};

} // namespace

TEST_F(DrawOrderTest, OpaqueFirstThenLayerOrderQueueDistanceAndAge)
{
    // Fields are layer, order, queue and distance, as the loop below applies them. Queue 2000
    // comes first in spite of layer 5, nearest first. The blended rest goes by layer, then order,
    // then queue, then farthest first, so distance 2 precedes 1. The last two keys are equal,
    // which leaves age to decide.
    const SortKey inOrder[] = {{5, 5, 2000, 1}, {5, 5, 2000, 2}, {-1, 9, 3999, 0}, {0, -1, 3999, 0},
                               {0, 0, 3000, 0}, {0, 0, 3001, 2}, {0, 0, 3001, 1},  {0, 0, 3001, 1}};
    std::vector<Ref<Texture>> expected(std::size(inOrder));
    // Creation is shuffled so that age alone cannot give the expected order, but 6 must be made
    // before 7: they tie, and the older is drawn first.
    for (const size_t i : {6, 4, 1, 7, 0, 5, 3, 2}) {
        expected[i] = Solid(kWhite);
        const Ref<SpriteRenderer> renderer = Show(expected[i], {0, 0, 8, 8});
        renderer->SetSortingLayerId(inOrder[i].sortingLayer);
        renderer->SetSortingOrder(inOrder[i].sortingOrder);
        // The expected order needs material() to give each renderer a material of its own; a
        // shared one would hold just the last queue set.
        renderer->material()->SetRenderQueue(inOrder[i].queue);
        renderer->transform()->SetPosition({0, 0, inOrder[i].distance});
    }
    std::vector<Ref<Texture>> drawn;
    for (const DrawCommand& command : Build().commands()) {
        drawn.push_back(command.texture);
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(DrawOrderTest, ALayerIsNamedAsItIsNumberedAndAnUnknownOneIsRefusedByName)
{
    const Ref<SpriteRenderer> renderer = Show(Solid(kWhite), {0, 0, 8, 8});
    for (const auto& [name, id] : {std::pair{"Ground", -1}, {"Default", 0}, {"Effects", 1}, {"UI", 2}}) {
        renderer->SetSortingLayerName(name);
        EXPECT_EQ(renderer->sortingLayerId(), id) << name;
        EXPECT_EQ(renderer->sortingLayerName(), name);
    }
    renderer->SetSortingLayerId(7);
    EXPECT_EQ(renderer->sortingLayerName(), "") << "a number no layer has";
    EXPECT_THROW(renderer->SetSortingLayerName("Sky"), ValueError);
    // A number is taken even if no layer has it, whereas an unknown name throws and leaves the id
    // as it was.
    EXPECT_EQ(renderer->sortingLayerId(), 7);
}

TEST_F(DrawOrderTest, SpritesOfOneTextureAreOneCallUntilTheirValuesDiffer)
{
    const Ref<Texture> atlas = Solid(kWhite);
    std::vector<Ref<SpriteRenderer>> renderers;
    for (int i = 0; i < 2000; ++i) {
        renderers.push_back(Show(atlas, {static_cast<float>(i % 64), 0, 1, 1}));
        renderers.back()->SetColor(i % 2 ? Color::Red() : Color::Blue());
    }
    // Red and blue alternate, yet all 2000 sprites share one command of 2000 * 6 = 12,000 indices:
    // a sprite's colour does not split a call.
    EXPECT_EQ(Build().commands().size(), 1u);
    EXPECT_EQ(Build().commands()[0].indexCount, 12'000u);

    // The two neighbours hold separate blocks with equal values and still merge, so blocks are
    // compared by content. The three commands are sprites 0 to 9, 10 and 11, and 12 to 1999.
    renderers[10]->properties().SetColor(kColorProperty, Color::Green());
    renderers[11]->properties().SetColor(kColorProperty, Color::Green());
    EXPECT_EQ(Build().commands().size(), 3u);
}

TEST_F(DrawOrderTest, LeavesOutWhatTheCameraCannotSee)
{
    // The first five move the sprite out of view sideways, upwards or in depth. The rest hide it
    // through the culling mask, an inactive object, a disabled renderer and a destroyed sprite.
    const std::function<void(Ref<SpriteRenderer>)> hidings[] = {
        [](auto renderer) { renderer->transform()->SetPosition({-9, 0, 0}); },
        [](auto renderer) { renderer->transform()->SetPosition({0, 0, -11}); },
        [](auto renderer) { renderer->transform()->SetPosition({65, 0, 0}); },
        [](auto renderer) { renderer->transform()->SetPosition({0, 65, 0}); },
        [](auto renderer) { renderer->transform()->SetPosition({0, 0, 990.25f}); },
        [](auto renderer) { renderer->sceneObject()->SetLayer(5); },
        [](auto renderer) { renderer->sceneObject()->SetActive(false); },
        [](auto renderer) { renderer->SetEnabled(false); },
        [](auto renderer) { DestroyNow(renderer->sprite()); },
    };
    camera->SetCullingMask(~(1u << 5));
    for (const auto& hide : hidings) {
        // The quad starts at -7 and is 8 wide, so one unit of it is in view: being partly seen is
        // enough to be visible.
        const Ref<SpriteRenderer> renderer = Show(Solid(kWhite), {-7, 0, 8, 8});
        EXPECT_TRUE(renderer->IsVisible());
        hide(renderer);
        EXPECT_FALSE(renderer->IsVisible());
        EXPECT_TRUE(Build().commands().empty());
    }
}

TEST_F(DrawOrderTest, SmallMeshesMergeAndBrokenOnesAreSkipped)
{
    const Ref<Mesh> small = QuadMesh(4);
    const Ref<Mesh> large = QuadMesh(1000);
    for (const Ref<Mesh> mesh : {small, small, large}) {
        const Ref<SceneObject> object = SceneObject::Create("Mesh");
        object->AddComponent<MeshFilter>()->SetMesh(mesh);
        object->AddComponent<MeshRenderer>();
    }
    ASSERT_EQ(Build().commands().size(), 2u);
    EXPECT_EQ(Build().commands()[0].indexCount, 12u);
    EXPECT_EQ(Build().commands()[1].mesh, large);

    // Both meshes were drawn whole a moment ago, so a build must notice changes made since. With
    // three vertices left, the small quad's fourth corner is gone; the large one's range now runs
    // from index 3 up to 9.
    small->SetVertexCount(3);
    large->SetSubMesh(0, {.indexStart = 3, .indexCount = 6});
    EXPECT_TRUE(Build().commands().empty());
    EXPECT_THROW(small->WriteVertices(2, MakeQuad({}, {}, kWhite)), std::out_of_range);
}

TEST_F(DrawOrderTest, AMeshThatIsDrawnDirectlyLastsOneFrame)
{
    Drawing::DrawMesh(QuadMesh(4), Matrix4x4::Translate({3, 4, 0}), BuiltinMaterial(BuiltinShader::Plain));
    ASSERT_EQ(Build().vertices().size(), 4u);
    // Corner 2 of the quad is (8, 8), and the translation by (3, 4) puts it at (11, 12).
    EXPECT_EQ(Build().vertices()[2].position, Vector3(11, 12, 0));
    RunFrames();
    EXPECT_TRUE(Build().commands().empty());
}

TEST_F(DrawOrderTest, AMeshDrawnDirectlyIsSortedByItsMaterialsQueueAndLeftOutWhereTheCameraCannotSeeIt)
{
    const Ref<Mesh> mesh = QuadMesh(4);
    const Ref<Material> later = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
    const Ref<Material> sooner = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
    later->SetRenderQueue(3000);
    sooner->SetRenderQueue(2000);
    Drawing::DrawMesh(mesh, Matrix4x4::Translate({3, 4, 0}), later);
    Drawing::DrawMesh(mesh, Matrix4x4::Translate({20, 4, 0}), sooner);
    // At x = 200 this copy is outside the view, which leaves two meshes of 4 vertices each. The
    // sooner material leads although it was submitted second.
    Drawing::DrawMesh(mesh, Matrix4x4::Translate({200, 4, 0}), sooner);
    ASSERT_EQ(Build().commands().size(), 2u);
    EXPECT_EQ(Build().commands()[0].material, sooner);
    EXPECT_EQ(Build().commands()[1].material, later);
    EXPECT_EQ(Build().vertices().size(), 8u);
}

namespace {

/// A square over the overlay at a distance, in its own colour.
class Distant final : public Drawable {
public:
    Distant(float distance, Color32 color) : m_distance(distance), m_color(color) { SetShown(true); }

    std::optional<SortKey> Place(const DrawView& view) override
    {
        // Returning no key leaves the drawable out of the pass. Just the distance is set, so
        // instances differ in nothing else that sorts them.
        return view.isOverlay() ? std::optional(SortKey{.distance = m_distance}) : std::nullopt;
    }
    void Draw(DrawList& list, const DrawView&) override { list.AddQuads({}, MakeQuad({0, 0, 8, 8}, {}, m_color)); }
    void Hide() { SetShown(false); }

private:
    float m_distance;
    Color32 m_color;
};

} // namespace

TEST_F(DrawOrderTest, ABlendedDrawableOfADistanceThatIsNoNumberIsDrawnAsOneAtTheEyeAndAnyMayBeHidden)
{
    Distant far(5, kRed);
    // NaN compares false with every number, which would leave a sort without a consistent order.
    // It counts as distance 0 instead, so it comes last, after 5 and 1.
    const Distant unknown(std::numeric_limits<float>::quiet_NaN(), kGreen);
    Distant near(1, kBlue);
    const auto drawn = [] {
        std::vector<Color32> colours;
        const DrawList& list = Service<DrawQueue>().Build(DrawView::Overlay());
        for (size_t corner = 0; corner < list.vertices().size(); corner += 4) {
            colours.push_back(list.vertices()[corner].color);
        }
        return colours;
    };
    EXPECT_EQ(drawn(), (std::vector{kRed, kBlue, kGreen}));

    // Hidden first and last, the first hidden moving the last into its place.
    far.Hide();
    // Shown as far, unknown, near, the list becomes near, unknown once far is hidden. The queue
    // must by now know near's new place, or this would take out the wrong one.
    near.Hide();
    EXPECT_EQ(drawn(), std::vector{kGreen});
}

namespace {

/// A square over the overlay, whose drawn revision the test moves, or leaves unknown.
class Square final : public OverlayDrawing {
public:
    void Draw(DrawList& list, const DrawView&) override
    {
        if (failures > 0) {
            --failures;
            throw std::runtime_error("The square is broken");
        }
        list.AddQuads({}, MakeQuad({0, 0, 8, 8}, {}, color));
    }
    std::optional<uint64_t> drawnRevision() const override { return revision; }

    Color32 color = kRed;
    std::optional<uint64_t> revision = 0;
    int32_t failures = 0;
};

uint64_t Builds()
{
    return Service<DrawQueue>().buildCount();
}

const DrawList& BuildOverlay()
{
    return Service<DrawQueue>().Build(DrawView::Overlay());
}

} // namespace

TEST_F(DrawOrderTest, APassIsKeptUntilSomethingThatItWasBuiltFromMoves)
{
    Square square;
    std::optional<Square> other;
    struct Case {
        std::string_view change;
        std::function<void()> make;
    };
    // The cases run in this order and build on each other: the drawable hidden in the fourth is
    // the one that the third has shown.
    const Case cases[] = {
        {"the drawable's revision", [&] { square.revision = 1; }},
        {"a change noted in the scenes", [] { SceneChanges::Note(); }},
        {"a drawable shown", [&] { other.emplace(); }},
        {"a drawable hidden", [&] { other.reset(); }},
        {"the screen resized", [] { Screen::SetSize(64, 32); }},
    };
    BuildOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const uint64_t kept = BuildOverlay().contentSerial();
        const uint64_t builds = Builds();
        EXPECT_EQ(BuildOverlay().contentSerial(), kept) << "nothing has changed";
        EXPECT_EQ(Builds(), builds);
        c.make();
        EXPECT_NE(BuildOverlay().contentSerial(), kept);
        EXPECT_EQ(Builds(), builds + 1);
    }
    // A drawable that cannot tell whether it changed has every pass that it may be in built anew.
    square.revision.reset();
    const uint64_t builds = Builds();
    BuildOverlay();
    BuildOverlay();
    EXPECT_EQ(Builds(), builds + 2);

    // A pass that a drawable failed to draw into is built anew, though nothing moved.
    square.revision = 5;
    // The first build catches the exception, logs it and yields an empty list. The revision stays
    // at 5, so keeping that list would leave the square missing for good.
    square.failures = 1;
    EXPECT_TRUE(BuildOverlay().vertices().empty());
    EXPECT_EQ(log.Take("The square is broken"), 1);
    EXPECT_EQ(BuildOverlay().vertices().size(), 4);
}

TEST_F(DrawOrderTest, TheCheckOfAKeptListFindsAChangeThatWasNotNoted)
{
    DrawQueue::SetChecksKeptLists(true);
    Square square;
    EXPECT_EQ(BuildOverlay().vertices()[0].color, kRed);
    // The colour changes while the revision stays at 0, so the queue has no sign of it. With the
    // check on, it builds anyway, logs the difference and returns the new list.
    square.color = kGreen;
    EXPECT_EQ(BuildOverlay().vertices()[0].color, kGreen) << "the build's list is given";
    EXPECT_EQ(log.Take("would have kept a stale picture"), 1);
    DrawQueue::SetChecksKeptLists(false);
}
