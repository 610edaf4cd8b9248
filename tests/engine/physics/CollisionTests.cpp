/*
 * Runs the physics on small scenes and checks both where bodies end up and what their objects are
 * told. Scenes are made of colliders, with or without a body, and an Ear placed on an object
 * writes down the news that reaches it. A test then runs for a time or until a condition holds,
 * and compares the Ear's lines, its last collision and the bodies' places and speeds. Many scenes
 * turn gravity off, so that a gap or an overlap set at the start stays until a push or a speed
 * changes it.
 */
#include "engine/core/types/Register.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

/// Writes down what it is told, with the other object's name.
class Ear : public Behaviour, public ICollisionHandler {
    ENGINE_TYPE(Ear, Behaviour);

public:
    void OnTriggerEnter(const Ref<Collider>& other) override { Note("trigger enter", other); }
    void OnTriggerStay(const Ref<Collider>& other) override { Note("trigger stay", other); }
    void OnTriggerExit(const Ref<Collider>& other) override { Note("trigger exit", other); }
    void OnCollisionEnter(const Collision& collision) override
    {
        Note("enter", collision.collider);
        last = collision;
    }
    void OnCollisionStay(const Collision& collision) override
    {
        Note("stay", collision.collider);
        last = collision;
    }
    void OnCollisionExit(const Collision& collision) override
    {
        Note("exit", collision.collider);
        last = collision;
    }

    /// Each piece of news the first time it comes: "enter floor", "stay floor", "exit floor".
    std::vector<std::string> heard;
    // Overwritten by each collision call, even one whose line is already in heard, so it holds the
    // newest contacts and impulse. Trigger calls leave it alone.
    Collision last;

private:
    // Keeps a line once only, so a "stay" told over and over fills one entry and the lists can be
    // compared exactly however long a test runs. A null collider is written as "?".
    void Note(const std::string& what, const Ref<Collider>& other)
    {
        const std::string line = what + " " + (other ? other->sceneObject()->name() : "?");
        if (std::find(heard.begin(), heard.end(), line) == heard.end()) {
            heard.push_back(line);
        }
    }
};

ENGINE_REGISTER(Ear) {}

class Collisions : public Testing::EngineTest {
protected:
    Ref<BoxCollider> Floor()
    {
        const Ref<SceneObject> floor = SceneObject::Create("floor");
        // With a height of 1, a centre at -0.5 puts the floor's top at y = 0, so a ball of radius
        // 0.5 rests at y = 0.5. It has no body and so stays put.
        floor->transform()->SetPosition({0, -0.5F, 0});
        const Ref<BoxCollider> box = floor->AddComponent<BoxCollider>();
        box->SetSize({20, 1, 20});
        return box;
    }

    // The shape keeps its default size, which the tests' numbers count on: a ball of radius 0.5 or
    // a box 1 wide.
    template <class Shape>
    Ref<Rigidbody> Body(const std::string& name, Vector3 position)
    {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<Shape>();
        return object->AddComponent<Rigidbody>();
    }
};

