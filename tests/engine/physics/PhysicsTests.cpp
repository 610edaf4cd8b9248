#include "engine/core/Frame.h"
#include "engine/core/math/Quaternion.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

#include <array>
#include <cmath>
#include <optional>

using namespace Engine;

namespace {

class Physics3D : public Testing::EngineTest {
protected:
    Ref<BoxCollider> Box(Vector3 position, Vector3 size = Vector3::One())
    {
        const Ref<SceneObject> object = SceneObject::Create("box");
        object->transform()->SetPosition(position);
        const Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    Ref<SphereCollider> Ball(Vector3 position, float radius)
    {
        const Ref<SceneObject> object = SceneObject::Create("ball");
        object->transform()->SetPosition(position);
        const Ref<SphereCollider> ball = object->AddComponent<SphereCollider>();
        ball->SetRadius(radius);
        return ball;
    }
};

TEST_F(Physics3D, ARayMeetsTheNearestFaceOfATurnedScaledBox)
{
    // A unit box, doubled in size and turned 45 degrees about y: its corner faces the ray at sqrt(2) from the centre.
    const Ref<BoxCollider> box = Box({0, 0, 10});
    box->transform()->SetLocalScale({2, 2, 2});
    box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    const std::optional<RaycastHit> hit = Physics::Raycast(Ray({0, 0.5F, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->distance, 10 - std::sqrt(2.0F), 1e-4F);
    EXPECT_NEAR(hit->point.z, 10 - std::sqrt(2.0F), 1e-4F);
    EXPECT_LT(hit->normal.z, 0);

    // Straight down onto the top, 0.5 + 1 above the centre.
    const std::optional<RaycastHit> down = Physics::Raycast(Ray({0, 5, 10}, {0, -1, 0}));
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 4, 1e-4F);
    EXPECT_NEAR(down->normal.y, 1, 1e-5F);
}

TEST_F(Physics3D, ARayIsHeldByItsLengthItsLayersAndTriggers)
{
    const Ref<BoxCollider> box = Box({0, 0, 5});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4)) << "4.5 away";
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4.5F));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}))) << "starts inside";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}))) << "no direction";

    box->sceneObject()->SetLayer(31);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Math::kInfinity, ~(1U << 31)));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Math::kInfinity, 1U << 31)) << "the top bit";

    box->SetTrigger(true);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    EXPECT_TRUE(
        Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Math::kInfinity, Physics::kAllLayers, QueryTriggers::Collide));

    box->SetEnabled(false);
    EXPECT_FALSE(
        Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Math::kInfinity, Physics::kAllLayers, QueryTriggers::Collide));
    box->SetEnabled(true);
    box->sceneObject()->SetActive(false);
    EXPECT_FALSE(
        Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Math::kInfinity, Physics::kAllLayers, QueryTriggers::Collide));
}

TEST_F(Physics3D, ABufferKeepsTheNearestHitsFirst)
{
    // Forty boxes along z, made from the far end, so that the order of making is not the order of distance.
    for (int32_t i = 40; i >= 1; --i) {
        Box({0, 0, 2.0F * static_cast<float>(i)});
    }
    Ball({0, 0, 3}, 0.5F);
    Physics::HitBuffer hits;
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), hits), Physics::kMaxHits);
    EXPECT_NEAR(hits[0].distance, 1.5F, 1e-5F);
    EXPECT_NEAR(hits[1].distance, 2.5F, 1e-5F) << "the ball";
    EXPECT_EQ(hits[1].collider->sceneObject()->name(), "ball");
    EXPECT_NEAR(hits[31].distance, 2.0F * 31 - 0.5F, 1e-4F) << "the 31st box";
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    }
}

