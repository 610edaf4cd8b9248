/*
 * Checks the anchor that keeps a home transform at an offset in the camera's view space, the
 * modifier that overrides an anchor's settings, and the locker that holds parts of a local pose.
 * Overrides are stacked by owner and priority, and the current one is written into the anchor's
 * own fields, which is where the tests read it. Most tests prepare an object while it is inactive
 * and then activate it, because the components act on their fields at that moment. Changes that
 * take effect over time need frames to run before they are read.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_LocalViewSpaceAnchor.h"
#include "support/kit/KitTest.h"

#include <string_view>

using namespace Engine;
using namespace GOUtility;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4F);
    EXPECT_NEAR(actual.y, expected.y, 1e-4F);
    EXPECT_NEAR(actual.z, expected.z, 1e-4F);
}

class Anchors : public Testing::KitTest {
protected:
    Anchors()
    {
        const Ref<SceneObject> camera = SceneObject::Create("camera");
        // The tag makes this the camera that Camera::main() returns, which later tests turn or
        // mask.
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
    }

    static Ref<GOU_LocalViewSpaceAnchor> Anchor(Vector3 viewOffset = {1, 2, 4})
    {
        const Ref<SceneObject> object = SceneObject::Create("anchor");
        // Kept inactive while the offset is set, so that home is first placed from this offset and
        // not from the default one.
        object->SetActive(false);
        const Ref<GOU_LocalViewSpaceAnchor> anchor = object->AddComponent<GOU_LocalViewSpaceAnchor>();
        anchor->m_anchorViewOffset = viewOffset;
        object->SetActive(true);
        return anchor;
    }

    // These overrides all share the view offset {0, 0, 3}, so a test that has to tell two of them
    // apart changes the offset of one.
    static GOU_LocalViewSpaceAnchor::Settings Override(int32_t priority)
    {
        return {{0, 5, 0}, {0, 0, 3}, 2, nullptr, nullptr, priority};
    }
};

TEST_F(Anchors, HomeSitsAtTheViewOffsetAndFacesTheAimPoint)
{
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor();
    // The anchor stands at the origin and aims 1 above itself. With the offset {1, 2, 4} home
    // comes to (0 + 1, 1 + 2, 0 - 4) = (1, 3, -4).
    const Vector3 aim{0, 1, 0};
    // The camera looks along +z, and its view space along -z.
    ExpectNear(anchor->home()->position(), aim + Vector3{1, 2, -4});
    ExpectNear(anchor->home()->forward(), Normalized(aim - anchor->home()->position()));

    // Without an offset home falls on the aim point itself, which leaves no direction to face, so
    // only the position is checked.
    const Ref<GOU_LocalViewSpaceAnchor> flat = Anchor({0, 0, 0});
    ExpectNear(flat->home()->position(), aim);
}

TEST_F(Anchors, OverridesStackByPriorityAndGoBackToTheAuthored)
{
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor();
    const Ref<SceneObject> first = SceneObject::Create("first");
    const Ref<SceneObject> second = SceneObject::Create("second");
    EXPECT_TRUE(anchor->Push(first, Override(1)));
    EXPECT_FALSE(anchor->Push(second, Override(2))) << "a higher number loses";
    // An equal priority is enough to take over, so of two equal overrides the later one wins.
    EXPECT_TRUE(anchor->Push(second, Override(1)));
    EXPECT_TRUE(anchor->IsCurrent(second));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{0, 0, 3}));

    GOU_LocalViewSpaceAnchor::Settings replaced = Override(1);
    replaced.anchorViewOffset = {9, 9, 9};
    replaced.owner = first;
    // Pushing again for the same owner replaces its settings where they lie. The call succeeds,
    // yet the second owner stays on top and its offset stays in force.
    EXPECT_TRUE(anchor->Push(first, replaced));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{0, 0, 3})) << "replaced below the top";

    DestroyNow(second);
    // The override of a destroyed owner is cleared by the anchor's update, so a frame has to run
    // before the first owner is current again.
    RunFrames();
    EXPECT_TRUE(anchor->IsCurrent(first)) << "a gone owner's override goes at the next update";
    EXPECT_TRUE(anchor->Pop(first));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{1, 2, 4}));
    // No test helper sets the speed, so 5 is the anchor's own value coming back after the override
    // is gone.
    EXPECT_EQ(anchor->m_smoothSpeed, 5);
}

TEST_F(Anchors, APoseLockerHoldsOnlyThePosition)
{
    const Ref<SceneObject> object = SceneObject::Create("locked");
    object->AddComponent<GOU_LocalPoseLocker>();
    // Position, rotation and scale are all moved off their neutral values, so that it shows which
    // of them the locker resets by default.
    object->transform()->SetLocalPlacement({1, 2, 3}, Quaternion::Euler({0, 30, 0}), {2, 2, 2});
    RunFrames();
    EXPECT_EQ(object->transform()->localPosition(), Vector3());
    EXPECT_EQ(object->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 30, 1e-3F);
}

TEST_F(Anchors, APopShowsTheOverrideBelowUnlessItsOwnerIsGoneAndASpeedOfNothingTakesTheAnchors)
{
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor();
    const Ref<SceneObject> low = SceneObject::Create("low");
    const Ref<SceneObject> high = SceneObject::Create("high");
    GOU_LocalViewSpaceAnchor::Settings still = Override(2);
    still.smoothSpeed = 0;
    ASSERT_TRUE(anchor->Push(low, still));
    EXPECT_EQ(anchor->m_smoothSpeed, 5) << "an override without a speed takes the anchor's";
    GOU_LocalViewSpaceAnchor::Settings near = Override(1);
    // The lower number places this override above the first one, and its different offset shows
    // which of the two is in force.
    near.anchorViewOffset = {0, 0, 1};
    ASSERT_TRUE(anchor->Push(high, near));
    EXPECT_TRUE(anchor->Pop(high));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{0, 0, 3})) << "the one below shows again";

    ASSERT_TRUE(anchor->Push(high, near));
    DestroyNow(high);
    // No frame has run since the owner was destroyed, so its override still lies on the stack. The
    // pop must drop it as well, or the anchor would go on showing {0, 0, 1}.
    EXPECT_TRUE(anchor->Pop(low));
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{1, 2, 4})) << "a gone owner's override is dropped with it";
}

TEST_F(Anchors, AnAnchorTakesACameraOfItsLayersThatCarriesNoOtherTag)
{
    // The main camera now shares no layer with the anchor's mask of 2, so the anchor has to look
    // for another camera.
    Camera::main()->SetCullingMask(1U);
    const auto camera = [](std::string_view tag, float turn) {
        const Ref<Camera> made = SceneObject::Create("other camera")->AddComponent<Camera>();
        made->SetCullingMask(2U);
        made->sceneObject()->SetTag(tag);
        made->transform()->SetEulerAngles({0, turn, 0});
        return made;
    };
    // This camera matches the mask but carries a tag of its own. It is turned by 90 degrees so
    // that choosing it would bring home to (-2, 1, 0) instead.
    camera("Player", 90);
    camera(SceneObject::kUntagged, 0);
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor({0, 0, 2});
    anchor->m_cameraCullingMask = 2;
    // Home moves toward its place gradually, so it gets time to settle before the comparison.
    RunSeconds(3);
    ExpectNear(anchor->home()->position(), Vector3{0, 1, -2});
}

TEST_F(Anchors, APoseLockerLocksInTheUpdateOrTheLateUpdateItIsToldAndInNeitherLocksNothing)
{
    struct Case {
        bool inUpdate, inLateUpdate, locks;
    };
    // The last case switches both updates off and shows that nothing else in the locker resets the
    // position.
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.inUpdate << c.inLateUpdate);
        const Ref<SceneObject> object = SceneObject::Create("locked");
        const Ref<GOU_LocalPoseLocker> locker = object->AddComponent<GOU_LocalPoseLocker>();
        locker->m_runInUpdate = c.inUpdate;
        locker->m_runInLateUpdate = c.inLateUpdate;
        object->transform()->SetLocalPosition({1, 2, 3});
        RunFrames();
        EXPECT_EQ(object->transform()->localPosition(), c.locks ? Vector3() : Vector3(1, 2, 3));
    }
}

TEST_F(Anchors, APoseLockerPutsALockedScaleBackToOne)
{
    const Ref<SceneObject> object = SceneObject::Create("locked");
    // Naming only the x scale replaces the default lock, so the position stays free, and y and z
    // keep their 3 and 4.
    object->AddComponent<GOU_LocalPoseLocker>()->m_lockComponents = GOU_LocalPoseLocker::ScaleX;
    object->transform()->SetLocalPlacement({1, 2, 3}, Quaternion::Identity(), {2, 3, 4});
    RunFrames();
    EXPECT_EQ(object->transform()->localScale(), (Vector3{1, 3, 4}));
    EXPECT_EQ(object->transform()->localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(Anchors, AModifierPlacesItsTargetOnlyWhenItNamesAPlace)
{
    const Ref<Transform> target = SceneObject::Create("target")->transform();
    // A zero vector counts as naming no place, so the first pass must leave the target at (5, 0,
    // 0), while the second moves it to (1, 2, 3).
    for (const Vector3 place : {Vector3(), Vector3(1, 2, 3)}) {
        SCOPED_TRACE(place.x);
        target->SetPosition({5, 0, 0});
        const Ref<SceneObject> holder = SceneObject::Create("modifier");
        // The modifier places its target on activation, so both fields have to be set before then.
        holder->SetActive(false);
        const Ref<GOU_LocalViewSpaceAnchorModifier> modifier = holder->AddComponent<GOU_LocalViewSpaceAnchorModifier>();
        modifier->m_target = target;
        modifier->m_targetPosition = place;
        holder->SetActive(true);
        EXPECT_EQ(target->position(), place == Vector3() ? Vector3(5, 0, 0) : place);
    }
}

TEST_F(Anchors, AModifierFindsAnAnchorBesideItsParentAndAfterAResetLeavesTheSpeedToTheAnchor)
{
    // scene / { branch / anchor, side / modifier }: the anchor's scope is its parent's parent.
    const Ref<Transform> scene = SceneObject::Create("scene")->transform();
    const Ref<Transform> branch = SceneObject::Create("branch")->transform();
    const Ref<Transform> side = SceneObject::Create("side")->transform();
    branch->SetParent(scene);
    side->SetParent(scene);
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor();
    anchor->transform()->SetParent(branch);
    const Ref<SceneObject> holder = SceneObject::Create("modifier");
    holder->transform()->SetParent(side);
    // The modifier looks for its anchor and pushes its settings when activated, so the hierarchy
    // and the values must be in place first.
    holder->SetActive(false);
    const Ref<GOU_LocalViewSpaceAnchorModifier> modifier = holder->AddComponent<GOU_LocalViewSpaceAnchorModifier>();
    modifier->m_valid = true;
    modifier->m_smoothSpeed = 9;
    modifier->m_anchorViewOffset = {0, 0, 7};
    holder->SetActive(true);
    ASSERT_EQ(modifier->ownerTarget(), anchor);
    EXPECT_EQ(anchor->m_smoothSpeed, 9);
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{0, 0, 7}));

    modifier->ResetToInitialStatus();
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{1, 2, 4}));
    // Going inactive and active again pushes the modifier's settings once more. They now hold what
    // the reset took from the anchor, so the earlier speed of 9 must not return.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(anchor->m_smoothSpeed, 5) << "the modifier took the anchor's values, and no speed of its own";
    EXPECT_EQ(anchor->m_anchorViewOffset, (Vector3{1, 2, 4}));
}

TEST_F(Anchors, HomeTurnsAfterTheCameraAtItsSpeedRatherThanJumping)
{
    const Ref<GOU_LocalViewSpaceAnchor> anchor = Anchor({0, 0, 2});
    RunFrames();
    const Vector3 before = anchor->home()->position();
    Camera::main()->transform()->SetEulerAngles({0, 90, 0});
    RunFrames(1);
    // Turned by 90 degrees, the camera looks along +x. Two units back from the aim point (0, 1, 0)
    // is then (-2, 1, 0), where before the turn it was (0, 1, -2).
    const Vector3 wanted{-2, 1, 0};
    EXPECT_GT(Length(anchor->home()->position() - wanted), 0.1F) << "one frame does not get there";
    EXPECT_NE(anchor->home()->position(), before);
    RunSeconds(3);
    ExpectNear(anchor->home()->position(), wanted);
}

TEST_F(Anchors, UnderAParentTheAimIsTheOffsetInTheAnchorsOwnSpace)
{
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    const Ref<SceneObject> object = SceneObject::Create("anchor", parent->transform());
    // The parent's scale of 2 takes this local position to (2, 0, 0) in the world and doubles the
    // aim's height from 1 to 2. With no view offset, home therefore lands at (2, 2, 0).
    object->transform()->SetLocalPosition({1, 0, 0});
    object->SetActive(false);
    const Ref<GOU_LocalViewSpaceAnchor> anchor = object->AddComponent<GOU_LocalViewSpaceAnchor>();
    anchor->m_anchorViewOffset = {0, 0, 0};
    object->SetActive(true);
    EXPECT_EQ(anchor->m_target, parent->transform()) << "the parent is the target";
    ExpectNear(anchor->home()->position(), {2, 2, 0});
}

} // namespace
