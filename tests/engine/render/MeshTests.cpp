/*
 * Checks meshes and what is made of them: their own bounds and parts, merging into static batches,
 * draw commands and GPU buffers. A mesh holds vertices, indices and parts that are ranges of those
 * indices; a MeshFilter gives it to a scene object, whose MeshRenderer turns the parts into draw
 * commands. These tests compare the resulting data rather than pixels.
 */
#include "RenderTest.h"

#include "engine/core/Object.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/meshes/Vertex.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/StaticBatches.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

using namespace Engine;
using namespace Testing;
using MeshTest = RenderTest;

TEST_F(MeshTest, KeepsItsVerticesWithinItsRoomAndItsBoundsAndPartsThroughChangesAndCopies)
{
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertexCount(3);
    // The quad has 4 vertices and there is room for 3. WriteVertices does not make room, whereas
    // SetVertices below replaces the vertices together with their count.
    EXPECT_THROW(mesh->WriteVertices(0, MakeQuad({0, 0, 8, 8}, {}, kWhite)), std::out_of_range);

    mesh->SetVertices(MakeQuad({0, 0, 8, 8}, {}, kWhite));
    // Reading the bounds here matters: it gives the mesh a result to remember, which the next
    // SetVertices has to discard.
    EXPECT_EQ(mesh->bounds().size(), Vector3(8, 8, 0));
    mesh->SetVertices(MakeQuad({0, 0, 16, 4}, {}, kWhite));
    EXPECT_EQ(mesh->bounds().size(), Vector3(16, 4, 0)) << "found again for the new vertices";

    mesh->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    // Three parts, then two: the third is gone.
    mesh->SetSubMeshCount(3);
    mesh->SetSubMesh(0, {.indexStart = 0, .indexCount = 3});
    mesh->SetSubMesh(1, {.indexStart = 3, .indexCount = 3});
    mesh->SetSubMesh(2, {.indexStart = 0, .indexCount = 6});
    mesh->SetSubMeshCount(2);
    EXPECT_TRUE(mesh->DrawableIndices(2).empty()) << "a part past the last";
    const Bounds fixed({1, 2, 3}, {4, 4, 4});
    // Bounds set by hand take the place of those found from the vertices, and a copy carries them
    // along with the parts.
    mesh->SetBounds(fixed);
    EXPECT_EQ(mesh->bounds(), fixed);

    const Ref<Mesh> copy = Clone(mesh);
    EXPECT_EQ(copy->bounds(), fixed);
    ASSERT_EQ(copy->subMeshes().size(), 2u);
    EXPECT_EQ(copy->subMeshes()[1], mesh->subMeshes()[1]);
}

