/*
 * Checks how short floating texts become quads, age, fade and vanish, and how quads and appended
 * meshes are shared out over meshes. Entity texts enter through AddText and simple ones through
 * Generate; a frame of the fixture's runtime then ages and draws them. The batch tests run no
 * frames but drive the renderer by hand in a fixed order: Prepare, requests on the group from
 * GetGroup or AppendMesh, then Upload, after which the child meshes are read. Three sizes of a
 * mesh are kept apart throughout: the room it has, the vertices written to it, and the count that
 * its sub-mesh draws.
 */
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "sprites/quads/DrawingMeshRendererGroup.h"
#include "sprites/quads/GOU_BatchQuadRenderer.h"
#include "sprites/texts/FontData.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"
#include "sprites/texts/GOU_SimpleFlutteringTextRenderer.h"
#include "sprites/texts/TextSystems.h"
#include "support/engine/Stage.h"
#include "support/kit/KitTest.h"
#include "support/sprites/SpriteField.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using namespace GOUtility;
using Testing::SpriteField;

namespace {

// Gives each test its own field with one entity text renderer in it. Tests that need only a font
// or a material borrow them from that renderer.
class FloatingTextTest : public Testing::KitTest {
protected:
    /// The vertices that are drawn below the component.
    static std::span<const Vertex> Shown(Ref<Component> owner)
    {
        // Only the first renderer found is read, so where quads spill into a second mesh this
        // shows the first mesh's alone.
        const Ref<MeshRenderer> renderer = owner->GetComponentInChildren<MeshRenderer>();
        // A hidden renderer counts as showing nothing, the same as none at all; tests use this to
        // tell meshes made ahead from meshes drawn.
        if (!renderer || !renderer->enabled()) {
            return {};
        }
        // The list can be longer than what is drawn, say 128 vertices for one quad, so it is cut
        // to the sub-mesh's count. The span points into the mesh, so tests call this again after
        // each frame instead of keeping it.
        const Ref<Mesh> mesh = renderer->GetComponent<MeshFilter>()->mesh();
        return mesh->vertices().first(mesh->subMeshes()[0].vertexCount);
    }