TEST_F(Physics3D, ACapsuleMeetsBallsAndBoxesWhereItsSurfaceTouches)
{
    // An upright capsule from y = -1 to 1, radius 0.5, moved along x.
    const Vector3 bottom{0, -1, 0};
    const Vector3 top{0, 1, 0};
    Physics::HitBuffer hits;

    // A ball of radius 1 at (5, 3): the capsule's top end touches it when 1.5 from its centre, at x = 5 - sqrt(2.25 -
    // 4) does not exist, so it is missed; at (5, 2) the top meets it at x = 5 - sqrt(1.5² - 1²).
    const Ref<SphereCollider> high = Ball({5, 3, 0}, 1);
    EXPECT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 0);
    high->transform()->SetPosition({5, 2, 0});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 1);
    EXPECT_NEAR(hits[0].distance, 5 - std::sqrt(1.25F), 1e-4F);
    EXPECT_NEAR(Length(hits[0].point - Vector3(5, 2, 0)), 1, 1e-4F) << "on the ball";
    high->sceneObject()->SetActive(false);

    // A face: a box whose near face is at x = 4 is met after 3.5.
    const Ref<BoxCollider> wall = Box({5, 0, 0}, {2, 1, 1});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 1);
    EXPECT_NEAR(hits[0].distance, 3.5F, 0.02F);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4F);
    EXPECT_NEAR(hits[0].point.x, 4, 0.02F);

    // An edge: the box lowered so that its top edge at y = -1.2 is met by the capsule's rounded bottom, 0.2 below its
    // lowest centre, at a sideways reach of sqrt(0.5² - 0.2²).
    wall->transform()->SetPosition({5, -1.7F, 0});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 1);
    EXPECT_NEAR(hits[0].distance, 4 - std::sqrt(0.21F), 0.02F);

    // A capsule without thickness is a segment: its middle meets a thin post that its ends pass by.
    wall->transform()->SetPosition({5, 0, 0});
    wall->SetSize({1, 0.2F, 1});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0, {1, 0, 0}, hits), 1);
    EXPECT_NEAR(hits[0].distance, 4.5F, 1e-4F);
    wall->SetSize({2, 1, 1});

    // Overlapping where it starts: distance 0, against the sweep.
    wall->transform()->SetPosition({0.5F, 0, 0});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 1);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].normal, Vector3(-1, 0, 0));
    EXPECT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {-1, 0, 0}, hits, Math::kInfinity, 0), 0) << "no layers";
}

// The upright capsule again: a cast reaches no further than it is told, meets at once what it starts in, sweeps its
// whole length as finely as a quarter of its radius, and takes no negative radius; a ray keeps equally near colliders
// in the order they came.
TEST_F(Physics3D, ACastReachesItsDistanceSweepsItsWholeLengthAndKeepsEquallyNearCollidersInOrder)
{
    const Vector3 bottom{0, -1, 0};
    const Vector3 top{0, 1, 0};
    Physics::HitBuffer hits;
    const Ref<SphereCollider> ball = Ball({5, 0, 0}, 1);
    EXPECT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits, 3), 0) << "met at 3.5";
    EXPECT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits, 4), 1);
    EXPECT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, -1, {1, 0, 0}, hits), 0);
    ball->transform()->SetPosition({0.8F, 0, 0});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 1);
    EXPECT_EQ(hits[0].distance, 0) << "overlapping where it starts";
    ball->sceneObject()->SetActive(false);

    // A thin shelf only the top end reaches, 0.3 above its centre, at a sideways reach of 0.4; and a thin post a
    // quarter up, which the capsule's flat side meets.
    const Ref<BoxCollider> shelf = Box({5, 1.4F, 0}, {1, 0.2F, 1});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 1);
    EXPECT_NEAR(hits[0].distance, 4.1F, 0.01F);
    shelf->transform()->SetPosition({5, 0.25F, 0});
    shelf->SetSize({1, 0.02F, 1});
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(bottom, top, 0.5F, {1, 0, 0}, hits), 1);
    EXPECT_NEAR(hits[0].distance, 4, 0.02F);
    shelf->sceneObject()->SetActive(false);

    const Ref<SphereCollider> first = Ball({10, 0, 0}, 1);
    const Ref<SphereCollider> second = Ball({10, 0, 0}, 1);
    std::array<RaycastHit, 1> nearest;
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {1, 0, 0}), nearest), 1);
    EXPECT_EQ(nearest[0].collider, first);
    EXPECT_NE(nearest[0].collider, second);
}

