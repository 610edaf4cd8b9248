#include "RenderTest.h"

#include "engine/core/Object.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/meshes/Vertex.h"

#include <array>
#include <cstdint>
#include <stdexcept>

using namespace Engine;
using namespace Testing;
using MeshTest = RenderTest;

TEST_F(MeshTest, KeepsItsVerticesWithinItsRoomAndItsBoundsAndPartsThroughChangesAndCopies)
{
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertexCount(3);
    EXPECT_THROW(mesh->WriteVertices(0, MakeQuad({0, 0, 8, 8}, {}, kWhite)), std::out_of_range);

    mesh->SetVertices(MakeQuad({0, 0, 8, 8}, {}, kWhite));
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
    mesh->SetBounds(fixed);
    EXPECT_EQ(mesh->bounds(), fixed);

    const Ref<Mesh> copy = Clone(mesh);
    EXPECT_EQ(copy->bounds(), fixed);
    ASSERT_EQ(copy->subMeshes().size(), 2u);
    EXPECT_EQ(copy->subMeshes()[1], mesh->subMeshes()[1]);
}