    // Declared before the texts because members are initialised in order: the field has to stand
    // when the renderer is added to it.
    SpriteField field;
    Ref<GOU_EntityFlutteringTextRenderer> texts = SpriteField::AddTexts();
};

TEST_F(FloatingTextTest, LaysOutAtMostSixQuadsAroundTheCentre)
{
    // The corners follow from glyphs 0.2 wide and 0.3 apart. Two are 0.3 + 0.2 = 0.5 wide, so the
    // left edge is at -0.25; six are 5 * 0.3 + 0.2 = 1.7 wide, hence -0.85. A line break takes no
    // quad but adds a line of 0.4, which lifts the top from 0.2 to 0.4. Each byte past ASCII takes
    // a quad of its own, and a backtick takes one only when something follows it.
    const struct {
        std::string_view text;
        int32_t quads;
        Vector2 topLeft;
    } cases[] = {
        {"12", 2, {-0.25F, 0.2F}},
        {"1234567", 6, {-0.85F, 0.2F}},
        {"1\n2", 2, {-0.1F, 0.4F}},
        {"`12", 3, {-0.375F, 0.375F}},
        {"`123456", 6, {-1.05F, 1.05F}},
        {"1\xE4\xB8\x87", 4, {-0.55F, 0.2F}},
        {"`", 0, {}},
    };
    const FontData font(*texts->fonts()[0]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextQuads quads = font.Layout(c.text, Color::Red());
        EXPECT_EQ(quads.vertexCount, 4 * c.quads);
        // The first vertex is read even where no quad is counted: it must then still be at zero.
        EXPECT_LT(Distance(quads.vertices[0].position.xy(), c.topLeft), 1e-5F);
    }
}

TEST_F(FloatingTextTest, ASpaceMovesThePenByTheSpaceTheFontKeepsAtCodeZero)
{
    // The glyph with code 0 has only a height and an advance, and stands in for the space, which
    // has no glyph of its own here.
    const std::vector<BitmapGlyph> glyphs = {{.code = '1', .uv = {0, 0, 1, 1}, .maxX = 20, .maxY = 40, .advance = 30},
                                             {.code = 0, .maxY = 40, .advance = 10}};
    const FontData font(*Create<BitmapFont>(Testing::Stage::Solid(Color::White()), glyphs, 40));
    const TextQuads quads = font.Layout("1 1", Color::Red());
    // Three quads, so the space takes one too, and vertex 8 is the first of the second "1". The
    // pen has moved by 30 for the first "1" and 10 for the space, 40 pixels in all.
    ASSERT_EQ(quads.vertexCount, 12);
    EXPECT_NEAR(quads.vertices[8].position.x - quads.vertices[0].position.x, 40 * FontData::UnitsPerPixel, 1e-5F);
}

TEST_F(FloatingTextTest, ATextGivenNoLifeIsGoneInItsFirstFrame)
{
    FixedText32 text;
    TextBytesCache::Add(7, std::string_view("12"));
    // Stops here on a miss, since an empty text would be refused by AddText and the checks below
    // would mean nothing.
    ASSERT_TRUE(TextBytesCache::TryGet(7, text));
    EXPECT_TRUE(texts->AddText(text, {}, 0, Color::Red()));
    // The text is accepted with a life of 0, so it is the frame that has to remove its entity,
    // without dividing its way to a text that stays.
    runtime->RunFrame(0.25);
    EXPECT_EQ(field.world->entityCount(), 0);
}

TEST_F(FloatingTextTest, ATextPopsRisesFadesAndOutlivesItsCacheEntry)
{
    FixedText32 cached;
    TextBytesCache::Add(7, std::string_view("12"));
    ASSERT_TRUE(TextBytesCache::TryGet(7, cached));
    // An empty text is refused and makes no entity; the count of 0 at the end would catch one left
    // over.
    EXPECT_FALSE(texts->AddText({}, {}, 1, Color::Red()));
    EXPECT_TRUE(texts->AddText(cached, {10, 20, 0}, 2, Color::Clear()));
    // Emptied before the first frame, so the text can only be drawn if its bytes were copied when
    // it was added.
    TextBytesCache::Clear();

    // An eighth of its life: half as large again, and 0.4 * (1 - 0.875^8) higher.
    runtime->RunFrame(0.25);
    ASSERT_EQ(Shown(texts).size(), 8U);
    // The half width of "12" is 0.25, and 1.5 times that is 0.375; the half height of 0.2 likewise
    // becomes 0.3. The text's own place of 10 and 20 is added to both.
    EXPECT_NEAR(Shown(texts)[0].position.x, 10 - 0.375F, 1e-3F);
    EXPECT_NEAR(Shown(texts)[0].position.y, 20 + 0.3F + 0.2626F, 1e-3F);
    // The clear colour given does not reach the vertices: they are white, with an alpha of 0.875 *
    // 255 = 223.1, cut to 223, from the life that is left.
    EXPECT_EQ(Shown(texts)[0].color, Color32(255, 255, 255, 223));

    RunSeconds(2);
    // 2.25 seconds have passed by now, more than the life of 2, so both the quads and the entity
    // must be gone.
    EXPECT_TRUE(Shown(texts).empty());
    EXPECT_EQ(field.world->entityCount(), 0);
}

TEST_F(FloatingTextTest, WarmupMakesTheFirstMeshHidden)
{
    // The field's renderer has a mesh before any text is added; it must stay disabled, or an empty
    // mesh would be drawn.
    const Ref<MeshRenderer> renderer = texts->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(texts->GetGroup(texts->fontMaterial())->meshCount(), 1);

    const auto bare = SceneObject::Create("bare")->AddComponent<GOU_EntityFlutteringTextRenderer>();
    // A font made without a texture or glyphs gives the warm-up nothing to make a mesh for.
    bare->SetFonts({Create<BitmapFont>()});
    bare->Warmup();
    EXPECT_FALSE(bare->GetComponentInChildren<MeshRenderer>());
}

TEST_F(FloatingTextTest, TheLastRendererTakesItsTextsAlong)
{
    // The second renderer keeps the text systems in use when the first is destroyed.
    const auto second = SpriteField::AddTexts();
    // A life of 100 seconds cannot run out during the test, so whatever removes the entity is the
    // end of the last renderer and not its age.
    texts->AddText(std::string_view("1"), {}, 100, Color::Red());
    DestroyNow(texts->sceneObject());
    RunFrames();
    EXPECT_TRUE(field.world->FindSystem<BuildTextMeshSystem>());
    // The text outlives the renderer that added it as long as another renderer is left.
    EXPECT_EQ(field.world->entityCount(), 1);

    DestroyNow(second->sceneObject());
    RunFrames();
    EXPECT_EQ(field.world->entityCount(), 0);
    EXPECT_FALSE(field.world->FindSystem<BuildTextMeshSystem>());
    EXPECT_FALSE(field.world->FindSystem<UpdateNormalizedLifeTimeSystem>());
    EXPECT_FALSE(field.world->FindSystem<UpdateTextMeshSystem>());

    // The next renderer makes them again, and its texts are drawn.
    texts = SpriteField::AddTexts();
    // Adding has to work on the systems made anew, not on those that went with the last renderer.
    EXPECT_TRUE(texts->AddText(std::string_view("12"), {}, 2, Color::Red()));
    const Testing::SampleNames samples;
    runtime->RunFrame(0.25);
    EXPECT_EQ(Shown(texts).size(), 8U);
    EXPECT_TRUE(samples.Has("RequireMeshToAppendTrianglesFromGroup"));

    // The cached texts go with the system that lays them out, as they do when the world ends.
    FixedText32 cached;
    TextBytesCache::Add(8, std::string_view("34"));
    field.world->DestroySystem<BuildTextMeshSystem>();
    EXPECT_FALSE(TextBytesCache::TryGet(8, cached));
}

TEST_F(FloatingTextTest, TheSimpleRendererNeedsNoEntities)
{
    const auto simple = SceneObject::Create("simple")->AddComponent<GOU_SimpleFlutteringTextRenderer>();
    simple->m_font = texts->fonts()[0];
    // Eight characters go in but only the first five are kept, "1x2 3", and one of those gives no
    // quad, which leaves the 16 vertices expected below.
    simple->Generate("1x2 3456", Color::Red(), 10, {5, 5, 0}, {}, {}, 1);
    const Testing::SampleNames samples;
    runtime->RunFrame(0.25);
    EXPECT_TRUE(samples.Has("SimpleFlutteringTextRenderer.LateUpdateCPU"));
    EXPECT_TRUE(samples.Has("SimpleFlutteringTextRenderer.UpdateMesh"));
    ASSERT_EQ(Shown(simple).size(), 16U);
    EXPECT_EQ(Shown(simple)[0].position, Vector3(5 - 5.5F, 5.25F + 2, 0));
    // A quarter of the life of 1 has passed, so the alpha is 0.75 * 255 = 191.25, cut to 191.
    EXPECT_EQ(Shown(simple)[0].color.a, 191);

    simple->GenerateMassiveRandomText(nullptr, 2000, "");
    RunFrames();
    EXPECT_EQ(field.stage.Build().commands().size(), 2U);
    RunSeconds(2);
    EXPECT_EQ(simple->textCount(), 0);

    // Ten pixels left of the centre, at five times a third of a unit a pixel: a third is rounded before it is scaled.
    simple->Generate("1", Color::Red(), 3, {}, {}, {5, 5, 5}, 1);
    runtime->RunFrame(0.25);
    ASSERT_EQ(Shown(simple).size(), 4U);
    // Compared exactly, because the rounding is the point. A third as a float times 50 gives
    // 16.6666679, while 50 / 3 rounded only once would give 16.666666.
    EXPECT_EQ(Shown(simple)[0].position.x, -16.6666679F);
}

TEST_F(FloatingTextTest, TheSimpleRendererDrawsTenThousandQuadsAtMostAndStartsEachLineAtTheLeft)
{
    const auto simple = SceneObject::Create("simple")->AddComponent<GOU_SimpleFlutteringTextRenderer>();
    simple->m_font = texts->fonts()[0];
    // Adds up the quads over all the meshes below the component, since a single mesh does not hold
    // ten thousand.
    const auto quadsShown = [&] {
        size_t vertices = 0;
        for (const Ref<MeshRenderer>& renderer : simple->GetComponentsInChildren<MeshRenderer>()) {
            vertices += renderer->GetComponent<MeshFilter>()->mesh()->subMeshes()[0].vertexCount;
        }
        return vertices / 4;
    };
    // Two thousand texts of the five characters that a text holds at most fill the room; one more is left out.
    for (int32_t i = 0; i < 2001; ++i) {
        simple->Generate("00000", Color::Red(), 10, {}, {}, {}, 1);
    }
    runtime->RunFrame(0.25);
    // The limit is on what is drawn, not on what is kept: 2,001 texts ask for 10,005 quads, all
    // the texts are counted, and 10,000 quads reach the meshes.
    EXPECT_EQ(simple->textCount(), 2001);
    EXPECT_EQ(quadsShown(), 10000U);

    // Without this the old texts would still fill the room, and the first vertices shown would be
    // theirs.
    simple->Clear();
    simple->Generate("1\n1", Color::Red(), 10, {}, {}, {}, 1);
    runtime->RunFrame(0.25);
    ASSERT_EQ(Shown(simple).size(), 8U);
    // Vertex 4 is the first of the second quad, so this compares the left edges of the two lines,
    // and the next check their heights.
    EXPECT_EQ(Shown(simple)[4].position.x, Shown(simple)[0].position.x);
    EXPECT_LT(Shown(simple)[4].position.y, Shown(simple)[0].position.y);
}

TEST_F(FloatingTextTest, AMeshStartsWithRoomForItsFirstRequestAndDoublesWhatItHolds)
{
    // Each request is a count of vertices. A first request gets at least 128, or the next multiple
    // of 32: 200 becomes 224 and 3,000 becomes 3,008. When 24 more do not fit beside 120, the 120
    // held are doubled to 240. With 144 held, 200 more need 344, which is over twice 144, so the
    // need itself is taken.
    const struct {
        std::vector<int32_t> requests;
        size_t vertices;
    } cases[] = {
        {{8}, 128},
        {{200}, 224},
        {{120, 24}, 240},
        {{120, 24, 200}, 344},
        // Filling the room that the first request made takes no more.
        {{3000, 8}, 3008},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertices);
        // A new renderer for each case, as meshes keep their room from one frame to the next and
        // an earlier case would change the sizes.
        const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
        batch->Prepare();
        for (const int32_t vertices : c.requests) {
            batch->GetGroup(texts->fontMaterial())->RequireMeshToAppendQuads(vertices);
        }
        batch->Upload();
        EXPECT_EQ(batch->GetComponentInChildren<MeshFilter>()->mesh()->vertices().size(), c.vertices);
    }
}

