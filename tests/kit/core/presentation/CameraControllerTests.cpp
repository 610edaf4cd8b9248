/*
 * Drives a CameraController through its node tree, follow, orbit, limits, configuration, boundary
 * and terrain avoidance. Most tests place a figure, let the controller jump to it, change one
 * setting and call ManualUpdate with a chosen frame time, so the expected pose can be computed by
 * hand. The pose is read from the camera's world position and from the offset node, which stands
 * at the pivot that the camera orbits. Setters mostly store a wanted value that a later update or
 * reset carries to the camera, so a check on the pose needs one of those calls first.
 */
#include "engine/core/math/Scalar.h"
#include "engine/physics/Colliders.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/data/ConfigFile.h"
#include "kit/core/presentation/CameraController.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/TransformModifiers.h"
#include "support/kit/KitTest.h"

#include <cmath>
#include <string>

namespace OrvenKit {
namespace {

using namespace Engine;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4F)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Joins the direct children's names with spaces, in child order, so one comparison covers names,
// number and order. A node without children gives an empty string.
std::string ChildNames(Ref<Transform> node)
{
    std::string names;
    for (const Ref<Transform> child : node->children()) {
        names += (names.empty() ? "" : " ") + child->sceneObject()->name();
    }
    return names;
}

class CameraControllerTest : public Testing::KitTest {
protected:
    /// A controller that follows a figure standing at `at`, already in place.
    Ref<CameraController> Following(Vector3 at)
    {
        // Kept in the fixture so that a test can move the figure afterwards. A further call makes
        // a new figure and points this member at it.
        target = SceneObject::Create("Figure")->transform();
        target->SetPosition(at);
        const Ref<CameraController> controller = CameraController::CreateSceneCamera();
        controller->m_target = target;
        // The jump is needed because an update would only ease the camera toward the figure, and
        // the expected positions would then depend on the frames run.
        controller->ResetCamera();
        return controller;
    }

    static Vector3 CameraAt(Ref<CameraController> controller) { return controller->camera()->transform()->position(); }

    /// A wall on the terrain's layer whose face stands across the ray, `distance` along it.
    static Ref<SceneObject> WallAcross(Vector3 start, Vector3 direction, float distance)
    {
        const Ref<SceneObject> wall = SceneObject::Create("Wall");
        wall->SetLayer(LayerUtils::Get().Terrain);
        // The box is 1 thick, so its middle goes half a unit further out to put the near face at
        // the distance asked for: 6 gives a middle at 6.5. The direction must have length 1.
        wall->transform()->SetPosition(start + direction * (distance + 0.5F));
        // Turns the box's z axis, its thin side, along the ray, so the 20 by 20 face stands square
        // across it.
        wall->transform()->SetRotation(Quaternion::LookRotation(direction));
        wall->AddComponent<BoxCollider>()->SetSize({20, 20, 1});
        return wall;
    }

    void SetUp() override
    {
        // The layer must have its name before LayerUtils is asked for it. WallAcross relies on the
        // result, since the camera is meant to react to terrain.
        Layers::SetName(10, "Terrain");
        ASSERT_EQ(LayerUtils::Get().Terrain, 10);
    }