TEST_F(MeshTest, StaticBatchesMergeTheMeshesOfOneMaterialLayerAndPlaceInTheOrderUnderTheirRootOnce)
{
    const Ref<SceneObject> root = SceneObject::Create("Ground");
    root->transform()->SetPosition({10, 0, 0});
    const Ref<Material> stone = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
    const Ref<Material> grass = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
    std::vector<Ref<SceneObject>> pieces;
    // Positions are in the world, not relative to the root at x = 10. The renderer is returned so
    // that the test can alter it further, and the object joins the list handed to Combine.
    const auto add = [&](Vector3 at, Ref<Material> material, int32_t layer, int32_t order) {
        const Ref<SceneObject> piece = SceneObject::Create("Piece", root->transform());
        piece->transform()->SetPosition(at);
        piece->SetLayer(layer);
        piece->AddComponent<MeshFilter>()->SetMesh(QuadMesh(4));
        const Ref<MeshRenderer> renderer = piece->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetSortingOrder(order);
        pieces.push_back(piece);
        return renderer;
    };
    const Ref<MeshRenderer> first = add({20, 0, 0}, stone, 3, 5);
    const Ref<MeshRenderer> second = add({40, 0, 0}, stone, 3, 5);
    // The first piece is now listed twice. It must be merged once, or the batch would have 12
    // vertices instead of the 8 that the indices below refer to.
    pieces.push_back(first->sceneObject());
    // Each of these differs from the two in one thing, and is left as it is.
    const std::vector<Ref<MeshRenderer>> apart = {add({60, 0, 0}, stone, 4, 5), add({80, 0, 0}, stone, 3, 6),
                                                  add({0, 20, 0}, grass, 3, 5), add({0, 40, 0}, stone, 3, 5),
                                                  add({0, 60, 0}, stone, 3, 5)};
    // One renderer is switched off and the next has two materials. Both otherwise match the pair
    // to be merged, so only these differences keep them apart.
    apart[3]->SetEnabled(false);
    apart[4]->SetSharedMaterials({stone, grass});

    // Batches are looked for by name among the root's children, because Combine places them there
    // next to the pieces.
    const auto combined = [&] {
        std::vector<Ref<SceneObject>> found;
        for (int32_t i = 0; i < root->transform()->childCount(); ++i) {
            const Ref<SceneObject> child = root->transform()->child(i)->sceneObject();
            if (child->name() == "Combined Mesh (root: Ground)") {
                found.push_back(child);
            }
        }
        return found;
    };
    StaticBatches::Combine(pieces, root);
    ASSERT_EQ(combined().size(), 1u);
    const Ref<SceneObject> batch = combined()[0];
    const Ref<Mesh> mesh = batch->GetComponent<MeshFilter>()->mesh();
    // The pieces at x = 20 and 40 are at 10 and 30 from the root, and each quad is 8 wide, so the
    // merged vertices run from 10 to 38.
    EXPECT_EQ(BoundsOf(mesh->vertices()), Bounds::MinMax({10, 0, 0}, {38, 8, 0})) << "in the root's space";
    // The second quad's indices are moved up by the 4 vertices of the first: 0, 1, 2, 0, 2, 3
    // becomes 4, 5, 6, 4, 6, 7.
    EXPECT_THAT(mesh->indices(), testing::ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7));
    EXPECT_EQ(batch->layer(), 3);
    EXPECT_EQ(batch->GetComponent<MeshRenderer>()->sortingOrder(), 5);
    EXPECT_EQ(batch->GetComponent<MeshRenderer>()->sharedMaterials()[0], stone);
    EXPECT_TRUE(first->isPartOfStaticBatch());
    EXPECT_TRUE(second->isPartOfStaticBatch());
    for (const Ref<MeshRenderer>& renderer : apart) {
        EXPECT_FALSE(renderer->isPartOfStaticBatch()) << renderer->transform()->position().x;
    }

    // The same list again must add no second batch: the pair already belongs to one.
    StaticBatches::Combine(pieces, root);
    EXPECT_EQ(combined().size(), 1u) << "merged once";
}

TEST_F(MeshTest, ARendererDrawsEachPartWithItsOwnMaterialAndTheLastPartWithAnyMore)
{
    const Ref<Mesh> mesh = QuadMesh(4);
    mesh->SetSubMeshCount(2);
    mesh->SetSubMesh(0, {.indexStart = 0, .indexCount = 3});
    mesh->SetSubMesh(1, {.indexStart = 3, .indexCount = 3});
    const Ref<SceneObject> object = SceneObject::Create("Tree");
    object->AddComponent<MeshFilter>()->SetMesh(mesh);
    std::vector<Ref<Material>> materials;
    for (int i = 0; i < 3; ++i) {
        materials.push_back(Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader()));
    }
    // Three materials meet two parts, so the third material draws the last part again. Its command
    // therefore has 3 indices rather than the 6 of the whole quad.
    object->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
    const std::span<const DrawCommand> commands = Build().commands();
    ASSERT_EQ(commands.size(), 3u);
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].material, materials[i]) << i;
        EXPECT_EQ(commands[i].indexCount, 3u) << i;
    }
}

TEST_F(MeshTest, AGpuBufferHoldsAtLeastOneElementOfAByteAndNoMoreBytesThanASizeCanCount)
{
    // The cases are no elements, elements of no bytes, a negative count, and 2^29 elements of 4
    // bytes, which is 2^31 bytes and one more than a signed 32-bit size can hold.
    for (const auto& [count, stride] : {std::pair{0, 4}, std::pair{1, 0}, std::pair{-1, 4}, std::pair{1 << 29, 4}}) {
        EXPECT_THROW(Create<GpuBuffer>(count, stride), std::invalid_argument) << count << " of " << stride;
    }
    EXPECT_EQ(Create<GpuBuffer>(3, 16)->bytes().size(), 48u);
}