// A ball takes the largest of its object's scales; a turned box's bounds hold it whole; a point inside a ball is its
// own closest point and no way from it; and a sweep that starts overlapping a shape meets nothing, while one from
// outside stops where the swept ball touches the other's surface.
TEST_F(Physics3D, ShapesMeasureThemselvesAtTheirScaleAndTurnAndASweepMeetsOnlyWhatItStartsClearOf)
{
    const Ref<SphereCollider> ball = Ball({5, 0, 0}, 0.5F);
    ball->transform()->SetLocalScale({1, 3, -2});
    EXPECT_FLOAT_EQ(ball->worldRadius(), 1.5F);
    ball->transform()->SetLocalScale(Vector3::One());
    ball->SetRadius(2);
    EXPECT_EQ(ball->DistanceTo({6.5F, 0, 0}), 0);
    EXPECT_EQ(ball->ClosestPoint({6.5F, 0, 0}), Vector3(6.5F, 0, 0));
    EXPECT_EQ(ball->ClosestPoint({9, 0, 0}), Vector3(7, 0, 0));

    const Ref<BoxCollider> box = Box({}, {2, 4, 6});
    box->transform()->SetEulerAngles({90, 0, 0});
    const Vector3 size = box->bounds().size();
    EXPECT_NEAR(size.x, 2, 1e-4F);
    EXPECT_NEAR(size.y, 6, 1e-4F);
    EXPECT_NEAR(size.z, 4, 1e-4F);

    // The ball of radius 2 at (5, 0, 0), swept at by a ball of 0.5 from 10 along -x: it touches at 7.
    const std::optional<ShapeHit> met = ball->SweepSphere({10, 0, 0}, 0.5F, {-1, 0, 0}, 100);
    ASSERT_TRUE(met);
    EXPECT_NEAR(met->distance, 2.5F, 1e-4F);
    EXPECT_NEAR(Distance(met->point, {7, 0, 0}), 0, 1e-4F);
    // The box, now 2 by 6 by 4, swept at by a ball of 0.5 from 0.3 off its face, into it.
    EXPECT_FALSE(box->SweepSphere({1.3F, 0, 0}, 0.5F, {-1, 0, 0}, 100));
    EXPECT_FALSE(ball->SweepSphere({8, 0, 0}, 1.5F, {-1, 0, 0}, 100));
}

class Bodies : public Physics3D {
protected:
    Ref<Rigidbody> Body(Vector3 position)
    {
        const Ref<SceneObject> object = SceneObject::Create("body");
        object->transform()->SetPosition(position);
        return object->AddComponent<Rigidbody>();
    }
};

TEST_F(Bodies, ABodyFallsUnderGravityUnlessKinematic)
{
    const Ref<Rigidbody> falling = Body({0, 0, 0});
    const Ref<Rigidbody> held = Body({5, 0, 0});
    held->SetKinematic(true);
    const Ref<Rigidbody> floating = Body({10, 0, 0});
    floating->SetUseGravity(false);
    floating->SetVelocity({1, 0, 0});
    floating->SetAngularDrag(0);
    floating->SetAngularVelocity({0, Math::kPi, 0});
    RunSeconds(1);

    // Fifty steps of 0.02 s: the speed grows by g each second, and each step moves by the speed it has reached.
    EXPECT_NEAR(falling->velocity().y, -9.81F, 0.01F);
    EXPECT_NEAR(falling->position().y, -9.81F * 0.02F * 0.02F * (50 * 51 / 2), 0.02F);
    EXPECT_EQ(held->position(), Vector3(5, 0, 0));
    EXPECT_NEAR(floating->position().x, 11, 0.01F);
    EXPECT_NEAR(floating->position().y, 0, 1e-6F);
    EXPECT_NEAR(std::abs(floating->rotation().eulerAngles().y - 180), 0, 2) << "half a turn in a second";
}

TEST_F(Bodies, DragSlowsABodyAndAStillBodyFallsAsleepTillWoken)
{
    Physics::SetGravity({});
    const Ref<Rigidbody> body = Body({});
    body->SetDrag(5);
    body->SetVelocity({1, 0, 0});
    RunSeconds(0.2);
    // Each step keeps 1 - 5 × 0.02 = 0.9 of the speed.
    EXPECT_NEAR(body->velocity().x, std::pow(0.9F, 10), 0.02F);
    EXPECT_FALSE(body->IsSleeping());
    ASSERT_TRUE(RunUntil([&] { return body->IsSleeping(); }, 5));
    EXPECT_EQ(body->velocity(), Vector3());
    const Vector3 resting = body->position();
    RunSeconds(0.5);
    EXPECT_EQ(body->position(), resting);

    body->SetVelocity({0, 2, 0});
    EXPECT_FALSE(body->IsSleeping());
    RunSeconds(0.1);
    EXPECT_GT(body->position().y, resting.y);

    body->Sleep();
    Physics::SetGravity({0, -10, 0});
    RunSeconds(0.5);
    EXPECT_EQ(body->velocity(), Vector3()) << "gravity does not wake a sleeping body";
    body->WakeUp();
    RunSeconds(0.1);
    EXPECT_LT(body->velocity().y, 0);
}