TEST_F(FloatingTextTest, ARequestGoesToTheNextMeshOnlyPastTheMostAMeshHolds)
{
    // Requests in vertices, two to a triangle, over two frames: a mesh takes 10,000 triangles at most, and grows no
    // further than that; a request that fills it exactly stays in it, and one bigger than any mesh gets a mesh of
    // its own size, also one that an earlier frame made smaller.
    const struct {
        std::vector<int32_t> first;
        std::vector<int32_t> second;
        // The length of each mesh's list. 19,996 and 8 make 20,004, past the 20,000 vertices of
        // 10,000 triangles, so the 8 open a second mesh, and the first ends at the 19,996 it was
        // given.
        std::vector<size_t> vertices;
        // What each mesh has room for, which may exceed its list. Twice 12,000 would be 24,000,
        // but growth stops at 20,000; only a single request of 24,000 gets that much.
        std::vector<size_t> rooms;
    } cases[] = {
        {{19996, 4}, {19996, 4}, {20000}, {20000}},
        {{19996, 8}, {19996, 8}, {19996, 128}, {20000, 128}},
        {{12000, 6000}, {12000, 6000}, {20000}, {20000}},
        {{24000}, {24000}, {24000}, {24000}},
        {{8}, {24000}, {24000}, {24000}},
    };
    for (const auto& c : cases) {
        // Names the case by its second request where there is one, since two cases share the
        // first.
        SCOPED_TRACE(c.first.size() > 1 ? c.first[1] : c.first[0]);
        const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
        for (const std::vector<int32_t>& requests : {c.first, c.second}) {
            batch->Prepare();
            // Fetched after each Prepare and not kept over frames, because Prepare may replace a
            // group whose meshes are gone.
            DrawingMeshRendererGroup& group = *batch->GetGroup(texts->fontMaterial());
            for (const int32_t vertices : requests) {
                group.RequireMeshToAppendQuads(vertices);
            }
            batch->Upload();
        }
        EXPECT_EQ(batch->GetGroup(texts->fontMaterial())->meshCount(), static_cast<int32_t>(c.vertices.size()));
        std::vector<size_t> sizes;
        std::vector<size_t> rooms;
        for (const Ref<MeshFilter>& filter : batch->GetComponentsInChildren<MeshFilter>()) {
            sizes.push_back(filter->mesh()->vertices().size());
            rooms.push_back(filter->mesh()->vertexRoom());
        }
        EXPECT_EQ(sizes, c.vertices);
        EXPECT_EQ(rooms, c.rooms);
    }
}