TEST_F(Collisions, ADroppedBodyComesToRestOnTheFloorAndFallsAsleep)
{
    const Ref<BoxCollider> floor = Floor();
    const Ref<Ear> floorEar = floor->sceneObject()->AddComponent<Ear>();
    // The ball's lowest point is 2.5 above the floor, a fall of sqrt(2 × 2.5 / 9.81), about 0.71
    // s. The crate starts as high, so both land together.
    const Ref<Rigidbody> ball = Body<SphereCollider>("ball", {0, 3, 0});
    const Ref<Rigidbody> crate = Body<BoxCollider>("crate", {4, 3, 0});
    // A turn about the vertical keeps the bottom face level, so the crate too rests with its
    // centre at 0.5.
    crate->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    crate->SetVelocity({1, 0, 0});
    const Ref<Ear> ear = ball->sceneObject()->AddComponent<Ear>();

    ASSERT_TRUE(RunUntil([&] { return ball->IsSleeping() && crate->IsSleeping(); }, 10));
    // Within the overlap left to resting bodies and the tolerance of a touch.
    EXPECT_NEAR(ball->position().y, 0.5F, 0.01F);
    EXPECT_NEAR(crate->position().y, 0.5F, 0.01F);
    // It lands after about 0.71 s, 0.71 further on, and would slide on for ever without friction.
    EXPECT_LT(crate->position().x, 4.8F);
    // An exact list: an "exit floor" here would mean that the ball bounced or lost touch before it
    // slept.
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"enter floor", "stay floor"}));
    EXPECT_EQ(ear->last.collider, floor);
    ASSERT_EQ(ear->last.contacts.size(), 1);
    EXPECT_NEAR(ear->last.contacts[0].normal.y, 1, 1e-4F) << "out of the floor";
    EXPECT_NEAR(ear->last.contacts[0].point.y, 0, 0.01F);
    EXPECT_EQ(floorEar->heard, (std::vector<std::string>{"enter ball", "enter crate", "stay ball", "stay crate"}))
        << "both land in the same step";

    // In the 0.1 s that follow, the ball falls only about 0.05, so it cannot land again and put a
    // newer line after the exit.
    ball->transform()->SetPosition({0, 5, 0});
    RunSeconds(0.1);
    EXPECT_EQ(ear->heard.back(), "exit floor");
    EXPECT_TRUE(ear->last.contacts.empty());
}

TEST_F(Collisions, TwoBallsThatMeetKeepTheirMomentum)
{
    Physics::SetGravity({});
    const Ref<Rigidbody> light = Body<SphereCollider>("light", {-2, 0, 0});
    const Ref<Rigidbody> heavy = Body<SphereCollider>("heavy", {2, 0, 0});
    heavy->SetMass(3);
    light->SetVelocity({4, 0, 0});
    heavy->SetVelocity({-2, 0, 0});
    // The balls touch with their centres 1 apart. They start with 3 between their surfaces and
    // close at 6 a second, so they meet after about 0.5 s.
    ASSERT_TRUE(RunUntil([&] { return Distance(light->position(), heavy->position()) < 1.01F; }, 2));
    RunSeconds(0.1);
    // 1 × 4 + 3 × -2 = -2, shared at one speed when nothing bounces: -0.5 each.
    EXPECT_NEAR(light->velocity().x + 3 * heavy->velocity().x, -2, 1e-4F);
    EXPECT_NEAR(light->velocity().x, -0.5F, 1e-4F);
    EXPECT_NEAR(heavy->velocity().x, -0.5F, 1e-4F);
}

TEST_F(Collisions, ATriggerTellsWhoPassesThroughWhereABodyTakesPart)
{
    Physics::SetGravity({});
    const Ref<SceneObject> gate = SceneObject::Create("gate");
    const Ref<BoxCollider> gateBox = gate->AddComponent<BoxCollider>();
    gateBox->SetTrigger(true);
    const Ref<Ear> gateEar = gate->AddComponent<Ear>();
    const Ref<SceneObject> post = SceneObject::Create("post");
    post->AddComponent<BoxCollider>();

    // Moved by hand through the gate, on a kinematic body below which the collider hangs.
    const Ref<SceneObject> cart = SceneObject::Create("cart");
    const Ref<Rigidbody> cartBody = cart->AddComponent<Rigidbody>();
    cartBody->SetKinematic(true);
    const Ref<SceneObject> wheel = SceneObject::Create("wheel", cart->transform());
    wheel->AddComponent<SphereCollider>();
    const Ref<Ear> cartEar = cart->AddComponent<Ear>();
    cart->transform()->SetPosition({-3, 0, 0});
    for (float x = -3; x <= 3; x += 0.5F) {
        cart->transform()->SetPosition({x, 0, 5});
        RunFrames();
    }
    EXPECT_TRUE(gateEar->heard.empty()) << "it passed behind";
    // The wheel, of radius 0.5, overlaps the gate while x lies between -1 and 1, so at the stops
    // -0.5, 0 and 0.5. That leaves room for an enter, a stay and, further on, an exit.
    for (float x = -3; x <= 3; x += 0.5F) {
        cart->transform()->SetPosition({x, 0, 0});
        RunFrames();
    }
    EXPECT_EQ(gateEar->heard,
              (std::vector<std::string>{"trigger enter wheel", "trigger stay wheel", "trigger exit wheel"}));
    EXPECT_EQ(cartEar->heard,
              (std::vector<std::string>{"trigger enter gate", "trigger stay gate", "trigger exit gate"}))
        << "the body's object hears of the collider below it; the post, kinematic against static, is no collision";

    // A static trigger and a static collider tell nothing; nor does a body that detects no collisions.
    post->transform()->SetPosition({0.5F, 0, 0});
    cartBody->SetDetectCollisions(false);
    cart->transform()->SetPosition({0, 0, 0});
    // The list already ends with "trigger exit wheel", and Note drops repeats, so without this the
    // last check of the test would pass on the old line.
    gateEar->heard.clear();
    RunSeconds(0.2);
    EXPECT_TRUE(gateEar->heard.empty());

    // A collider that goes away ends the touch.
    cartBody->SetDetectCollisions(true);
    // Gives the touch time to begin again, or there would be none for the wheel to end.
    RunSeconds(0.1);
    wheel->SetActive(false);
    RunSeconds(0.1);
    EXPECT_EQ(gateEar->heard.back(), "trigger exit wheel");
}

