/*
 * Checks that a PictureDigest repeats for an unchanged picture and differs once something that
 * shows has changed. The fixture keeps one scene in its fields: a test changes a field, or the
 * object it refers to, and compares the results of Digest() before and after. Digest() builds the
 * draw list from the fields or keeps the last one, then feeds the list, the clearing colour and
 * the globals to the digest. Reset() must run before a new series of changes, since they add up.
 */
#include "RenderTest.h"

#include "engine/render/drawing/PictureDigest.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/textures/RenderTexture.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

using namespace Engine;
using namespace Testing;

namespace {

// Reads wind but not elapsedTime, so only the first of these globals may change its digest.
// Nothing in main() tests GLOWING, yet enabling the keyword must still count.
const std::string kGlowing = R"(@name Test/Glowing
@keywords GLOWING
@fragment
uniform float wind;
void main()
{
    outColor = color * wind;
}
)";

constexpr std::array kItems{1.0f, 2.0f, 3.0f, 4.0f};

const std::string kWavy = R"(@name Test/Wavy
@fragment
uniform float elapsedTime;
void main()
{
    outColor = color * sin(elapsedTime);
}
)";

/// A picture of a quad with a material, a texture and a renderer's values, and a mesh with a buffer of its own. Its
/// list is built for each picture, or kept from the last, as a still picture's is.
class PictureDigestTest : public RenderTest {
protected:
    // Empty when the picture has no digest, as when its texture is a RenderTexture.
    std::optional<uint64_t> Digest()
    {
        // A kept list is still built once, when it has no commands. After that, new values of
        // corner, clip, viewport or largePlace, or another object put in a field, no longer reach
        // it.
        if (!keepsList || list.commands().empty()) {
            list.Begin({}, viewport);
            // The list is given the block's address, so a value set in the block later counts even
            // for a kept list.
            list.AddQuads({.material = material, .texture = texture, .properties = &block, .clip = clip},
                          MakeQuad({corner, 0, 8, 8}, {0, 0, 1, 1}, kWhite));
            list.AddMesh({.material = material}, *mesh, 0, {});
            list.AddMesh({.material = material}, *largeMesh, 0, largePlace);
            list.AddInstances({.material = material}, *instanced, *arguments);
        }
        digest.Begin();
        digest.Add(list, clear);
        digest.AddGlobals(globals);
        return digest.value();
    }

    // Set by a test before it calls Digest(); Reset() leaves it as it is.
    bool keepsList = false;
    DrawList list;
    PictureDigest digest;

    Ref<Texture> texture;
    Ref<Material> material;
    Ref<Mesh> mesh;
    Ref<GpuBuffer> buffer;
    Ref<Mesh> largeMesh;
    Matrix4x4 largePlace;
    Ref<Mesh> instanced;
    Ref<GpuBuffer> arguments;
    PropertyBlock block;
    PropertyBlock globals;
    float corner = 0;
    std::optional<Rect> clip;
    RectInt viewport{0, 0, 64, 64};
    Color clear = Color::Black();

    void SetUp() override { Reset(); }

    /// All as it was at the start, with objects of its own.
    void Reset()
    {
        texture = FourColors();
        material = Create<Material>(Shader::FromText(kGlowing));
        mesh = Create<Mesh>();
        mesh->SetVertices(MakeQuad({0, 0, 4, 4}, {0, 0, 1, 1}, kWhite));
        mesh->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
        // Four floats, as many as kItems holds.
        buffer = Create<GpuBuffer>(4, int32_t{sizeof(float)});
        block = {};
        block.SetBuffer(PropertyIdOf("items"), buffer);
        largeMesh = QuadMesh(300);
        largePlace = {};
        instanced = QuadMesh(4);
        arguments = Create<GpuBuffer>(1, int32_t{sizeof(IndirectArguments)});
        // Six indices drawn in two instances; the test of the counts makes it three.
        arguments->SetData(std::span<const IndirectArguments>(std::array{IndirectArguments{6, 2}}));
        globals = {};
        corner = 0;
        clip.reset();
        viewport = {0, 0, 64, 64};
        clear = Color::Black();
        // Leaves the list without commands, so that the next Digest() builds it from the new
        // objects even when keepsList is set. Otherwise a kept list would go on drawing the old
        // ones.
        list.Begin({}, {});
    }
};