TEST_F(FloatingTextTest, RoomMadeAheadInMeshesHoldsThatManyQuadsWithoutGrowing)
{
    // A mesh holds 5,000 quads at most: beyond, the room goes on in the next, each by a power of two.
    const struct {
        int32_t quads;
        std::vector<size_t> vertices;
    } cases[] = {
        {1, {128}},
        {2560, {16384}},
        {5000, {20000}},
        {6000, {20000, 4096}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quads);
        const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
        batch->Prepare();
        batch->GetGroup(texts->fontMaterial())->ReserveQuadsInMeshes(c.quads);
        batch->Upload();
        // One size for each mesh, in the order of the children: its room, or the vertices written
        // so far.
        const auto sizes = [&](bool room) {
            std::vector<size_t> sizes;
            for (const Ref<MeshFilter>& filter : batch->GetComponentsInChildren<MeshFilter>()) {
                sizes.push_back(room ? filter->mesh()->vertexRoom() : filter->mesh()->vertices().size());
            }
            return sizes;
        };
        EXPECT_EQ(sizes(true), c.vertices) << "made ahead";
        // The vector is built from a count, so it holds a zero for each mesh expected.
        EXPECT_EQ(sizes(false), std::vector<size_t>(c.vertices.size())) << "and written only as quads come";
        EXPECT_TRUE(Shown(batch).empty()) << "and hidden";

        // A new frame begins here, so the room made ahead has to survive Prepare to be of use.
        batch->Prepare();
        DrawingMeshRendererGroup& group = *batch->GetGroup(texts->fontMaterial());
        // Quads are asked for one at a time, the way that would force the most growing if the room
        // were not kept.
        for (int32_t quad = 0; quad < c.quads; ++quad) {
            for (MeshVertex& vertex : group.RequireMeshToAppendQuads(4)) {
                vertex.position = {static_cast<float>(quad), 0, 0};
            }
        }
        batch->Upload();
        EXPECT_EQ(sizes(false), c.vertices) << "filled";
        EXPECT_EQ(sizes(true), c.vertices) << "without growing";
        int32_t drawn = 0;
        for (const Ref<MeshRenderer>& renderer : batch->GetComponentsInChildren<MeshRenderer>()) {
            const Ref<Mesh> mesh = renderer->GetComponent<MeshFilter>()->mesh();
            const auto indices = mesh->DrawableIndices(0);
            // Six indices to four vertices. The count drawn is used and not the room, as the last
            // mesh may be part full: 4,000 of 4,096 vertices for 6,000 quads.
            ASSERT_EQ(indices.size(), static_cast<size_t>(mesh->subMeshes()[0].vertexCount) / 4 * 6);
            // The last quad's two triangles, on its own four vertices.
            const auto last = static_cast<uint32_t>(indices.size() / 6 - 1) * 4;
            // For a mesh of 5,000 quads the last starts at vertex 19,996, and its indices are
            // 19996, 19999, 19997, 19997, 19999, 19998.
            EXPECT_EQ(std::vector(indices.end() - 6, indices.end()),
                      (std::vector<uint32_t>{last, last + 3, last + 1, last + 1, last + 3, last + 2}));
            EXPECT_TRUE(renderer->enabled());
            drawn += mesh->subMeshes()[0].vertexCount / 4;
        }
        EXPECT_EQ(drawn, c.quads);
    }
}

