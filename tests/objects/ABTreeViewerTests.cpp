/*
 * Builds small culling trees by hand and checks what a pass of the viewer switches on and off for
 * the main camera. A leaf is shown when it is in view and short of the culling distance, hidden
 * when beyond it, and left as it is in the band between. Renderers are switched for a leaf's own
 * target, whole scene objects for those marked with culling bounds. A pass runs in a frame after
 * the camera has moved, so the tests move it, if only slightly, whenever they need another.
 */
#include "engine/core/math/Bounds.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/data/DataTable.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "objects/utilities/CullingBounds.h"
#include "objects/utilities/GOU_ABTreeViewer.h"
#include "support/kit/KitTest.h"

#include <array>
#include <utility>
#include <vector>

using namespace Engine;
using namespace GOUtility;
using Node = GOU_ABTreeViewer::ABTNode;

namespace {

/// Hands a tree's viewer its data as a loaded object's binder does: the nodes, whether the tree is a static root, the
/// culling distance and the band beyond it.
class TreeBinder final : public OrvenKit::BaseBehaviourBinder {
    ENGINE_TYPE(TreeBinder, OrvenKit::BaseBehaviourBinder);

public:
    void SerializeToTable(OrvenKit::DataTableEx& table) const override
    {
        // The viewer reads these by position, so the indices are the contract between the two.
        table.Set(0, nodes);
        table.Set(1, true);
        table.Set(2, 50.0F);
        table.Set(3, 2.0F);
    }

    std::vector<Node> nodes;
};

ENGINE_REGISTER(TreeBinder) {}

// The camera stays at the origin looking along z unless a test moves it, so a leaf's distance is
// simply its z.
class TreeCulling : public Testing::KitTest {
protected:
    TreeCulling()
    {
        // Nothing hands the camera to the viewer; the tag is all that marks it.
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
        // Kept in the order of creation. A braced list is evaluated from left to right, so
        // renderers[0] belongs to the first leaf of a test.
        renderers.push_back(target->AddComponent<MeshRenderer>());
        Node leaf;
        leaf.target = target->transform();
        // The box is 2 deep, so its centre lies 1 behind the near face: Leaf(94) spans 94 to 96.
        // The target itself stays where it was created; the box is what places the leaf.
        leaf.aabb = Bounds({0, 0, distance + 1}, {2, 2, 2});
        leaf.parent = 0;
        return leaf;
    }

    // Puts a root before the leaves, which then become nodes 1 and 2, the parent index 0 in each
    // leaf pointing at that root. It links two leaves at most, and -1 stands for no second child.
    Ref<GOU_ABTreeViewer> Viewer(std::vector<Node> leaves)
    {
        Node root;
        root.aabb = Bounds({0, 0, 100}, {300, 300, 300});
        root.front = 1;
        root.back = static_cast<int32_t>(leaves.size()) > 1 ? 2 : -1;
        leaves.insert(leaves.begin(), root);
        const Ref<SceneObject> object = SceneObject::Create("tree");
        // Inactive while the nodes are filled in, so the viewer comes to life with its tree
        // already there.
        object->SetActive(false);
        const Ref<GOU_ABTreeViewer> viewer = object->AddComponent<GOU_ABTreeViewer>();
        viewer->m_nodes = std::move(leaves);
        object->SetActive(true);
        return viewer;
    }

