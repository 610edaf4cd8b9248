/*
 * Drives platforms frame by frame and checks where they stand, how fast they go and what they
 * announce. The fixture builds one lift, whose platform component steers a mover on the same
 * object between y 0 and y 10. Tests set acceleration and top speed, start a move by a command or
 * a call, then run frames until the stop listener has recorded the tag of the end reached. The
 * animation and periodic platforms get objects of their own, and the fixture's lift stays idle
 * meanwhile.
 */
#include "engine/core/Errors.h"
#include "engine/core/types/Member.h"
#include "engine/physics/PlatformMover.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/motion/GOU_Platforms.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace GOUtility;

namespace {

// Member order matters here: lift is initialized first because mover and platform are added to it,
// and all of them exist before the constructor body links them.
class Platforms : public Testing::KitTest {
protected:
    Platforms()
    {
        // The link goes both ways: the mover is told who steers it and the platform which mover to
        // steer.
        mover->SetController(platform);
        platform->Mover = mover;
        platform->m_moveForwardTagName = "Up";
        platform->m_moveBackTagName = "Down";
        platform->m_sidePosition = {0, 10, 0};
        platform->onStop.listeners.Add([this](const std::string& tag) { stops.push_back(tag); });
        // Frames run before the test body so that the platform has already started at y 0. The
        // moves back and the resets below measure from that start.
        RunFrames();
    }

    float Y() const { return mover->transform()->position().y; }