TEST_F(Collisions, TouchesThatBeginTogetherAreToldInTheOrderTheirCollidersWereMadeWhereTheyLieLevel)
{
    Physics::SetGravity({});
    // Three boxes over the same stretch of x, one body between two gates that it overlaps.
    for (const char* name : {"north", "south"}) {
        const Ref<SceneObject> gate = SceneObject::Create(name);
        // Each gate reaches from 0.25 to 1.25 on its side and the cart from -0.5 to 0.5, so the
        // cart overlaps both by 0.25 while the gates stay clear of each other.
        gate->transform()->SetPosition({0, 0, name[0] == 'n' ? 0.75F : -0.75F});
        gate->AddComponent<BoxCollider>()->SetTrigger(true);
    }
    const Ref<Rigidbody> cart = Body<BoxCollider>("cart", {0, 0, 0});
    cart->SetKinematic(true);
    const Ref<Ear> ear = cart->sceneObject()->AddComponent<Ear>();
    RunSeconds(0.1);
    // Both enters come before either stay, and north leads each time because its collider was made
    // first.
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"trigger enter north", "trigger enter south", "trigger stay north",
                                                    "trigger stay south"}));
}

TEST_F(Collisions, ABodyWithinTheToleranceOfATouchTouchesAndOneFurtherOffDoesNot)
{
    Physics::SetGravity({});
    const Ref<BoxCollider> floor = Floor();
    const Ref<Ear> floorEar = floor->sceneObject()->AddComponent<Ear>();
    // A second Ear on the same object, so that its silence comes from being switched off and not
    // from the floor being told nothing.
    const Ref<Ear> deaf = floor->sceneObject()->AddComponent<Ear>();
    deaf->SetEnabled(false);
    // Balls of radius 0.5 over the floor's top at 0: 0.005 off, within the tolerance of 0.01, and 0.02 off.
    const Ref<Rigidbody> close = Body<SphereCollider>("close", {0, 0.505F, 0});
    const Ref<Rigidbody> apart = Body<SphereCollider>("apart", {3, 0.52F, 0});
    const Ref<Ear> closeEar = close->sceneObject()->AddComponent<Ear>();
    const Ref<Ear> apartEar = apart->sceneObject()->AddComponent<Ear>();
    // Without gravity the gaps of 0.005 and 0.02 stay as they were set, and no push is needed to
    // keep the close ball in touch.
    RunSeconds(0.1);
    EXPECT_EQ(closeEar->heard, (std::vector<std::string>{"enter floor", "stay floor"}));
    EXPECT_EQ(floorEar->heard, (std::vector<std::string>{"enter close", "stay close"}));
    ASSERT_EQ(closeEar->last.contacts.size(), 1);
    EXPECT_NEAR(closeEar->last.contacts[0].normal.y, 1, 1e-4F);
    EXPECT_TRUE(apartEar->heard.empty());
    EXPECT_TRUE(deaf->heard.empty()) << "a handler that is switched off";

    close->transform()->SetPosition({0, 3, 0});
    RunSeconds(0.1);
    for (const auto& [ear, exit] : {std::pair{closeEar, "exit floor"}, {floorEar, "exit close"}}) {
        EXPECT_EQ(ear->heard.back(), exit);
        EXPECT_TRUE(ear->last.contacts.empty()) << exit;
    }
}