TEST_F(Bodies, EachDragSlowsItsOwnMotionAndAStillBodySleepsAtItsTenthStillStepEachTime)
{
    Physics::SetGravity({});
    const Ref<Rigidbody> spinning = Body({});
    spinning->SetAngularDrag(5);
    spinning->SetAngularVelocity({0, 1, 0});
    spinning->SetVelocity({1, 0, 0});
    RunSeconds(0.2);
    // Each step keeps 1 - 5 × 0.02 = 0.9 of the spin, and all of the speed.
    EXPECT_NEAR(spinning->angularVelocity().y, std::pow(0.9F, 10), 0.02F);
    EXPECT_EQ(spinning->velocity().x, 1);

    const Ref<Rigidbody> still = Body({5, 0, 0});
    int32_t steps = 0;
    const Subscription counting = Frame::On(Phase::FixedStep).Subscribe([&] { ++steps; });
    ASSERT_TRUE(RunUntil([&] { return still->IsSleeping(); }, 2));
    EXPECT_EQ(steps, Rigidbody::kStillStepsToSleep);

    still->WakeUp();
    steps = 0;
    ASSERT_TRUE(RunUntil([&] { return still->IsSleeping(); }, 2));
    EXPECT_EQ(steps, Rigidbody::kStillStepsToSleep) << "woken, it counts its still steps from none";

    // Still for a while, then moved by gravity: once it is still again, it counts from none.
    still->WakeUp();
    const auto runSteps = [&](int32_t count) {
        steps = 0;
        ASSERT_TRUE(RunUntil([&] { return steps == count; }, 2));
    };
    runSteps(5);
    Physics::SetGravity({0, -10, 0});
    runSteps(5);
    Physics::SetGravity({});
    still->SetVelocity({});
    steps = 0;
    ASSERT_TRUE(RunUntil([&] { return still->IsSleeping(); }, 2));
    EXPECT_EQ(steps, Rigidbody::kStillStepsToSleep);
}

// A spin wakes a body as a push does; a drag that would take more than the whole speed in a step stops the body rather
// than turning it back; a body counts as still while half its squared speed is under its threshold; and a spin turns
// it about the world's axis, whatever way it faces.
TEST_F(Bodies, ASpinWakesADragStopsAndAStillBodyIsOneWhoseHalfSquaredSpeedIsUnderItsThreshold)
{
    Physics::SetGravity({});
    const Ref<Rigidbody> spun = Body({});
    spun->Sleep();
    spun->SetAngularVelocity({0, 1, 0});
    EXPECT_FALSE(spun->IsSleeping());

    const Ref<Rigidbody> dragged = Body({5, 0, 0});
    dragged->SetDrag(100);
    dragged->SetAngularDrag(100);
    dragged->SetVelocity({1, 0, 0});
    dragged->SetAngularVelocity({0, 1, 0});
    RunSeconds(0.1);
    EXPECT_EQ(dragged->velocity(), Vector3());
    EXPECT_EQ(dragged->angularVelocity(), Vector3());
    EXPECT_EQ(dragged->position(), Vector3(5, 0, 0));

    // Against the threshold of 0.005: 0.09 × 0.09 / 2 is 0.00405, and 0.11 × 0.11 / 2 is 0.00605.
    const Ref<Rigidbody> slow = Body({10, 0, 0});
    const Ref<Rigidbody> slowish = Body({15, 0, 0});
    for (const Ref<Rigidbody>& body : {slow, slowish}) {
        body->SetDrag(0);
        body->SetAngularDrag(0);
    }
    slow->SetVelocity({0.09F, 0, 0});
    slowish->SetVelocity({0.11F, 0, 0});
    RunSeconds(0.5);
    EXPECT_TRUE(slow->IsSleeping());
    EXPECT_FALSE(slowish->IsSleeping());

    const Ref<Rigidbody> tipped = Body({20, 0, 0});
    tipped->SetAngularDrag(0);
    tipped->transform()->SetEulerAngles({90, 0, 0});
    const Vector3 facing = tipped->transform()->forward();
    tipped->SetAngularVelocity({0, Math::kPi / 2, 0});
    RunSeconds(1);
    const Vector3 after = tipped->transform()->forward();
    EXPECT_NEAR(Distance(after, facing), 0, 0.01F) << "it faces along the axis it turns about";
    EXPECT_NEAR(std::abs(tipped->transform()->right().z), 1, 0.01F) << "a quarter turn about the world's axis";
}

} // namespace
