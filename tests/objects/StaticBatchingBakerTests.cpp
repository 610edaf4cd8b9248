/*
 * Builds small meshes under a root and checks which of them a baker combines into a static batch.
 * Renderers are grouped by a key made of their settings, and only a group with at least two
 * members is batched. Some tests bake and look at the renderers afterwards, while others compare
 * the keys directly, which needs no bake.
 */
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_StaticBatchingBaker.h"
#include "support/kit/KitTest.h"

#include <cstddef>
#include <functional>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

class StaticBatching : public Testing::KitTest {
protected:
    /// A triangle, or a mesh of that many vertices, drawn with the material.
    Ref<MeshRenderer> Piece(Ref<Material> material, size_t vertices = 3)
    {
        const Ref<SceneObject> piece = SceneObject::Create("piece", root->transform());
        const Ref<Mesh> mesh = Create<Mesh>();
        // At least three vertices are needed, as the next two lines write to the second and third.
        // Extra ones are not used by the triangle and only raise the vertex count.
        std::vector<Vertex> points(vertices, Vertex{});
        points[1].position = {1, 0, 0};
        points[2].position = {0, 1, 0};
        mesh->SetVertices(points);
        mesh->SetIndices(std::vector<uint32_t>{0, 1, 2});
        piece->AddComponent<MeshFilter>()->SetMesh(mesh);
        const Ref<MeshRenderer> renderer = piece->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // The order of these members matters: they are initialized from top to bottom, and the baker
    // is added to the root.
    Ref<SceneObject> root = SceneObject::Create("scenery");
    Ref<GOU_StaticBatchingBaker> baker = root->AddComponent<GOU_StaticBatchingBaker>();
    Ref<Material> stone = Create<Material>();
};

TEST_F(StaticBatching, BatchesOnlyWhatSharesEverySettingWithAnother)
{
    const Ref<MeshRenderer> a = Piece(stone);
    const Ref<MeshRenderer> b = Piece(stone);
    const Ref<MeshRenderer> lit = Piece(stone);
    // From here on each piece differs from the first two in one way: its lightmap, its 4000
    // vertices, or a second material. None of them finds a partner, so all three stay as they are.
    lit->lightmapIndex = 3;
    const Ref<MeshRenderer> large = Piece(stone, 4000);
    const Ref<MeshRenderer> twoMaterials = Piece(stone);
    twoMaterials->SetSharedMaterials({stone, Create<Material>()});
    baker->Bake();
    EXPECT_TRUE(a->isPartOfStaticBatch());
    EXPECT_TRUE(b->isPartOfStaticBatch());
    for (const Ref<MeshRenderer>& alone : {lit, large, twoMaterials}) {
        EXPECT_FALSE(alone->isPartOfStaticBatch());
    }
    // Baking adds the combined object after the pieces, so it is the root's last child. Its 6
    // vertices are the 3 of a and the 3 of b, which also shows that nothing else went in.
    const Ref<Transform> combined = root->transform()->child(root->transform()->childCount() - 1);
    EXPECT_EQ(combined->GetComponent<MeshFilter>()->mesh()->vertices().size(), 6U);
}

TEST_F(StaticBatching, ABakerSetToBakeByItselfBatchesAtItsFirstFrameAndAnotherWaitsToBeTold)
{
    for (const bool byItself : {true, false}) {
        SCOPED_TRACE(byItself);
        const Ref<SceneObject> scenery = SceneObject::Create("scenery");
        const Ref<GOU_StaticBatchingBaker> own = scenery->AddComponent<GOU_StaticBatchingBaker>();
        // Set before the first frame runs, since that is when a baker decides whether to bake by
        // itself.
        own->m_auto = byItself;
        const Ref<MeshRenderer> a = Piece(stone);
        const Ref<MeshRenderer> b = Piece(stone);
        // Piece puts new objects under the fixture's root, so they are moved below this test's own
        // baker before a frame runs.
        a->transform()->SetParent(scenery->transform());
        b->transform()->SetParent(scenery->transform());
        RunFrames();
        EXPECT_EQ(a->isPartOfStaticBatch(), byItself);
        EXPECT_EQ(b->isPartOfStaticBatch(), byItself);
    }
}

TEST_F(StaticBatching, KeysKeepLargeLightmapIndexesApart)
{
    const Ref<MeshRenderer> a = Piece(stone);
    const Ref<MeshRenderer> b = Piece(stone);
    a->lightmapIndex = 300;
    // 300 and 556 both leave 44 when divided by 256, so a key that kept just the low byte of the
    // index would join the two.
    b->lightmapIndex = 300 + 256;
    EXPECT_NE(baker->KeyOf(*a), baker->KeyOf(*b));
    baker->Bake();
    EXPECT_FALSE(a->isPartOfStaticBatch()) << "only one of each";
}

TEST_F(StaticBatching, EachSettingThatTheKeyHoldsKeepsTwoPiecesApart)
{
    // One setting for each entry. Everything else about the pair is alike, including the material,
    // so a key that ignored the setting would come out equal and fail.
    const std::vector<std::function<void(MeshRenderer&)>> changes = {
        [](MeshRenderer& piece) { piece.receiveShadows = false; },
        [](MeshRenderer& piece) { piece.sceneObject()->SetLayer(5); },
        [](MeshRenderer& piece) { piece.shadowCastingMode = ShadowCastingMode::Off; },
        [](MeshRenderer& piece) { piece.reflectionProbeUsage = ReflectionProbeUsage::Off; },
        [](MeshRenderer& piece) { piece.renderingLayerMask = 2; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // A new pair for each setting, so that changes don't pile up and hide one the key leaves
        // out.
        const Ref<MeshRenderer> plain = Piece(stone);
        const Ref<MeshRenderer> changed = Piece(stone);
        changes[i](*changed);
        EXPECT_NE(baker->KeyOf(*plain), baker->KeyOf(*changed));
    }
}

} // namespace