TEST_F(Collisions, ABodyGivenNoMassIsTheLightestThereIsAndIsPushedAheadByWhatMeetsIt)
{
    Physics::SetGravity({});
    // Neither value has a usable inverse, so the body must come out light but finite: it may not
    // stand like a wall nor fly off to infinity.
    for (const float mass : {0.0F, -1.0F}) {
        SCOPED_TRACE(mass);
        const Ref<Rigidbody> feather = Body<SphereCollider>("feather", {0, 0, 0});
        const Ref<Rigidbody> ball = Body<SphereCollider>("ball", {-2, 0, 0});
        feather->SetMass(mass);
        ball->SetVelocity({4, 0, 0});
        RunSeconds(1);
        EXPECT_NEAR(ball->velocity().x, 4, 1e-3F);
        EXPECT_TRUE(std::isfinite(feather->position().x));
        // Touching balls have their centres 1 apart, so the feather has to be carried along with
        // no more than 0.1 of overlap.
        EXPECT_GT(feather->position().x, ball->position().x + 0.9F);
        DestroyNow(feather->sceneObject());
        DestroyNow(ball->sceneObject());
    }
}

TEST_F(Collisions, ASleepingBodyWakesOnlyWhenSomethingSinksIntoItPastTwiceTheOverlapLeftToRestingBodies)
{
    Physics::SetGravity({});
    // Balls of radius 0.5, the visitor placed that deep into the sleeper; resting bodies are left 0.005.
    for (const auto& [depth, wakes] : {std::pair{0.007F, false}, {0.02F, true}}) {
        SCOPED_TRACE(depth);
        const Ref<Rigidbody> sleeper = Body<SphereCollider>("sleeper", {0, 0, 0});
        sleeper->Sleep();
        const Ref<Rigidbody> visitor = Body<SphereCollider>("visitor", {1 - depth, 0, 0});
        RunSeconds(0.1);
        EXPECT_EQ(sleeper->IsSleeping(), !wakes);
        // The next round puts its balls in the same place, so these have to be gone at once.
        DestroyNow(sleeper->sceneObject());
        DestroyNow(visitor->sceneObject());
    }
}

TEST_F(Collisions, ACrateSlidingOnTheFloorIsSlowedByFrictionInProportionToItsWeight)
{
    Floor();
    // Half the crate's height is 0.5, so it starts 0.005 deep in the floor, the overlap left to
    // resting bodies: friction acts from the start, with no drop or lift first.
    const Ref<Rigidbody> crate = Body<BoxCollider>("crate", {0, 0.495F, 0});
    crate->SetVelocity({5, 0, 0});
    RunSeconds(0.5);
    // Friction of 0.6 of its weight takes 0.6 × 9.81 m/s of its speed each second.
    EXPECT_NEAR(crate->velocity().x, 5 - 0.6F * 9.81F * 0.5F, 0.3F);
    // Slowing evenly, it covers 5 × 0.5 - 0.5 × 5.886 × 0.5 × 0.5, about 1.76.
    EXPECT_GT(crate->position().x, 1.5F);
}