TEST_F(FloatingTextTest, RoomMadeAheadLeavesTheMeshThatHoldsQuadsAlreadyAsItIs)
{
    // A second sheet of the same material makes its room in a group that the first has begun to fill: the mesh being
    // filled keeps its room and its quads, and the room goes on in the next.
    const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
    batch->Prepare();
    DrawingMeshRendererGroup& group = *batch->GetGroup(texts->fontMaterial());
    // This quad puts the first mesh in use before the room is asked for, which is what sets this
    // case apart from room made in an empty group.
    group.RequireMeshToAppendQuads(4)[0].position = {7, 0, 0};
    group.ReserveQuadsInMeshes(6000);
    batch->Upload();
    std::vector<size_t> rooms;
    for (const Ref<MeshFilter>& filter : batch->GetComponentsInChildren<MeshFilter>()) {
        rooms.push_back(filter->mesh()->vertexRoom());
    }
    // The mesh begun keeps its 128 but counts as the 5,000 quads it may grow to. Only the rest,
    // about a thousand quads, gets room ahead, hence 4,096 and not a mesh for all 6,000.
    EXPECT_EQ(rooms, (std::vector<size_t>{128, 4096}));
    ASSERT_EQ(Shown(batch).size(), 4U);
    EXPECT_EQ(Shown(batch)[0].position.x, 7.0f);
}

