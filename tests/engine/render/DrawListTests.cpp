/*
 * Checks how a DrawList turns quads, lines, meshes and instances into commands. The fixture begins
 * one list whose world units are pixels, so expected indices and scissors can be worked out by
 * hand. Tests add shapes and read back commands(), indices() and vertices(). The order of adds
 * matters, since a shape can join just the command before it. Calling Begin again empties the
 * list, which is how several tests start over.
 */
#include "RenderTest.h"

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/meshes/Vertex.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;
using namespace Testing;

namespace {

/// A target of 200 by 100 pixels whose lower left corner lies at (10, 20) in the window, one world unit a pixel.
constexpr RectInt kViewport{10, 20, 200, 100};

class DrawListTest : public RenderTest {
protected:
    // The projection spans the viewport's own size, so world point (x, y) falls on window pixel
    // (10 + x, 20 + y). The list is already begun when a test's body runs.
    DrawListTest() { list.Begin(Matrix4x4::Ortho(0, 200, 0, 100, -1, 1), kViewport); }

    DrawList list;
};

} // namespace

TEST_F(DrawListTest, KeepsWholeTrianglesAndPairsOfLinesAndRefusesAnIndexPastItsVertices)
{
    const Quad corners = MakeQuad({0, 0, 8, 8}, {}, kWhite);
    // Five indices hold one whole triangle, 0 1 2; the leftover 2 and 3 are dropped. Likewise the
    // third point given to AddLines has no partner.
    list.AddTriangles({}, corners, std::array<uint32_t, 5>{0, 1, 2, 2, 3});
    list.AddLines({}, std::span(corners).first(3));
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].topology, Topology::Triangles);
    EXPECT_EQ(list.commands()[0].indexCount, 3u);
    EXPECT_EQ(list.commands()[1].topology, Topology::Lines);
    EXPECT_EQ(list.commands()[1].indexCount, 2u);
    // Indices are rebased onto the list's vertices: the triangles brought in all four corners, the
    // unused one included, so the line's points 0 and 1 become 4 and 5.
    EXPECT_THAT(list.indices(), testing::ElementsAre(0, 1, 2, 4, 5));

    EXPECT_THROW(list.AddTriangles({}, std::span(corners).first(3), std::array<uint32_t, 3>{0, 1, 3}),
                 std::out_of_range);
    // The refused call must leave nothing behind: had its indices stayed, this triangle would join
    // them and the count would be 6.
    list.AddTriangles({}, std::span(corners).first(3), std::array<uint32_t, 3>{0, 1, 2});
    EXPECT_EQ(list.commands().back().indexCount, 3u);
}

TEST_F(DrawListTest, NeighboursOfOneStateShareACallAndAnyDifferenceStartsAnother)
{
    const Ref<Texture> texture = Solid(Color::White());
    PropertyBlock tinted;
    tinted.SetColor(kColorProperty, Color::Red());
    const PropertyBlock empty;
    const DrawState first{.texture = texture, .clip = Rect{0, 0, 50, 50}};
    struct Case {
        std::string_view second;
        std::function<void(DrawState&)> change;
        size_t calls;
    };
    const Case cases[] = {
        {"the same", [](DrawState&) {}, 1},
        {"an empty block of values", [&](DrawState& state) { state.properties = &empty; }, 1},
        {"a block that holds a value", [&](DrawState& state) { state.properties = &tinted; }, 2},
        {"another texture", [](DrawState& state) { state.texture = Solid(Color::Red()); }, 2},
        {"a material", [](DrawState& state) { state.material = Create<Material>(); }, 2},
        {"another clip", [](DrawState& state) { state.clip = Rect{0, 0, 60, 50}; }, 2},
        {"no clip", [](DrawState& state) { state.clip.reset(); }, 2},
    };
    for (const Case& test : cases) {
        list.Begin(list.worldToClip(), kViewport);
        DrawState second = first;
        test.change(second);
        list.AddQuads(first, MakeQuad({0, 0, 8, 8}, {}, kWhite));
        list.AddQuads(second, MakeQuad({8, 0, 8, 8}, {}, kWhite));
        EXPECT_EQ(list.commands().size(), test.calls) << test.second;
        // A quad has 6 indices. Merged, the last command holds 18 - 6 * 1 = 12; split, it holds
        // the second quad's 18 - 6 * 2 = 6.
        EXPECT_EQ(list.commands().back().indexCount, 18 - 6 * test.calls) << test.second;
    }

    // Lines are a call of their own, and so is what follows a mesh drawn by itself.
    list.Begin(list.worldToClip(), kViewport);
    list.AddQuads(first, MakeQuad({0, 0, 8, 8}, {}, kWhite));
    const Quad line = MakeQuad({0, 0, 8, 8}, {}, kWhite);
    list.AddLines(first, std::span(line).first(2));
    // A thousand vertices are too many to merge, so the mesh stays a command of its own and adds
    // no indices to the list. The next quad therefore starts at 6 + 2 = 8.
    list.AddMesh(first, *QuadMesh(1000), 0, {});
    list.AddQuads(first, MakeQuad({0, 0, 8, 8}, {}, kWhite));
    ASSERT_EQ(list.commands().size(), 4u);
    EXPECT_EQ(list.commands()[3].firstIndex, 8u);
    EXPECT_EQ(list.commands()[3].indexCount, 6u);
}