// Balls of radius 0.5 with no gravity. A push leaves the overlap allowed to resting bodies and moves a sleeping body
// not at all; a trigger within the tolerance but not reached tells nothing; each side of a collision is told the
// impulse that pushed it away from the other; and a body's own colliders do not meet each other.
TEST_F(Collisions, APushLeavesTheAllowedOverlapAndSparesASleeperAndEachSideIsToldItsOwnImpulse)
{
    Physics::SetGravity({});
    const Ref<Rigidbody> left = Body<SphereCollider>("left", {0, 0, 0});
    // The centres are 0.9 apart where the radii add up to 1, so the balls start 0.1 deep in each
    // other.
    const Ref<Rigidbody> right = Body<SphereCollider>("right", {0.9F, 0, 0});
    RunSeconds(0.05);
    EXPECT_NEAR(right->position().x - left->position().x, 1 - PhysicsWorld::kAllowedOverlap, 1e-4F);

    const Ref<Rigidbody> sleeper = Body<SphereCollider>("sleeper", {10, 0, 0});
    sleeper->Sleep();
    // The overlap is 11 - 10.993 = 0.007: enough over the allowed 0.005 to be pushed out, yet
    // under the 0.01 that would wake the sleeper. The visitor alone has to make way.
    const Ref<Rigidbody> visitor = Body<SphereCollider>("visitor", {10.993F, 0, 0});
    RunSeconds(0.05);
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_EQ(sleeper->position(), Vector3(10, 0, 0));
    EXPECT_NEAR(visitor->position().x, 11 - PhysicsWorld::kAllowedOverlap, 1e-4F);

    const Ref<SceneObject> gate = SceneObject::Create("gate");
    gate->transform()->SetPosition({20, 0, 0});
    gate->AddComponent<SphereCollider>()->SetTrigger(true);
    // The surfaces are 0.005 apart, which would be a touch between two solid colliders.
    const Ref<Rigidbody> near = Body<SphereCollider>("near", {21.005F, 0, 0});
    const Ref<Ear> nearEar = near->sceneObject()->AddComponent<Ear>();
    RunSeconds(0.05);
    EXPECT_TRUE(nearEar->heard.empty()) << "within the tolerance, but not inside";

    const Ref<Rigidbody> twin = Body<SphereCollider>("twin", {30, 0, 0});
    const Ref<SceneObject> limb = SceneObject::Create("limb", twin->transform());
    // This puts the limb's ball 0.5 deep in its parent's, so a push between the two could not go
    // unseen.
    limb->transform()->SetLocalPosition({0.5F, 0, 0});
    limb->AddComponent<SphereCollider>();
    const Ref<Ear> twinEar = twin->sceneObject()->AddComponent<Ear>();
    RunSeconds(0.05);
    EXPECT_TRUE(twinEar->heard.empty()) << "its own colliders";
    EXPECT_EQ(twin->position(), Vector3(30, 0, 0));

    const Ref<Rigidbody> thrown = Body<SphereCollider>("thrown", {40, 0, 0});
    // The gap of 0.02 is beyond the tolerance of 0.01, so the touch begins only once the thrown
    // ball has moved.
    const Ref<Rigidbody> struck = Body<SphereCollider>("struck", {41.02F, 0, 0});
    thrown->SetVelocity({4, 0, 0});
    const Ref<Ear> thrownEar = thrown->sceneObject()->AddComponent<Ear>();
    const Ref<Ear> struckEar = struck->sceneObject()->AddComponent<Ear>();
    // Stops at the first impulse that is not zero, because later news overwrites last.
    ASSERT_TRUE(RunUntil([&] { return !thrownEar->heard.empty() && thrownEar->last.impulse != Vector3(); }, 1));
    EXPECT_LT(thrownEar->last.impulse.x, 0) << "pushed back";
    EXPECT_GT(struckEar->last.impulse.x, 0) << "pushed ahead";
}

// A crate sliding slowly is stopped by friction, never turned back.
TEST_F(Collisions, FrictionStopsASlowSlideWithoutTurningItBack)
{
    Floor();
    const Ref<Rigidbody> crate = Body<BoxCollider>("crate", {0, 0.495F, 0});
    // Friction could take 0.6 × 9.81 × 0.02, about 0.12, in one step of 0.02 s. That is more than
    // this whole speed, so it has to be held to what stops the crate.
    crate->SetVelocity({0.05F, 0, 0});
    RunSeconds(0.2);
    EXPECT_GE(crate->velocity().x, 0);
    EXPECT_GE(crate->position().x, 0);
}

} // namespace
