/*
 * Checks nodes that place themselves at a camera, found among their children or searched for by
 * tag and name patterns, and a component that holds a camera's aspect to the screen's. Cameras and
 * nodes are built by two helpers, a frame is run, and the resulting transform or aspect is read. A
 * node's fields must be written before it wakes, so it is built inactive.
 */
#include "engine/core/types/Member.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/CameraSpaceNode.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

using CameraSpaceNodes = Testing::KitTest;

Ref<Camera> MakeCamera(std::string_view name, std::string_view tag, Vector3 position)
{
    const Ref<SceneObject> object = SceneObject::Create(name);
    object->SetTag(tag);
    object->transform()->SetPosition(position);
    return object->AddComponent<Camera>();
}

/// A node on an object of that tag, with these fields, awake.
Ref<SceneObject> MakeNode(std::string_view tag, Value fields)
{
    const Ref<SceneObject> object = SceneObject::Create("node");
    object->SetTag(tag);
    object->SetActive(false);
    Engine::WriteFields(Engine::Instance(*object->AddComponent<CameraSpaceNode>()), fields);
    object->SetActive(true);
    return object;
}

TEST_F(CameraSpaceNodes, FollowTheFirstCameraOfTheirTagThatPassesThePatterns)
{
    // The first camera has another tag and must be passed over. Of the two tagged ones, UICamera
    // was made first and wins unless a pattern rules it out.
    MakeCamera("Other", "Untagged", {9, 9, 9});
    MakeCamera("UICamera", "MainCamera", {5, 0, 0});
    MakeCamera("Main Camera", "MainCamera", {1, 2, -10});
    struct Case {
        std::string search;
        std::string exclude;
        Vector3 followed;
    };
    // Excluding wins over searching: with "UI*" as both patterns no camera is left, and the node
    // stays at the origin.
    for (const Case& c : {Case{"", "", {5, 0, 0}}, Case{"", "UI*", {1, 2, -10}}, Case{"UI*", "UI*", {0, 0, 0}},
                          Case{"Main*", "", {1, 2, -10}}}) {
        SCOPED_TRACE(c.search + " / " + c.exclude);
        const Ref<SceneObject> node = MakeNode(
            "MainCamera",
            Value::Map{{"m_autoSearch", true}, {"m_searchPattern", c.search}, {"m_excludePattern", c.exclude}});
        RunFrames(1);
        EXPECT_EQ(node->transform()->position(), c.followed);
        DestroyNow(node);
    }
}

TEST_F(CameraSpaceNodes, TakeACameraBelowWithoutSearching)
{
    // A decoy with the node's own tag, which a search would find; the camera below the node must
    // be preferred.
    MakeCamera("Main Camera", "Untagged", {7, 7, 7});
    const Ref<SceneObject> node = MakeNode("Untagged", Value::Map{{"m_autoSearch", true}});
    const Ref<Camera> below = MakeCamera("Eye", "Untagged", {});
    below->transform()->SetParent(node->transform());
    // The node takes the camera's world position, which is (1, 0, 0) while the node itself is
    // still at the origin.
    below->transform()->SetLocalPosition({1, 0, 0});
    RunFrames(1);
    EXPECT_EQ(node->transform()->position(), Vector3(1, 0, 0));
}

TEST_F(CameraSpaceNodes, KeepAnOffsetAlongTheTargetsAxesAndItsWorldScale)
{
    // From (3, 0, -10), the offset's 1 along the turned up axis gives -1 in x and its 10 along z
    // brings z to 0, hence (2, 0, 0).
    const Ref<Camera> eye = MakeCamera("Eye", "Eye", {3, 0, -10});
    eye->transform()->SetEulerAngles({0, 0, 90});
    eye->transform()->SetLocalScale({4, 4, 4});
    const Ref<SceneObject> rig = SceneObject::Create("rig");
    rig->transform()->SetLocalScale({2, 2, 2});
    const Ref<SceneObject> node = MakeNode(
        "Eye", Value::Map{{"m_autoSearch", true}, {"m_offset", Value::List{0, 1, 10}}, {"m_followScale", true}});
    node->transform()->SetParent(rig->transform());
    RunFrames(1);

    // A quarter turn about z makes the node's up -x; the offset is in world units, whatever the scales.
    const Vector3 position = node->transform()->position();
    EXPECT_NEAR(position.x, 2, 1e-4f);
    EXPECT_NEAR(position.y, 0, 1e-4f);
    EXPECT_NEAR(position.z, 0, 1e-4f);
    // The camera's scale of 4 under a parent scaled by 2 needs a local scale of 2.
    const Vector3 scale = node->transform()->localScale();
    EXPECT_NEAR(scale.x, 2, 1e-4f) << "the target's world scale over the parent's";
    EXPECT_NEAR(scale.z, 2, 1e-4f);
}

TEST_F(CameraSpaceNodes, TakeTheirPlaceAgainAsTheyAreEnabledBeforeAnyFrame)
{
    const Ref<Camera> eye = MakeCamera("Eye", "Eye", {1, 2, 3});
    const Ref<SceneObject> node = MakeNode("Eye", Value::Map{{"m_autoSearch", true}});
    RunFrames(1);
    ASSERT_EQ(node->transform()->position(), Vector3(1, 2, 3));

    node->SetActive(false);
    // Moved while the node is off, so the node can know the new place only by looking again as it
    // is enabled.
    eye->transform()->SetPosition({4, 5, 6});
    node->SetActive(true);
    EXPECT_EQ(node->transform()->position(), Vector3(4, 5, 6)) << "no frame drawn with it where it was";
}

TEST_F(CameraSpaceNodes, AnAspectFixerGivesItsCameraTheScreensShapeWhereverItDraws)
{
    Engine::Screen::SetSize(800, 400);
    const Ref<Camera> camera = MakeCamera("Main Camera", "MainCamera", {});
    // Half of 800 by the full 400 is a square, so the aspect is 1 until the fixer sets it to 800 /
    // 400 = 2.
    camera->SetRect({0, 0, 0.5f, 1});
    ASSERT_FLOAT_EQ(camera->aspect(), 1) << "its half of the screen is square";
    camera->sceneObject()->AddComponent<CameraAspectAutoFixer>();
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera->aspect(), 2);

    Engine::Screen::SetSize(600, 800);
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f) << "and follows the screen as it turns";
}

} // namespace