TEST_F(FloatingTextTest, QuadsFollowAnAppendedMeshAndAreWholeAgainNextFrame)
{
    const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
    Ref<Mesh> triangle = Create<Mesh>();
    triangle->SetVertexCount(3);
    triangle->SetIndices(std::vector<uint32_t>{2, 1, 0});
    // In the first round the triangle has vertices 0 to 2 and the quad 3 to 6, so the quad's
    // indices start at 3. In the second round the quad is alone and must start at 0 again, with
    // nothing left of the triangle's indices.
    for (const std::vector<uint32_t>& expected :
         {std::vector<uint32_t>{2, 1, 0, 3, 6, 4, 4, 6, 5}, {0, 3, 1, 1, 3, 2}}) {
        batch->Prepare();
        // The exchange leaves the pointer null, so the second round appends no mesh, and a null
        // one must add nothing.
        batch->AppendMesh(std::exchange(triangle, nullptr), texts->fontMaterial());
        batch->GetGroup(texts->fontMaterial())->RequireMeshToAppendQuads(4);
        batch->Upload();
        const auto indices = batch->GetComponentInChildren<MeshFilter>()->mesh()->DrawableIndices(0);
        EXPECT_EQ(std::vector(indices.begin(), indices.end()), expected);
    }
}

TEST_F(FloatingTextTest, EachFramesQuadsReachTheMeshWholeAsItGrowsAndShrinks)
{
    // The group hands its list of vertices to the mesh and takes the mesh's last one back: a frame after the mesh grew
    // must still have room for all its quads, and no frame may show another's.
    const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
    const struct {
        int32_t quads;
        // The room doubles as quads come and does not shrink: 100 quads are 400 vertices, taking
        // 128 through 256 to 512; 3 quads leave it at 512; 150 quads are 600 vertices and take it
        // to 1,024.
        size_t meshVertices;
    } frames[] = {{2, 128}, {100, 512}, {100, 512}, {3, 512}, {150, 1024}, {150, 1024}};
    for (size_t frame = 0; frame < std::size(frames); ++frame) {
        SCOPED_TRACE(frame);
        batch->Prepare();
        DrawingMeshRendererGroup& group = *batch->GetGroup(texts->fontMaterial());
        for (int32_t quad = 0; quad < frames[frame].quads; ++quad) {
            for (MeshVertex& vertex : group.RequireMeshToAppendQuads(4)) {
                // Marks each vertex with its frame and its quad, so that a vertex left from
                // another frame, or moved to another place, shows in the comparison below.
                vertex.position = {static_cast<float>(frame), static_cast<float>(quad), 0};
            }
        }
        batch->Upload();
        const Ref<Mesh> mesh = batch->GetComponentInChildren<MeshFilter>()->mesh();
        // Asserted, not expected, because the loop below reads the list by index up to the count
        // drawn.
        ASSERT_EQ(mesh->vertices().size(), frames[frame].meshVertices);
        ASSERT_EQ(mesh->subMeshes()[0].vertexCount, 4 * frames[frame].quads);
        for (int32_t vertex = 0; vertex < 4 * frames[frame].quads; ++vertex) {
            ASSERT_EQ(mesh->vertices()[static_cast<size_t>(vertex)].position,
                      Vector3(static_cast<float>(frame), static_cast<float>(vertex / 4), 0))
                << "vertex " << vertex;
        }
    }
}

TEST_F(FloatingTextTest, ASimpleTextLastsItsLifeToTheFrameAndAClearForgetsItsQuadsAtOnce)
{
    const auto simple = SceneObject::Create("simple")->AddComponent<GOU_SimpleFlutteringTextRenderer>();
    simple->m_font = texts->fonts()[0];
    // Half a second is two frames of a quarter, and both numbers are exact in binary, so the life
    // ends on the second frame with no rounding to blur it.
    simple->Generate("123", Color::Red(), 10, {}, {}, {}, 0.5F);
    runtime->RunFrame(0.25);
    EXPECT_EQ(simple->textCount(), 1);
    runtime->RunFrame(0.25);
    EXPECT_EQ(simple->textCount(), 0) << "gone in the frame that ends its half second";

    simple->Generate("123", Color::Red(), 10, {}, {}, {}, 1);
    runtime->RunFrame(0.25);
    // The memory is compared as text before and after, which shows that the quads are dropped by
    // Clear itself and not by the next frame.
    const std::string drawing = simple->usedMemory();
    simple->Clear();
    const std::string cleared = simple->usedMemory();
    EXPECT_NE(cleared, drawing);
    EXPECT_NE(cleared, StringUtils::FormatMemorySize(0)) << "the cleared list keeps its room, and counts it";
    runtime->RunFrame(0.25);
    EXPECT_EQ(simple->usedMemory(), cleared) << "nothing is drawn once cleared";
}