    // Null until Following is called; tests that create a controller themselves have no target.
    Ref<Transform> target;
};

TEST_F(CameraControllerTest, BuildsItsNodesOnceAndMakesTheMainPerspectiveCamera)
{
    const Ref<CameraController> controller = CameraController::CreateSceneCamera();
    const Ref<Transform> root = controller->transform();
    EXPECT_EQ(root->sceneObject()->name(), "[CameraController]");
    EXPECT_EQ(ChildNames(root), "Offset CameraNode");
    EXPECT_EQ(ChildNames(root->Find("Offset")), "Orbiter Prediction");
    EXPECT_EQ(ChildNames(root->Find("Offset/Orbiter")), "CameraHome");
    const Ref<Transform> camera = root->Find("CameraNode/Offset_0/Offset_1/Camera");
    ASSERT_TRUE(camera);
    EXPECT_EQ(controller->camera(), camera->sceneObject()->GetComponent<Camera>());
    EXPECT_EQ(controller->cameraOffsetNodes().size(), 2);

    EXPECT_EQ(Camera::main(), controller->camera());
    EXPECT_FALSE(controller->camera()->orthographic());
    EXPECT_EQ(controller->camera()->clearMode(), ClearMode::Color);
    EXPECT_EQ(controller->camera()->backgroundColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(controller->camera()->cullingMask(), static_cast<uint32_t>(LayerUtils::Get().MainCameraCullingMask));

    // A copy finds the nodes that it brings along instead of making more.
    const Ref<CameraController> copy = Clone(controller->sceneObject())->GetComponent<CameraController>();
    ASSERT_TRUE(copy);
    const Ref<Transform> copiedCamera = copy->transform()->Find("CameraNode/Offset_0/Offset_1/Camera");
    EXPECT_EQ(ChildNames(copy->transform()), "Offset CameraNode");
    // The copy's references must point into its own tree. Had they been copied as they were, the
    // copy would move the first controller's camera.
    EXPECT_EQ(copy->camera(), copiedCamera->sceneObject()->GetComponent<Camera>());
    ASSERT_EQ(copy->cameraOffsetNodes().size(), 2);
    EXPECT_EQ(copy->cameraOffsetNodes()[1].node, copy->transform()->Find("CameraNode/Offset_0/Offset_1"));
}

TEST_F(CameraControllerTest, LendsItsTwoOffsetNodesAndTakesThemBackCleared)
{
    const Ref<CameraController> controller = CameraController::CreateSceneCamera();
    Ref<Object> shaker = SceneObject::Create("shaker");
    Ref<Object> recoil = SceneObject::Create("recoil");
    Ref<Object> third = SceneObject::Create("third");
    Ref<Transform> shakerNode = controller->AllocCameraOffsetNode(shaker);
    EXPECT_EQ(shakerNode->sceneObject()->name(), "Offset_0");
    EXPECT_EQ(controller->AllocCameraOffsetNode(recoil)->sceneObject()->name(), "Offset_1");
    // Both nodes are lent out, so a third borrower gets null and has to cope with it.
    EXPECT_FALSE(controller->AllocCameraOffsetNode(third));
    Ref<Transform> none;
    // Giving back without having borrowed fails and leaves the caller's reference untouched,
    // unlike the successful return further down, which clears both references.
    EXPECT_FALSE(controller->FreeAllocCameraOffsetNode(third, none));
    EXPECT_TRUE(third);

    // The boundary finds no node to borrow, and does without.
    controller->SetEnableBoundary(true);
    controller->SetEnableBoundary(false);

    // Moves the node off zero so that the reset on its return can be seen. Otherwise the next
    // borrower would inherit the shift.
    shakerNode->SetLocalPosition({0.3F, 0, 0});
    EXPECT_TRUE(controller->FreeAllocCameraOffsetNode(shaker, shakerNode));
    EXPECT_FALSE(shaker);
    EXPECT_FALSE(shakerNode);
    EXPECT_EQ(controller->cameraOffsetNodes()[0].node->localPosition(), Vector3::Zero());
    EXPECT_EQ(controller->AllocCameraOffsetNode(third), controller->cameraOffsetNodes()[0].node);

    // A destroyed borrower's node is free again.
    Destroy(recoil);
    // The destruction takes effect as the frame runs, and only then does the node count as free.
    RunFrames(1);
    // The third object already holds the first node and still gets the second: a borrower isn't
    // limited to one node, and asking again doesn't return the one it has.
    EXPECT_EQ(controller->AllocCameraOffsetNode(third), controller->cameraOffsetNodes()[1].node);
}

TEST_F(CameraControllerTest, WithoutATargetNothingMoves)
{
    const Ref<CameraController> controller = CameraController::CreateSceneCamera();
    // A place that no default would give, so any pull by the follow would show up in the later
    // comparison.
    controller->offsetNode()->SetPosition({1, 2, 3});
    const Vector3 camera = CameraAt(controller);
    RunFrames(3);
    controller->ManualUpdate(0.1F);
    EXPECT_EQ(controller->offsetNode()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(CameraAt(controller), camera);
    EXPECT_GE(CameraController::GetDeltaFrameTime(), 0.0001F);
}

TEST_F(CameraControllerTest, AResetJumpsToTheOrbitWithThePitchEasedByTheDistance)
{
    // From the middle distance on the pitch is the one asked for. Closer in it eases toward the minimum: at 6, a
    // quarter of the way in squared, 16 + 29 * 0.25 * 0.25 * 2.5 = 20.53125.
    for (const auto& [distance, pitch] : {std::pair{10.0F, 45.0F}, {6.0F, 20.53125F}}) {
        SCOPED_TRACE(distance);
        const Ref<CameraController> controller = Following({2, 0, 3});
        controller->SetDestDistance(distance, 0);
        // Following has already placed the camera at the default distance, so a second reset is
        // needed to apply the new one without easing.
        controller->ResetCamera();
        EXPECT_NEAR(controller->camera()->transform()->eulerAngles().x, pitch, 1e-3);
        const float radians = pitch * Math::kDegToRad;
        // The pivot is the figure plus the default height of 1, and at yaw 0 the camera stands
        // behind it on the negative z side. At 10 units and 45 degrees that is 7.071 up and 7.071
        // back: (2, 8.071, -4.071).
        ExpectNear(CameraAt(controller), {2, 1 + distance * std::sin(radians), 3 - distance * std::cos(radians)});
        ExpectNear(controller->offsetNode()->position(), {2, 1, 3});
    }
    EXPECT_FLOAT_EQ(CameraController::EasyInOut(0.5F, 10, 20), 15);
}

TEST_F(CameraControllerTest, WithTheMiddleDistanceOnTheMinimumTheCameraTakesTheFullPitchEvenAtTheMinimum)
{
    // The share of the way to the middle is 0 / 0 there: the camera counts as past the middle, not as nowhere.
    const Ref<CameraController> controller = Following({2, 0, 3});
    // The arguments are the minimum, the middle and the maximum distance; here the first two
    // coincide.
    controller->SetOrbitDistanceParams(5, 5, 20);
    controller->SetDestDistance(5, 0);
    controller->ResetCamera();
    EXPECT_NEAR(controller->camera()->transform()->eulerAngles().x, 45, 1e-3);
    const float radians = 45 * Math::kDegToRad;
    ExpectNear(CameraAt(controller), {2, 1 + 5 * std::sin(radians), 3 - 5 * std::cos(radians)});
}

TEST_F(CameraControllerTest, TheFollowTakesTheRawFrameTimeForSevenFramesAndThenTheMeanOfEight)
{
    // Still frames of 0.1 s, then the figure steps aside in a frame of 0.9 s.
    for (const auto& [stillFrames, followedTime] : {std::pair{6, 0.9F}, {7, (7 * 0.1F + 0.9F) / 8}}) {
        // With six still frames the long one is the seventh and counts raw, as 0.9. With seven it
        // is the eighth, and the mean is (0.7 + 0.9) / 8 = 0.2.
        SCOPED_TRACE(stillFrames);
        const Ref<CameraController> controller = Following({0, 0, 0});
        for (int frame = 0; frame < stillFrames; ++frame) {
            controller->ManualUpdate(0.1F);
        }
        // The still frames only fill the frame time history. The node hasn't moved, so the whole
        // step measured below comes from the last frame.
        ExpectNear(controller->offsetNode()->position(), {0, 1, 0});
        target->SetPosition({1, 0, 0});
        controller->ManualUpdate(0.9F);
        // Starts at zero because the controller has stood still, so a single SmoothDamp call with
        // the right frame time reproduces its step.
        Vector3 velocity;
        const Vector3 expected = SmoothDamp(Vector3(0, 1, 0), Vector3(1, 1, 0), velocity,
                                            CameraController::KDefaultSmoothMoveTime, 20, followedTime);
        ExpectNear(controller->offsetNode()->position(), expected, 1e-5F);
    }
}

TEST_F(CameraControllerTest, AParentsMovementIsFollowedAtOnceAndWithoutDampingTheTargetItself)
{
    const Ref<Transform> cart = SceneObject::Create("Cart")->transform();
    const Ref<CameraController> controller = Following({0, 0, 0});
    target->SetParent(cart);
    target->SetLocalPosition({1, 0, 0});
    // Ten seconds in all, long enough for the damped follow to settle on the figure before the
    // cart moves.
    for (int frame = 0; frame < 100; ++frame) {
        controller->ManualUpdate(0.1F);
    }
    ExpectNear(controller->offsetNode()->position(), {1, 1, 0});
    // The node goes from x = 1 to 6 in a single update: the cart's 5 units are added whole, while
    // a step by the figure itself would be damped.
    cart->SetPosition({5, 0, 0});
    controller->ManualUpdate(0.1F);
    ExpectNear(controller->offsetNode()->position(), {6, 1, 0});

    // Without damping the node takes the figure's own position at once, 5 + 2 = 7, and the height
    // of 1 is no longer added.
    controller->m_enableDamp = false;
    target->SetLocalPosition({2, 0, 0});
    controller->ManualUpdate(0.1F);
    ExpectNear(controller->offsetNode()->position(), {7, 0, 0});
    // With this off too, the node lands on the cart's position, and the figure's local 2 doesn't
    // count.
    controller->m_enableTargetFix = false;
    controller->ManualUpdate(0.1F);
    ExpectNear(controller->offsetNode()->position(), {5, 0, 0});
}

TEST_F(CameraControllerTest, SettersKeepTheirLimits)
{
    const Ref<CameraController> controller = CameraController::CreateSceneCamera();
    // A height of 0.2 is raised to 0.6, while 2 is kept. The distance held from a hit follows the
    // height: 0.3 at 0.6 and 0.5 at 2.
    for (const auto& [asked, height, hitDistance] : {std::tuple{0.2F, 0.6F, 0.3F}, {2.0F, 2.0F, 0.5F}}) {
        controller->SetTargetOffsetY(asked, -1);
        EXPECT_FLOAT_EQ(controller->targetOffsetY(), height);
        EXPECT_FLOAT_EQ(controller->raycastHitDistanceError(), hitDistance);
    }

    // The minimum and maximum come in reversed and are put in order, 5 to 30, so the 2 asked for
    // next is raised to 5.
    controller->SetOrbitDistanceParams(30, 50, 5);
    controller->SetDestDistance(2, 0.5F);
    EXPECT_EQ(controller->orbitDistance(), 5);
    EXPECT_EQ(controller->realOrbitDistance(), 2) << "the real distance keeps only the maximum";
    EXPECT_EQ(controller->curSmoothMoveTime(), 0.5F);
    // The pitch is held to its maximum of 70. A negative time sets none of its own, so the default
    // stays in force.
    controller->SetDestPitch(90, -1);
    EXPECT_EQ(controller->pitch(), 70);
    EXPECT_EQ(controller->curSmoothRotatePitchTime(), CameraController::KDefaultSmoothRotateTime);

    struct Case {
        Vector3 min, max, pos, restricted;
    };
    // In these cases a minimum at the origin or a rectangle without depth in z means no
    // restriction. Otherwise x and z are clamped and y passes through: (7, 3, -9) within -5 to 5
    // becomes (5, 3, -5).
    for (const Case& c :
         {Case{{0, 0, 0}, {10, 0, 10}, {20, 1, 20}, {20, 1, 20}},
          Case{{0, 0, 0.5F}, {0.5F, 0, 0.5F}, {20, 1, 20}, {20, 1, 20}},
          Case{{-5, 0, -5}, {5, 0, 5}, {7, 3, -9}, {5, 3, -5}}, Case{{1, 0, 1}, {2, 0, 1}, {20, 1, 20}, {20, 1, 20}},
          Case{{1, 0, 1}, {2, 0, 1.5F}, {20, 1, 20}, {2, 1, 1.5F}}}) {
        controller->SetMinBound(c.min);
        controller->SetMaxBound(c.max);
        EXPECT_EQ(controller->RestrictPosition(c.pos), c.restricted);
    }
}

TEST_F(CameraControllerTest, IsometricModeHoldsItsDistanceAndTurnsAtOnce)
{
    const Ref<CameraController> controller = Following({0, 0, 0});
    // Switched on first so that the isometric mode can be seen to switch it off.
    controller->Set3DCamera(true);
    controller->SetISOMode(true, 12);
    EXPECT_FALSE(controller->is3DCamera());
    // The 30 is remembered but not applied while the mode holds 12. The yaw ignores its smoothing
    // time of 1 and arrives within one update of 0.1.
    controller->SetDestDistance(30, 0);
    controller->SetDestYaw(90, 1);
    controller->ManualUpdate(0.1F);
    EXPECT_EQ(controller->curYaw(), 90);
    EXPECT_NEAR(Length(CameraAt(controller) - controller->offsetNode()->position()), 12, 1e-4);
    // Leaving the mode brings back the remembered distance at once, with no update in between.
    controller->SetISOMode(false, 0);
    EXPECT_EQ(controller->curOrbitDistance(), 30);
}

TEST_F(CameraControllerTest, AnEnabledOutputModifierPlacesTheCameraInstead)
{
    const Ref<CameraController> controller = Following({0, 0, 0});
    const Ref<Transform> fixed = SceneObject::Create("Fixed")->transform();
    fixed->SetPosition({4, 5, 6});
    const Ref<TransformModifier_Simple> modifier = controller->sceneObject()->AddComponent<TransformModifier_Simple>();
    modifier->m_constantSource = fixed;
    controller->ManualUpdate(0.1F);
    EXPECT_NE(CameraAt(controller), Vector3(4, 5, 6)) << "the list was made at the first output, before the modifier";

    // Has the list of modifiers gathered again, so the one added after the first output is found.
    controller->SetAutoUpdateOutputModifier(true);
    controller->ManualUpdate(0.1F);
    EXPECT_EQ(CameraAt(controller), Vector3(4, 5, 6));
    // A disabled modifier stays on the object but is passed over, and the camera returns to its
    // orbit: 10 units at 45 degrees from the pivot at height 1.
    modifier->SetEnabled(false);
    controller->ManualUpdate(0.1F);
    ExpectNear(CameraAt(controller), {0, 1 + 10 * std::sqrt(0.5F), -10 * std::sqrt(0.5F)});

    // A destroyed modifier must not be used through a list gathered earlier; the orbit pose has to
    // hold after it is gone.
    Destroy(modifier);
    RunFrames(1);
    controller->ManualUpdate(0.1F);
    ExpectNear(CameraAt(controller), {0, 1 + 10 * std::sqrt(0.5F), -10 * std::sqrt(0.5F)});
}

TEST_F(CameraControllerTest, TheBoundaryShiftsItsOffsetNodeUntilPaused)
{
    // Pitched 60 degrees down at 10 units, the camera's view reaches 9.237604 above the middle of a rectangle 14 high
    // whose middle lies 6 units behind the figure; the camera steps back 3.875644 to bring it to the top edge.
    const Ref<CameraController> controller = Following({0, 0, 6});
    // Field of view, aspect and pitch must match the boundary data given below, because the
    // expected shift is worked out from that same view.
    controller->camera()->SetFieldOfView(60);
    controller->camera()->SetAspect(1);
    controller->SetDestPitch(60, 0);
    controller->ResetCamera();
    // Enabled before it has any data, the boundary changes nothing: the camera stands at 1 +
    // 8.660254 up and 6 - 5 = 1 in z.
    controller->SetEnableBoundary(true);
    controller->ManualUpdate(0.1F);
    ExpectNear(CameraAt(controller), {0, 9.660254F, 1});

    // The rectangle lies at height 1, level with the pivot, so the camera is 8.660254 above its
    // plane.
    controller->SetupBoundaryData(
        {.origin = {0, 1, 0}, .width = 20, .height = 14, .pitch = 60, .fov = 60, .aspect = 1, .near = 1});
    controller->ManualUpdate(0.1F);
    ExpectNear(CameraAt(controller), {0, 9.660254F, -2.875644F});
    // Nobody else has borrowed a node, so the boundary holds the first one. The shift lives in
    // that node's local position, which is why the expected world position is converted into its
    // parent's space.
    const Ref<Transform> borrowed = controller->cameraOffsetNodes()[0].node;
    ExpectNear(borrowed->localPosition(), borrowed->parent()->InverseTransformPoint({0, 9.660254F, -2.875644F}));

    // Pausing clears the shift at once, before any update, but the node stays borrowed until the
    // boundary is switched off.
    controller->SetPauseBoundary(true);
    EXPECT_EQ(borrowed->localPosition(), Vector3::Zero());
    controller->ManualUpdate(0.1F);
    ExpectNear(CameraAt(controller), {0, 9.660254F, 1});

    controller->SetEnableBoundary(false);
    EXPECT_FALSE(controller->cameraOffsetNodes()[0].user);
}

TEST_F(CameraControllerTest, TheConfigurationSetsTheOrbitAndANewDefaultHeight)
{
    // Writes a configuration with the given yaw and distances and loads it. The file name is the
    // same for each call, so a later call overwrites the earlier file; the returned object has
    // already loaded its values.
    const auto configured = [this](float yaw, float minDistance, float maxDistance) {
        ConfigFile config;
        const std::string xml = R"(<config><node nodeType="childNode" name="Root">
            <node nodeType="childNode" name="Camera"><node nodeType="childNode" name="DefaultCamera">
            <properties nodeType="nodeProperty">
                <property name="followDistance" type="float" value="30"/>
                <property name="followMinDistance" type="float" value=")" +
                                std::to_string(minDistance) + R"("/>
                <property name="followMaxDistance" type="float" value=")" +
                                std::to_string(maxDistance) + R"("/>
                <property name="targetOffsetY" type="float" value="0.4"/>
                <property name="curPitch" type="float" value="33"/>
                <property name="yaw" type="float" value=")" +
                                std::to_string(yaw) + R"("/>
                <property name="fov" type="float" value="40"/>
                <property name="followMinPitch" type="float" value="10"/>
                <property name="followMaxPitch" type="float" value="80"/>
            </properties></node></node></node></config>)";
        EXPECT_TRUE(config.LoadFromXml(folder.Write("Config.xml", xml)));
        return config;
    };

    // An asked yaw of 0 means the configured one, brought into the range of one turn: -30 becomes
    // 330 and 725 becomes 725 - 720 = 5. Any other asked yaw wins, as 90 does over 725.
    for (const auto& [configuredYaw, askedYaw, yaw] : {std::tuple{-30.0F, 0.0F, 330.0F}, {725, 0, 5}, {725, 90, 90}}) {
        SCOPED_TRACE(configuredYaw);
        // The minimum and maximum are passed the wrong way round on purpose for the check that
        // they come out as 20 and 50.
        ConfigFile config = configured(configuredYaw, 50, 20);
        const Ref<CameraController> controller = CameraController::CreateSceneCamera();
        EXPECT_FALSE(controller->InitialFromConfig(&config, 0, askedYaw, 0));
        EXPECT_NEAR(controller->yaw(), yaw, 1e-3);
        EXPECT_EQ(controller->curSmoothRotateYawTime(), 0);
        EXPECT_EQ(controller->minOrbitDistance(), 20);
        EXPECT_EQ(controller->maxOrbitDistance(), 50);
        EXPECT_FLOAT_EQ(controller->targetOffsetY(), 0.4F) << "as configured, below the setter's minimum";
        EXPECT_EQ(controller->raycastHitDistanceError(), CameraController::KRaycastHitDistanceError);
        // The configured pitch is only where the camera starts; the pitch it eases toward keeps
        // its default of 45.
        EXPECT_EQ(controller->curPitch(), 33);
        EXPECT_EQ(controller->pitch(), 45);
        EXPECT_EQ(controller->camera()->fieldOfView(), 40);
        EXPECT_EQ(controller->minPitch(), 10);
        EXPECT_EQ(controller->maxPitch(), 80);
        EXPECT_EQ(config.currentPath(), "");
    }
    // The configured height also becomes the shared default: a controller created afterwards,
    // without any configuration, starts with it.
    EXPECT_FLOAT_EQ(CameraController::CreateSceneCamera()->targetOffsetY(), 0.4F);

    // A pitch and a distance that are asked for win over the configured ones.
    ConfigFile config = configured(0, 5, 40);
    const Ref<CameraController> controller = CameraController::CreateSceneCamera();
    controller->InitialFromConfig(&config, 50, 0, 12);
    EXPECT_EQ(controller->pitch(), 50);
    EXPECT_EQ(controller->curPitch(), 0) << "the configured one is taken only when none is asked for";
    EXPECT_EQ(controller->orbitDistance(), 12);

    // A null configuration is reported once in the log, and the call returns normally.
    controller->InitialFromConfig(nullptr, 0, 0, 0);
    EXPECT_EQ(log.Take("Global config has not been loaded yet."), 1);
}

TEST_F(CameraControllerTest, ASetConfigChangesOnlyWhatIsSet)
{
    const Ref<CameraController> controller = CameraController::CreateSceneCamera();
    // An empty config leaves the default distance and pitch alone, so unset fields aren't read as
    // zeros.
    controller->SetConfig({});
    EXPECT_EQ(controller->orbitDistance(), 10);
    EXPECT_EQ(controller->pitch(), 45);

    // Both pairs of limits come in reversed and are put in order before the values are held to
    // them: the pitch of 10 rises to 20 within 20 to 40, and the distance of 12 fits 5 to 30.
    controller->SetConfig({.minOrbitDistance = 30,
                           .maxOrbitDistance = 5,
                           .minPitch = 40,
                           .maxPitch = 20,
                           .fov = 50,
                           .offsetY = 0.2F,
                           .pitch = 10,
                           .yaw = 400,
                           .distance = 12});
    EXPECT_EQ(controller->minOrbitDistance(), 5);
    EXPECT_EQ(controller->maxOrbitDistance(), 30);
    EXPECT_EQ(controller->orbitDistance(), 12);
    EXPECT_EQ(controller->minPitch(), 20);
    EXPECT_EQ(controller->maxPitch(), 40);
    EXPECT_EQ(controller->pitch(), 20);
    // Kept as given, not brought into one turn as InitialFromConfig does.
    EXPECT_EQ(controller->yaw(), 400);
    EXPECT_EQ(controller->camera()->fieldOfView(), 50);
    // The controller's own height is raised to the setter's minimum, while the shared default
    // takes the 0.2 as it was given.
    EXPECT_FLOAT_EQ(controller->targetOffsetY(), 0.6F);
    EXPECT_FLOAT_EQ(CameraController::KDefaultTargetOffsetY(), 0.2F);
}

TEST_F(CameraControllerTest, A3DCameraComesInFrontOfTerrainThatHidesTheFigureAndGoesBackOutOnceItIsClear)
{
    // The camera stops half a unit in front of the wall, 6 - 0.5 = 5.5. For a wall at 0.3 that
    // would be negative, so the distance ends at 0.
    for (const auto& [wallDistance, realDistance] : {std::pair{6.0F, 5.5F}, {0.3F, 0.0F}}) {
        SCOPED_TRACE(wallDistance);
        const Ref<CameraController> controller = Following({0, 0, 0});
        controller->Set3DCamera(true);
        // The camera's ray runs from the pivot to a little below the camera.
        const Vector3 pivot(0, 1, 0);
        // Normalized because WallAcross multiplies it by the distance. The end of the ray lies 0.4
        // below the camera, so aiming at the camera itself would tilt the wall slightly off the
        // ray.
        const Vector3 direction = Normalized(CameraAt(controller) - Vector3(0, 0.4F, 0) - pivot);
        const Ref<SceneObject> wall = WallAcross(pivot, direction, wallDistance);
        controller->ManualUpdate(0.1F);
        EXPECT_NEAR(controller->realOrbitDistance(), realDistance, 1e-4);
        EXPECT_EQ(controller->curSmoothMoveTime(), 0.01F);
        EXPECT_EQ(controller->curSmoothRotatePitchTime(), CameraController::KRaycastHitPitchTime);

        // Removed at once, so that the very next update casts its ray through clear space and
        // takes the full distance again.
        DestroyNow(wall);
        controller->ManualUpdate(0.1F);
        EXPECT_EQ(controller->realOrbitDistance(), 10);
    }
}

TEST_F(CameraControllerTest, A3DCameraLowersItsPitchByASmallStepWhileTheLowerPoseWouldRunIntoTerrain)
{
    const Ref<CameraController> controller = Following({0, 0, 0});
    controller->Set3DCamera(true);
    const Vector3 pivot(0, 1, 0);
    const float lowered = 35 * Math::kDegToRad;
    // Across the way to where the camera would stand, a little below it, at 35 degrees.
    const Vector3 lowerPose = pivot + Vector3(0, std::sin(lowered), -std::cos(lowered)) * 10 - Vector3(0, 0.4F, 0);
    const Ref<SceneObject> wall = WallAcross(pivot, Normalized(lowerPose - pivot), 7);
    // Shrinks the face from 20 to 1 unit, so it blocks the way at 35 degrees but not at 45: at 7
    // units out the two rays are about 1.2 apart, more than half the wall's width. The thickness
    // stays at 1.
    wall->transform()->SetLocalScale({0.05F, 0.05F, 1});

    struct Case {
        float asked, smoothTime, pitch, smoothTimeInForce;
    };
    // Blocked, a request for 35 lowers the pitch only by 0.23, to 44.77, and a smoothing time of 0
    // becomes 0.02 while 0.3 is kept. The 44.8 is nearer than one such step and is taken as asked,
    // and raising to 50 isn't held back.
    for (const Case& c : {Case{35, 0, 44.77F, 0.02F}, Case{35, 0.3F, 44.77F, 0.3F}, Case{44.8F, 0.3F, 44.8F, 0.3F},
                          Case{50, 0, 50, 0}}) {
        SCOPED_TRACE(c.asked);
        // Brings the pitch back to 45 before the next case; going up isn't held back by the wall.
        controller->SetDestPitch(45, 0);
        controller->SetDestPitch(c.asked, c.smoothTime);
        EXPECT_NEAR(controller->pitch(), c.pitch, 1e-4);
        EXPECT_EQ(controller->curSmoothRotatePitchTime(), c.smoothTimeInForce);
    }
    DestroyNow(wall);
    // The same request that was cut short before now goes through whole, which shows that the wall
    // was the cause.
    controller->SetDestPitch(35, 0);
    EXPECT_EQ(controller->pitch(), 35);
}

TEST_F(CameraControllerTest, ManualModeSwitchesTheLateUpdateOff)
{
    const Ref<CameraController> controller = Following({0, 0, 0});
    controller->SetDestYaw(90, 0.1F);
    RunFrames(2);
    EXPECT_GT(controller->curYaw(), 0) << "it moves by itself";
    // The flag alone doesn't stop anything: the controller sees it in its next frame and then
    // disables itself, so a frame has to run first.
    controller->m_manualUpdate = true;
    RunFrames(1);
    EXPECT_FALSE(controller->enabled());
    // Read only after the component is disabled, so no movement from its last own frame can blur
    // the comparison.
    const float yaw = controller->curYaw();
    RunFrames(2);
    EXPECT_EQ(controller->curYaw(), yaw);
    // Works on the disabled component as well; in this mode it is what moves the camera.
    controller->ManualUpdate(0.1F);
    EXPECT_GT(controller->curYaw(), yaw);
}

} // namespace
} // namespace OrvenKit