    // Created by its initializer before the constructor's body runs, which uses it.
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
    // Switched off by hand, so that a pass which did switch in the band would show.
    renderers[0]->SetEnabled(false);
    RunFrames();
    EXPECT_FALSE(renderers[0]->enabled()) << "in the band nothing is switched";
    // The root and both leaves.
    EXPECT_EQ(viewer->GetCullerInfo().numCullingTest, 3);
}

TEST_F(TreeCulling, ABinderForTheViewerGivesItsNodesAndItsCullingDistanceAndBand)
{
    Node root;
    root.aabb = Bounds({0, 0, 100}, {300, 300, 300});
    root.front = 1;
    root.back = 2;
    const Ref<SceneObject> object = SceneObject::Create("tree");
    object->SetActive(false);
    const Ref<TreeBinder> binder = object->AddComponent<TreeBinder>();
    // Names the class the binder's data is for, as the binder's own type is another.
    binder->m_classOverride = "GOU_ABTreeViewer";
    binder->nodes = {root, Leaf(30), Leaf(60)};
    const Ref<GOU_ABTreeViewer> viewer = object->AddComponent<GOU_ABTreeViewer>();
    // The viewer takes its nodes from the binder once the object is active, so both components
    // have to be on it by then.
    object->SetActive(true);
    RunFrames();
    EXPECT_TRUE(viewer->m_isStaticRoot);
    EXPECT_TRUE(renderers[0]->enabled()) << "nearer than the binder's distance";
    EXPECT_FALSE(renderers[1]->enabled()) << "beyond it and its band";

    // The near leaf lies 60, 49 and then 47 away: hidden, left as it is in the band of 2, and shown again.
    for (const auto& [z, shown] : {std::pair(-30.0F, false), std::pair(-19.0F, false), std::pair(-17.0F, true)}) {
        // Each turn builds on the one before: at 49 the leaf stays hidden because at 60 it was
        // hidden. Shown again means short of 48, the distance of 50 less the band of 2.
        camera->transform()->SetPosition({0, 0, z});
        RunFrames();
        EXPECT_EQ(renderers[0]->enabled(), shown) << "camera at " << z;
    }
    EXPECT_FALSE(renderers[1]->enabled());
}

// A pass counts each node it tests and each in view, and adds up the triangles and renderers of each node it shows:
// the root's triangles are those of its whole tree.
TEST_F(TreeCulling, APassCountsTheNodesInViewAndTheTrianglesAndRenderersItShows)
{
    const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(10, "rock_120"), Leaf(-50, "rock_7")});
    // 120 and 7 from the two mesh names. Counted before the frame, so that the pass has the sums
    // to add up.
    ASSERT_EQ(viewer->RecalculateTriangleCount(), 127);
    RunFrames();
    ASSERT_TRUE(renderers[0]->enabled());
    ASSERT_FALSE(renderers[1]->enabled()) << "behind the camera";
    const GOU_ABTreeViewer::CullerInfo info = viewer->GetCullerInfo();
    EXPECT_EQ(info.numCullingTest, 3);
    // The root and the leaf ahead; the one behind the camera is tested but not in view.
    EXPECT_EQ(info.numVisibleNode, 2);
    // The root gives 127 for the whole tree and the visible leaf adds its own 120 again.
    EXPECT_EQ(info.numTriangle, 127 + 120);
    EXPECT_EQ(info.numDrawCall, 1);
}

TEST_F(TreeCulling, AStillCameraCausesNoPass)
{
    const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(10)});
    RunFrames();
    renderers[0]->SetEnabled(false);
    viewer->Restore();
    // Switched off once more, since Restore may have put the recorded state back.
    renderers[0]->SetEnabled(false);
    RunFrames();
    EXPECT_FALSE(renderers[0]->enabled()) << "no pass, and the leaf keeps its state";
    // A move of 0.02 is enough to cause a pass.
    camera->transform()->SetPosition({0.02F, 0, 0});
    RunFrames();
    EXPECT_TRUE(renderers[0]->enabled());
}

TEST_F(TreeCulling, WithoutDistanceOnlyTheViewDecides)
{
    const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(500), Leaf(-50)});
    // Zero lifts the distance limit, so a leaf at 500 is shown.
    viewer->m_cullingDistance = 0;
    RunFrames();
    EXPECT_TRUE(renderers[0]->enabled());
    EXPECT_FALSE(renderers[1]->enabled()) << "behind the camera";
    viewer->SetEnabled(false);
    EXPECT_TRUE(renderers[1]->enabled()) << "disabling puts the recorded state back";
}

