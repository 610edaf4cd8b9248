#include "engine/render/cameras/Camera.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_ABTreeViewer.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;
using Node = GOU_ABTreeViewer::ABTNode;

namespace {

class TreeCulling : public Testing::KitTest {
protected:
    TreeCulling()
    {
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
    }

    /// A leaf whose near face lies `distance` ahead of the camera, with one renderer.
    Node Leaf(float distance, std::string_view meshName = "rock_120")
    {
        const Ref<SceneObject> target = SceneObject::Create("leaf");
        const Ref<Mesh> mesh = Create<Mesh>();
        mesh->SetName(meshName);
        target->AddComponent<MeshFilter>()->SetMesh(mesh);
        renderers.push_back(target->AddComponent<MeshRenderer>());
        Node leaf;
        leaf.target = target->transform();
        leaf.aabb = Bounds({0, 0, distance + 1}, {2, 2, 2});
        leaf.parent = 0;
        return leaf;
    }

    Ref<GOU_ABTreeViewer> Viewer(std::vector<Node> leaves)
    {
        Node root;
        root.aabb = Bounds({0, 0, 100}, {300, 300, 300});
        root.front = 1;
        root.back = static_cast<int32_t>(leaves.size()) > 1 ? 2 : -1;
        leaves.insert(leaves.begin(), root);
        const Ref<SceneObject> object = SceneObject::Create("tree");
        object->SetActive(false);
        const Ref<GOU_ABTreeViewer> viewer = object->AddComponent<GOU_ABTreeViewer>();
        viewer->m_nodes = std::move(leaves);
        object->SetActive(true);
        return viewer;
    }

    Ref<SceneObject> camera = SceneObject::Create("camera");
    std::vector<Ref<MeshRenderer>> renderers;
};

TEST_F(TreeCulling, ShowsNearHidesFarAndLeavesTheBandAlone)
{
    const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(94), Leaf(101)});
    RunFrames();
    EXPECT_TRUE(renderers[0]->enabled()) << "inside the band";
    EXPECT_FALSE(renderers[1]->enabled()) << "beyond the culling distance";

    camera->transform()->SetPosition({0, 0, -3}); // the near leaf is 97 away now
    renderers[0]->SetEnabled(false);
    RunFrames();
    EXPECT_FALSE(renderers[0]->enabled()) << "in the band nothing is switched";
    EXPECT_EQ(viewer->GetCullerInfo().numCullingTest, 3);
}

TEST_F(TreeCulling, AStillCameraCausesNoPass)
{
    const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(10)});
    RunFrames();
    renderers[0]->SetEnabled(false);
    viewer->Restore();
    renderers[0]->SetEnabled(false);
    RunFrames();
    EXPECT_FALSE(renderers[0]->enabled()) << "no pass, and the leaf keeps its state";
    camera->transform()->SetPosition({0.02F, 0, 0});
    RunFrames();
    EXPECT_TRUE(renderers[0]->enabled());
}

TEST_F(TreeCulling, WithoutDistanceOnlyTheViewDecides)
{
    const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(500), Leaf(-50)});
    viewer->m_cullingDistance = 0;
    RunFrames();
    EXPECT_TRUE(renderers[0]->enabled());
    EXPECT_FALSE(renderers[1]->enabled()) << "behind the camera";
    viewer->SetEnabled(false);
    EXPECT_TRUE(renderers[1]->enabled()) << "disabling puts the recorded state back";
}

TEST_F(TreeCulling, TrianglesComeFromTheDigitsOfTheMeshName)
{
    struct Case {
        std::string_view name;
        int32_t triangles;
    };
    for (const Case& c : {Case{"rock_1a2b0", 120}, Case{"rock", 0}, Case{"lod_99999999999", 2147483647}}) {
        SCOPED_TRACE(c.name);
        const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(10, c.name)});
        EXPECT_EQ(GOU_ABTreeViewer::ParseMeshTriangleCount(*renderers.back()), c.triangles);
        EXPECT_EQ(viewer->RecalculateTriangleCount(), c.triangles) << "the root sums its leaves";
    }
}

} // namespace