TEST_F(FloatingTextTest, ASimpleTextDrawsNoCarriageReturnThoughItsFontHasAGlyphForIt)
{
    // The carriage return has the same visible glyph as the "1", so if it were drawn there would
    // be 18 indices in place of 12.
    const std::vector<BitmapGlyph> glyphs = {{.code = 0, .maxY = 40, .advance = 10},
                                             {.code = '1', .uv = {0, 0, 1, 1}, .maxX = 20, .maxY = 40, .advance = 30},
                                             {.code = '\r', .uv = {0, 0, 1, 1}, .maxX = 20, .maxY = 40, .advance = 30}};
    const auto simple = SceneObject::Create("simple")->AddComponent<GOU_SimpleFlutteringTextRenderer>();
    simple->m_font = Create<BitmapFont>(Testing::Stage::Solid(Color::White()), glyphs, 40);
    simple->Generate("1\r1", Color::Red(), 10, {}, {}, {}, 1);
    runtime->RunFrame(0.25);
    const Ref<MeshRenderer> renderer = simple->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetComponent<MeshFilter>()->mesh()->DrawableIndices(0).size(), 12U) << "two quads";
}

TEST_F(FloatingTextTest, ACrowdsRoomIsTwoAndAHalfGlyphsForHalfOfIt)
{
    // The renderer already has one hidden mesh from its warm-up. It holds no quads, so it takes
    // the new room itself and the count of meshes stays at one.
    texts->MakeRoomForACrowd(4000);
    std::vector<size_t> room;
    for (const Ref<MeshFilter>& filter : texts->GetComponentsInChildren<MeshFilter>()) {
        room.push_back(filter->mesh()->vertexRoom());
    }
    // 2,000 texts of two and a half quads are 5,000 quads: one mesh's most.
    EXPECT_EQ(room, std::vector<size_t>{20000});
}

TEST_F(FloatingTextTest, AGroupWhoseMeshesWereDestroyedIsMadeAfresh)
{
    const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
    batch->Prepare();
    ASSERT_TRUE(batch->GetGroup(texts->fontMaterial())->isValid());
    const auto children = batch->transform()->children();
    // The children are copied into a list first, because destroying one changes the children being
    // walked through.
    for (const Ref<Transform>& child : std::vector<Ref<Transform>>(children.begin(), children.end())) {
        DestroyNow(child->sceneObject());
    }
    // Prepare is where the loss is noticed: the next GetGroup for the same material must give a
    // group that works.
    batch->Prepare();
    EXPECT_TRUE(batch->GetGroup(texts->fontMaterial())->isValid());
}