TEST_F(PictureDigestTest, EveryChangeThatShowsChangesTheDigest)
{
    struct Change {
        std::string what;
        std::function<void()> make;
        /// It shows only in a list built anew.
        bool isOfTheList = false;
    };
    // No change is undone before the next, so the order matters: the clip goes from none to 0.5
    // and then to 0.25, and the last step compares two clips. The lambdas read the fields when
    // they run, so after Reset() they act on the new objects. Values in the renderer's block count
    // though the shader declares no _Amount or items, unlike globals, which count only when read.
    const std::vector<Change> changes = {
        {"a texture's pixels", [this] { texture->SetPixels(0, 0, Bitmap(1, 1)); }},
        {"a texture's filter", [this] { texture->SetFilter(TextureFilter::Bilinear); }},
        {"another texture", [this] { texture = FourColors(); }, true},
        {"a material's value", [this] { material->SetColor(Color(1, 0, 0, 1)); }},
        {"a material's keyword", [this] { material->EnableKeyword("GLOWING"); }},
        {"a renderer's value", [this] { block.SetFloat(PropertyIdOf("_Amount"), 0.5f); }},
        {"a buffer's contents", [this] { buffer->SetData(std::span<const float>(kItems)); }},
        {"a mesh's vertices", [this] { mesh->SetVertices(MakeQuad({1, 0, 4, 4}, {0, 0, 1, 1}, kWhite)); }, true},
        {"a quad's place", [this] { corner = 1; }, true},
        {"the viewport", [this] { viewport = {0, 0, 32, 32}; }, true},
        {"a quad's clip", [this] { clip = Rect{0, 0, 0.5f, 0.5f}; }, true},
        {"a quad's clip made smaller", [this] { clip = Rect{0, 0, 0.25f, 0.25f}; }, true},
        {"a large mesh's place", [this] { largePlace = Matrix4x4::Translate({1, 0, 0}); }, true},
        {"a large mesh's part", [this] { largeMesh->SetSubMesh(0, {.indexStart = 0, .indexCount = 3}); }, true},
        {"an instanced mesh's vertices",
         [this] { instanced->SetVertices(MakeQuad({1, 0, 4, 4}, {0, 0, 1, 1}, kWhite)); }},
        {"a small mesh's triangles", [this] { mesh->SetIndices(std::array<uint32_t, 6>{0, 1, 3, 1, 2, 3}); }, true},
        {"the counts of instances",
         [this] { arguments->SetData(std::span<const IndirectArguments>(std::array{IndirectArguments{6, 3}})); }},
        {"a kept list's vertices moved in place", [this] { list.vertices()[0].position.x += 1; }},
        {"the clearing colour", [this] { clear = Color::White(); }},
        {"a global value that a shader reads", [this] { globals.SetFloat(PropertyIdOf("wind"), 1); }},
    };
    for (const bool keeps : {false, true}) {
        Reset();
        keepsList = keeps;
        for (const Change& change : changes) {
            // With a kept list, changes that need a rebuild are skipped. With a rebuilt one, the
            // vertex moved in place is skipped, since the rebuild would overwrite it. That case is
            // found by the start of its name, so renaming it would make it run in both passes.
            if (keeps ? change.isOfTheList : change.what.starts_with("a kept list")) {
                continue;
            }
            SCOPED_TRACE(change.what + (keeps ? ", the list kept" : ", the list built anew"));
            const std::optional<uint64_t> before = Digest();
            // The same state must give the same digest twice, or the difference expected below
            // would prove nothing about the change.
            EXPECT_EQ(Digest(), before) << "unchanged";
            change.make();
            EXPECT_NE(Digest(), before);
        }
    }
    // The engine moves the time on in every frame, which only a shader that reads it shows.
    Reset();
    keepsList = false;
    const std::optional<uint64_t> before = Digest();
    globals.SetFloat(PropertyIdOf("elapsedTime"), 3);
    EXPECT_EQ(Digest(), before);
    material = Create<Material>(Shader::FromText(kWavy));
    // Taken again because the new material alters the digest by itself; only the step of the time
    // from 3 to 4 may make the next difference.
    const std::optional<uint64_t> wavy = Digest();
    globals.SetFloat(PropertyIdOf("elapsedTime"), 4);
    EXPECT_NE(Digest(), wavy);

    // So does a shader of a later call, after one that does not read it.
    Reset();
    // Keeps Digest() from replacing the two calls added here with the fixture's own scene.
    keepsList = true;
    list.Begin({}, viewport);
    list.AddQuads({.material = material}, MakeQuad({0, 0, 8, 8}, {0, 0, 1, 1}, kWhite));
    list.AddQuads({.material = Create<Material>(Shader::FromText(kWavy))},
                  MakeQuad({8, 0, 8, 8}, {0, 0, 1, 1}, kWhite));
    const std::optional<uint64_t> later = Digest();
    globals.SetFloat(PropertyIdOf("elapsedTime"), 5);
    EXPECT_NE(Digest(), later);
}

// The digest takes long spans in lanes: quads that trade places trade words between the lanes too.
TEST_F(PictureDigestTest, QuadsInAnotherOrderGiveAnotherDigest)
{
    // Has a list and a digest of its own for each call, so nothing carries over and the places are
    // all that differs.
    const auto digestOf = [](std::span<const Rect> places) {
        DrawList list;
        list.Begin({}, {0, 0, 64, 64});
        for (const Rect place : places) {
            list.AddQuads({}, MakeQuad(place, {0, 0, 1, 1}, kWhite));
        }
        PictureDigest digest;
        digest.Begin();
        digest.Add(list, {});
        return digest.value();
    };
    const std::array<Rect, 3> places{Rect(0, 0, 8, 8), Rect(8, 0, 8, 8), Rect(0, 8, 8, 8)};
    const std::optional<uint64_t> ordered = digestOf(places);
    EXPECT_EQ(digestOf(places), ordered);
    // The same quads in another order: a digest that merely summed its words would not tell them
    // apart. One swap moves the first two quads, the other the last two.
    EXPECT_NE(digestOf(std::array{places[1], places[0], places[2]}), ordered);
    EXPECT_NE(digestOf(std::array{places[0], places[2], places[1]}), ordered);
}

TEST_F(PictureDigestTest, APictureOfARenderTextureIsUnknown)
{
    // Shows that the scene has a digest to begin with, so that the render texture alone accounts
    // for its absence below. The list is built anew here, which is how the new texture gets into
    // it.
    EXPECT_TRUE(Digest().has_value());
    texture = Create<RenderTexture>(4, 4);
    EXPECT_FALSE(Digest().has_value());
}

} // namespace
