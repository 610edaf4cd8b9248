/*
 * Checks how a blob shadow projects a square onto the ground below its object, and how the manager
 * gathers such squares into meshes. A shadow is set up while its object is inactive, registers
 * with the manager as frames run, and ends up as four corners and six indices in a moving or a
 * static mesh. Corners, colour and meshes are therefore read after RunFrames, or after
 * recreateStaticGeometry for a static mesh changed by hand. The fixture's ground, camera and
 * material are shared by the shadows of a test.
 */
#include "ShadowFixture.h"

#include "engine/physics/Colliders.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/meshes/Vertex.h"
#include "kit/core/gfx/shadows/Gloam_ShadowManager.h"
#include "kit/core/gfx/shadows/Gloam_ShadowSimple.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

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
        // One unit thick and centred at -0.5, the box has its top face at y = 0, so heights above
        // the ground equal y.
        box->SetCenter({0, -0.5F, 0});
        box->SetSize({40, 1, 40});
        camera->transform()->SetPosition({0, 10, 0});
        // World forward serves as the view's up, since the usual up would be parallel to a view
        // straight down and leave the roll undefined. It also puts the vertical opening of the
        // view along z, which the edge test depends on.
        camera->transform()->SetRotation(Quaternion::LookRotation({0, -1, 0}, Vector3::Forward()));
        material = Create<Material>(Shader::Find("Shadows/Blob"));
    }

    Ref<Gloam_ShadowSimple> Blob(Vector3 position, bool isStatic = false)
    {
        const Ref<SceneObject> object = SceneObject::Create("Blob");
        object->transform()->SetPosition(position);
        // The object stays off while the fields are set, so that the component becomes active with
        // its material, layer mask and static flag already in place.
        object->SetActive(false);
        const Ref<Gloam_ShadowSimple> shadow = object->AddComponent<Gloam_ShadowSimple>();
        shadow->shadowMaterial = material;
        shadow->layerMask = LayerUtils::Get().TerrainMask;
        shadow->isStatic = isStatic;
        object->SetActive(true);
        return shadow;
    }

    /// The corners of a square of twice the girth around `centre` on the ground, in turn around it.
    static void ExpectSquare(const Gloam_ShadowSimple& shadow, Vector2 centre, float girth)
    {
        // The distances from the centre would also hold if two corners were swapped or fell
        // together. The side length settles the order: with a girth of 1 neighbours lie 2 apart,
        // while a diagonal would be about 2.83.
        const std::array<Vector3, 4>& corners = shadow.corners();
        for (size_t k = 0; k < corners.size(); ++k) {
            EXPECT_NEAR(std::abs(corners[k].x - centre.x), girth, 1e-4) << k;
            EXPECT_NEAR(std::abs(corners[k].z - centre.y), girth, 1e-4) << k;
            EXPECT_NEAR(Length(corners[(k + 1) % 4] - corners[k]), 2 * girth, 1e-4) << "a side, not a diagonal, " << k;
        }
    }

    /// The quad indices of the moving mesh's first shadow, or nothing.
    static std::vector<uint32_t> FirstQuad()
    {
        const auto& meshes = Gloam_ShadowManager::Manager()->movingMeshes();
        // Covers the frames before a mesh exists or has been built, so that a comparison fails
        // cleanly instead of reading past the end.
        if (meshes.empty() || !meshes[0]->builtMesh() || meshes[0]->builtMesh()->indices().size() < 6) {
            return {};
        }
        const std::span<const uint32_t> indices = meshes[0]->builtMesh()->indices();
        // Copied out, because the span points into the mesh, whose contents change when it is
        // rebuilt.
        return {indices.begin(), indices.begin() + 6};
    }

    // Shadows are gathered by material, so sharing this one keeps those of the same kind in a
    // single mesh.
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
    // Quad k uses vertices 4k + 1 to 4k + 4, so the first takes 1 to 4. Vertex 0 belongs to no
    // quad: a slot filled with zeros is two triangles of no area and draws nothing.
    EXPECT_EQ(indices, (std::vector<uint32_t>{1, 2, 3, 3, 4, 1, 0, 0, 0, 0, 0, 0}));

    // Beyond its reach, or with no reach, it casts nothing.
    shadow->transform()->SetPosition({2, 3, 3});
    // The ray now starts at 3.125 and reaches one unit, so it ends well above the ground.
    RunFrames(1);
    EXPECT_FALSE(shadow->goodPlaneIntersect());
    EXPECT_EQ(meshes[0]->getNumShadows(), 0);
}