TEST_F(FloatingTextTest, AnAppendedMeshBringsItsTrianglesOnItsOwnVertices)
{
    const Ref<Mesh> square = Create<Mesh>();
    square->SetVertices(std::vector<Vertex>(4));
    square->SetIndices(std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
    batch->Prepare();
    // The same mesh goes in twice. Its second copy lies on vertices 4 to 7, so its indices are
    // each 4 higher, and the triangles keep their own order instead of taking that of a quad.
    batch->AppendMesh(square, texts->fontMaterial());
    batch->AppendMesh(square, texts->fontMaterial());
    batch->Upload();
    const Ref<MeshRenderer> renderer = batch->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(renderer);
    const auto indices = renderer->GetComponent<MeshFilter>()->mesh()->DrawableIndices(0);
    EXPECT_EQ(std::vector(indices.begin(), indices.end()), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST_F(FloatingTextTest, AppendedMeshesOfAnyCountsReachTheMeshWholeAndLeaveItsQuadsWhole)
{
    // A request is quads of that many vertices, or a mesh of that many vertices whose triangles all lie on its first
    // three, and any stray indices past them. The last vertex of the last frame is marked, and must reach the mesh; the
    // indices drawn are each appended triangle on its own vertices and each quad's two on its four.
    struct Request {
        int32_t vertices;
        // Below zero the request is for quads; 0 is a real mesh that has vertices but no
        // triangles.
        int32_t triangles = -1;
        int32_t strayIndices = 0;
    };
    // In the first case 126 + 3 = 129 vertices pass the first room of 128, so the 126 held are
    // doubled to 252. In the third, the quad's 2 triangles and the mesh's 101 make 103, which take
    // 52 quads' worth of room, or 208 vertices, though only 7 are drawn.
    const struct {
        std::vector<std::vector<Request>> frames;
        size_t vertices;
        size_t room;
    } cases[] = {
        // One vertex past the lists as written, on a triangle of its own.
        {{{{126, 0}, {3, 1}}}, 252, 252},
        // A stray index is no triangle.
        {{{{3, 1, 1}, {4}}}, 128, 128},
        // An odd count of triangles beyond the room made for a quad, and written so far, one frame and the next.
        {{{{4}, {3, 101}}}, 208, 208},
        {{{{3, 601}}, {{1204}}}, 1204, 1216},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const auto& c = cases[index];
        const auto batch = SceneObject::Create("batch")->AddComponent<GOU_BatchQuadRenderer>();
        std::vector<uint32_t> expected;
        uint32_t first = 0;
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            batch->Prepare();
            // Only the last frame is compared, so what earlier frames drew is forgotten; their
            // effect is on the room and on what the mesh might wrongly keep.
            expected.clear();
            first = 0;
            for (const Request& request : c.frames[frame]) {
                // The request is told by its address, which works because the loop takes
                // references and not copies.
                const bool isLast = frame + 1 == c.frames.size() && &request == &c.frames[frame].back();
                const float mark = isLast ? 7.0f : 0.0f;
                if (request.triangles < 0) {
                    const std::span<MeshVertex> quads =
                        batch->GetGroup(texts->fontMaterial())->RequireMeshToAppendQuads(request.vertices);
                    quads.back().position = {mark, 0, 0};
                    // The indices expected are built from the request's first vertex, with the two
                    // triangles of each quad sharing its corners 1 and 3.
                    for (uint32_t quad = first; quad < first + static_cast<uint32_t>(request.vertices); quad += 4) {
                        expected.insert(expected.end(), {quad, quad + 3, quad + 1, quad + 1, quad + 3, quad + 2});
                    }
                } else {
                    std::vector<Vertex> vertices(static_cast<size_t>(request.vertices));
                    vertices.back().position = {mark, 0, 0};
                    std::vector<uint32_t> indices;
                    for (int32_t triangle = 0; triangle < request.triangles; ++triangle) {
                        indices.insert(indices.end(), {0, 1, 2});
                        expected.insert(expected.end(), {first, first + 1, first + 2});
                    }
                    // Added to the source but not to the indices expected: fewer than three left
                    // over make no triangle and must not shift what follows.
                    indices.insert(indices.end(), static_cast<size_t>(request.strayIndices), 0);
                    const Ref<Mesh> source = Create<Mesh>();
                    source->SetVertices(vertices);
                    source->SetIndices(indices);
                    batch->AppendMesh(source, texts->fontMaterial());
                }
                // Moves on by vertices and not by indices, so a mesh without triangles still
                // pushes the next request's indices up.
                first += static_cast<uint32_t>(request.vertices);
            }
            batch->Upload();
        }
        const Ref<Mesh> mesh = batch->GetComponentInChildren<MeshFilter>()->mesh();
        EXPECT_EQ(mesh->vertices().size(), c.vertices);
        EXPECT_EQ(mesh->vertexRoom(), c.room);
        const auto drawn = mesh->DrawableIndices(0);
        EXPECT_EQ(std::vector(drawn.begin(), drawn.end()), expected);
        const auto filled = static_cast<size_t>(mesh->subMeshes()[0].vertexCount);
        ASSERT_EQ(filled, static_cast<size_t>(first));
        ASSERT_LE(filled, mesh->vertices().size());
        // The vertex just before the end of what is drawn must carry the mark, which shows that
        // the last request was not cut short on its way to the mesh.
        EXPECT_EQ(mesh->vertices()[filled - 1].position.x, 7.0f);
    }
}

TEST_F(FloatingTextTest, ARendererNotYetAwakeMakesNoMeshesAtTheWarmUp)
{
    const Ref<SceneObject> asleep = SceneObject::Create("asleep");
    // Switched off before the component is added, so the component does not wake.
    asleep->SetActive(false);
    const auto renderer = asleep->AddComponent<GOU_EntityFlutteringTextRenderer>();
    renderer->SetFonts(texts->fonts());
    renderer->Warmup();
    // Inactive objects are included in the search; without that it would find nothing here whether
    // or not meshes had been made.
    EXPECT_TRUE(asleep->GetComponentsInChildren<MeshFilter>(Inactive::Include).empty());
}

TEST_F(FloatingTextTest, AFontThatIsGoneIsDroppedAtTheWarmUp)
{
    // One font that exists and one null: the warm-up must drop the null and keep the other.
    texts->SetFonts({texts->fonts()[0], nullptr});
    texts->Warmup();
    EXPECT_EQ(texts->fonts().size(), 1U);
}

} // namespace