    Ref<SceneObject> lift = SceneObject::Create("lift");
    Ref<PlatformMover> mover = lift->AddComponent<PlatformMover>();
    Ref<GOU_SimpleMovePlatform> platform = lift->AddComponent<GOU_SimpleMovePlatform>();
    std::vector<std::string> stops;
};

TEST_F(Platforms, AMoveAcceleratesBrakesAndArrivesExactly)
{
    platform->m_acceleration = 2;
    platform->m_maxSpeed = 4;
    // An empty command matches neither tag and leaves the platform still. "UP" then matches "Up",
    // so case is ignored, yet the stop is announced with the tag as the field spells it.
    platform->DoCommand("");
    EXPECT_FALSE(platform->isMoving());
    platform->DoCommand("UP");
    ASSERT_TRUE(platform->isMoving());

    // Both extremes begin at the opposite bound, so the first sample replaces them. With
    // acceleration 2 and top speed 4, speeding up takes 4 * 4 / (2 * 2) = 4 units and braking as
    // many, which leaves 2 of the 10 units at full speed.
    float slowest = 4;
    float fastest = 0;
    float lastY = Y();
    RunFrames();
    ASSERT_TRUE(RunUntil(
        [&] {
            // The first half unit is left out because a move starts from rest and is rightly slow
            // there. What remains tests that braking does not let the platform creep below 0.2
            // before it arrives.
            if (platform->isMoving() && Y() > 0.5F) {
                slowest = std::min(slowest, platform->curMoveSpeed());
            }
            fastest = std::max(fastest, platform->curMoveSpeed());
            EXPECT_GE(Y(), lastY) << "never back";
            lastY = Y();
            return !stops.empty();
        },
        20));
    // The comparison is exact on purpose: the last step has to land on the end itself, not close
    // to it.
    EXPECT_EQ(Y(), 10);
    EXPECT_GE(slowest, 0.2F);
    EXPECT_EQ(fastest, 4);
    EXPECT_EQ(stops, std::vector<std::string>{"Up"});
    EXPECT_FALSE(mover->enabled()) << "the mover rests when the platform arrives";

    // Zero acceleration means full speed at once: one second at 5 takes the lift from 10 to 5. The
    // tolerance of 0.11 equals 0.022 seconds of travel at that speed.
    platform->m_acceleration = 0;
    platform->m_maxSpeed = 5;
    platform->DoCommand("down");
    RunSeconds(1);
    EXPECT_NEAR(Y(), 5, 0.11) << "a constant speed without acceleration";
    ASSERT_TRUE(RunUntil([&] { return stops.size() == 2; }, 5));
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(stops.back(), "Down");
}

TEST_F(Platforms, AMoverRefusesAComponentThatDoesNotSteerPlatforms)
{
    // A transform is a component but no platform controller. The refused call must leave the
    // earlier controller in place, while null is accepted and clears it.
    EXPECT_THROW(mover->SetController(lift->transform()), ValueError);
    EXPECT_EQ(mover->controller(), platform);
    EXPECT_NO_THROW(mover->SetController(nullptr)) << "but it may be given none";
    EXPECT_FALSE(mover->controller());
}

TEST_F(Platforms, MovesThatCannotGetAnywhereAreRefused)
{
    platform->m_acceleration = 2;
    // A top speed of zero or less could never reach the end, so the move is refused before the
    // mover is enabled.
    for (const float maxSpeed : {0.0F, -1.0F}) {
        platform->m_maxSpeed = maxSpeed;
        EXPECT_FALSE(platform->MoveFoward()) << maxSpeed;
        EXPECT_FALSE(mover->enabled());
    }
    platform->m_maxSpeed = 4;
    // A target 0.001 away from the current position counts as reached, so no move begins.
    EXPECT_FALSE(platform->MoveTo({0, 0.001F, 0}, 0)) << "already there";
    EXPECT_FALSE(mover->enabled());
}

TEST_F(Platforms, ResetPutsThePlatformBackToItsPoseAtStart)
{
    int32_t resets = 0;
    platform->onResetToInitialStatus.listeners.Add([&] { ++resets; });
    platform->m_maxSpeed = 4;
    platform->MoveFoward();
    RunSeconds(1);
    // Saving makes the current pose, about y 4 after one second at speed 4, the one that a reset
    // returns to. Clearing it brings the start at y 0 back into force.
    platform->SaveOverridedInitPosition();
    platform->ResetToInitialStatus();
    EXPECT_NEAR(Y(), 4, 0.2) << "the override holds";
    platform->ClearOverridedInitPosition();
    platform->ResetToInitialStatus();
    EXPECT_EQ(Y(), 0);
    EXPECT_FALSE(platform->isMoving());
    // Both resets raise the event, the one to the override as well as the one to the start.
    EXPECT_EQ(resets, 2);
}

TEST_F(Platforms, AnAcceleratingMoveStartsFromRestAndAMoveBackEndsAtTheOverriddenStartAndAResetUndoesATurn)
{
    platform->m_acceleration = 2;
    platform->m_maxSpeed = 4;
    ASSERT_TRUE(platform->MoveFoward());
    // The speed is read before a frame has run, so it shows the state the call itself leaves: a
    // move under acceleration begins at 0. Half a second later it is 2 * 0.5 = 1.
    EXPECT_EQ(platform->curMoveSpeed(), 0);
    RunSeconds(0.5);
    EXPECT_NEAR(platform->curMoveSpeed(), 2 * 0.5F, 0.1F);
    ASSERT_TRUE(RunUntil([&] { return !stops.empty(); }, 20));

    // At a constant speed, the step that would pass the end stops at it.
    platform->m_acceleration = 0;
    platform->m_maxSpeed = 3;
    // The override is set through its fields here instead of by saving. The way back is then 10 -
    // 4 = 6 units, two seconds at speed 3, so the velocity read after half a second is taken in
    // mid-move.
    platform->m_overridedInitPosition = {0, 4, 0};
    platform->m_useOverridedInitPose = true;
    ASSERT_TRUE(platform->MoveBack());
    RunSeconds(0.5);
    EXPECT_NEAR(mover->velocity().y, -3, 1e-3F) << "what rides on it is carried at its speed";
    ASSERT_TRUE(RunUntil(
        [&] {
            EXPECT_GE(Y(), 4) << "never past the end";
            return stops.size() == 2;
        },
        20));
    EXPECT_EQ(Y(), 4);

    // Turning the platform as well shows that a reset restores the rotation and not just the
    // position.
    mover->SetRotation(Quaternion::Euler(0, 0, 30));
    platform->ClearOverridedInitPosition();
    platform->ResetToInitialStatus();
    EXPECT_EQ(Y(), 0);
    EXPECT_LT(Angle(mover->rotation(), Quaternion::Identity()), 1e-3F) << "the pose at start, turn and all";
}

TEST_F(Platforms, AnAnimationPlatformCarriesAtThePaceItsAnimationPosesAndGoesBackToTheStartItIsTold)
{
    const Ref<SceneObject> ferry = SceneObject::Create("ferry");
    const Ref<PlatformMover> carrier = ferry->AddComponent<PlatformMover>();
    const Ref<GOU_AnimationPlatform> animated = ferry->AddComponent<GOU_AnimationPlatform>();
    // Placed once made, as a spawner places what it makes: its start is where its first frame finds it.
    ferry->transform()->SetPosition({0, 1, 0});
    // The animation sails it one unit a second along x.
    animated->onUpdateAnimationMovement.listeners.Add(
        [&](float step) { ferry->transform()->SetPosition(ferry->transform()->position() + Vector3(step, 0, 0)); });
    RunSeconds(1);
    EXPECT_NEAR(ferry->transform()->position().x, 1, 0.05F);
    // The test sets no velocity itself; the value has to follow from the poses that the listener
    // gives the ferry.
    EXPECT_NEAR(carrier->velocity().x, 1, 1e-3F) << "what rides on it is carried at the animation's pace";

    // A designer's events reach the poses by name.
    const auto call = [&](const char* name) { animated->GetType().FindMember(name)->Call(*animated, {}); };
    call("SaveOverridedInitPosition");
    const Vector3 saved = ferry->transform()->position();
    // Sailing on for another half second moves the ferry away from the saved pose, so the reset
    // has something to undo.
    RunSeconds(0.5);
    call("ResetToInitialStatus");
    EXPECT_EQ(ferry->transform()->position(), saved);
    call("ClearOverridedInitPosition");
    call("ResetToInitialStatus");
    EXPECT_EQ(ferry->transform()->position(), Vector3(0, 1, 0)) << "where it stood at its first frame";
}

TEST_F(Platforms, APeriodicPlatformSpinsAndSwaysByItsClockAlone)
{
    const Ref<SceneObject> wheel = SceneObject::Create("wheel");
    wheel->AddComponent<PlatformMover>();
    const Ref<GOU_SimplePeriodicPlatform> periodic = wheel->AddComponent<GOU_SimplePeriodicPlatform>();
    periodic->m_rotationAxis = {0, 90, 0};
    RunFrames();
    // The wheel has already turned during the first frames, so the angle is measured from here.
    // Adding 360 before the remainder handles a wrap: from 350 to 80 gives -270 + 360 = 90.
    const float from = wheel->transform()->eulerAngles().y;
    RunSeconds(1);
    EXPECT_NEAR(std::fmod(wheel->transform()->eulerAngles().y - from + 360, 360.0F), 90, 2);
    EXPECT_EQ(wheel->transform()->position(), Vector3()) << "no axis, no sway";

    periodic->m_rotationAxis = {};
    periodic->m_translationAxis = {0, 3, 0};
    periodic->m_translationPeriod = 2;
    periodic->m_translationSpeed = 0.25F;
    // The axis gives the direction alone, although its length is 3, and m_translationPeriod gives
    // the reach. The peak is therefore 2 and not 3 * 2 = 6.
    ASSERT_TRUE(RunUntil([&] { return wheel->transform()->position().y > 1.99F; }, 5));
    EXPECT_LE(wheel->transform()->position().y, 2.0001F) << "its amplitude, along the unit axis";
}

TEST_F(Platforms, APeriodicPlatformGivenTheMoverOfItsObjectSteersIt)
{
    // As a scene gives it: its mover named before it wakes.
    const Ref<SceneObject> wheel = SceneObject::Create("wheel");
    // While the object is inactive its fields can be filled in before the platform wakes.
    wheel->SetActive(false);
    const Ref<PlatformMover> wheelMover = wheel->AddComponent<PlatformMover>();
    const Ref<GOU_SimplePeriodicPlatform> periodic = wheel->AddComponent<GOU_SimplePeriodicPlatform>();
    periodic->Mover = wheelMover;
    periodic->m_rotationAxis = {0, 90, 0};
    wheel->SetActive(true);
    // Nothing in this test calls SetController: the platform has to register itself with the mover
    // it was given.
    EXPECT_EQ(wheelMover->controller().get(), periodic.get());
    RunSeconds(1);
    EXPECT_GT(wheel->transform()->eulerAngles().y, 45);
}

} // namespace