TEST_F(BlobShadowTest, AShadowAtTheVeryEndOfItsReachLiesThereFullyFaded)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({0, 0.5F, 0});
    shadow->shadowHoverHeight = 0;
    // Start and reach are both exactly 0.625, so the ground lies at the very last point of the
    // ray. That still counts as a hit, and the fade gives 1 - 0.625 / 0.625 = 0.
    shadow->maxProjectionDistance = 0.625F; // the ray starts an eighth above the object
    RunFrames(3);
    EXPECT_TRUE(shadow->goodPlaneIntersect());
    EXPECT_EQ(shadow->color().a, 0);
}

TEST_F(BlobShadowTest, ALightAtTheObjectItselfLeavesItsShadowWhereItLay)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({2, 0.5F, 3});
    RunFrames(3);
    ASSERT_TRUE(shadow->goodPlaneIntersect());
    const std::array<Vector3, 4> before = shadow->corners();
    // Created as a child without an offset, the torch sits at the object's own position, so the
    // direction from light to object has no length and cannot be normalised.
    shadow->lightSource = SceneObject::Create("torch", shadow->transform())->transform();
    shadow->useLightSource = true;
    RunFrames(2);
    EXPECT_TRUE(shadow->goodPlaneIntersect());
    EXPECT_EQ(shadow->corners(), before);
}

TEST_F(BlobShadowTest, ALightDirectionTooShortToPointAnywhereCastsNothingForAFrameAndThenFallsStraightDown)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({2, 0.5F, 3});
    RunFrames(3);
    ASSERT_TRUE(shadow->goodPlaneIntersect());
    // Downwards, but too short to be told from none.
    shadow->lightDirection = {0, -1e-6F, 0};
    // The change takes two frames: the first turns the short direction into zero and casts
    // nothing, the second replaces zero by straight down and casts again.
    RunFrames(1);
    EXPECT_EQ(shadow->lightDirection, Vector3::Zero());
    EXPECT_FALSE(shadow->goodPlaneIntersect());
    RunFrames(1);
    EXPECT_EQ(shadow->lightDirection, Vector3(0, -1, 0));
    EXPECT_TRUE(shadow->goodPlaneIntersect());
}

TEST_F(BlobShadowTest, AShadowBoundWithoutAPlaceIsNotInUse)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({0, 0.5F, 0});
    RunFrames(1);
    const Ref<Gloam_ShadowManagerMesh> mesh = Gloam_ShadowManager::Manager()->movingMeshes().at(0);
    int32_t index = 0;
    ASSERT_TRUE(shadow->IsUsedBy(mesh, index));
    // Bound to a mesh but with -1 for its place. Having a mesh is thus not enough to be in use,
    // and a caller must not take the returned index for a slot.
    shadow->Bind(mesh, -1);
    EXPECT_FALSE(shadow->IsUsed());
    EXPECT_FALSE(shadow->IsUsedBy(mesh, index));
    EXPECT_EQ(index, -1);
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

    // Destroying the object unregisters the shadow and rebuilds the static mesh without another
    // call to recreateStaticGeometry.
    DestroyNow(first->sceneObject());
    EXPECT_EQ(Gloam_ShadowManager::Manager()->staticMeshes().size(), 1U);
    EXPECT_EQ(mesh->registered(), std::vector<Ref<Gloam_ShadowSimple>>{second});
    EXPECT_EQ(mesh->getNumShadows(), 1) << "rebuilt without the one that went";
    // The list closes up after a removal, so the index stored in each remaining shadow has to
    // follow. An old index would point past the end of a list of one.
    EXPECT_EQ(second->GetOwnerListIndex(), 0);
}