TEST_F(TreeCulling, MarkedObjectsGoToTheDeepestNodeThatHoldsThemAndFollowItsView)
{
    const Ref<SceneObject> level = SceneObject::Create("level");
    const Ref<SceneObject> props = SceneObject::Create("props_Dynamic", level->transform());
    const auto marked = [&](std::string_view name, Vector3 center) {
        const Ref<SceneObject> object = SceneObject::Create(name, props->transform());
        // The bounds are given in world space with a side of 1, and the object itself is not
        // moved.
        object->AddComponent<CullingBounds>()->m_bounds = Bounds(center, {1, 1, 1});
        return object;
    };
    // Spans 10.5 to 11.5 and so fits in the first leaf's box from 10 to 12; far fits in the second
    // in the same way. between and edge are too high at y 3 for either leaf, and outside is beyond
    // even the root.
    const Ref<SceneObject> nearBox = marked("near", {0, 0, 11});
    const Ref<SceneObject> farBox = marked("far", {0, 0, 102});
    const Ref<SceneObject> between = marked("between", {0, 3, 50});
    const Ref<SceneObject> outside = marked("outside", {0, 0, 1000});
    // 102.5 away, less the bias of 5 times the root of its radius: inside the band short of the culling distance.
    const Ref<SceneObject> edge = marked("edge", {0, 3, 103});

    std::vector<Node> nodes = {Node{}, Leaf(10), Leaf(101)};
    nodes[0].aabb = Bounds({0, 0, 100}, {300, 300, 300});
    nodes[0].front = 1;
    nodes[0].back = 2;
    const Ref<SceneObject> tree = SceneObject::Create("tree", level->transform());
    tree->SetActive(false);
    const Ref<GOU_ABTreeViewer> viewer = tree->AddComponent<GOU_ABTreeViewer>();
    viewer->m_nodes = nodes;
    // The marked objects exist by now, so activating the tree can sort them into its nodes before
    // any frame has run.
    tree->SetActive(true);

    const auto held = [&](int32_t node) {
        std::vector<Ref<SceneObject>> objects;
        for (const auto& object : viewer->GetNodeExtraInfo(node).dynamicObjects) {
            objects.push_back(object.sceneObject);
        }
        // Sorted by name, so the comparison does not rest on the order in which a node holds its
        // objects.
        std::ranges::sort(objects, {}, [](const Ref<SceneObject>& object) { return object->name(); });
        return objects;
    };
    EXPECT_EQ(held(1), std::vector{nearBox});
    EXPECT_EQ(held(2), std::vector{farBox});
    EXPECT_EQ(held(0), (std::vector{between, edge, outside})) << "the root keeps what no child holds";

    RunFrames();
    EXPECT_TRUE(nearBox->activeSelf());
    EXPECT_FALSE(farBox->activeSelf()) << "its node is beyond the culling distance";
    EXPECT_TRUE(between->activeSelf());
    EXPECT_FALSE(outside->activeSelf()) << "out of view";
    EXPECT_TRUE(edge->activeSelf()) << "an active object stays on up to the culling distance";

    edge->SetActive(false);
    // Barely changes the distance, but causes the pass that must leave edge off.
    camera->transform()->SetPosition({0.02F, 0, 0});
    RunFrames();
    EXPECT_FALSE(edge->activeSelf()) << "an inactive one comes back only short of the band";
    // Five nearer takes edge out of the band, to where an inactive object is switched on again.
    camera->transform()->SetPosition({0, 0, 5});
    RunFrames();
    EXPECT_TRUE(edge->activeSelf());

    viewer->SetEnabled(false);
    EXPECT_TRUE(farBox->activeSelf() && outside->activeSelf()) << "back as they were found";

    // Removes the marker and not the object; the tidy-up then drops the entry whose marker is
    // gone.
    DestroyNow(nearBox->GetComponent<CullingBounds>());
    viewer->TideNullDynamicObjects();
    EXPECT_TRUE(held(1).empty());
}

TEST_F(TreeCulling, TrianglesComeFromTheDigitsOfTheMeshName)
{
    struct Case {
        std::string_view name;
        int32_t triangles;
    };
    // The digits are read together whatever stands between them, so "rock_1a2b0" gives 120. A name
    // without digits gives 0, and a number too large stops at the greatest 32-bit value.
    for (const Case& c : {Case{"rock_1a2b0", 120}, Case{"rock", 0}, Case{"lod_99999999999", 2147483647}}) {
        SCOPED_TRACE(c.name);
        const Ref<GOU_ABTreeViewer> viewer = Viewer({Leaf(10, c.name)});
        EXPECT_EQ(GOU_ABTreeViewer::ParseMeshTriangleCount(*renderers.back()), c.triangles);
        EXPECT_EQ(viewer->RecalculateTriangleCount(), c.triangles) << "the root sums its leaves";
    }
}

TEST(TreeCullingShapes, ABoxIsInsideOnlyWhollyAndASphereIsCutOnlyWhollyBehindAPlane)
{
    const Vector3 min{0, 0, 0};
    const Vector3 max{2, 1, 2};
    // Reaches from 0 to 1 in height and so touches both faces, which still counts as inside. Half
    // a unit higher it ends at 1.5, above the top at 1.
    EXPECT_TRUE(GOU_ABTreeViewer::Bounds_Contains(min, max, Bounds({1, 0.5F, 1}, {1, 1, 1})));
    EXPECT_FALSE(GOU_ABTreeViewer::Bounds_Contains(min, max, Bounds({1, 1, 1}, {1, 1, 1}))) << "it rises above";

    // A plane through the origin facing up. With a radius of 1, a centre at -0.5 reaches up to 0.5
    // in front of it, while one at -1.5 ends at -0.5, wholly behind.
    const std::array<Plane, 1> ground{Plane({0, 1, 0}, Vector3())};
    EXPECT_TRUE(GOU_ABTreeViewer::TestWithSphere(ground, {0, -0.5F, 0}, 1)) << "half in front";
    EXPECT_FALSE(GOU_ABTreeViewer::TestWithSphere(ground, {0, -1.5F, 0}, 1));
}

} // namespace
