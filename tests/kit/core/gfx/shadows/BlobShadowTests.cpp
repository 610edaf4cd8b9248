#include "ShadowFixture.h"

#include "engine/physics/Colliders.h"
#include "engine/render/meshes/Mesh.h"
#include "kit/core/gfx/shadows/Gloam_ShadowManager.h"
#include "kit/core/gfx/shadows/Gloam_ShadowSimple.h"

using namespace Engine;
using namespace OrvenKit;
using namespace Testing;

namespace {

/// A flat ground on the terrain layer, and the camera above it looking down.
class BlobShadowTest : public ShadowTest {
protected:
    BlobShadowTest()
    {
        const Ref<SceneObject> ground = SceneObject::Create("Ground");
        ground->SetLayer(kTerrain);
        const Ref<BoxCollider> box = ground->AddComponent<BoxCollider>();
        box->SetCenter({0, -0.5F, 0});
        box->SetSize({40, 1, 40});
        camera->transform()->SetPosition({0, 10, 0});
        camera->transform()->SetRotation(Quaternion::LookRotation({0, -1, 0}, Vector3::Forward()));
        material = Create<Material>(Shader::Find("Shadows/Blob"));
    }

    Ref<Gloam_ShadowSimple> Blob(Vector3 position, bool isStatic = false)
    {
        const Ref<SceneObject> object = SceneObject::Create("Blob");
        object->transform()->SetPosition(position);
        object->SetActive(false);
        const Ref<Gloam_ShadowSimple> shadow = object->AddComponent<Gloam_ShadowSimple>();
        shadow->shadowMaterial = material;
        shadow->layerMask = LayerUtils::Get().TerrainMask;
        shadow->isStatic = isStatic;
        object->SetActive(true);
        return shadow;
    }

    Ref<Material> material;
};

TEST_F(BlobShadowTest, AQuadOfTwiceTheGirthLiesOnTheGroundUnderTheObject)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({2, 0.5F, 3});
    // The mesh, made at the first registration, builds from the next frame on.
    RunFrames(3);
    ASSERT_TRUE(shadow->goodPlaneIntersect());
    for (const Vector3 corner : shadow->corners()) {
        EXPECT_NEAR(corner.y, Gloam_ShadowSimple::DefaultShadowHoverHeight, 1e-5);
        EXPECT_NEAR(std::abs(corner.x - 2), Gloam_ShadowSimple::DefaultGirth, 1e-4);
        EXPECT_NEAR(std::abs(corner.z - 3), Gloam_ShadowSimple::DefaultGirth, 1e-4);
    }
    // Fades with the height: the ray starts an eighth above the object, half a unit up, and reaches one unit.
    EXPECT_NEAR(shadow->color().a, 1 - (0.625F - Gloam_ShadowSimple::DefaultShadowHoverHeight), 1e-5);

    const auto& meshes = Gloam_ShadowManager::Manager()->movingMeshes();
    ASSERT_EQ(meshes.size(), 1U);
    EXPECT_EQ(meshes[0]->getNumShadows(), 1);
    EXPECT_EQ(meshes[0]->builtMesh()->vertices().size(), 128U) << "room for a block of 64 vertices and more";
    // The first build had the first frame's registration twice; the slots it no longer needs hold 0.
    const std::vector<uint32_t> indices(meshes[0]->builtMesh()->indices().begin(),
                                        meshes[0]->builtMesh()->indices().end());
    EXPECT_EQ(indices, (std::vector<uint32_t>{1, 2, 3, 3, 4, 1, 0, 0, 0, 0, 0, 0}));

    // Beyond its reach, or with no reach, it casts nothing.
    shadow->transform()->SetPosition({2, 3, 3});
    RunFrames(1);
    EXPECT_FALSE(shadow->goodPlaneIntersect());
    EXPECT_EQ(meshes[0]->getNumShadows(), 0);
}

TEST_F(BlobShadowTest, AShadowThatGoesLeavesTheOthersOfItsStaticMesh)
{
    const Ref<Gloam_ShadowSimple> first = Blob({-1, 0.5F, 0}, true);
    const Ref<Gloam_ShadowSimple> second = Blob({1, 0.5F, 0}, true);
    RunFrames(1);
    const auto& meshes = Gloam_ShadowManager::Manager()->staticMeshes();
    ASSERT_EQ(meshes.size(), 1U);
    const Ref<Gloam_ShadowManagerMesh> mesh = meshes[0];
    mesh->recreateStaticGeometry();
    EXPECT_EQ(mesh->getNumShadows(), 2);

    DestroyNow(first->sceneObject());
    EXPECT_EQ(Gloam_ShadowManager::Manager()->staticMeshes().size(), 1U);
    EXPECT_EQ(mesh->registered(), std::vector<Ref<Gloam_ShadowSimple>>{second});
    EXPECT_EQ(mesh->getNumShadows(), 1) << "rebuilt without the one that went";
    EXPECT_EQ(second->GetOwnerListIndex(), 0);
}

TEST_F(BlobShadowTest, OneMeshTakesAtMostSoManyShadowsAsItsVerticesAllow)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({0, 0.5F, 0}, true);
    RunFrames(1);
    const Ref<Gloam_ShadowManagerMesh> mesh = Gloam_ShadowManager::Manager()->staticMeshes().at(0);
    while (mesh->registered().size() < static_cast<size_t>(Gloam_ShadowManagerMesh::kMostShadows)) {
        mesh->registerGeometry(shadow);
    }
    mesh->recreateStaticGeometry();
    EXPECT_EQ(mesh->builtMesh()->indices().size(), 6U * Gloam_ShadowManagerMesh::kMostShadows);
    EXPECT_EQ(mesh->builtMesh()->vertices().size(), 65536U);

    mesh->registerGeometry(shadow);
    mesh->recreateStaticGeometry();
    EXPECT_EQ(log.Take("Too many shadows. limit is 16250"), 1);
    EXPECT_TRUE(mesh->builtMesh()->vertices().empty());
}

TEST_F(BlobShadowTest, ACornerRayAlongThePlaneFindsNoPoint)
{
    float distance = -1;
    EXPECT_FALSE(Gloam_ShadowSimple::Raycast(Ray({0, 1, 0}, {1, 0, 0}), Vector3::Up(), {}, distance));
    EXPECT_EQ(distance, 0);
    EXPECT_TRUE(Gloam_ShadowSimple::Raycast(Ray({0, 1, 0}, {0, -1, 0}), Vector3::Up(), {}, distance));
    EXPECT_FLOAT_EQ(distance, 1);
    EXPECT_FALSE(Gloam_ShadowSimple::Raycast(Ray({0, 1, 0}, {0, 1, 0}), Vector3::Up(), {}, distance));
    EXPECT_FLOAT_EQ(distance, -1);
}

} // namespace