TEST_F(BlobShadowTest, OneMeshTakesAtMostSoManyShadowsAsItsVerticesAllow)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({0, 0.5F, 0}, true);
    RunFrames(1);
    const Ref<Gloam_ShadowManagerMesh> mesh = Gloam_ShadowManager::Manager()->staticMeshes().at(0);
    while (mesh->registered().size() < static_cast<size_t>(Gloam_ShadowManagerMesh::kMostShadows)) {
        // Registering does not filter duplicates, so a single shadow can fill the mesh to its
        // limit without thousands of objects.
        mesh->registerGeometry(shadow);
    }
    mesh->recreateStaticGeometry();
    EXPECT_EQ(mesh->builtMesh()->indices().size(), 6U * Gloam_ShadowManagerMesh::kMostShadows);
    // At the 16250 shadows named in the message below, 4 * 16250 + 1 = 65001 vertices are needed,
    // and the room made for them comes to 65536.
    EXPECT_EQ(mesh->builtMesh()->vertices().size(), 65536U);

    // One beyond the limit: the build reports it and leaves the mesh empty instead of drawing the
    // part that would fit.
    mesh->registerGeometry(shadow);
    mesh->recreateStaticGeometry();
    EXPECT_EQ(log.Take("Too many shadows. limit is 16250"), 1);
    EXPECT_TRUE(mesh->builtMesh()->vertices().empty());
}

TEST_F(BlobShadowTest, ACornerRayAlongThePlaneFindsNoPoint)
{
    // Starts at -1 so that the 0 expected below shows that the function writes the distance even
    // when it finds no point.
    float distance = -1;
    EXPECT_FALSE(Gloam_ShadowSimple::Raycast(Ray({0, 1, 0}, {1, 0, 0}), Vector3::Up(), {}, distance));
    EXPECT_EQ(distance, 0);
    EXPECT_TRUE(Gloam_ShadowSimple::Raycast(Ray({0, 1, 0}, {0, -1, 0}), Vector3::Up(), {}, distance));
    EXPECT_FLOAT_EQ(distance, 1);
    // The plane lies behind this ray. The distance is signed and comes back as -1, so a caller has
    // to go by the returned flag before using it.
    EXPECT_FALSE(Gloam_ShadowSimple::Raycast(Ray({0, 1, 0}, {0, 1, 0}), Vector3::Up(), {}, distance));
    EXPECT_FLOAT_EQ(distance, -1);
    // A distance of 0 is a hit, while the parallel ray above also gives 0 and is a miss. The
    // number alone does not tell them apart.
    EXPECT_TRUE(Gloam_ShadowSimple::Raycast(Ray({0, 0, 0}, {0, -1, 0}), Vector3::Up(), {}, distance))
        << "a corner on the plane meets it where it is";
    EXPECT_EQ(distance, 0);
}

TEST_F(BlobShadowTest, AQuadStaysASquareAsItsObjectTurnsToTheLightAndAsItsGirthChanges)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({2, 0.5F, 3});
    // Facing straight up puts the object's forward along the line of the light, where it gives no
    // direction on the ground.
    shadow->transform()->SetRotation(Quaternion::LookRotation({0, 1, 0}, {0, 0, 1})); // facing the sky
    RunFrames(3);
    ASSERT_TRUE(shadow->goodPlaneIntersect());
    ExpectSquare(*shadow, {2, 3}, Gloam_ShadowSimple::DefaultGirth);

    // Changed on a living shadow, the girth must reach the corners in the following frames without
    // registering again.
    shadow->girth = 1;
    RunFrames(2);
    ExpectSquare(*shadow, {2, 3}, 1);

    // Asked to follow a light that it has not, it goes by its direction.
    shadow->useLightSource = true;
    RunFrames(2);
    EXPECT_FALSE(shadow->useLightSource);
    EXPECT_TRUE(shadow->goodPlaneIntersect());
}