TEST_F(DrawListTest, AClipIsTheUprightBoxOfItsPixelsWithinTheViewport)
{
    struct Case {
        Rect clip;
        Matrix4x4 toWorld;
        RectInt scissor;
    };
    // A clip is moved by toWorld, offset by the viewport's corner and cut to the viewport. In the
    // third case x runs from -50 to 50 and y from 60 to 160; cut, that leaves 0 to 50 and 60 to
    // 100, hence {10, 80, 50, 40}. The fourth lies wholly to the right and collapses to zero width
    // at 10 + 200 = 210.
    const Case cases[] = {
        {{50, 25, 100, 50}, {}, {60, 45, 100, 50}},
        {{50, 25, 100, 50}, Matrix4x4::Translate({10, 5, 0}), {70, 50, 100, 50}},
        {{-50, 60, 100, 100}, {}, {10, 80, 50, 40}},
        {{300, 0, 10, 10}, {}, {210, 20, 0, 10}},
    };
    for (const Case& test : cases) {
        list.AddQuads({.clip = test.clip}, MakeQuad({0, 0, 8, 8}, {}, kWhite), test.toWorld);
        EXPECT_EQ(list.commands().back().scissor, test.scissor) << test.clip.x << ", " << test.clip.y;
    }
}

TEST_F(DrawListTest, AMeshOfAtMostTwoHundredAndFiftySixVerticesMergesUnlessItsShaderPlacesThem)
{
    const Ref<Material> placing = Create<Material>(Shader::FromText(kSwayingShader));
    struct Case {
        size_t vertices;
        Ref<Material> material;
        bool merges;
    };
    const Case cases[] = {{256, nullptr, true}, {257, nullptr, false}, {4, placing, false}};
    for (const Case& test : cases) {
        list.Begin(list.worldToClip(), kViewport);
        const Ref<Mesh> mesh = QuadMesh(test.vertices);
        list.AddMesh({.material = test.material}, *mesh, 0, Matrix4x4::Translate({3, 4, 0}));
        ASSERT_EQ(list.commands().size(), 1u) << test.vertices;
        // A merged mesh is copied into the list's vertices and its command names no mesh.
        // Otherwise the command refers to the mesh and the list gains no vertices.
        EXPECT_EQ(!list.commands()[0].mesh, test.merges) << test.vertices;
        EXPECT_EQ(list.vertices().size(), test.merges ? test.vertices : 0) << test.vertices;
    }

    // Instances are drawn only when there are some.
    const Ref<Mesh> mesh = QuadMesh(4);
    for (const uint32_t instances : {0u, 2u}) {
        list.Begin(list.worldToClip(), kViewport);
        const Ref<GpuBuffer> arguments = Create<GpuBuffer>(1, int32_t{sizeof(IndirectArguments)});
        arguments->SetData(std::span<const IndirectArguments>(std::array{IndirectArguments{6, instances}}));
        list.AddInstances({}, *mesh, *arguments);
        EXPECT_EQ(list.commands().size(), instances == 0 ? 0u : 1u) << instances;
    }
}

TEST_F(DrawListTest, AnyChangeGivesTheListANewSerialAndAReplacementMayDropCalls)
{
    const Ref<Material> kept = Create<Material>();
    const Ref<Material> dropped = Create<Material>();
    const Ref<Material> replacement = Create<Material>();
    list.AddQuads({.material = kept}, MakeQuad({0, 0, 8, 8}, {}, kWhite));
    list.AddQuads({.material = dropped}, MakeQuad({8, 0, 8, 8}, {}, kWhite));
    uint64_t serial = list.contentSerial();
    const DrawList copy = list;
    EXPECT_EQ(copy.contentSerial(), serial);

    // Returning null drops the command altogether, so one of the two remains, with its material
    // exchanged.
    list.ReplaceMaterials([&](const Ref<Material>& material) { return material == kept ? replacement : nullptr; });
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].material, replacement);
    EXPECT_NE(list.contentSerial(), serial);

    serial = list.contentSerial();
    list.Begin(list.worldToClip(), kViewport);
    EXPECT_NE(list.contentSerial(), serial);
    EXPECT_TRUE(list.commands().empty());

    // Lists of the same vertices are the same only if their triangles join them alike.
    const Quad corners = MakeQuad({0, 0, 8, 8}, {}, kWhite);
    DrawList other = list;
    list.AddTriangles({}, corners, std::array<uint32_t, 3>{0, 1, 2});
    // Both lists hold the same four corners, so the indices alone tell them apart: here the
    // triangle joins 0 2 3 instead of 0 1 2.
    other.AddTriangles({}, corners, std::array<uint32_t, 3>{0, 2, 3});
    EXPECT_FALSE(list == other);
    other.Begin(list.worldToClip(), kViewport);
    other.AddTriangles({}, corners, std::array<uint32_t, 3>{0, 1, 2});
    EXPECT_TRUE(list == other);
}