TEST_F(BlobShadowTest, AShadowTurnsWithItsObjectAndByItsTopWhenItFacesTheSkyOrTheGround)
{
    // Turned a quarter towards +x, an object's shadow is the square of one facing +z turned the same quarter. Facing
    // along the light, its top stands for its facing.
    const Quaternion quarter = Quaternion::LookRotation({1, 0, 0}, {0, 1, 0});
    // Faces +z with no rotation. It stands three units from the other object, and each is measured
    // from its own centre, so the places do not enter the comparison.
    const Ref<Gloam_ShadowSimple> reference = Blob({-1.5F, 0.5F, 0});
    struct Case {
        const char* name;
        Vector3 forward;
        Vector3 up;
    };
    // All three cases amount to the same quarter turn. The level one faces +x, and the other two
    // face along the light but have their top towards +x.
    for (const Case& c : {Case{"level", {1, 0, 0}, {0, 1, 0}}, Case{"to the sky", {0, 1, 0}, {1, 0, 0}},
                          Case{"to the ground", {0, -1, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that no case starts from the aim the one before it had
        // reached.
        const Ref<Gloam_ShadowSimple> turned = Blob({1.5F, 0.5F, 0});
        turned->transform()->SetRotation(Quaternion::LookRotation(c.forward, c.up));
        RunFrames(3);
        ASSERT_TRUE(turned->goodPlaneIntersect() && reference->goodPlaneIntersect());
        // A square turned by a quarter covers the same ground, so its outline would not show the
        // turn. Comparing corner k with corner k does.
        for (size_t k = 0; k < 4; ++k) {
            const Vector3 expected = quarter * (reference->corners()[k] - Vector3(-1.5F, 0, 0));
            const Vector3 actual = turned->corners()[k] - Vector3(1.5F, 0, 0);
            EXPECT_NEAR(actual.x, expected.x, 1e-4) << k;
            EXPECT_NEAR(actual.z, expected.z, 1e-4) << k;
        }
        DestroyNow(turned->sceneObject());
    }
}

TEST_F(BlobShadowTest, ALayerTheCameraDoesNotDrawHidesTheShadowsOfChildrenButNotOfTopObjects)
{
    constexpr int32_t kHidden = 12;
    // Every layer but the hidden one stays in the mask: bit 12 is cleared and the rest are set.
    camera->SetCullingMask(~(1U << kHidden));
    const Ref<Gloam_ShadowSimple> top = Blob({0, 0.5F, 0});
    top->sceneObject()->SetLayer(kHidden);
    RunFrames(3);
    EXPECT_EQ(FirstQuad(), (std::vector<uint32_t>{1, 2, 3, 3, 4, 1}));

    // The layer does not change here. Gaining a parent is what makes the camera's mask apply, and
    // the quad's slot is then filled with zeros.
    top->transform()->SetParent(SceneObject::Create("holder")->transform());
    RunFrames(2);
    EXPECT_EQ(FirstQuad(), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0}));
}

TEST_F(BlobShadowTest, AStaticMeshBuildsOnItsFirstFrameAndGivesEachNewQuadItsRoomAndItsOwnUVs)
{
    Blob({0, 0.5F, 0}, true);
    RunFrames(2);
    const Ref<Gloam_ShadowManagerMesh> mesh = Gloam_ShadowManager::Manager()->staticMeshes().at(0);
    ASSERT_TRUE(mesh->builtMesh()) << "built without being asked";
    ASSERT_GE(mesh->builtMesh()->indices().size(), 6U);
    EXPECT_EQ(mesh->builtMesh()->indices()[0], 1U);

    const Ref<Gloam_ShadowSimple> second = Blob({1, 0.5F, 0}, true);
    mesh->recreateStaticGeometry();
    const std::span<const Vertex> vertices = mesh->builtMesh()->vertices();
    // Nine is the spare vertex 0 plus two quads of four, so the second quad occupies 5 to 8.
    ASSERT_GE(vertices.size(), 9U);
    const std::array<Vector2, 4> uvs = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
    for (size_t k = 0; k < uvs.size(); ++k) {
        EXPECT_EQ(vertices[5 + k].uv, uvs[k]) << "the second quad's corner " << k;
    }

    // Thirty-two quads need 129 vertices, one more than the first block held.
    while (mesh->registered().size() < 32U) {
        // The same shadow is registered again and again, as each entry gets a quad of its own. At
        // 32 entries 4 * 32 + 1 = 129 passes the 128 the first build had room for, so the vertices
        // must grow before the indices refer to them.
        mesh->registerGeometry(second);
    }
    mesh->recreateStaticGeometry();
    const size_t count = mesh->builtMesh()->vertices().size();
    EXPECT_GE(count, 129U);
    for (const uint32_t index : mesh->builtMesh()->indices()) {
        EXPECT_LT(index, count);
    }
}

TEST_F(BlobShadowTest, ASecondManagerInTheSceneIsReported)
{
    SceneObject::Create("one")->AddComponent<Gloam_ShadowManager>();
    SceneObject::Create("two")->AddComponent<Gloam_ShadowManager>();
    RunFrames(1);
    // At least one, since the check may report again on another frame.
    EXPECT_GE(log.Take("There should only be one Gloam_ShadowManger in the scene. Found 2"), 1);
}

TEST_F(BlobShadowTest, AShadowIsDrawnWhileTheGroundUnderItLiesWithinHalfAGirthMoreOfTheView)
{
    // The view's far edge on the ground lies 10 tan 30 from its middle; the edge plane stands at 60 degrees to the
    // ground, so a point d beyond the edge lies d sin 60 from it, against a reach of 1.5 girths.
    const float edge = 10 * std::tan(std::numbers::pi_v<float> / 6);
    const float slope = std::sin(std::numbers::pi_v<float> / 3);
    // Dividing by the slope turns a distance from the edge plane into one along the ground: 0.9 /
    // 0.866 is about 1.04, which puts this object near z = 6.81. The other, 1.2 from the plane,
    // stands near 7.16, so the two lie on either side of the reach.
    const Ref<Gloam_ShadowSimple> near = Blob({0, 0.5F, edge + 0.9F / slope});
    const Ref<Gloam_ShadowSimple> far = Blob({0, 0.5F, edge + 1.2F / slope});
    RunFrames(2);
    EXPECT_TRUE(near->goodPlaneIntersect());
    EXPECT_FALSE(far->goodPlaneIntersect());
}

TEST_F(BlobShadowTest, AShadowTurnsAHundredthOfTheWayAFrameAndLeavesNothingBehind)
{
    const Ref<Gloam_ShadowSimple> shadow = Blob({0, 0.5F, 0});
    // With the ray starting at 0.625 the fade would give 1 - (0.625 - 0.8) = 1.175, which has to
    // be held at 1.
    shadow->shadowHoverHeight = 0.8F; // above the ray's start: no more than opaque
    RunFrames(3);
    EXPECT_EQ(shadow->color().a, 1);
    const Ref<Transform> pivot = shadow->transform()->Find(Gloam_ShadowSimple::PivotName);
    ASSERT_TRUE(pivot);
    const Quaternion before = pivot->rotation();
    // Leans the light 45 degrees from straight down, about 0.785 radians. A hundredth of that is
    // roughly 0.008, well under the bound of 0.02, while a jump to the new aim would exceed it.
    shadow->lightDirection = Normalized(Vector3(1, -1, 0));
    RunFrames(1);
    // A quaternion and its negative are the same rotation, hence the absolute value. The minimum
    // keeps rounding from passing acos a value above 1, which would give NaN.
    const float turned = 2 * std::acos(std::min(std::abs(Dot(before, pivot->rotation())), 1.0F));
    EXPECT_LT(turned, 0.02F) << "a hundredth of the eighth of a turn to its new aim";

    // Another material takes it to another mesh.
    const Ref<Material> other = Create<Material>(Shader::Find("Shadows/Blob"));
    shadow->shadowMaterial = other;
    RunFrames(2);
    const auto& meshes = Gloam_ShadowManager::Manager()->movingMeshes();
    // The first mesh stays in the list after its shadow has left, so the new one is found at index
    // 1.
    ASSERT_EQ(meshes.size(), 2U);
    EXPECT_EQ(meshes[1]->shadowMaterial, other);

    const Ref<SceneObject> object = shadow->sceneObject();
    // Destroys the component and not its object, so the object can still be searched for a pivot
    // left behind.
    DestroyNow(shadow);
    EXPECT_FALSE(object->transform()->Find(Gloam_ShadowSimple::PivotName)) << "its pivot goes with it";
}

} // namespace
